// Tempo and key of the playing song and of the booked one, and the master transposition
// that every song loads with.
#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <optional>

#include "controls/kaw_button.h"
#include "app/mainw/mixer_controls.h"
#include "app/mainw/tempo_key_panel.h"
#include "app/mainw/time_line_panel.h"
#include "app/mainw/caption_labels.h"
#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "audio/dj/dj_effects.h"
#include "core/commands.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/chord_names.h"
#include "midi/channel_mixing.h"
#include "midi/engine_interfaces.h"
#include "midi/note_release.h"
#include "midi/midi_events.h"
#include "midi/midi_recorder.h"
#include "midi/output_router.h"
#include "midi/player_interfaces.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "controls/options_controls.h"
#include "platform/audioctl/audio_control.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songs/song_player.h"
#include "songs/song_road.h"
#include "songs/tempo_ratio.h"
#include "video/video_transport.h"

namespace tb {
namespace {

// Steps and shows the tempo and key of two songs, the one playing and the one booked. Changes to
// the playing song go through its player or a command, while those to the booked song are written
// straight into shared state. The labels are also tied to caption events, so a text can change
// without a button press. The master transposition lives in the UI state, and its label is a copy.
// Create must run first, since it makes the labels that the other methods read and write.
constexpr int kMaxKeyShift = 12;
// Twelve values from -6 to 5, one for each half tone of the octave.
constexpr int kMinMasterKey = -6;
constexpr int kMaxMasterKey = 5;

// Under the default rounding mode an exact half goes to the even neighbour: 122.5 becomes 122 and
// 123.5 becomes 124.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

QString PercentText(float ratio) { return QString::number(RoundHalfEven(double(ratio) * 100.0)) + QLatin1Char('%'); }

SongKind CurrentKind() { return PlayingSongKind(); }

}  // namespace

void TempoKeyPanel::Create(QWidget* bottom, QWidget* mixer, QWidget* window, const TimeLinePanel& timeLine) {
  // Kept by pointer and read at later steps, so the time line has to outlive its use here.
  timeLine_ = &timeLine;
  // The playing song's tempo and key stand on the bottom bar beside the transport, in sight
  // whether the mixer shows or not; the booked song's stay with the mixer.
  constexpr int rowTop = 28, left = 822;
  TempoDown = MakeMixerButton(bottom, QStringLiteral("T-"), {left, rowTop, 22, 16}, false);
  LbLtempo2 = MakeMixerText(bottom, QStringLiteral("-"), {left + 24, rowTop, 34, 16});
  TempoUp = MakeMixerButton(bottom, QStringLiteral("T+"), {left + 60, rowTop, 22, 16}, false);
  ButtonToneM = MakeMixerButton(bottom, QStringLiteral("b"), {left + 88, rowTop, 22, 16}, false);
  labelTonalita = MakeMixerText(bottom, QStringLiteral("0"), {left + 112, rowTop, 26, 16});
  ButtonToneP = MakeMixerButton(bottom, QStringLiteral("#"), {left + 140, rowTop, 22, 16}, false);
  const int tempoTop = 482, keyTop = 502;
  TempoDown2 = MakeMixerButton(mixer, QStringLiteral("T-"), {150, tempoTop, 24, 16}, false);
  LblTempo_2 = MakeMixerText(mixer, QString(), {176, tempoTop, 30, 16});
  LblTempo2_2 = MakeMixerText(mixer, QStringLiteral("-"), {208, tempoTop, 36, 16});
  TempoUp2 = MakeMixerButton(mixer, QStringLiteral("T+"), {246, tempoTop, 24, 16}, false);
  ButtonToneM2 = MakeMixerButton(mixer, QStringLiteral("b"), {150, keyTop, 24, 16}, false);
  Labeltonalita2 = MakeMixerText(mixer, QStringLiteral("0"), {176, keyTop, 30, 16});
  LabelKey2 = MakeMixerText(mixer, QString(), {208, keyTop, 36, 16});
  ButtonToneP2 = MakeMixerButton(mixer, QStringLiteral("#"), {246, keyTop, 24, 16}, false);
  connect(TempoDown, &KawButton::Click, this, &TempoKeyPanel::TempoDown_Click);
  connect(TempoUp, &KawButton::Click, this, &TempoKeyPanel::TempoUp_Click);
  connect(TempoDown2, &KawButton::Click, this, &TempoKeyPanel::TempoDown2_Click);
  connect(TempoUp2, &KawButton::Click, this, &TempoKeyPanel::TempoUp2_Click);
  connect(ButtonToneM, &KawButton::Click, this, &TempoKeyPanel::ButtonToneM_Click);
  connect(ButtonToneP, &KawButton::Click, this, &TempoKeyPanel::ButtonToneP_Click);
  connect(ButtonToneM2, &KawButton::Click, this, [this] { StepBookedKey(-1); });
  connect(ButtonToneP2, &KawButton::Click, this, [this] { StepBookedKey(1); });

  ExtendedIntf1 = new QFrame(window);
  ExtendedIntf1->setGeometry(312, 200, 160, 44);
  ExtendedIntf1->setAutoFillBackground(true);
  ExtendedIntf1->hide();
  MakeMixerText(ExtendedIntf1, QStringLiteral("Master Key"), {4, 2, 152, 14});
  MasterToneM = MakeMixerButton(ExtendedIntf1, QStringLiteral("-"), {4, 20, 30, 18}, false);
  labelMasterTonalita = MakeMixerText(ExtendedIntf1, QStringLiteral("0"), {36, 20, 30, 18});
  MasterToneP = MakeMixerButton(ExtendedIntf1, QStringLiteral("+"), {68, 20, 30, 18}, false);
  MasterToneExit = MakeMixerButton(ExtendedIntf1, QStringLiteral("X"), {112, 20, 40, 18}, false);
  connect(MasterToneM, &KawButton::Click, this, &TempoKeyPanel::MasterToneM_Click);
  connect(MasterToneP, &KawButton::Click, this, &TempoKeyPanel::MasterToneP_Click);
  connect(MasterToneExit, &KawButton::Click, this, &TempoKeyPanel::MasterToneExit_Click);

  ShowCaptionsOn(this, {{midi::Caption::Tonalita, labelTonalita},
                        {midi::Caption::LbLtempo2, LbLtempo2},
                        {midi::Caption::Tonalita2, Labeltonalita2},
                        {midi::Caption::Key2, LabelKey2},
                        {midi::Caption::LblTempo_2, LblTempo_2},
                        {midi::Caption::LblTempo2_2, LblTempo2_2}});
  // Keeps the UI state's copy of the booked song's shown tempo in step with the caption events.
  // StepBookedTempo sets the label directly and so writes the copy itself.
  connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, this, [](midi::Caption caption, const std::string& text) {
    if (caption == midi::Caption::LblTempo2_2) Ui().LblTempo2_2Caption = text;
  });
}

