/*
 * Lets the user shape a crossfade by dragging five handles on each of two curves; while the dialog
 * is visible, the handles' positions are the curve. Preset and shape buttons work the other way
 * round: they change the settings first, and ShowCurveHandles then moves the handles to match. A
 * 100 ms timer reads the handles back into the settings and the active preset, so a change to MixO
 * or MixI that is not followed by ShowCurveHandles is overwritten at the next tick. Preset names
 * stay in the text boxes until OK stores and saves them.
 */
#include "audio/view/form_mixing.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "audio/dj/dj_events.h"
#include "audio/dj/mixing_presets.h"
#include "core/cp1252.h"
#include "controls/kaw_button.h"
#include "controls/window_helpers.h"
#include "platform/forms/forms.h"
#include "platform/os/special_folders.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"

namespace tb {
namespace {

using forms::Twips;

constexpr int kHandleWidth = 11, kHandleHeight = 14, kHandleMiddle = 7;
constexpr QColor kFadeOutColour(0, 192, 0), kFadeInColour(255, 0, 0);
constexpr std::array<const char*, 5> kHandleLetters{"S", "1", "2", "3", "E"};

// The curve area: the lines between the handles are painted from where the handles stand.
class CurvePicture : public QFrame {
 public:
  CurvePicture(QWidget* parent, const std::array<QLabel*, 5>& out, const std::array<QLabel*, 5>& in)
      : QFrame(parent), out_(out), in_(in) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    Draw(p, out_, kFadeOutColour);
    Draw(p, in_, kFadeInColour);
  }

 private:
  static void Draw(QPainter& p, const std::array<QLabel*, 5>& handles, const QColor& colour) {
    // The arrays hold null until the form's constructor has made the handles; it fills all five in
    // one loop, so testing the first is enough.
    if (!handles[0]) return;
    p.setPen(QPen(colour, 2));
    for (size_t i = 0; i + 1 < handles.size(); ++i) {
      const QLabel* a = handles[i];
      const QLabel* b = handles[i + 1];
      p.drawLine(a->x() + kHandleWidth / 2, a->y() + kHandleMiddle, b->x() + kHandleWidth / 2, b->y() + kHandleMiddle);
    }
  }
  // References to the form's own S1 and S2, because the picture is created before the handles
  // exist; copies taken then would stay null.
  const std::array<QLabel*, 5>& out_;
  const std::array<QLabel*, 5>& in_;
};

QLabel* MakeHandle(QWidget* parent, int index, const QColor& colour) {
  auto* h = new QLabel(QString::fromLatin1(kHandleLetters[size_t(index)]), parent);
  h->setAlignment(Qt::AlignCenter);
  h->setAutoFillBackground(true);
  QPalette p = h->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::WindowText, Qt::black);
  h->setPalette(p);
  QFont f = h->font();
  f.setPixelSize(10);
  f.setBold(true);
  h->setFont(f);
  return h;
}

void SetHandleText(QLabel* h, const QColor& c) {
  QPalette p = h->palette();
  p.setColor(QPalette::WindowText, c);
  h->setPalette(p);
}

KawButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width) {
  auto* b = new KawButton(parent);
  b->setCaption(caption);
  b->setGeometry(Twips(left), Twips(top), Twips(width), Twips(375));
  return b;
}

}  // namespace

