/*
 * Builds the modal options dialog for the scrolling lyric view, loads the shared settings into its
 * lists and sliders, and writes them back on save. Saving runs in three steps: the widgets go into
 * the settings, the settings go to the running views, and the options file is written last. Most
 * lists are stored by index, but the texture size is read from its text and the line count is an
 * index plus an offset. A stored index outside its list throws during loading, and the user then
 * sees a message asking for a reset.
 */
#include "karaoke/view/form_scrolling_kar.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <stdexcept>

#include "controls/u_combo_box.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_utility.h"
#include "karaoke/scrolling_karaoke.h"
#include "controls/options_controls.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"

namespace tb {
namespace {

constexpr int32_t kDefaultSpeed = 10, kDefaultScrollMs = 300, kDefaultOpacity = 255;
// Offset between the stored line count and the list index: stored 5 selects the first entry and 12
// the last. Form_Load subtracts it and StoreSettings adds it, so both must use the same value.
constexpr int32_t kFewestLines = 5;

// What the list shows: an item, or a stored value that is none of them.
QString ShownText(const UComboBox* list) { return list->TextLabel->text(); }

QLabel* AddCaption(QWidget* parent, const QString& text, int x, int y, int w = 300) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, 16);
  return l;
}

UComboBox* List(QWidget* parent, int x, int y) {
  auto* c = new UComboBox(parent);
  c->setGeometry(x, y, 300, 24);
  return c;
}

// The range is set here, before Form_Load gives the slider its stored position.
CustomSlider* Slider(QWidget* parent, int x, int y, int32_t min, int32_t max) {
  auto* s = new CustomSlider(parent);
  s->setGeometry(x, y, 240, 24);
  s->setOrientation(0);
  s->setMin(min);
  s->setMax(max);
  return s;
}

// Removes the old items and their selection, so Select or setText must follow.
void Fill(UComboBox* list, std::initializer_list<const char*> items) {
  list->RedrawStop();
  list->CLEAR();
  for (const char* item : items) list->AddItem(QString::fromLatin1(item));
  list->RedrawOn();
}

// A stored index the list does not hold fails the load, as a bad setting should.
void Select(UComboBox* list, int32_t index) {
  // An empty list rejects every index, so Fill has to run first. The exception is caught in
  // Form_Load.
  if (index < 0 || index >= list->ListCount()) throw std::out_of_range("list index");
  list->setListIndex(index);
}

// Pushes the stored look to one view. It assumes the view is running, which ApplyToView checks
// first.
void SetViewLook(DxView& view, const ProgramSettings& o) {
  // One stored number serves as both width and height, so the texture is square.
  view.SET_TextTextureDef(o.dxt, o.dxt);
  view.SetDXFilter(o.dxf);
  view.SET_TEXTOPACITY(static_cast<int16_t>(o.dxop));
  view.SET_OUTLINE_MODE(o.dxsha);
  // The settings are const here, so the call gets a local copy instead of the setting itself.
  int32_t lines = o.DXlines;
  view.SET_MAXLINES(lines);
}

// A view that is not running takes the settings when it starts; a call it refuses leaves
// the rest unapplied, the settings stored all the same.
void ApplyToView(DxView& view, const ProgramSettings& o) {
  if (!view.IS_RUNNING()) return;
  // The animation goes first and the look after it; an exception from either ends the sequence for
  // this view, while the caller still goes on to the next view and to saving.
  try {
    FireKaraokeAnimation(view, o.dxa, o.dxas);
    SetViewLook(view, o);
  } catch (const std::exception&) {
  }
}


}  // namespace

// Maps 0 to 255 onto 0 to 100 percent, rounding down: 128 / 2.55 is 50.19 and gives "50%". The
// slider's lowest value, 28, gives "10%".
QString OpacityLabelText(int32_t value) {
  return QString::number(static_cast<int>(std::floor(value / 2.55))) + QLatin1Char('%');
}

