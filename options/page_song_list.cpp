/*
 * Moves the song list's look and search options between the settings and the page's widgets. Open
 * loads the boxes and colours, Fill rebuilds the combo lists and selects the stored choices, and
 * Store writes the widgets into the settings object it is given. Where a setting is not simply a
 * row number, a table, a fixed offset or the item's text translates it. The font combo starts with
 * just the stored font and gets the installed families at the first mouse or key press on it.
 */
#include "options/page_song_list.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "options/options_window_parts.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"

namespace tb {

namespace {

// A range of stored widths shows as one item, and picking the item stores one width out of that
// range.
struct WidthStep {
  int32_t below;  // shown for a stored width under this
  const char* item;
  int32_t stored;
};
// Sorted by rising bound, which the search in WidthPosition relies on. Each stored value lies in
// its own row's range, so an Apply without a change keeps the row: 4000 is not under 4000, so it
// passes "Strict" and lands on "Middle", which stores 4000 again.
constexpr WidthStep kWidths[] = {{2000, "Tiny", 1600},      {2600, "Very tight", 2200}, {4000, "Strict", 3000},
                                 {6000, "Middle", 4000},    {7000, "Wide", 6000},       {9000, "Very wide", 8000},
                                 {INT32_MAX, "Extra Wide", 10000}};

// Stops at row 6 without testing its bound, so even INT32_MAX gets a row. A width of 5000 passes
// 2000, 2600 and 4000 and stops at 6000, which is row 3; Store then writes that row's 4000.
int WidthPosition(int32_t width) {
  int k = 0;
  while (k < 6 && width >= kWidths[k].below) ++k;
  return k;
}

// The pointer to member lets Open and Store walk the sixteen colours in one loop.
struct SwatchRow {
  const char* caption;
  int32_t ProgramSettings::*setting;
};
// The index is that of the swatch in SongListColor, not its place on the page, so moving a row
// would tie swatches to other settings. Rows 10, 12 and 14 have no caption because the check box
// placed before each of those swatches names it.
const SwatchRow kColours[16] = {
    {"Background", &ProgramSettings::ListBG},       {"Selection", &ProgramSettings::ListHLIG},
    {"Midi Song", &ProgramSettings::Midicol},       {"Audio Song", &ProgramSettings::Audiocol},
    {"Song CDG", &ProgramSettings::Cdgcol},         {"Video Song", &ProgramSettings::Videocol},
    {"Text Song", &ProgramSettings::Textcol},       {"Image Song", &ProgramSettings::IMGsongcol},
    {"Midi Grove", &ProgramSettings::MGVsongcol},   {"Audio Groove", &ProgramSettings::AGVsongcol},
    {"", &ProgramSettings::ExecColor},              {"Internet Stream/Radio", &ProgramSettings::Istream},
    {"", &ProgramSettings::orphcol},                {"MultiTrack", &ProgramSettings::tmtcolr},
    {"", &ProgramSettings::GrColFav},               {"MP3+ Song", &ProgramSettings::mp3Col},
};

// Finds the word in any mix of cases through an upper-case copy, while the rest of the order keeps
// its case: "Ordine x" becomes "CUSTOM_ORDER x". Both strings get each replacement, since the new
// word is six characters longer and their positions would otherwise drift apart. The search goes
// on at + 12, just past the new word.
void ReplaceOrdine(std::string& order) {
  std::string upper = order;
  // The cast is needed because toupper is undefined for a negative char, which a byte of a UTF-8
  // letter can be.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (size_t at = upper.find("ORDINE"); at != std::string::npos; at = upper.find("ORDINE", at + 12)) {
    order.replace(at, 6, "CUSTOM_ORDER");
    upper.replace(at, 6, "CUSTOM_ORDER");
  }
}

}  // namespace