FormMixing::FormMixing(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormMixing"));
  setWindowTitle(QStringLiteral("Mixing Editor"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  setFixedSize(Twips(7560), Twips(4620));

  Label1 = new QLabel(QStringLiteral("Mixing custom presets"), this);
  Label1->setGeometry(Twips(120), Twips(60), Twips(4000), Twips(285));
  PictureMix = new CurvePicture(this, S1, S2);
  PictureMix->setGeometry(Twips(120), Twips(420), Twips(5160), Twips(2700));
  PictureMix->setFrameShape(QFrame::Box);
  PictureMix->setAutoFillBackground(true);
  QPalette back = PictureMix->palette();
  back.setColor(QPalette::Window, QColor(24, 24, 24));
  PictureMix->setPalette(back);
  // The horizontal travel leaves room for one handle and a 2 pixel margin at both sides. In a
  // picture 344 wide, span is 329 and the last fade-in handle covers 331 to 341.
  const int span = PictureMix->width() - kHandleWidth - 4;
  for (int i = 0; i < 5; ++i) {
    S1[size_t(i)] = MakeHandle(PictureMix, i, kFadeOutColour);
    S2[size_t(i)] = MakeHandle(PictureMix, i, kFadeInColour);
    // The fade-in handles sit a little to the right of the fade-out ones so both stay visible.
    S1[size_t(i)]->setGeometry(2 + span * i / 4 - (i == 4 ? kHandleWidth : 0), 0, kHandleWidth, kHandleHeight);
    // At the last index the fade-out handle moves left instead, since a fade-in handle shifted
    // right there would leave the picture.
    S2[size_t(i)]->setGeometry(2 + span * i / 4 + (i == 4 ? 0 : kHandleWidth), 0, kHandleWidth, kHandleHeight);
    // The labels have no mouse handling of their own here; eventFilter turns their events into the
    // Handle_ calls.
    S1[size_t(i)]->installEventFilter(this);
    S2[size_t(i)]->installEventFilter(this);
  }
  for (int i = 0; i < 5; ++i) {
    ButtonMixP[size_t(i)] = MakeButton(this, QStringLiteral("Preset %1").arg(i + 1), 5400, 420 + i * 450, 1000);
    ButtonMixP[size_t(i)]->setToggle(true);
    connect(ButtonMixP[size_t(i)], &KawButton::Click, this, [this, i] { ButtonMixP_Click(i); });
    TextPres[size_t(i)] = new QLineEdit(QStringLiteral("Mix %1").arg(i + 1), this);
    TextPres[size_t(i)]->setGeometry(Twips(6480), Twips(420 + i * 450), Twips(960), Twips(375));
  }
  Label19 = new QLabel(QStringLiteral("MIXING TIME (ms)"), this);
  Label19->setGeometry(Twips(120), Twips(3240), Twips(3000), Twips(285));
  SliderMixing = new CustomSlider(this);
  SliderMixing->setGeometry(Twips(120), Twips(3540), Twips(5160), Twips(360));
  SliderMixing->setOrientation(sldHorizontal);
  SliderMixing->setMin(1000);
  SliderMixing->setMax(10000);
  SliderMixing->setPos(3000);
  SliderMixing->setShowValue(1);
  connect(SliderMixing, &CustomSlider::Scroll, this, &FormMixing::SliderMixing_Scroll);
  connect(SliderMixing, &CustomSlider::DblClick, this, &FormMixing::SliderMixing_DblClick);
  CdmDefault = MakeButton(this, QStringLiteral("Linear"), 120, 4080, 1500);
  Command2 = MakeButton(this, QStringLiteral("Quick in"), 1740, 4080, 1500);
  Command3 = MakeButton(this, QStringLiteral("Soft"), 3360, 4080, 1500);
  OK_save = MakeButton(this, QStringLiteral("OK"), 5400, 4080, 960);
  Discard = MakeButton(this, QStringLiteral("Discard"), 6480, 4080, 960);
  connect(CdmDefault, &KawButton::Click, this, &FormMixing::CdmDefault_Click);
  connect(Command2, &KawButton::Click, this, &FormMixing::Command2_Click);
  connect(Command3, &KawButton::Click, this, &FormMixing::Command3_Click);
  connect(OK_save, &KawButton::Click, this, &FormMixing::OK_save_Click);
  connect(Discard, &KawButton::Click, this, &FormMixing::Discard_Click);
  Timer1.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, &FormMixing::Timer1_Timer);

  // Form_Load
  Label19->setText(QTx("duration_mix_fade", "Duration Mix-Fade"));
  SliderMixing->setPos(Settings().FadeOutTime);
  for (size_t i = 0; i < TextPres.size(); ++i) {
    const auto& name = MixingPresetTable()[i].PresetName;
    // The name is a fixed-size array that may fill up without a terminator, so the text ends at
    // the first NUL or, failing that, at the array's end.
    const std::string stored(name.data(), size_t(std::find(name.begin(), name.end(), '\0') - name.begin()));
    TextPres[i]->setText(QString::fromStdString(Cp1252ToUtf8(stored)));
    TextPres[i]->setCursorPosition(0);  // the name, not its padding
  }
  ShowCurveHandles();
  // Started after the handles are placed, because each tick takes their positions as the curve
  // values.
  Timer1.start();
}

int FormMixing::Range() const { return PictureMix->height() - 20; }

void FormMixing::PlaceHandle(QLabel* handle, int top) {
  // Only the height changes; the x set in the constructor marks the point's place in time. The
  // clamp keeps values read back by PointOf within 0 to 100.
  handle->move(handle->x(), std::clamp(top, 0, Range()));
  // The connecting lines belong to the picture, not to the handle, so the whole picture has to be
  // repainted after a move.
  PictureMix->update();
}

int FormMixing::PointOf(const QLabel* handle) const {
  // The inverse of the scaling in ShowCurveHandles: with a travel of 160 pixels, a top of 120
  // gives 120 / 1.6 = 75.
  return static_cast<int>(std::floor(handle->y() / (Range() / 100.0)));
}

void FormMixing::ShowCurveHandles() {
  const ProgramSettings& o = Settings();
  for (size_t i = 0; i < 5; ++i) {
    // 0 is the top edge and 100 the lowest position, so a fade-out of 0 to 100 runs downwards.
    // With a travel of 160 pixels, 25 puts the handle at 40.
    PlaceHandle(S1[i], static_cast<int>(Range() / 100.0 * o.MixO[i]));
    PlaceHandle(S2[i], static_cast<int>(Range() / 100.0 * o.MixI[i]));
  }
}

void FormMixing::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!FirstShow) return;
  // Runs on the first show only, so showing the same form again does not select the preset a
  // second time.
  ButtonMixP_Click(Settings().mixType);
  FirstShow = false;
}