void TempoKeyPanel::TempoDown_Click() { StepTempo(-1); }

void TempoKeyPanel::TempoUp_Click() { StepTempo(1); }

// No player, or a step that yields no ratio, leaves the label as it is; the keyboard is handed
// back in either case. For a MIDI song the ratio applies to the song's own tempo, not to the last
// one shown: 120 at 1.05 reads 126.
void TempoKeyPanel::StepTempo(int step) {
  SongPlayer* player = CurrentPlayer();
  if (const std::optional<double> ratio = player ? player->StepTempo(step) : std::nullopt) {
    // A MIDI song's tempo reads in beats per minute, the others' in percent.
    if (CurrentKind() == kMidiSong) LbLtempo2->setText(QString::number(RoundHalfEven(LeadingNumber(timeLine_->TempoText()) * *ratio)));
    else LbLtempo2->setText(PercentText(float(*ratio)));
  }
  emit KeyboardReturned();
}

void TempoKeyPanel::TempoDown2_Click() { StepBookedTempo(-1); }

void TempoKeyPanel::TempoUp2_Click() { StepBookedTempo(1); }

void TempoKeyPanel::StepBookedTempo(int step) {
  const bool up = step > 0;
  double& ratio = DjDecks().NextTempoRatio;
  const uint8_t kind = SongRoad().BookedKind;
  if (kind == kMidiSong && (up ? ratio < kMaxMidiTempoRatio : ratio > kMinTempoRatio)) {
    ratio += up ? 0.02 : -0.01;
    LblTempo2_2->setText(QString::number(RoundHalfEven(LeadingNumber(LblTempo_2->text()) * ratio)));
  } else if (kind == kAudioSong) {
    // The audio ratio is stepped and compared as a float, so the lower bound is cast to float too;
    // otherwise the two could differ by precision alone. From 1.0 one step up shows 101%.
    auto r = float(ratio);
    if (up ? r < kMaxMediaTempoRatio : r > float(kMinTempoRatio)) {
      r += up ? 0.01f : -0.01f;
      ratio = r;
      LblTempo2_2->setText(PercentText(r));
    }
  }
  // Outside the branches, so the copy matches the label even when a bound or another song kind
  // stopped the step.
  Ui().LblTempo2_2Caption = LblTempo2_2->text().toStdString();
  emit KeyboardReturned();
}

