/*
 * Shows the chord and text settings as controls and carries edits back on request. The constructor
 * builds the controls and their links, Open loads boxes, swatches and the text font, Fill builds
 * the lists and selects the stored entries, and Store copies the controls into the settings it is
 * handed. Between Open and Store the controls themselves hold the edits; the font in particular
 * lives only in the sample label, which the font dialog changes and Store reads back. The lists
 * must have been filled before Store can take a choice from them.
 */
#include "options/page_chords.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "options/options_window_parts.h"
#include "settings/program_settings.h"

namespace tb {

namespace {

// Upper limit for the text font, applied both when a font is picked and when it is stored, so the
// sample and the setting agree.
constexpr double kMaxTextFontPoints = 72;

}  // namespace

// Each Swatch call also hands back its button through the last argument, and the button arrays are
// used further down to connect the clicks. They can be local because the connections copy the
// pointers they need. The array index, not the order on the page, ties a control to its setting:
// CheckScrollChord is placed as 0, 2, 1.
ChordsPage::ChordsPage(OpzioniW& window, int index) : ListedOptionsPage(window, index) {
  PagePlacer p(this, 2);
  ComboNotation = p.Combo("ComboNotation", "Chords mode");
  CheckNoBass = p.Check("CheckNoBass", "Exclude facing down");
  CheckChoTrans = p.Check("CheckChoTrans", "Transpose chords based on the transpose");
  CheckGEM[0] = p.Check("CheckGEM(0)", "Read Format CC # 1, GENERALMUSIC");
  CheckGEM[1] = p.Check("CheckGEM(1)", "Advanced #FF01 chord scan (multiple tracks)");
  std::array<QPushButton*, 6> chordButtons{};
  ShapeCho[0] = p.Swatch("ShapeCho(0)", "Filling", "CommandCD(0)", &chordButtons[0]);
  ShapeCho[1] = p.Swatch("ShapeCho(1)", "Plain text", "CommandCD(1)", &chordButtons[1]);
  CheckChordLeggioOpt = p.Check("CheckChordLeggioOpt", "Optimize the position of chords on the text where possible");
  ComboBarSize = p.Combo("ComboBarSize", Fixed("Chord Bar"));
  CheckScrollChord[0] = p.Check("CheckScrollChord(0)", "Sliding chord bar");
  CheckScrollChord[2] = p.Check("CheckScrollChord(2)", "Smoothing scrolling");
  CheckScrollChord[1] = p.Check("CheckScrollChord(1)", "Show 'chord duration' bar");
  ComboChordBarCells = p.Combo("ComboChordBarCells", "Number of cells in chord bar");
  CheckChordMel = p.Check("CheckChordMel", "Chords in the melody bar");
  ShapeCho[2] = p.Swatch("ShapeCho(2)", "Chord bar - Plain background", "CommandCD(2)", &chordButtons[2]);
  ShapeCho[3] = p.Swatch("ShapeCho(3)", "Chord bar - Selection background", "CommandCD(3)", &chordButtons[3]);
  ShapeCho[4] = p.Swatch("ShapeCho(4)", "Chord bar - Text", "CommandCD(4)", &chordButtons[4]);
  ShapeCho[5] = p.Swatch("ShapeCho(5)", "Chord bar - Background executed", "CommandCD(5)", &chordButtons[5]);

  p.Column(1);
  ComboTxtMon = p.Combo("ComboTxtMon", "Music stand and text file");
  // Two rows: the sample is drawn in the text font itself.
  TxtFontSample = p.Label("Label22(4)", Fixed("Example"), 2);
  auto* fontButton = p.Button("CMD_TXTFNT", Fixed("... <--- Font TXT"), 160);
  std::array<QPushButton*, 3> textButtons{};
  ShapeTXT[0] = p.Swatch("ShapeTXT(0)", "Color Background TXT", "CmdTXTCOL(0)", &textButtons[0]);
  ShapeTXT[1] = p.Swatch("ShapeTXT(1)", "Color TXT Font", "CmdTXTCOL(1)", &textButtons[1]);
  ShapeTXT[2] = p.Swatch("ShapeTXT(2)", "RTF Background/Songbook Color", "CmdTXTCOL(2)", &textButtons[2]);
  CheckTXTRTF[3] = p.Check("CheckTXTRTF(3)", "Open TXT-linked in tamboro Notepad instead of main screens");
  CheckTXTRTF[0] = p.Check("CheckTXTRTF(0)", "Centered TXT text");
  CheckTXTRTF[1] = p.Check("CheckTXTRTF(1)", "Centered RTF text");
  ComboAutoScrollingTxt = p.Combo("ComboAutoScrollingTxt", "Automatic text scrolling");
  CheckTXTRTF[2] = p.Check("CheckTXTRTF(2)", "Use touchscreen UP or DOWN for txt or pdf scrolling\\page change");
  ComboAutoChords = p.Combo("ComboAutoChords", "Automatic chords (song midi)");
  CheckAutoChordsMode = p.Check("CheckAutoChordsMode", "Simplified chords");
  ComboSaveChordsMode = p.Combo("ComboSaveChordsMode", "MIDI chord saving format");

  for (int k = 0; k < 6; ++k) {
    // k is captured by value, as the loop variable is gone when the click comes; the swatch is
    // looked up at that moment.
    connect(chordButtons[k], &QPushButton::clicked, this, [this, k] { window_.PickSwatchColour(ShapeCho[k]); });
  }
  for (int k = 0; k < 3; ++k) {
    connect(textButtons[k], &QPushButton::clicked, this, [this, k] { window_.PickSwatchColour(ShapeTXT[k]); });
  }
  connect(fontButton, &QPushButton::clicked, this, &ChordsPage::CMD_TXTFNT_Click);
  // The duration bar and the smoothing depend on the sliding bar, so they can be changed only
  // while it is ticked. Their ticks are kept when they are disabled, and Store still writes them.
  connect(CheckScrollChord[0], &QCheckBox::toggled, this, [this](bool on) {
    CheckScrollChord[1]->setEnabled(on);
    CheckScrollChord[2]->setEnabled(on);
  });
}

void ChordsPage::Open() {
  const ProgramSettings& o = Settings();
  SetChecked(CheckNoBass, o.ChrdNoBss);
  SetChecked(CheckChoTrans, o.ChrdTransposition);
  SetChecked(CheckGEM[0], o.ChrdGemFrmt);
  SetChecked(CheckGEM[1], o.chrdgemscan);
  ShapeCho[0]->SetFill(o.ChrdCol);
  ShapeCho[1]->SetFill(o.ChrdColBk);
  SetChecked(CheckChordLeggioOpt, o.chntbg);
  SetChecked(CheckScrollChord[0], o.ChbScrll);
  SetChecked(CheckScrollChord[1], o.chprogbar);
  SetChecked(CheckScrollChord[2], o.smthscrchrd);
  // Qt sends toggled only when the state changes, so a box that already matches the setting would
  // leave these two as they were. Hence they are set here directly.
  CheckScrollChord[1]->setEnabled(o.ChbScrll);
  CheckScrollChord[2]->setEnabled(o.ChbScrll);
  SetChecked(CheckChordMel, o.MelodyChrd);
  // Swatches 2 to 5 are the chord bar's colours and map to cbrc 0 to 3; swatches 0 and 1 have
  // settings of their own.
  for (int k = 0; k < 4; ++k) ShapeCho[k + 2]->SetFill(o.cbrc[k]);
  QFont font(QString::fromStdString(o.txtf2));
  // Qt needs a point size above zero, so a stored 0 is shown as 1 point.
  font.setPointSizeF(std::max(1, o.txts));
  font.setBold(o.txtbd);
  font.setItalic(o.txti);
  TxtFontSample->setFont(font);
  ShapeTXT[0]->SetFill(o.txtb);
  ShapeTXT[1]->SetFill(o.txtf);
  ShapeTXT[2]->SetFill(o.rtfb);
  SetChecked(CheckTXTRTF[3], o.ltxtNote);
  SetChecked(CheckTXTRTF[0], o.txtc);
  SetChecked(CheckTXTRTF[1], o.rtfc);
  SetChecked(CheckTXTRTF[2], o.usetcroll);
  SetChecked(CheckAutoChordsMode, o.achdsmiple);
}

void ChordsPage::Fill() {
  const ProgramSettings& o = Settings();
  FillList(ComboNotation,
           {"Convert to English notation (C, D ..)", "Leave unchanged from file", "Convert to Italian notation (DO, RE ..)"},
           true);
  // The setting runs from -1 to 1 and the list from 0 to 2: -1 is English notation, 0 leaves the
  // file's chords unchanged and 1 is Italian.
  SelectPosition(ComboNotation, o.ChrdNotate + 1);
  FillList(ComboBarSize, {"10 Pt.", "12 Pt.", "14 Pt.", "18 Pt.", "22 Pt.", "28 Pt.", "36 Pt.", "48 Pt."}, false);
  // The size is found by its text, so a stored 18 looks for "18 Pt."; the wording must match the
  // entries above exactly.
  SelectText(ComboBarSize, QString::number(o.Chrdbarsize) + QStringLiteral(" Pt."));
  FillList(ComboTxtMon,
           {"Show Txt/Rtf on both monitors", "Show Txt/Rtf only in Karaoke monitor", "Show Txt/Rtf only in Main monitor",
            "Don't show Txt/Rtf"},
           true);
  SelectPosition(ComboTxtMon, o.txtKmon);
  FillList(ComboAutoScrollingTxt, {"Off", "Very slow", "Slow", "Fast", "Very fast"}, true);
  SelectPosition(ComboAutoScrollingTxt, o.scrllTxt);
  FillList(ComboChordBarCells, {"3 Cells", "4 Cells", "5 Cells", "6 Cells", "7 Cells", "8 Cells"}, false);
  // Also matched by text, yet Store works from the position, so the entries must stay consecutive
  // and start at 3.
  SelectText(ComboChordBarCells, QString::number(o.Chordbarcells) + QStringLiteral(" Cells"));
  FillList(ComboAutoChords,
           {"Never calculate automatic chords", "Calculate chords if they are not embedded", "Always show automatic chords"},
           true);
  SelectPosition(ComboAutoChords, o.achdmode);
  FillList(ComboSaveChordsMode,
           {"Standard Tamboro/Solton MEV#FF 05(%)", "Generalmusic (Kar#FF 05 - Cho#FF 01)", "Yamaha XF Chords "}, false);
  SelectPosition(ComboSaveChordsMode, o.svechmd);
}

void ChordsPage::Store(ProgramSettings& o) {
  // With nothing selected the index is -1, which would be stored as -2; the test keeps the old
  // value instead.
  if (ComboNotation->currentIndex() >= 0) o.ChrdNotate = ComboNotation->currentIndex() - 1;
  o.ChrdNoBss = Checked(CheckNoBass);
  o.ChrdTransposition = Checked(CheckChoTrans);
  o.ChrdGemFrmt = Checked(CheckGEM[0]);
  o.chrdgemscan = Checked(CheckGEM[1]);
  o.ChrdCol = ShapeCho[0]->Fill();
  o.ChrdColBk = ShapeCho[1]->Fill();
  o.chntbg = Checked(CheckChordLeggioOpt);
  // Takes the number in front of the unit, so "28 Pt." gives 28. Sizes are unevenly spaced and
  // cannot be worked out from the position.
  if (ComboBarSize->currentIndex() >= 0) o.Chrdbarsize = int32_t(LeadingNumber(ComboBarSize->currentText()));
  o.ChbScrll = Checked(CheckScrollChord[0]);
  o.smthscrchrd = Checked(CheckScrollChord[2]);
  o.chprogbar = Checked(CheckScrollChord[1]);
  // Position 0 means 3 cells, so position 2 gives 5. Without the test an empty selection would be
  // stored as 2 cells.
  if (ComboChordBarCells->currentIndex() >= 0) o.Chordbarcells = uint8_t(ComboChordBarCells->currentIndex() + 3);
  o.MelodyChrd = Checked(CheckChordMel);
  for (int k = 0; k < 4; ++k) o.cbrc[k] = ShapeCho[k + 2]->Fill();
  StorePosition(ComboTxtMon, o.txtKmon);
  // The sample's font is the one working copy of the choice: either what Open put there or what
  // the dialog last returned.
  const QFont font = TxtFontSample->font();
  o.txtf2 = font.family().toStdString();
  o.txtbd = font.bold();
  o.txti = font.italic();
  // The setting is a whole number of points from 1 to 72, so a larger size loaded by Open comes
  // back as 72.
  o.txts = int32_t(RoundClamped(font.pointSizeF(), 1, int64_t(kMaxTextFontPoints)));
  o.txtb = ShapeTXT[0]->Fill();
  o.txtf = ShapeTXT[1]->Fill();
  o.rtfb = ShapeTXT[2]->Fill();
  o.ltxtNote = Checked(CheckTXTRTF[3]);
  o.txtc = Checked(CheckTXTRTF[0]);
  o.rtfc = Checked(CheckTXTRTF[1]);
  StorePosition(ComboAutoScrollingTxt, o.scrllTxt);
  o.usetcroll = Checked(CheckTXTRTF[2]);
  StorePosition(ComboAutoChords, o.achdmode);
  o.achdsmiple = Checked(CheckAutoChordsMode);
  StorePosition(ComboSaveChordsMode, o.svechmd);
}

// Starts the dialog from the sample's present font and puts the answer back into the sample. The
// settings stay untouched until Store.
void ChordsPage::CMD_TXTFNT_Click() {
  const QFont current = TxtFontSample->font();
  StdFont start;
  start.Name = current.family();
  start.Size = current.pointSizeF();
  start.Bold = current.bold();
  start.Italic = current.italic();
  // The dialog call takes a colour too, but here it is not read afterwards; the text colour comes
  // from its own swatch.
  uint32_t colour = 0;
  // When no font dialog is installed the result is empty and is handled like a cancelled one.
  const auto chosen = window_.Dialogs().pickFont ? window_.Dialogs().pickFont(&window_, start, colour) : std::nullopt;
  // A cancelled dialog changes nothing, the sample's caption included.
  if (!chosen || chosen->Name.isEmpty()) return;
  QFont font(chosen->Name);
  // Limited here already, so the user sees the size that will be stored: a 96 point choice is
  // drawn at 72.
  font.setPointSizeF(std::min(chosen->Size, kMaxTextFontPoints));
  font.setBold(chosen->Bold);
  font.setItalic(chosen->Italic);
  TxtFontSample->setFont(font);
  TxtFontSample->setText(chosen->Name);
}

}  // namespace tb