SongListPage::SongListPage(OpzioniW& window, int index) : ListedOptionsPage(window, index) {
  PagePlacer p(this, 3);
  ComboListOrder = p.Combo("ComboListOrder", "Song List sorting type");
  ComboRowList = p.Combo("ComboRowList", "Song list cells");
  ComboSlistCol = p.Combo("ComboSlistCol", "Song list columns");
  ComboCellHeight = p.Combo("ComboCellHeight", "Font size / song list cell");
  ComboMaxCarCell = p.Combo("ComboMaxCarCell", "Number of characters per cell");
  ComboPosSlist = p.Combo("ComboPosSlist", "Song List position");
  ComboSlistWidth = p.Combo("ComboSlistWidth", "Cell width");
  CheckIntP = p.Check("CheckIntP", "Manage Artist / author / tempo / genre field ..");
  ComboInterpMet = p.Combo("ComboInterpMet", "");
  ComboTipoRic = p.Combo("ComboTipoRic", "Typing in song list");
  ComboStileGriglia = p.Combo("ComboStileGriglia", "Grid style");
  ComboStileTesto = p.Combo("ComboStileTesto", "Text style");

  p.Column(1);
  p.Label("LabelColoriSl", "SongList colors");
  // The loop and the three single Swatch calls below set each index from 0 to 15 once; the connect
  // loop at the end relies on there being no gap.
  std::array<QPushButton*, 16> buttons{};
  static const char* const kButtons[16] = {
      "CmdChCol(0)",  "CmdChCol(1)",  "CmdChCol(2)",  "CmdChCol(3)",  "CmdChCol(4)",  "CmdChCol(5)",
      "CmdChCol(6)",  "CmdChCol(7)",  "CmdChCol(8)",  "CmdChCol(9)",  "CmdChCol(10)", "CmdChCol(11)",
      "CmdChCol(12)", "CmdChCol(13)", "CmdChCol(14)", "CmdChCol(15)"};
  static const char* const kNames[16] = {
      "SongListColor(0)",  "SongListColor(1)",  "SongListColor(2)",  "SongListColor(3)",
      "SongListColor(4)",  "SongListColor(5)",  "SongListColor(6)",  "SongListColor(7)",
      "SongListColor(8)",  "SongListColor(9)",  "SongListColor(10)", "SongListColor(11)",
      "SongListColor(12)", "SongListColor(13)", "SongListColor(14)", "SongListColor(15)"};
  // Three swatches stand beside the box that switches their colouring on.
  for (int i : {11, 0, 2, 3, 4, 13, 5, 1, 6, 7, 8, 9, 15}) {
    SongListColor[i] = p.Swatch(kNames[i], Fixed(kColours[i].caption), kButtons[i], &buttons[i]);
  }
  CheckSlistExec = p.Check("CheckSlistExec", "Color songs performed");
  SongListColor[10] = p.Swatch(kNames[10], Fixed(""), kButtons[10], &buttons[10]);
  CheckHighlightOrph = p.Check("CheckHighlightOrph", "Highlight missing files in the songlist");
  SongListColor[12] = p.Swatch(kNames[12], Fixed(""), kButtons[12], &buttons[12]);
  CheckHighlightFav = p.Check("CheckHighlightFav", "Color favourite songs");
  SongListColor[14] = p.Swatch(kNames[14], Fixed(""), kButtons[14], &buttons[14]);

  p.Column(2);
  SlistFontSample = p.Label("SlistLabel(10)", Fixed("SongList Font"), 2);
  ComboFonts = p.Combo("ComboFonts", "");
  CheckSlistBold = p.Check("CheckSlistBold", "Bold");
  CheckSlistMon = p.Check("CheckSlistMon", "Song list in Karaoke monitor");
  CheckPreloadSlsit = p.Check("CheckPreloadSlsit", Caption(QTx("Pre-load song lists ") + QStringLiteral("\n") +
                                                           QTx(" (Requires a lot of Ram)")),
                              2);
  CheckLesList = p.Check("CheckLesList", "Do not hide the Song List at the end of the song");
  CheckKarIco[0] = p.Check("CheckKarIco(0)", "Flag Song with Karaoke / 'K' ");
  CheckKarIco[1] = p.Check("CheckKarIco(1)", "Use mouse wheel to scroll");

  for (int i = 0; i < 16; ++i) {
    connect(buttons[i], &QPushButton::clicked, this, [this, i] { window_.PickSwatchColour(SongListColor[i]); });
  }
  // Unticking moves the field's position to row 1, which Store will then write. Ticking again does
  // not bring the earlier row back.
  connect(CheckIntP, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) ComboInterpMet->setCurrentIndex(1);
  });
  connect(CheckSlistBold, &QCheckBox::toggled, this, [this](bool on) {
    QFont font = SlistFontSample->font();
    font.setBold(on);
    SlistFontSample->setFont(font);
  });
  // Clearing the combo reports row -1, which has no font to show. A QFont made from a family name
  // starts at normal weight, so the bold box has to be applied again.
  connect(ComboFonts, &QComboBox::currentIndexChanged, this, [this](int at) {
    if (at < 0) return;
    QFont font(ComboFonts->currentText());
    font.setBold(Checked(CheckSlistBold));
    SlistFontSample->setFont(font);
    SlistFontSample->setText(ComboFonts->currentText());
  });
  connect(ComboPosSlist, &QComboBox::currentIndexChanged, this, &SongListPage::ComboPosSlist_Click);
  ComboFonts->installEventFilter(this);
}