FormScrollingKar::FormScrollingKar(QWidget* owner) : QDialog(owner) {
  setModal(true);
  setFixedSize(340, 470);
  AddCaption(this, QStringLiteral("POST PROCESSING FILTER"), 20, 10);
  ComboDXFilter = List(this, 20, 28);
  AddCaption(this, QStringLiteral("TEXT-TEXTURE RESOLUTION RECOMMENDED :1024x1024"), 20, 60);
  ComboTextRes = List(this, 20, 78);
  AddCaption(this, QStringLiteral("ANIMATION MODE"), 20, 110);
  ComboAniMode = List(this, 20, 128);
  AddCaption(this, QStringLiteral("(slow)--ANIMATION SPEED-- (fast)"), 20, 160);
  SliderKarAniSpeed = Slider(this, 20, 178, 1, 100);
  AddCaption(this, QStringLiteral("SCROLLING TIME"), 20, 210);
  SliderScrollingTime = Slider(this, 20, 228, 10, 2000);
  LabelScrTime = AddCaption(this, QString(), 270, 232, 60);
  AddCaption(this, QStringLiteral("KARAOKE OPACITY"), 20, 260);
  SliderTextOpacity = Slider(this, 20, 278, 28, 255);
  LabelKopacity = AddCaption(this, QString(), 270, 282, 60);
  AddCaption(this, QStringLiteral("SHADOW MODE"), 20, 310);
  ComboShadow = List(this, 20, 328);
  AddCaption(this, QStringLiteral("LYRICS LINES"), 20, 360);
  ComboLines = List(this, 20, 378);
  AddCaption(this, QStringLiteral("Powered by DIRECTX "), 20, 440, 150);
  CmdOK = new QPushButton(this);
  CmdOK->setGeometry(150, 430, 80, 28);
  Discard = new QPushButton(QStringLiteral("Close"), this);
  Discard->setGeometry(240, 430, 80, 28);
  connect(CmdOK, &QPushButton::clicked, this, &FormScrollingKar::CmdOK_Click);
  connect(Discard, &QPushButton::clicked, this, &FormScrollingKar::Discard_Click);
  // The position carried by the signal is ignored, because RefreshLabels reads both sliders
  // itself.
  connect(SliderScrollingTime, &CustomSlider::Scroll, this, [this](int16_t) { RefreshLabels(); });
  connect(SliderTextOpacity, &CustomSlider::Scroll, this, [this](int16_t) { RefreshLabels(); });
  connect(SliderKarAniSpeed, &CustomSlider::DblClick, this, &FormScrollingKar::SliderKarAniSpeed_DblClick);
  connect(SliderScrollingTime, &CustomSlider::DblClick, this, &FormScrollingKar::SliderScrollingTime_DblClick);
  connect(SliderTextOpacity, &CustomSlider::DblClick, this, &FormScrollingKar::SliderTextOpacity_DblClick);
  // Runs after all widgets and connections exist, as it writes to nearly all of them.
  Form_Load();
}