// The audio ratio goes back to 1 whichever kind of song is playing. A running style player is sent
// the tempo that ResetSongTempo returned, so that value is kept from the first line on.
void TempoKeyPanel::ResetTempo() {
  const double bpm = ResetSongTempo();
  AudioState().TempoRatio = 1.0f;
  SetAudioTempo(1.0f);
  if (RunFlags().MidiRecordingOn) RecordTempo();
  LbLtempo2->setText(QStringLiteral("-"));
  if (StylePlayerRunning()) emit midi::Events().StyleTempoRequested(bpm);
}

void TempoKeyPanel::ResetTone() {
  if (SongPlayer* player = CurrentPlayer()) player->ResetKey();
}

// The label is not written here: the new key reaches labelTonalita through the Tonalita caption,
// which Create ties to it.
void TempoKeyPanel::ButtonToneM_Click() {
  RunCommand(CommandName::TransposeDown);
  emit KeyboardReturned();
}

void TempoKeyPanel::ButtonToneP_Click() {
  RunCommand(CommandName::TransposeUp);
  emit KeyboardReturned();
}

// The shift stays within -12 to 12, and at a limit neither label changes.
void TempoKeyPanel::StepBookedKey(int step) {
  int32_t& shift = BookedSong().Transposition;
  if (step > 0 ? shift < kMaxKeyShift : shift > -kMaxKeyShift) {
    shift += step;
    Labeltonalita2->setText(QString::number(shift));
    // The key name already holds the earlier steps, so it moves by this step alone: going from 2
    // to 3 raises it by one half tone, not three.
    LabelKey2->setText(QString::fromStdString(TransposeChordName(LabelKey2->text().toStdString(), step)));
  }
  emit KeyboardReturned();
}

// The label is filled afresh at each showing, in case the value changed while the panel was
// hidden, and raise puts the frame over its siblings.
void TempoKeyPanel::ExtendedIntf_Show() {
  labelMasterTonalita->setText(QString::number(int32_t(Ui().MasterTransposition)));
  ExtendedIntf1->show();
  ExtendedIntf1->raise();
  Ui().MasterKeyPanelVisible = true;
}

void TempoKeyPanel::MasterToneM_Click() {
  // At -6 the candidate is -7 and max gives -6 back, so a further press changes nothing.
  Ui().MasterTransposition = std::max(kMinMasterKey, int32_t(Ui().MasterTransposition) - 1);
  labelMasterTonalita->setText(QString::number(int32_t(Ui().MasterTransposition)));
  emit KeyboardReturned();
}

void TempoKeyPanel::MasterToneP_Click() {
  // At 5 the candidate is 6 and min gives 5 back.
  Ui().MasterTransposition = std::min(kMaxMasterKey, int32_t(Ui().MasterTransposition) + 1);
  labelMasterTonalita->setText(QString::number(int32_t(Ui().MasterTransposition)));
  emit KeyboardReturned();
}

// Leaving by this button also cancels the transposition, so a chosen key does not outlast the
// panel here.
void TempoKeyPanel::MasterToneExit_Click() {
  Ui().MasterTransposition = 0;
  labelMasterTonalita->setText(QStringLiteral("0"));
  emit NoticeRequested(QStringLiteral("MasterTranspose Removed"));
  ExtendedIntf1->hide();
  Ui().MasterKeyPanelVisible = false;
}

// The ratio is compared exactly, so unchanged means 1.0 itself. In that state the label may hold
// just "-", hence the time line's text.
QString TempoKeyPanel::PlayedTempoText() const {
  return Song().TempoRatio != 1.0 ? LbLtempo2->text() : timeLine_->TempoText();
}

QString TempoKeyPanel::KeyText() const { return labelTonalita->text(); }

// The tempo that StepBookedTempo multiplies by the ratio for a MIDI song; NextShownTempoText gives
// the result.
QString TempoKeyPanel::NextTempoText() const { return LblTempo_2->text(); }

QString TempoKeyPanel::NextShownTempoText() const { return LblTempo2_2->text(); }

QString TempoKeyPanel::BookedKeyText() const { return LabelKey2->text(); }

// Sets the text alone: the ratio in the deck state stays as it was, and a later step that goes
// through overwrites the text.
void TempoKeyPanel::ShowNextTempo(const QString& text) { LblTempo2_2->setText(text); }

}  // namespace tb
