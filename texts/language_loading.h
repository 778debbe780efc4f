#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The code of the current interface language, two capital letters ("EN", "IT", ...);
// empty until start-up has read or asked for it.
std::string& LanguageCode();
// The application's name as the about text shows it.
std::string& ApplicationName();
inline constexpr const char* kApplicationName = "Tamboro Pro Vivod";
inline constexpr const char* kProgramVersion = "16.0.13";

// The language files live in <program folder>/res/lang, one "<code in lower case>.lang" each.
std::string LanguageFolder();
std::string LanguageFilePathFor(std::string_view code);

// Writes the texts the language holds into InterfaceTexts() and leaves every other text as
// it is. "IT" and "EN" write whole tables (English also builds the about text); "DE", "FR",
// "ES", "PT" and "NL" write their partial tables; any other code, lower case included, writes
// nothing. A missing or damaged file writes nothing either, so the texts loaded before stay.
void LoadLanguageStrings(std::string_view code);

// The 18 tips of the loading window are filled; the table has room for 21.
inline constexpr int kInterfaceTipCount = 18;
inline constexpr int kInterfaceTipRoom = 21;
std::string InterfaceTipSlot(int index);  // "interface_tip_<index>"
// The tip for a uniform random number in [0, 1): its integer part times 18.
int TipIndexFor(double uniform01);
int RandomTipIndex();  // from a generator seeded from the clock

// The language lists: the first-run list starts with "<Choose language>" at position 0,
// the options list holds only the seven names.
std::vector<std::string> FirstRunLanguageEntries();
std::vector<std::string> OptionsLanguageEntries();
std::string LanguageCodeAtFirstRunPosition(int position);  // empty outside 1..7
std::string LanguageCodeAtOptionsPosition(int position);   // empty outside 0..6
int OptionsPositionOfLanguageCode(std::string_view code);  // -1 when not one of the seven

// The loading window's first-run list. PickLanguage shows the entries and waits for the
// user; it returns the position picked, or -1 when the list went away without a pick.
class FirstRunLanguageView {
 public:
  virtual ~FirstRunLanguageView() = default;
  virtual int PickLanguage(const std::vector<std::string>& entries) = 0;
};
void SetFirstRunLanguageView(FirstRunLanguageView* view);  // the loading window registers

// The language step of start-up: LanguageCode from lang.def (its first two characters), or
// on the first run from the list, saved to lang.def; then English and the chosen language
// over it. Without a registered list (a run without a person) the first run takes English.
void RunStartupLanguageStep();
// Begins reading, on workers, the files that step loads: English, and lang.def's language.
void ReadStartupLanguagesAhead();

// The two program-wide flags of the options window: audio, MIDI or synth settings changed,
// and interface language changed. ApplyOptions reads them.
struct OptionsChangeFlagTable {
  bool settingsChanged = false;
  bool languageChanged = false;
  void reset() { *this = OptionsChangeFlagTable{}; }
};
OptionsChangeFlagTable& OptionsChangeFlags();

// On apply in the options window: the selected entry of the language list (-1 for none,
// which keeps the code) sets LanguageCode, which is then written to lang.def.
void ApplyOptionsLanguageSelection(int selectedPosition);
// ApplyOptions' language part: loads LanguageCode over the table while the flag is set.
void ApplyLanguageChange();

}  // namespace tb