void FormScrollingKar::Form_Load() {
  const ProgramSettings& o = Settings();
  // The texts are set outside the try block, so the button and title are in place even when a
  // setting fails to load.
  CmdOK->setText(QTx("save", "Save"));
  setWindowTitle(QTx("scrolling_karaoke_options", "Scrolling karaoke options"));
  // The first bad index ends the block: lists and sliders after it are not loaded, and the message
  // below is shown. The dialog itself still opens.
  try {
    Fill(ComboDXFilter, {"Filter Disabled", "Point Filter", "Linear Filter (default)", "Anisotropic Filter"});
    Select(ComboDXFilter, o.dxf);
    Fill(ComboTextRes, {"256 x 256", "384 x 384", "512 x 512", "640 x 640", "768 x 768", "900 x 900", "1024 x 1024",
                        "1600 x 1600", "2048 x 2048"});
    // Both %1 marks take the same number, so 1024 becomes "1024 x 1024". A size that is not in the
    // list is shown as it is instead of failing as a bad index would.
    ComboTextRes->setText(QStringLiteral("%1 x %1").arg(o.dxt));
    Fill(ComboAniMode, {"No Animation", "Opening ZoomIN", "Horizontal Opening ZoomIN", "Horizontal Opening",
                        "Moving animation with fade", "Moving animation", "Moving animation with distortion",
                        "Moving animation with distortion and fade"});
    Select(ComboAniMode, o.dxa);
    Fill(ComboShadow, {"Translucid / simple", "Normal Border (default)", "Heavy Border", "Little shadow", "Shadow 3d",
                       "Quick border"});
    Select(ComboShadow, o.dxsha);
    Fill(ComboLines, {"4 Lines", "5 Lines", "6 Lines", "7 Lines", "8 Lines", "9 Lines", "10 Lines", "11 Lines"});
    // A stored 7 selects index 2. Values below 5 or above 12 fall outside the eight entries and
    // throw.
    Select(ComboLines, o.DXlines - kFewestLines);
    SliderKarAniSpeed->setPos(o.dxas);
    SliderScrollingTime->setPos(o.dxs);
    SliderTextOpacity->setPos(o.dxop);
    // Called explicitly once both positions are set, so the labels don't depend on a Scroll
    // signal.
    RefreshLabels();
  } catch (const std::exception&) {
    DialogBox().Query(" ERROR WHILE SETTING DX OPTIONS , RESET YOUR SETTINGS", "OK", "", 0);
  }
}

// Rewrites both labels from the current slider positions, so it can be called after either slider
// moves.
void FormScrollingKar::RefreshLabels() {
  LabelScrTime->setText(QString::number(SliderScrollingTime->Pos()) + QStringLiteral(" ms"));
  LabelKopacity->setText(OpacityLabelText(SliderTextOpacity->Pos()));
}

// Changes the settings in memory; nothing reaches the views or the options file until CmdOK_Click
// goes on.
void FormScrollingKar::StoreSettings() {
  ProgramSettings& o = Settings();
  o.dxf = ComboDXFilter->ListIndex();
  o.dxa = ComboAniMode->ListIndex();
  o.dxsha = ComboShadow->ListIndex();
  // Taken from the text, not the index, so that a size outside the list survives a load and save.
  o.dxt = int32_t(LeadingNumber(ShownText(ComboTextRes)));
  o.dxas = SliderKarAniSpeed->Pos();
  o.dxs = SliderScrollingTime->Pos();
  o.dxop = SliderTextOpacity->Pos();
  o.DXlines = ComboLines->ListIndex() + kFewestLines;
}

void FormScrollingKar::ApplySettings() {
  const ProgramSettings& o = Settings();
  ApplyToView(DxView1(), o);
  // The monitor's view is touched only while the monitor is marked open.
  if (Ui().KarMonitorOpen) ApplyToView(DxViewK(), o);
}

// The order matters: ApplySettings and SaveOptions work from the settings that StoreSettings has
// just written. The dialog stays open, so changes can be tried on the running views.
void FormScrollingKar::CmdOK_Click() {
  StoreSettings();
  ApplySettings();
  SaveOptions();
}

void FormScrollingKar::Discard_Click() { close(); }

// A double click restores the default speed. Unlike the two sliders below, this one has no value
// label to refresh.
void FormScrollingKar::SliderKarAniSpeed_DblClick() { SliderKarAniSpeed->setPos(kDefaultSpeed); }

void FormScrollingKar::SliderScrollingTime_DblClick() {
  SliderScrollingTime->setPos(kDefaultScrollMs);
  RefreshLabels();
}

void FormScrollingKar::SliderTextOpacity_DblClick() {
  // 255 is the top of the slider's range and shows as "100%".
  SliderTextOpacity->setPos(kDefaultOpacity);
  RefreshLabels();
}

}  // namespace tb
