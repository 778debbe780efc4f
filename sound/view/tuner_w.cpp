/*
 * Plays the open strings of a guitar as MIDI notes and lets each ring for a set time. A click on
 * the picture or a key from 1 to 6 ends in PlayString, which releases the strings, starts one and
 * arms a timer that leads to SustainEnded. sounding_ holds the index of the ringing string, or -1
 * for none. Transposition, loudness and sustain are read back from their labels, so a label must
 * be updated before anything that uses its value. Settings are loaded in the constructor and
 * written only by OK.
 */
#include "sound/view/tuner_w.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include <algorithm>

#include "midi/channel_resets.h"
#include "midi/engine_settings.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "sound/view/window_controls.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "sound/sound_tables.h"

namespace tb {
namespace {

using forms::Twips;

// MIDI note numbers by string index, from string 1, the high E at 64, to string 6, the low E at
// 40.
constexpr std::array<uint8_t, 6> kStringNotes{64, 59, 55, 50, 45, 40};
// Counted from zero, as the low bits of a MIDI status byte are.
constexpr uint8_t kChannel4 = 3;
constexpr int kRowTwips = 550, kLastRowTwips = 3750;
constexpr int kSustainDefault = 30, kDynDefault = 110;

// The number a label shows, a comma read as the decimal point.
double LabelNumber(const QLabel* label) {
  QString text = label->text();
  text.replace(',', '.');
  return text.section(' ', 0, 0).toDouble();
}

// Row centre of string index i (string 1 at the bottom row, as the picture is laid out).
int StringRowTwips(int index) { return kRowTwips * (6 - index) + kRowTwips / 2; }

}  // namespace

void TunerStrings::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(40, 30, 20));
  for (int i = 0; i < 6; ++i) {
    const int y = Twips(StringRowTwips(i));
    // Integer division thickens the strings in pairs: widths 1, 1, 2, 2, 3, 3.
    p.setPen(QPen(QColor(220, 200, 150), 1 + i / 2));
    p.drawLine(Twips(400), y, width() - Twips(120), y);
    p.setPen(Qt::white);
    p.drawText(Twips(60), y + 5, QString::number(i + 1));
  }
}

void TunerStrings::mousePressEvent(QMouseEvent* e) { emit Pressed(forms::ToTwips(e->pos().y())); }