void FormMixing::keyPressEvent(QKeyEvent* e) {
  // Handled before QDialog sees the keys, whose own handling would reject the dialog or click a
  // default button instead of running these two methods.
  if (e->key() == Qt::Key_Escape) return Discard_Click();
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return OK_save_Click();
  QDialog::keyPressEvent(e);
}

bool FormMixing::eventFilter(QObject* watched, QEvent* e) {
  for (int curve = 0; curve < 2; ++curve) {
    const auto& handles = curve == 0 ? S1 : S2;
    const auto it = std::find(handles.begin(), handles.end(), watched);
    if (it == handles.end()) continue;
    const int index = int(it - handles.begin());
    auto* m = forms::AsMouseEvent(e);
    // Events other than mouse events, painting among them, must go on to the label, or the handle
    // would not be drawn.
    if (!m) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress: Handle_MouseDown(curve == 1, index); return true;
      // Qt keeps sending moves to the pressed label when the pointer leaves it, so y may be
      // negative or larger than the handle. It is turned into twips here because Handle_MouseMove
      // divides by 15 again.
      case QEvent::MouseMove: Handle_MouseMove(curve == 1, index, int(m->position().y()) * 15); return true;
      case QEvent::MouseButtonRelease: Handle_MouseUp(curve == 1); return true;
      default: return false;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void FormMixing::ButtonMixP_Click(int index) {
  for (size_t k = 0; k < ButtonMixP.size(); ++k) ButtonMixP[k]->setValue(int(k) == index ? 1 : 0);
  // Must come before the next two lines, which read the chosen preset's time and curves from the
  // settings.
  SelectMixPreset(index);
  SliderMixing->setPos(Settings().FadeOutTime);
  ShowCurveHandles();
}

void FormMixing::CdmDefault_Click() {
  // Only the settings and the handles change here; the preset table follows at the next timer
  // tick. The mixing time is left as it is.
  Settings().MixI = {100, 75, 50, 25, 0};
  Settings().MixO = {0, 25, 50, 75, 100};
  ShowCurveHandles();
}

void FormMixing::Command2_Click() {
  // The incoming song starts halfway, at 50, and reaches the top at the third handle, while the
  // fade-out stays linear.
  Settings().MixI = {50, 25, 0, 0, 0};
  Settings().MixO = {0, 25, 50, 75, 100};
  ShowCurveHandles();
}

void FormMixing::Command3_Click() {
  Settings().MixI = {100, 60, 30, 0, 0};
  Settings().MixO = {0, 15, 25, 60, 100};
  ShowCurveHandles();
}

void FormMixing::SliderMixing_Scroll(int16_t value) {
  // The active preset's MixTimeMs is not touched here; Timer1_Timer copies it from this setting.
  Settings().FadeOutTime = value;
  emit dj::Events().MixTimeSet(value);
}

void FormMixing::SliderMixing_DblClick() {
  SliderMixing->setPos(3000);
  // Called directly so that the setting and the MixTimeSet event follow the reset as they do a
  // scroll.
  SliderMixing_Scroll(3000);
}

void FormMixing::Handle_MouseDown(bool fadeIn, int index) {
  can_move = true;
  // Remembered for Handle_MouseUp, which is told the curve but not the handle.
  MixVertex = index;
  SetHandleText((fadeIn ? S2 : S1)[size_t(index)], Qt::white);
}

void FormMixing::Handle_MouseMove(bool fadeIn, int index, int yTwips) {
  // The end handle cannot be dragged, so its value changes only through presets and shape buttons.
  // Moves without a press are ignored too.
  if (index == 4 || !can_move) return;
  QLabel* h = (fadeIn ? S2 : S1)[size_t(index)];
  // y counts from the handle's own top, so adding it to the current top and taking off 7 centres
  // the handle on the pointer. A handle at 40 with the pointer 27 below its top moves to 60.
  PlaceHandle(h, h->y() + yTwips / 15 - kHandleMiddle);
}

void FormMixing::Handle_MouseUp(bool fadeIn) {
  can_move = false;
  SetHandleText((fadeIn ? S2 : S1)[size_t(MixVertex)], Qt::black);
}

void FormMixing::Timer1_Timer() {
  // A hidden form must not write its handle positions over settings that may have changed since.
  if (!isVisible()) return;
  ProgramSettings& o = Settings();
  for (size_t i = 0; i < 5; ++i) {
    o.MixO[i] = PointOf(S1[i]);
    o.MixI[i] = PointOf(S2[i]);
  }
  // mixType picks the entry, so edits go to the selected preset and the other four keep their
  // values.
  MixingPreset& active = MixingPresetTable()[o.mixType];
  active.FadeOutPoints = o.MixO;
  active.FadeInPoints = o.MixI;
  active.MixTimeMs = o.FadeOutTime;
}

void FormMixing::OK_save_Click() {
  // All five names are stored, not just the active one, and this has to happen before the table is
  // saved.
  for (size_t i = 0; i < TextPres.size(); ++i) SetPresetName(&MixingPresetTable()[i], TextPres[i]->text().toStdString());
  SaveMixingPresets(MixingPresetsPath());
  SaveOptions();
  UnloadForm(this);
}

// Nothing is rolled back: curves and time already copied by the timer remain in memory. Only the
// typed names are dropped and no save is made.
void FormMixing::Discard_Click() { UnloadForm(this); }

}  // namespace tb