bool SongListPage::eventFilter(QObject* watched, QEvent* e) {
  // The full font list is read when the list is first opened.
  if (watched == ComboFonts && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)) {
    // The filter sees the press before the combo does, so the families are in place when the list
    // drops down. Turning the wheel over the combo does not load them.
    ComboFonts_DropDown();
  }
  return OptionsPage::eventFilter(watched, e);
}

void SongListPage::Open() {
  const ProgramSettings& o = Settings();
  SetChecked(CheckSlistMon, o.SongListInKarmon);
  SetChecked(CheckIntP, o.SonglistInterpr);
  SetChecked(CheckSlistExec, o.COloraexe);
  SetChecked(CheckPreloadSlsit, o.PushSlists);
  SetChecked(CheckLesList, o.Lslist);
  SetChecked(CheckKarIco[0], o.KarIcon);
  SetChecked(CheckKarIco[1], o.slwheel);
  SetChecked(CheckHighlightOrph, o.slorph);
  SetChecked(CheckHighlightFav, o.ColorFav);
  SetChecked(CheckSlistBold, o.SonglistBLD);
  // Set here too, since toggled is not sent when the box already has the stored state.
  QFont font = SlistFontSample->font();
  font.setBold(o.SonglistBLD);
  SlistFontSample->setFont(font);
  for (int i = 0; i < 16; ++i) SongListColor[i]->SetFill(o.*kColours[i].setting);
}