TunerW::TunerW(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TunerW"));
  setWindowTitle(QStringLiteral("Guitar Tuner"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(Twips(6840), Twips(4300));

  Image1 = new TunerStrings(this);
  Image1->setGeometry(Twips(120), Twips(120), Twips(3300), Twips(3900));
  for (int i = 0; i < 6; ++i) {
    ShapeNote[size_t(i)] = new QLabel(Image1);
    // The markers are children of the picture, so they share its coordinates. Subtracting 90, half
    // their size, centres them on the string.
    ShapeNote[size_t(i)]->setGeometry(Twips(3000), Twips(StringRowTwips(i) - 90), Twips(180), Twips(180));
    ShapeNote[size_t(i)]->setStyleSheet(QStringLiteral("background: #40e040; border-radius: 6px;"));
    ShapeNote[size_t(i)]->hide();
  }
  Label1 = AddSoundLabel(this, QStringLiteral("Midi Instrument"), 3600, 120, 3000);
  ComboSound = new UComboBox(this);
  ComboSound->setGeometry(Twips(3600), Twips(400), Twips(3000), Twips(330));
  Label11 = AddSoundLabel(this, QStringLiteral("Sustain       Dyn       Transp"), 3600, 1000, 3000);
  TunerSust = AddSoundSlider(this, 3600, 1300, 900, 0, 100);
  TunerDyn = AddSoundSlider(this, 4600, 1300, 900, 1, 127);
  SliderTr = AddSoundSlider(this, 5600, 1300, 900, -12, 12);
  LabelSust = AddSoundLabel(this, QStringLiteral("1 s"), 3600, 1750, 900);
  labelDyn = AddSoundLabel(this, QStringLiteral("110"), 4600, 1750, 900);
  LabelTransp = AddSoundLabel(this, QStringLiteral("0"), 5600, 1750, 900);
  AllStop = AddSoundButton(this, QStringLiteral("Stop"), 3600, 2400);
  CmdOk = AddSoundButton(this, QStringLiteral("OK"), 3600, 3620);
  CmdAnnulla = AddSoundButton(this, QStringLiteral("Cancel"), 5000, 3620);
  CmdAnnulla->setCaption(QString());

  sustainTimer.setSingleShot(true);
  connect(&sustainTimer, &QTimer::timeout, this, &TunerW::SustainEnded);
  connect(Image1, &TunerStrings::Pressed, this, &TunerW::Image1_MouseDown);
  connect(TunerSust, &CustomSlider::Scroll, this, &TunerW::TunerSust_Scroll);
  connect(TunerDyn, &CustomSlider::Scroll, this, &TunerW::TunerDyn_Scroll);
  connect(SliderTr, &CustomSlider::Scroll, this, &TunerW::SliderTr_Scroll);
  ResetOnDoubleClick(TunerSust, kSustainDefault, [this](int16_t v) { TunerSust_Scroll(v); });
  ResetOnDoubleClick(TunerDyn, kDynDefault, [this](int16_t v) { TunerDyn_Scroll(v); });
  ResetOnDoubleClick(SliderTr, 0, [this](int16_t v) { SliderTr_Scroll(v); });
  connect(ComboSound, &UComboBox::Click, this, [this] {
    // Takes the focus off the list after a choice, so that the number keys play strings again.
    // Selecting the saved sound during loading must not do this.
    if (!filling_) CmdAnnulla->setFocus();
  });
  connect(AllStop, &KawButton::Click, this, &TunerW::AllStop_Click);
  connect(CmdOk, &KawButton::Click, this, &TunerW::CmdOk_Click);
  connect(CmdAnnulla, &KawButton::Click, this, &TunerW::CmdAnnulla_Click);

  // Load of the window.
  filling_ = true;
  const ProgramSettings& o = Settings();
  for (int p = 0; p < 128; ++p)
    ComboSound->AddItem(QString::fromStdString(SoundTables().SoundNameTable[size_t(p)]));
  SliderTr->setPos(o.TTRANS);
  // The label is set directly, because SliderTr_Scroll would also send an all-sound-off while the
  // window is only loading.
  LabelTransp->setText(QString::number(o.TTRANS));
  TunerDyn->setPos(o.TDYN);
  labelDyn->setText(QString::number(o.TDYN));
  TunerSust->setPos(o.TSUST);
  TunerSust_Scroll(int16_t(TunerSust->Pos()));
  ComboSound->setListIndex(std::clamp(o.TPATCH, 0, 127));
  filling_ = false;
}

TunerW::~TunerW() { StopWaiting(); }

// With the slider's range of -12 to 12 the result lies between 40 - 12 = 28 and 64 + 12 = 76.
int TunerW::StringNote(int index) const {
  return kStringNotes[size_t(index)] + static_cast<int>(LabelNumber(LabelTransp));
}

// Bank select takes effect with the next program change, so both bank bytes go first, then the
// program, then the note. Sending them each time means a newly chosen sound is heard on the next
// string.
void TunerW::StringNoteOn(int index) {
  SendMidiShort(0xB0 | kChannel4, 0, 0, false);
  SendMidiShort(0xB0 | kChannel4, 32, 0, false);
  SendMidiShort(0xC0 | kChannel4, static_cast<uint8_t>(std::clamp(ComboSound->ListIndex(), 0, 127)), 0, false);
  SendMidiShort(0x90 | kChannel4, static_cast<uint8_t>(std::clamp(StringNote(index), 0, 127)),
                static_cast<uint8_t>(std::clamp(static_cast<int>(LabelNumber(labelDyn)), 0, 127)), false);
}

// A note-on with velocity 0 counts as a note-off. The pitch comes from the present transposition,
// so it matches the sounding note only while that label is unchanged.
void TunerW::StringNoteOff(int index) {
  SendMidiShort(0x90 | kChannel4, static_cast<uint8_t>(std::clamp(StringNote(index), 0, 127)), 0, false);
}

double TunerW::SustainSeconds() const { return LabelNumber(LabelSust); }

void TunerW::PlayString(int n) {
  if (n < 1 || n > 6) return;
  for (int i = 0; i < 6; ++i) {
    // Releases all six strings, so at most one rings and playing the same string again restarts
    // it.
    StringNoteOff(i);
    ShapeNote[size_t(i)]->setVisible(i == n - 1);
  }
  StringNoteOn(n - 1);
  // ArmSustain reads both sounding_ and started_, so they are set before it is called.
  sounding_ = n - 1;
  started_.start();
  ArmSustain();
}

// Sets the timer for what remains of the sustain, counted from the note's start. With 3 s set and
// 1.2 s played it waits 1800 ms; if the slider has dropped to 1 s, nothing remains and the note
// ends at once.
void TunerW::ArmSustain() {
  if (sounding_ < 0) return;
  const qint64 left = std::max<qint64>(0, static_cast<qint64>(SustainSeconds() * 1000) - started_.elapsed());
  if (left == 0) {
    SustainEnded();
    return;
  }
  sustainTimer.start(static_cast<int>(left));
}

// Also covers a timer that fires slightly early, as Qt's default timers may: the rest is armed
// again. The two methods can't call each other endlessly, since ArmSustain comes here directly
// only when the time is already up.
void TunerW::SustainEnded() {
  if (sounding_ < 0) return;
  // The sustain may have grown since the timer was set.
  if (started_.elapsed() < static_cast<qint64>(SustainSeconds() * 1000)) return ArmSustain();
  StringNoteOff(sounding_);
  ShapeNote[size_t(sounding_)]->hide();
  sounding_ = -1;
}

// Forgets the ringing string but sends nothing; Stop, OK, Cancel and Esc release the notes
// themselves.
void TunerW::StopWaiting() {
  sustainTimer.stop();
  sounding_ = -1;
}

void TunerW::AllStop_Click() {
  StopWaiting();
  for (int i = 0; i < 6; ++i) {
    StringNoteOff(i);
    ShapeNote[size_t(i)]->hide();
  }
}

void TunerW::Image1_MouseDown(int yTwips) {
  if (yTwips < kRowTwips || yTwips > kLastRowTwips) return;
  // Rows are 550 twips high with string 6 on top: y = 825 gives 7 - 1 = 6, and y = 3575 gives 7 -
  // 6 = 1. The check above rules out results beyond 1 to 6.
  PlayString(7 - yTwips / kRowTwips);
}

void TunerW::TunerSust_Scroll(int16_t v) {
  // The slider counts tenths of a second, so 30 shows as "3 s". The label is written first because
  // ArmSustain reads the new time from it.
  LabelSust->setText(QLocale().toString(v / 10.0, 'g', 4) + QStringLiteral(" s"));
  if (sounding_ >= 0) ArmSustain();
}

// The velocity is sent with the note, so a change is heard from the next string on.
void TunerW::TunerDyn_Scroll(int16_t v) { labelDyn->setText(QString::number(v)); }

void TunerW::SliderTr_Scroll(int16_t v) {
  LabelTransp->setText(QString::number(v));
  // Once the label has changed, StringNoteOff would aim at the new pitch, so a ringing note is cut
  // off here instead.
  AllSoundOff();
}

void TunerW::CmdOk_Click() {
  // Works on a copy, so the settings this window doesn't edit are handed back unchanged.
  ProgramSettings o = Settings();
  o.TTRANS = SliderTr->Pos();
  o.TDYN = TunerDyn->Pos();
  o.TSUST = TunerSust->Pos();
  o.TPATCH = ComboSound->ListIndex();
  ReplaceSettings(o);
  SaveOptions();
  StopWaiting();
  AllNotesOff();
  accept();
}

// Nothing has to be restored, because the sliders change only labels until OK is pressed.
void TunerW::CmdAnnulla_Click() {
  StopWaiting();
  AllNotesOff();
  reject();
}

void TunerW::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key >= Qt::Key_1 && key <= Qt::Key_6) {
    PlayString(key - Qt::Key_0);
  } else if (key == Qt::Key_Escape) {
    // Esc is handled here so that the strings are released before the dialog closes.
    StopWaiting();
    for (int i = 0; i < 6; ++i) StringNoteOff(i);
    reject();
  } else if (key == Qt::Key_Backslash) {
    AllStop_Click();
  } else {
    QDialog::keyPressEvent(e);
  }
}

void TunerW::closeEvent(QCloseEvent* e) {
  StopWaiting();
  QDialog::closeEvent(e);
}

}  // namespace tb
