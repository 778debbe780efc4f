/*
 * Holds the current language code and the application name, maps codes to list positions and file
 * paths, and loads language files over the shared text table. Start-up takes the code from the
 * saved file or the registered first-run list, then loads English and the chosen language over it,
 * so a text the second lacks stays English. The options window goes in two steps: one sets and
 * saves the code, the other loads it if the flag is set, with no English in between.
 */
#include "texts/language_loading.h"

#include <array>
#include <chrono>
#include <optional>
#include <random>

#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "platform/os/special_folders.h"
#include "texts/language_file.h"
#include "texts/partial_translations.h"

namespace tb {
namespace {

// The row order in kLanguages fixes the positions of both lists. A new row also needs its own
// branch in LoadLanguageStrings, which doesn't look at this table.
struct Language {
  const char* code;
  const char* name;
};
// In the order of the lists; the first-run list puts "<Choose language>" before them.
constexpr std::array<Language, 7> kLanguages{{{"EN", "English"},
                                              {"IT", "Italiano"},
                                              {"DE", "Deutsch"},
                                              {"FR", "Français"},
                                              {"ES", "Español"},
                                              {"PT", "Português"},
                                              {"NL", "Dutch"}}};

// Borrowed, never deleted here; while it is null nobody can be asked.
FirstRunLanguageView* firstRunView = nullptr;

std::mt19937& TipGenerator() {
  static std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  return generator;
}

void SaveLanguageCode() { SaveTextFile(Paths().LanguageFilePath, LanguageCode(), false); }

}  // namespace

std::string& LanguageCode() {
  static std::string code;
  return code;
}

std::string& ApplicationName() {
  static std::string name = kApplicationName;
  return name;
}
const ProgramStateReset kLanguageReset("Language", [] {
  LanguageCode().clear();
  ApplicationName() = kApplicationName;
});

std::string LanguageFolder() { return os::ProgramFolder() + "/res/lang"; }

std::string LanguageFilePathFor(std::string_view code) {
  std::string name(code);
  // Only ASCII letters are lowered, by hand, so the locale has no say: "PT" gives "pt.lang".
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return LanguageFolder() + "/" + name + ".lang";
}

void LoadLanguageStrings(std::string_view code) {
  // Each branch ends in WriteLanguageFileToTable with the path for its code; a code without a
  // branch falls through and leaves the table alone.
  if (code == "IT" || code == "EN")
    WriteLanguageFileToTable(LanguageFilePathFor(code));
  else if (code == "DE")
    LoadGermanTexts();
  else if (code == "FR")
    LoadFrenchTexts();
  else if (code == "ES")
    LoadSpanishTexts();
  else if (code == "PT")
    LoadPortugueseTexts();
  else if (code == "NL")
    LoadDutchTexts();
}

std::string InterfaceTipSlot(int index) { return "interface_tip_" + std::to_string(index); }

int TipIndexFor(double uniform01) {
  // The cast cuts the fraction off: 0.5 gives 9, and 0.06 gives 1.08 and so 1.
  const int index = static_cast<int>(uniform01 * kInterfaceTipCount);
  // A generator that rounds up to 1.0 must not reach past the last tip.
  if (index < 0) return 0;
  return index >= kInterfaceTipCount ? kInterfaceTipCount - 1 : index;
}

int RandomTipIndex() {
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  return TipIndexFor(uniform(TipGenerator()));
}

std::vector<std::string> OptionsLanguageEntries() {
  std::vector<std::string> names;
  for (const auto& language : kLanguages) names.emplace_back(language.name);
  return names;
}

std::vector<std::string> FirstRunLanguageEntries() {
  std::vector<std::string> names{"<Choose language>"};
  for (const auto& language : kLanguages) names.emplace_back(language.name);
  return names;
}

std::string LanguageCodeAtOptionsPosition(int position) {
  if (position < 0 || position >= static_cast<int>(kLanguages.size())) return {};
  return kLanguages[position].code;
}

std::string LanguageCodeAtFirstRunPosition(int position) {
  // Names sit one higher here than in the options list: 3 becomes 2, "DE"; 8 becomes 7, which the
  // other lookup turns down.
  return position < 1 ? std::string() : LanguageCodeAtOptionsPosition(position - 1);
}

int OptionsPositionOfLanguageCode(std::string_view code) {
  for (size_t i = 0; i < kLanguages.size(); ++i)
    if (code == kLanguages[i].code) return static_cast<int>(i);
  return -1;
}

void SetFirstRunLanguageView(FirstRunLanguageView* view) { firstRunView = view; }

namespace {

// lang.def's language; nothing before the first run chose one.
std::optional<std::string> SavedLanguageCode() {
  const std::string& path = Paths().LanguageFilePath;
  // A missing file and an empty one differ: the empty one counts as a saved, empty code, so the
  // first-run list isn't shown.
  if (!FileExists(path)) return std::nullopt;
  std::string text;
  LoadTextFile(path, text);
  // Only the first two characters count: "ITA" is Italian, a shorter text no language.
  return text.substr(0, 2);
}

}  // namespace

void ReadStartupLanguagesAhead() {
  ReadLanguageFileAhead(LanguageFilePathFor("EN"));
  const std::optional<std::string> saved = SavedLanguageCode();
  // A code outside the table, such as "it", would start a read that the language step never takes.
  if (saved && *saved != "EN" && OptionsPositionOfLanguageCode(*saved) >= 0)
    ReadLanguageFileAhead(LanguageFilePathFor(*saved));
}

void RunStartupLanguageStep() {
  if (std::optional<std::string> saved = SavedLanguageCode()) {
    LanguageCode() = std::move(*saved);
  } else {
    std::string code;
    if (firstRunView != nullptr) {
      const std::vector<std::string> entries = FirstRunLanguageEntries();
      // An empty code asks again; only a negative answer leaves the loop without a language.
      while (code.empty()) {
        const int picked = firstRunView->PickLanguage(entries);
        if (picked < 0) break;
        code = LanguageCodeAtFirstRunPosition(picked);  // "<Choose language>" asks again
      }
    }
    LanguageCode() = code.empty() ? "EN" : code;
    // Saved even when the list was closed, so that the next start finds "EN" and doesn't ask.
    SaveLanguageCode();
  }
  // English first, the chosen language over it; English over itself would change nothing.
  LoadLanguageStrings("EN");
  if (LanguageCode() != "EN") LoadLanguageStrings(LanguageCode());
}

OptionsChangeFlagTable& OptionsChangeFlags() {
  static OptionsChangeFlagTable flags;
  return flags;
}
const ProgramStateReset kOptionsChangeFlagsReset("OptionsChangeFlags", [] { OptionsChangeFlags().reset(); });

void ApplyOptionsLanguageSelection(int selectedPosition) {
  const std::string code = LanguageCodeAtOptionsPosition(selectedPosition);
  if (!code.empty()) LanguageCode() = code;
  SaveLanguageCode();
}

void ApplyLanguageChange() {
  // The flag is read but not cleared, so a further call loads the file again.
  if (OptionsChangeFlags().languageChanged) LoadLanguageStrings(LanguageCode());
}

}  // namespace tb