void SongListPage::Fill() {
  const ProgramSettings& o = Settings();
  ComboListOrder->clear();
  // The names go in untranslated because Store writes the shown text itself into ListOrder.
  for (const char* name : SortOrderNames()) ComboListOrder->addItem(QString::fromUtf8(name), 0);
  // The old name of the custom order shows as the new one; the setting follows at Apply.
  std::string order = o.ListOrder;
  ReplaceOrdine(order);
  SelectText(ComboListOrder, QString::fromStdString(order));
  ComboRowList->clear();
  const QString stripes = QTx("Stripes");
  // Row 0 stands for 2 stripes, so the row is the setting less 2: 10 stripes are row 8, and Store
  // adds the 2 again.
  for (int n = 2; n <= 30; ++n) ComboRowList->addItem(QString::number(n) + QLatin1Char(' ') + stripes, 0);
  SelectPosition(ComboRowList, o.RowsSlist - 2);
  ComboSlistWidth->clear();
  for (const WidthStep& w : kWidths) ComboSlistWidth->addItem(QTx(w.item), 0);
  ComboSlistWidth->setCurrentIndex(WidthPosition(o.SlistWidth));
  FillList(ComboSlistCol,
           {"1 Col.", "2 Cols.", "3 Cols.", "4 Cols.", "5 Cols.", "6 Cols.", "7 Cols.", "8 Cols.", "9 Cols.", "10 Cols.",
            "11 Cols.", "12 Cols."},
           false);
  SelectPosition(ComboSlistCol, int(o.MainCols) - 1);
  FillList(ComboCellHeight,
           {"6 Pt.", "7 Pt.", "8 Pt.", "9 Pt.", "10 Pt.", "12 Pt.", "14 Pt.", "16 Pt.", "18 Pt.", "20 Pt.", "22 Pt.",
            "24 Pt.", "26 Pt.", "28 Pt."},
           false);
  // The sizes are unevenly spaced, so the item is found by its text, not by arithmetic: 12 gives
  // "12 Pt.", while 11 matches no item.
  SelectText(ComboCellHeight, QString::number(o.CellSizeY) + QStringLiteral(" Pt."));
  ComboMaxCarCell->clear();
  const QString characters = QTx("Characters");
  for (int n : {8, 10, 12, 16, 24, 32, 40, 48, 64}) {
    ComboMaxCarCell->addItem(QString::number(n) + QLatin1Char(' ') + characters, 0);
  }
  SelectText(ComboMaxCarCell, QString::number(o.maxCellChars) + QLatin1Char(' ') + characters);
  FillList(ComboPosSlist, {"Song list on the left", "Song list below", "Song list on the right"}, true);
  SelectPosition(ComboPosSlist, o.PosSlist);
  // Called directly as well, because choosing a row that is already current sends no signal, and
  // the boxes that depend on the position must still follow.
  ComboPosSlist_Click();
  // Rows 4 to 7 repeat the captions of rows 0 to 3, so the row number has to tell them apart; a
  // lookup by text could pick the wrong one.
  FillList(ComboInterpMet,
           {"Artist to the right of the title", "Artist to the left of the title", "Artist under the title",
            "Artist above the title", "Artist to the right of the title", "Artist to the left of the title",
            "Artist under the title", "Artist above the title", "By sort order to the right of the title",
            "By sort order to the left of the title", "By sort order under the title", "By sort order above the title",
            "Tempo under the title", "Tempo over the title", "Genre / Notes under the title",
            "Genre / Notes above the title", "Tempo to the right of the title", "Tempo to the left of the title",
            "Genre / Notes to the right of the title", "Genre / Notes to the left of the title"},
           true);
  SelectPosition(ComboInterpMet, o.SongListInterprPos);
  ComboTipoRic->clear();
  ComboTipoRic->addItem(QTx("Search first letter"), 0);
  // These loops give row 3 * search + seconds, with the two searches counted from 0: the second
  // search with 2 seconds is row 5.
  for (const char* search : {"SMART search at the beginning", "Search SMART across the name"}) {
    for (const char* window : {" (1 sec.)", " (2 secs.)", " (3 secs.)"}) {
      ComboTipoRic->addItem(QTx(search) + QString::fromLatin1(window), 0);
    }
  }
  SelectPosition(ComboTipoRic, o.RicDigitazione);
  FillList(ComboStileGriglia, {"Nobody", "Normal", "Obvious 1", "Obvious 2", "Hatch 1", "Hatch 2"}, true);
  SelectPosition(ComboStileGriglia, o.GridStyle);
  FillList(ComboStileTesto, {"Normal", "Obvious 1", "Obvious 2", "Evidently selected 1", "Evidently selected 2"}, true);
  SelectPosition(ComboStileTesto, o.TextStyle);
  ComboFonts->clear();
  // Just the stored font goes in, and the flag below is reset so that the next press on the combo
  // reads the families again.
  ComboFonts->addItem(QString::fromStdString(o.SLISTFONT), 0);
  ComboFonts->setCurrentIndex(o.SLISTFONT.empty() ? -1 : 0);
  fontListLoaded_ = false;
}

