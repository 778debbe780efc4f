/*
 * Creates the panel's widgets at fixed pixel positions and connects them to their handlers. The
 * top strip lies directly on the panel; the synth and organ frames fill one and the same rectangle
 * below it, so one must be hidden while the other is in use. Buttons, lists and sliders report
 * through signals, while labels that act as controls are watched by the panel's event filter.
 * Control arrays are indexed by part or drawbar number, and the lambdas capture that index to tell
 * the handler which one moved.
 */
#include "sound/view/tamboro_digital_piano.h"

#include <QCursor>

#include <algorithm>

#include "platform/forms/forms.h"
#include "sound/piano/combi_apply.h"
#include "sound/piano/organ.h"

namespace tb {
namespace {

using forms::Twips;

// Like the two helpers below, it gives the widget a parent, which owns and deletes it. The
// coordinates are pixels relative to that parent.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, h);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

KawButton* MakeButton(QWidget* parent, const QString& caption, int x, int y, int w, int h, bool toggle = false) {
  auto* b = new KawButton(parent);
  b->setCaption(caption);
  b->setGeometry(x, y, w, h);
  b->setToggle(toggle);
  return b;
}

CustomSlider* MakeSlider(QWidget* parent, int min, int max, int pos, int orientation, QRect at) {
  auto* s = new CustomSlider(parent);
  s->setOrientation(orientation);
  s->setShowValue(sldNone);
  // The range goes in before the position, so that a start such as 64 in 48 to 80 is already valid
  // when it is set. Callers connect the signals afterwards, so no handler runs during building.
  s->setMin(min);
  s->setMax(max);
  s->setPos(pos);
  s->setGeometry(at);
  return s;
}

}  // namespace

void TamboroDigitalPiano::BuildTopStrip() {
  lblNum = MakeLabel(this, QStringLiteral("000"), 2, 2, 34, 28);
  lblName = MakeLabel(this, QString(), 38, 2, 150, 28);
  CombiDec = MakeButton(this, QStringLiteral("<"), 190, 2, 20, 28);
  CombiInc = MakeButton(this, QStringLiteral(">"), 212, 2, 20, 28);
  connect(CombiDec, &KawButton::Click, this, [this] { COMBI_DOWN(); Focus(); });
  connect(CombiInc, &KawButton::Click, this, [this] { COMBI_UP(); Focus(); });
  MakeLabel(this, QStringLiteral("MODE :"), 234, 2, 40, 28);
  // The index carries meaning: ButtonMode_Press takes 0 as synth and 1 as organ.
  for (int i = 0; i < 2; ++i) {
    ButtonMode[i] = MakeButton(this, i == 0 ? QStringLiteral("Synth") : QStringLiteral("Organ"), 276 + 44 * i, 2, 42, 28, true);
    connect(ButtonMode[i], &KawButton::Click, this, [this, i] { ButtonMode_Press(i); });
  }
  MakeLabel(this, QStringLiteral("MIDI INPUT"), 366, 0, 60, 12);
  ComboChIn = new UComboBox(this);
  ComboChIn->setGeometry(366, 12, 60, 18);
  // The list also raises Click when code selects a row, so filling the panel must not move the
  // focus.
  connect(ComboChIn, &UComboBox::Click, this, [this] { if (!panelFilling_) Focus(); });
  MakeLabel(this, QStringLiteral("Mfx"), 430, 0, 90, 12);
  ComboMFX = new UComboBox(this);
  ComboMFX->setGeometry(430, 12, 90, 18);
  connect(ComboMFX, &UComboBox::Click, this, &TamboroDigitalPiano::ComboMFX_Click);
  MakeLabel(this, QStringLiteral("Vol"), 524, 0, 24, 12);
  LabelVol = MakeLabel(this, QStringLiteral("127"), 548, 0, 24, 12);
  SliderVolume = MakeSlider(this, 0, 127, 127, sldHorizontal, {524, 14, 48, 16});
  connect(SliderVolume, &CustomSlider::Scroll, this, [this](int16_t v) { SliderVolume_Scroll(v); });
  // Setting the position is not relied on to raise Scroll, so the handler is called explicitly to
  // store and send the default. The other double-click resets follow the same pattern.
  connect(SliderVolume, &CustomSlider::DblClick, this, [this] { SliderVolume->setPos(127); SliderVolume_Scroll(127); });
  MakeLabel(this, QStringLiteral("Delay"), 430, 0, 30, 12)->hide();
  LabelDELAY = MakeLabel(this, QStringLiteral("0"), 460, 0, 24, 12);
  SliderDelCh = MakeSlider(this, 0, 127, 0, sldHorizontal, {430, 14, 48, 16});
  connect(SliderDelCh, &CustomSlider::Scroll, this, [this](int16_t v) { SliderDelCh_Scroll(v); });
  connect(SliderDelCh, &CustomSlider::DblClick, this, [this] { SliderDelCh->setPos(0); SliderDelCh_Scroll(0); });
  CheckLockCombi = MakeButton(this, QStringLiteral("Lock"), 576, 2, 34, 28, true);
  connect(CheckLockCombi, &KawButton::Click, this, &TamboroDigitalPiano::CheckLockCombi_Click);
  ButtonStore = MakeButton(this, QStringLiteral("Store"), 612, 2, 36, 14);
  ButtonCopy = MakeButton(this, QStringLiteral("Copy"), 612, 16, 36, 14);
  ButtonImport = MakeButton(this, QStringLiteral("Import"), 650, 2, 40, 14);
  ButtonExport = MakeButton(this, QStringLiteral("Export"), 650, 16, 40, 14);
  connect(ButtonStore, &KawButton::Click, this, &TamboroDigitalPiano::ButtonStore_Click);
  connect(ButtonCopy, &KawButton::Click, this, &TamboroDigitalPiano::ButtonCopy_Click);
  PopImport = new QMenu(this);
  PopExport = new QMenu(this);
  // Both menus share the order their handlers expect: item 0 is a single COMBI and item 1 the
  // whole bank.
  for (int i = 0; i < 2; ++i) {
    const QString item = i == 0 ? QStringLiteral("Single Combi") : QStringLiteral("Bank");
    connect(PopImport->addAction(item), &QAction::triggered, this, [this, i] { popIBank_Click(i); });
    connect(PopExport->addAction(item), &QAction::triggered, this, [this, i] { popEbank_Click(i); });
  }
  // popup returns at once; the choice arrives later through the action's triggered signal.
  connect(ButtonImport, &KawButton::Click, this, [this] { PopImport->popup(QCursor::pos()); });
  connect(ButtonExport, &KawButton::Click, this, [this] { PopExport->popup(QCursor::pos()); });
  ButtonInfo = MakeButton(this, QStringLiteral("?"), 692, 2, 18, 28);
  connect(ButtonInfo, &KawButton::Click, this, &TamboroDigitalPiano::ButtonInfo_Click);
  CmdSwMode = MakeButton(this, QStringLiteral("_"), 712, 2, 18, 28, true);
  connect(CmdSwMode, &KawButton::Click, this, &TamboroDigitalPiano::CmdSwMode_Click);
  ButtonClose = MakeButton(this, QStringLiteral("Close"), 732, 2, 34, 14);
  ButtonExit = MakeButton(this, QStringLiteral("x"), 732, 16, 34, 14);
  // Both buttons only hide the panel, so its widgets and values survive until the next show. The
  // hide itself silences the channels and ends the keyboard routing.
  for (KawButton* b : {ButtonClose, ButtonExit})
    connect(b, &KawButton::Click, this, [this] {
      hide();
      Focus();
    });
}

// Lays out one row for each part, 21 pixels apart from y = 16. The last row starts at 16 + 9 * 21
// = 205 and ends at 224, which leaves the reset label its 9 pixels from 226 to the frame's bottom
// at 235. A taller row or an eleventh part would need a taller frame.
void TamboroDigitalPiano::BuildSynthFrame() {
  FrameSynth = new QWidget(this);
  FrameSynth->setGeometry(0, 34, 769, 235);
  MakeLabel(FrameSynth, QStringLiteral("Voice Name"), 0, 0, 110, 14);
  // One label captions eleven columns, so its spacing is matched by hand to the 28-pixel column
  // step used below.
  MakeLabel(FrameSynth, QStringLiteral("Vol    Key   Det   Pan   Rev   Cho  Res   Cut   Atk    Rel    Ptm"), 112, 0, 308, 14);
  MakeLabel(FrameSynth, QStringLiteral("Midi Out"), 424, 0, 44, 14);
  MakeLabel(FrameSynth, QStringLiteral("KeyRange"), 472, 0, 164, 14);
  MakeLabel(FrameSynth, QStringLiteral("DynRange"), 640, 0, 100, 14);
  for (int p = 0; p < 10; ++p) {
    const int y = 16 + p * 21;
    PCNG[p] = MakeLabel(FrameSynth, QStringLiteral("Piano"), 0, y, 110, 19);
    ChVol[p] = MakeLabel(FrameSynth, QStringLiteral("127"), 112, y, 26, 19);
    DPTranspose[p] = MakeLabel(FrameSynth, QStringLiteral("0"), 140, y, 26, 19);
    DPDetune[p] = MakeLabel(FrameSynth, QStringLiteral("0"), 168, y, 26, 19);
    // k is the PartLabel value, so the enum's order must match the column captions. Pan, 0, stands
    // at x = 196 and Ptm, 7, at 196 + 28 * 7 = 392, ending at 418, just before the output list at
    // 424.
    for (int k = 0; k < 8; ++k) PartLabels[k][p] = MakeLabel(FrameSynth, QStringLiteral("0"), 196 + 28 * k, y, 26, 19);
    // QLabel has no click signal; the filter lets the panel see the mouse on these labels and work
    // out which part is meant.
    for (QLabel* l : {PCNG[p], ChVol[p], DPTranspose[p], DPDetune[p]}) l->installEventFilter(this);
    for (int k = 0; k < 8; ++k) PartLabels[k][p]->installEventFilter(this);
    for (QLabel* l : {ChVol[p], DPTranspose[p], DPDetune[p]}) l->setStyleSheet("background: #404040; color: #e0e0e0;");
    PCNG[p]->setStyleSheet("background: #030303; color: #e0e0e0;");
    // Makes one list of the current row. It captures y by value and returns the list, so that the
    // caller can file it under its part.
    auto list = [this, y](int x, int w) {
      auto* c = new UComboBox(FrameSynth);
      c->setGeometry(x, y, w, 19);
      connect(c, &UComboBox::Click, this, [this] { if (!panelFilling_) Focus(); });
      return c;
    };
    ComboDevOut[p] = list(424, 44);
    DPkeyFrom[p] = list(472, 80);
    DPkeyTo[p] = list(556, 80);
    DPvelFrom[p] = list(640, 48);
    DPvelTo[p] = list(692, 48);
    CheckMute[p] = MakeButton(FrameSynth, QStringLiteral("M"), 744, y, 22, 19, true);
    connect(CheckMute[p], &KawButton::Click, this, [this, p] { CheckMute_Press(p); });
  }
  LabeResetCombi[0] = MakeLabel(FrameSynth, QStringLiteral("Reset Combi"), 0, 226, 110, 9);
  LabeResetCombi[0]->installEventFilter(this);
}

// Builds the ten drawbar sliders with their coloured bars, then the preset list, percussion type,
// envelope, effect and rotary controls. The frame starts hidden, which leaves the synth frame as
// the first one seen.
void TamboroDigitalPiano::BuildOrganFrame() {
  FrameOrgan = new QWidget(this);
  FrameOrgan->setGeometry(0, 34, 769, 235);
  FrameOrgan->hide();
  for (int i = 0; i < 10; ++i) {
    const int x = 8 + i * 34;
    // Nine drawbars have positions 0 to 8 and the tenth, percussion volume, 0 to 100. Position 0
    // is the loudest: percussion volume 64 stands at 100 - 64 = 36.
    SliderDwb[i] = MakeSlider(FrameOrgan, 0, i < 9 ? 8 : 100, 0, sldVertical, {x, 110, 20, 110});
    // The signal's value is ignored, since SliderDwb_Scroll reads the slider's position itself.
    connect(SliderDwb[i], &CustomSlider::Scroll, this, [this, i] { SliderDwb_Scroll(i); });
    PictureV[i] = new QWidget(FrameOrgan);
    // A child widget doesn't paint its palette's window colour by default, so without this the
    // bars would be invisible.
    PictureV[i]->setAutoFillBackground(true);
    QPalette pal = PictureV[i]->palette();
    pal.setColor(QPalette::Window, i < 9 ? QColor(i == 0 || i == 1 ? 120 : 230, 60, 40) : QColor(40, 40, 200));
    PictureV[i]->setPalette(pal);
  }
  MakeLabel(FrameOrgan, QStringLiteral("Drawbars Presets"), 360, 4, 180, 14);
  ComboDwPresets = new UComboBox(FrameOrgan);
  ComboDwPresets->setGeometry(360, 18, 180, 19);
  connect(ComboDwPresets, &UComboBox::Click, this, &TamboroDigitalPiano::ComboDwPresets_Click);
  MakeLabel(FrameOrgan, QStringLiteral("Percussion Type"), 360, 44, 100, 14);
  MakeLabel(FrameOrgan, QStringLiteral("1     2     3     4"), 360, 74, 100, 12);
  SliderPercMode = MakeSlider(FrameOrgan, 0, 3, 0, sldHorizontal, {360, 58, 100, 16});
  connect(SliderPercMode, &CustomSlider::Scroll, this, [this](int16_t v) { SliderPercMode_Scroll(v); });
  MakeLabel(FrameOrgan, QStringLiteral("Atk     Rel"), 470, 44, 70, 14);
  // Both envelope ranges are centred on 64, the value a double click restores: 48 to 80 reaches 16
  // either way, and 40 to 88 reaches 24.
  SliderOrgAtk = MakeSlider(FrameOrgan, 48, 80, 64, sldVertical, {474, 60, 20, 80});
  SliderOrgRel = MakeSlider(FrameOrgan, 40, 88, 64, sldVertical, {510, 60, 20, 80});
  connect(SliderOrgAtk, &CustomSlider::Scroll, this, [](int16_t v) { SetOrganAttack(v); });
  connect(SliderOrgRel, &CustomSlider::Scroll, this, [](int16_t v) { SetOrganRelease(v); });
  connect(SliderOrgAtk, &CustomSlider::DblClick, this, [this] { SliderOrgAtk->setPos(64); SetOrganAttack(64); });
  connect(SliderOrgRel, &CustomSlider::DblClick, this, [this] { SliderOrgRel->setPos(64); SetOrganRelease(64); });
  MakeLabel(FrameOrgan, QStringLiteral("Rev  R.Frq    Cho"), 550, 44, 110, 14);
  OrgRev = MakeSlider(FrameOrgan, 0, 127, 0, sldVertical, {554, 60, 20, 80});
  SliderKeys = MakeSlider(FrameOrgan, -15, 15, 0, sldVertical, {590, 60, 20, 80});
  OrgCho = MakeSlider(FrameOrgan, 0, 127, 0, sldVertical, {626, 60, 20, 80});
  // SetOrganReverb takes the level and the spread together, so each of the two sliders sends its
  // own new value with the other's present position.
  connect(OrgRev, &CustomSlider::Scroll, this, [this](int16_t v) { SetOrganReverb(v, SliderKeys->Pos()); });
  // Shared by the scroll and the double click, which hold copies of it because this local is gone
  // once building ends.
  const auto spread = [this](int k) {
    SetOrganReverb(OrgRev->Pos(), k);
    // The offset keeps a negative spread out of the unsigned field: -15 is stored as 49, 0 as 64
    // and 15 as 79. Reading it back has to subtract 64.
    CurrentCombi().OrganRevFreq = static_cast<uint8_t>(k + 64);
  };
  connect(SliderKeys, &CustomSlider::Scroll, this, [spread](int16_t v) { spread(v); });
  connect(SliderKeys, &CustomSlider::DblClick, this, [this, spread] { SliderKeys->setPos(0); spread(0); });
  connect(OrgCho, &CustomSlider::Scroll, this, [](int16_t v) { SetOrganChorus(v); });
  // The rotary controls only show what the COMBI stores.
  ButtonRotary = MakeButton(FrameOrgan, QStringLiteral("EFX"), 670, 18, 60, 19, true);
  MakeLabel(FrameOrgan, QStringLiteral("Slow        Fast"), 670, 44, 90, 14);
  SliderRotaryFreq = MakeSlider(FrameOrgan, 8, 80, 25, sldHorizontal, {670, 58, 90, 16});
  MakeLabel(FrameOrgan, QStringLiteral("Low        Max"), 670, 80, 90, 14);
  SliderRotaryAmount = MakeSlider(FrameOrgan, 0, 4, 2, sldHorizontal, {670, 94, 90, 16});
  LabeResetCombi[1] = MakeLabel(FrameOrgan, QStringLiteral("Reset Combi"), 360, 200, 110, 14);
  LabeResetCombi[1]->installEventFilter(this);
  // The bars have no geometry until now. Placing them reads each slider's position and x, so the
  // sliders must already exist.
  for (int i = 0; i < 10; ++i) PlaceDrawbar(i);
}

// Draws a drawbar as a bar with a fixed bottom edge and a top that rises with the slider. At
// position 0 the top is at full travel and only a 10-pixel stub shows; at position 8 the offset is
// 8 * 180 = 1440, the top reaches 0 and the bar has its full height.
void TamboroDigitalPiano::PlaceDrawbar(int i) {
  // 1440 twips of travel over the slider's range: 180 a drawbar step, 14.4 a percussion step.
  const double step = i < 9 ? 180 : 14.4;
  const int top = Twips(1440) - static_cast<int>(Twips(static_cast<int>(step * SliderDwb[i]->Pos())));
  // The height uses the same clamped top as the y position, so the bottom edge stays at
  // Twips(1440) + 10 whatever the rounding.
  PictureV[i]->setGeometry(SliderDwb[i]->x() - 6, std::max(0, top), 6, Twips(1440) + 10 - std::max(0, top));
}

}  // namespace tb
