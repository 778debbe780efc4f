/*
 * Holds fixed display data (key names, timer intervals, effect presets) and passes the intervals
 * and presets on to the main window through a registered view. Without a view those calls do
 * nothing. The key names go into one shared table instead, which InitKeySignatureNames() fills and
 * the program reset clears, so they must be written again after a reset.
 */
#include "settings/display_tables.h"

#include "core/program_reset.h"
#include "settings/program_settings.h"

namespace tb {

namespace {

// Not owned: whoever registers a view must set this back to null before the view goes away.
MainDisplayView* g_view = nullptr;

struct KeyNames {
  // Flats are negative counts held in an unsigned byte: three flats are -3, stored as 253, which
  // is Eb major or C minor.
  int keyByte;
  const char* major;
  const char* minor;
};

constexpr KeyNames kKeys[] = {
    {0, "C", "A m"},    {1, "G", "E m"},     {2, "D", "B m"},    {3, "A", "F# m"},
    {4, "E", "C# m"},   {5, "B", "G# m"},    {6, "F#", "D# m"},  {7, "C#", "A# m"},
    {255, "F", "D m"},  {254, "Bb", "G m"},  {253, "Eb", "C m"}, {252, "Ab", "F m"},
    {251, "Db", "Bb m"}, {250, "Gb", "Eb m"}, {249, "Cb", "Ab m"},
};

// A chord notation of 100 keeps a table of its own.
constexpr int kOwnKeyNamesNotation = 100;

// Pads with spaces and would also cut: "A m" becomes "A m ", "Bb m" is left as it is, and a fifth
// character would be lost.
std::string FourCharacters(const char* name) {
  std::string text(name);
  text.resize(4, ' ');
  return text;
}

}  // namespace

void KeySignatureTable::reset() {
  // The count is needed to keep the four-character rule, since a plain "" would have length 0. All
  // three mode columns are cleared, the users' own included.
  for (auto& modes : names_) modes.fill(std::string(4, '\0'));
}

KeySignatureTable& KeySignatureNames() {
  static KeySignatureTable table;
  return table;
}
// The reset goes through the accessor, so the table is built on demand even if nothing has used it
// yet.
const ProgramStateReset kKeySignatureNamesReset("KeySignatureNames", [] { KeySignatureNames().reset(); });

void InitKeySignatureNames() {
  // Leaves before any write: names put there by others stay, and a table just reset stays NUL.
  if (Settings().ChrdNotate == kOwnKeyNamesNotation) return;
  KeySignatureTable& table = KeySignatureNames();
  for (const KeyNames& key : kKeys) {
    table.Name(key.keyByte, 0) = FourCharacters(key.major);
    table.Name(key.keyByte, 1) = FourCharacters(key.minor);
  }
}

std::optional<int> LedTimerIntervalFor(int fps) {
  switch (fps) {
    case 0: return 50;
    case 1: return 100;
    case 2: return 200;
    case 3: return 400;
    default: return std::nullopt;
  }
}

// The lists are function statics, so the returned reference stays valid until the program ends.
const std::vector<std::string>& VocalEffectPresets(EffectList list) {
  static const std::vector<std::string> kSongEcho = {
      "Vocal Delay",   "St. Delay 1",    "Small echo",   "St. small echo", "Med. small echo",
      "Delay type 1",  "Delay type 2",   "St. Delay 2",  "Mono repeat",    "Stereo repeat",
      "Dubbling st.",  "Dubbler",        "Brighter Voice", "Mega-Vox1",    "Mega-Vox2",
      "Mid-Cut",       "Bass-Cut",       "UltraBass-Cut", "Warm dist.n",   "Overdrive"};
  static const std::vector<std::string> kSongReverb = {
      "Vocal", "Small reverb", "Med. reverb", "Large reverb", "Concert", "Gate 1", "Gate 2",
      "Dubbler"};
  // Not just the first 17 entries of the song list: "St. Delay 2 " ends with a space here, and a
  // test checks for it, so the two cannot share one table.
  static const std::vector<std::string> kSecondEcho = {
      "Vocal Delay",  "St. Delay 1",  "Small echo",   "St. small echo", "Med. small echo",
      "Delay type 1", "Delay type 2", "St. Delay 2 ", "Mono repeat",    "Stereo repeat",
      "Dubbling st.", "Dubbler",      "Brighter Voice", "Mega-Vox1",    "Mega-Vox2",
      "Mid-Cut",      "Bass-Cut"};
  static const std::vector<std::string> kSecondReverb = {
      "Vocal",  "Small reverb", "Med. reverb", "Large reverb", "Concert",  "Gate 1",
      "Gate 2", "Dubbler",      "Mega-Vox1",   "Mega-Vox2",    "Mid-Cut",  "Bass-Cut"};
  switch (list) {
    case EffectList::Comboefxa: return kSongEcho;
    case EffectList::ComboefxB: return kSongReverb;
    case EffectList::Comboefxc: return kSecondEcho;
    // Leaves the switch for the return below, which also gives a result for a value outside the
    // enum.
    case EffectList::Comboefxd: break;
  }
  return kSecondReverb;
}

void SetMainDisplayView(MainDisplayView* view) { g_view = view; }

void SetLedTimerInterval() {
  const std::optional<int> interval = LedTimerIntervalFor(Settings().Fps);
  if (interval) SetLedTimerIntervalMs(*interval);
}

void SetLedTimerIntervalMs(int milliseconds) {
  if (g_view) g_view->SetTimerLedInterval(milliseconds);
}

void FillVocalEffectLists() {
  if (!g_view) return;
  constexpr EffectList kAll[] = {EffectList::Comboefxa, EffectList::ComboefxB,
                                 EffectList::Comboefxc, EffectList::Comboefxd};
  for (EffectList list : kAll) g_view->ComboClear(list);
  constexpr EffectList kFillOrder[] = {EffectList::ComboefxB, EffectList::Comboefxd,
                                       EffectList::Comboefxa, EffectList::Comboefxc};
  for (EffectList list : kFillOrder) {
    for (const std::string& text : VocalEffectPresets(list)) g_view->ComboAddItem(list, text);
    // Selected only after the entries are in, as index 0 needs a first entry to point at.
    g_view->ComboSetListIndex(list, 0);
  }
}

}  // namespace tb