void SongListPage::Store(ProgramSettings& o) {
  if (ComboListOrder->currentIndex() >= 0) o.ListOrder = ComboListOrder->currentText().toStdString();
  // With no row selected the font name is stored empty, while the settings around it keep their
  // old value in that case.
  o.SLISTFONT = ComboFonts->currentIndex() >= 0 ? ComboFonts->currentText().toStdString() : std::string();
  if (ComboRowList->currentIndex() >= 0) o.RowsSlist = ComboRowList->currentIndex() + 2;
  if (ComboSlistCol->currentIndex() >= 0) o.MainCols = uint8_t(ComboSlistCol->currentIndex() + 1);
  if (ComboSlistWidth->currentIndex() >= 0) o.SlistWidth = kWidths[ComboSlistWidth->currentIndex()].stored;
  if (ComboCellHeight->currentIndex() >= 0) o.CellSizeY = int32_t(LeadingNumber(ComboCellHeight->currentText()));
  if (ComboMaxCarCell->currentIndex() >= 0) {
    // The bounds are those of uint8_t, so the cast cannot wrap.
    o.maxCellChars = uint8_t(RoundClamped(LeadingNumber(ComboMaxCarCell->currentText()), 0, 255));
  }
  StorePosition(ComboPosSlist, o.PosSlist);
  StorePosition(ComboInterpMet, o.SongListInterprPos);
  StorePosition(ComboTipoRic, o.RicDigitazione);
  StorePosition(ComboStileGriglia, o.GridStyle);
  StorePosition(ComboStileTesto, o.TextStyle);
  o.SongListInKarmon = Checked(CheckSlistMon);
  o.SonglistInterpr = Checked(CheckIntP);
  o.COloraexe = Checked(CheckSlistExec);
  o.PushSlists = Checked(CheckPreloadSlsit);
  o.Lslist = Checked(CheckLesList);
  o.KarIcon = Checked(CheckKarIco[0]);
  o.slwheel = Checked(CheckKarIco[1]);
  o.slorph = Checked(CheckHighlightOrph);
  o.ColorFav = Checked(CheckHighlightFav);
  o.SonglistBLD = Checked(CheckSlistBold);
  for (int i = 0; i < 16; ++i) o.*kColours[i].setting = SongListColor[i]->Fill();
}

// Rows 0 and 2 put the list at a side, where the cell width can be chosen but the monitor box is
// unticked and greyed out. Row 1, and also no row (-1), count as not at a side. Going back to row
// 1 enables the monitor box without ticking it again.
void SongListPage::ComboPosSlist_Click() {
  const int at = ComboPosSlist->currentIndex();
  const bool side = at == 0 || at == 2;
  // Only the list below can stand on the karaoke monitor; the setting follows at Apply.
  if (side) SetChecked(CheckSlistMon, false);
  CheckSlistMon->setEnabled(!side);
  ComboSlistWidth->setEnabled(side);
}

void SongListPage::ComboFonts_DropDown() {
  if (window_.Filling() || fontListLoaded_) return;
  // Taken before the list changes: adding the first item to an empty combo selects it, and the
  // currentIndexChanged handler then puts that family on the sample. Selecting the remembered
  // family at the end brings the sample back.
  const QString sample = SlistFontSample->font().family();
  QStringList families = QFontDatabase::families();
  ComboFonts->clear();
  // Stable, so families whose names differ in case alone keep the order they came in.
  std::stable_sort(families.begin(), families.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (const QString& family : families) ComboFonts->addItem(family, 0);
  ComboFonts->setCurrentIndex(families.indexOf(sample));
  fontListLoaded_ = true;
}

}  // namespace tb
