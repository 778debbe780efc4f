// The song editor's mixer: 16 strips (mute, volume, level, sound name, number) and the five
// quick channel modes.
#include "editor/view/edit_mixer.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "core/interface_texts.h"
#include "midi/channel_commands.h"
#include "settings/derived_settings.h"
#include "editor/song_editor_state.h"
#include "controls/kaw_button.h"
#include "controls/progress_control.h"
#include "editor/view/edit.h"
#include "editor/view/edit_look.h"
#include "midi/channel_mixing.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/channel_mute_toggle.h"
#include "slider/property_bag.h"
#include "sound/sound_tables.h"

namespace tb {
namespace {

// Builds the sixteen channel strips and the quick mode buttons, and keeps them in step with the
// sound. A strip stands for a MIDI channel or, in multitrack mode, for an audio track, and the
// methods branch on that mode. User actions go from the controls to the channel or track, while
// RefreshStrips and SyncMixerVolumeSliders bring the present state back to the controls. Strips
// and channels are counted from 1, audio tracks from 0, so a track is reached with i - 1.
constexpr int kStripStep = 44;
// The bytes run blue, green, red from the top: 0xC8 is 200, 0xD0 is 208 and 0xD4 is 212.
constexpr uint32_t kPanelBackBgr = 0xC8D0D4;  // RGB(212, 208, 200)

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void StripName::SetText(const QString& text) {
  text_ = text;
  // The strip is narrow and may cut a long name, so the tooltip carries the full text.
  setToolTip(text);
  update();
}

void StripName::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont f(QStringLiteral("Calibri"));
  f.setBold(true);
  f.setPixelSize(11);
  p.setFont(f);
  p.setPen(QColor(30, 30, 30));
  // The origin moves to the bottom right and the axes turn, so the text runs upwards. In a strip
  // of 14 by 100 the origin is (12, 100), and the rectangle, with width and height swapped, covers
  // x from -2 to 12 over the full height.
  p.translate(width() - 2, height());
  p.rotate(-90);
  p.drawText(QRect(0, -width(), height(), width()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

EditMixerStrips::EditMixerStrips(QWidget* frame, QWidget& panel, const EditHooks& hooks)
    : QObject(&panel), panel_(panel), hooks_(hooks) {
  for (int i = 1; i <= 16; ++i) {
    // Strip 1 starts at x 6 and strip 16 at 6 + 15 * 44 = 666.
    const int x = 6 + (i - 1) * kStripStep;
    const auto k = size_t(i);
    LabelEtCh[k] = new QLabel(QString::number(i), frame);
    LabelEtCh[k]->setGeometry(x, 14, 40, 14);
    LabelEtCh[k]->setAlignment(Qt::AlignCenter);
    ChkMute[k] = new KawButton(QStringLiteral("M"), frame);
    ChkMute[k]->setGeometry(x, 30, 40, 18);
    ChkMute[k]->setToggle(true);
    MidiTrackVol[k] = new CustomSlider(frame);
    MidiTrackVol[k]->setGeometry(x, 52, 16, 100);
    // The slider holds a percentage of the base volume, not the volume itself: 100 is the base and
    // 150 half as much again.
    MidiTrackVol[k]->ReadProperties(PropertyBag{{QStringLiteral("Min"), 0},
                                                {QStringLiteral("Max"), 150},
                                                {QStringLiteral("Pos"), 100},
                                                {QStringLiteral("Orientation"), int(sldVertical)},
                                                {QStringLiteral("ShowValue"), int(sldNone)},
                                                {QStringLiteral("ThumbSize"), 12},
                                                {QStringLiteral("BackColor"), qlonglong(kPanelBackBgr)},
                                                {QStringLiteral("ScrollEventMode"), int(sldManual)}});
    ProgressControlLev[k] = new ProgressControl(frame);
    ProgressControlLev[k]->setGeometry(x + 18, 52, 6, 100);
    // The bar shows a note velocity, which in MIDI goes up to 127.
    ProgressControlLev[k]->setMax(127);
    PicPCNG[k] = new StripName(frame);
    PicPCNG[k]->setGeometry(x + 26, 52, 14, 100);
    // Number and name are no buttons, so their clicks are caught in eventFilter.
    LabelEtCh[k]->installEventFilter(this);
    PicPCNG[k]->installEventFilter(this);
    connect(MidiTrackVol[k], &CustomSlider::Scroll, this, [this, i] { MidiTrackVol_Scroll(i); });
    connect(ChkMute[k], &KawButton::MouseDown, this, [this, i] { ChkMute_MouseDown(i); });
  }
  static const char* const kTips[][2] = {{"melody_on_off", "Melody On/Off"},
                                          {"bass_and_drum", "Bass / Bass and Drum"},
                                          {"drum_solo", "Drum Solo"},
                                          {"all_tracks_on", "All track ON"},
                                          {"original_state", "Normal / Original state"}};
  static const char* const kCaptions[] = {"Melody", "Bass", "Drums", "All", "Normal"};
  for (int k = 0; k < 5; ++k) {
    ButtonQMode[size_t(k)] = new KawButton(QString::fromLatin1(kCaptions[k]), frame);
    // The buttons stand right of the last strip, at x 6 + 704 + 4 = 714, and 28 apart from y 14
    // down to 126.
    ButtonQMode[size_t(k)]->setGeometry(6 + 16 * kStripStep + 4, 14 + k * 28, 90, 24);
    ButtonQMode[size_t(k)]->setToolTip(Q(Tx(kTips[k][0], kTips[k][1])));
    connect(ButtonQMode[size_t(k)], &KawButton::Click, this, [this, k] { ButtonQMode_Press(k); });
  }
}

void EditMixerStrips::SET_VOLSLIDERVALUE(int ch, int32_t v) {
  // Channel numbers outside 1 to 16 are ignored, as they would index past the strips.
  if (ch >= 1 && ch <= 16) MidiTrackVol[size_t(ch)]->setPos(v);
}

void EditMixerStrips::MidiTrackVol_Scroll(int i) {
  const int v = std::clamp(MidiTrackVol[size_t(i)]->Pos(), 0, 255);
  if (AudioSide().MultitrackMode()) {
    // Scales the percentage to the base: with a base of 80 a slider at 150 gives 120. The result
    // is both kept for the track and sent to its player, so a later read agrees with what is
    // heard.
    const int volume = v * Settings().BaseMtkVol / 100;
    AudioSide().SetTrackVolume(i - 1, volume);
    AudioSide().SetAudioPlayerVolume(AudioSide().MultitrackPlayer(i - 1), volume, -1);
    return;
  }
  const int level = SetChannelVolumePercent(i, static_cast<uint8_t>(v * Settings().BaseMidiVol / 100));
  // Status 0xB0 plus the channel counted from 0 is a control change, and controller 7 is the
  // channel volume; strip 10 sends 0xB9. The value sent is the level that SetChannelVolumePercent
  // returned, not the percentage.
  SendMidiShort(static_cast<uint8_t>(0xB0 + i - 1), 7, static_cast<uint8_t>(level), false);
}

// The right button on a strip's sound name or number: the short voice menu for its channel,
// whose no-transpose mark the menu's opening sets.
bool EditMixerStrips::ShowStripVoiceMenu(int i) {
  // False means that no menu was opened, and eventFilter hands it on so that the press goes its
  // normal way.
  if (i < 1 || i > 16 || !hooks_.stripVoiceMenu) return false;
  hooks_.stripVoiceMenu(i);
  return true;
}

// The left button on a strip's sound name or number: the instrument chooser over the panel at
// the strip (above it in the visual mixer), for MIDI songs.
bool EditMixerStrips::OpenInstrumentChooser(int i) {
  if (i < 1 || i > 16 || !hooks_.instrumentChooser || AudioSide().MultitrackMode()) return false;
  const bool above = SongEditor().VisualMixerLayoutOn;
  // The position is the slider's x less 15 at the panel's top edge, turned into screen coordinates
  // for the chooser.
  hooks_.instrumentChooser(i, panel_.mapToGlobal(QPoint(MidiTrackVol[size_t(i)]->x() - 15, 0)), above);
  return true;
}

void EditMixerStrips::ChkMute_MouseDown(int i) {
  // Toggled first, because the track volume read below has to be the one after the change.
  ToggleChannelMute(i);
  if (AudioSide().MultitrackMode()) {
    const int volume = AudioSide().TrackVolume(i - 1);
    // Turns the volume back into a slider percentage: a base level of 80 and a volume of 40 give
    // 50.
    MidiTrackVol[size_t(i)]->setPos(static_cast<int32_t>(std::nearbyint(100.0 / BaseMultitrackLevel() * volume)));
  }
  hooks_.FocusMain();
}

void EditMixerStrips::ButtonQMode_Press(int index) {
  // The index follows the order of the captions set in the constructor, so both must change
  // together; the last button, Normal, takes the default branch.
  switch (index) {
    case 0:
      if (hooks_.toggleChannel) hooks_.toggleChannel(Settings().defMelTr);
      break;
    case 1: SoloBassAndDrums(); break;
    case 2: SoloDrums(); break;
    case 3: UnmuteAllChannels(); break;
    default: ApplyMelodyMute(); break;
  }
}

void EditMixerStrips::RefreshStripSoundName(int i) {
  // The hook is optional, and without it the names are asked for without bank numbers.
  const bool numbers = hooks_.bankNumbersShown && hooks_.bankNumbersShown();
  const QString text = AudioSide().MultitrackMode() ? Q(MultitrackTrack()[size_t(i - 1)].TrackName)
                                                    : Q(ChannelVoiceText(i, numbers));
  // Setting the text repaints the strip and renews the tooltip, so an unchanged name is left alone
  // during the regular refresh.
  if (PicPCNG[size_t(i)]->Text() != text) PicPCNG[size_t(i)]->SetText(text);
}

void EditMixerStrips::SyncMixerVolumeSliders() {
  const bool multitrack = AudioSide().MultitrackMode();
  for (int i = 1; i <= 16; ++i) {
    int v = 0;
    int base = 0;
    if (multitrack) {
      v = AudioSide().TrackVolume(i - 1);
      base = Settings().BaseMtkVol;
    } else {
      v = ReadChannel(i).volumePercent;
      base = Settings().BaseMidiVol;
    }
    // A base of 0 would divide by nothing: the strip keeps its position.
    if (base <= 0) continue;
    // The reverse of MidiTrackVol_Scroll, with the fraction cut off: a base of 90 and a volume of
    // 50 give 55. The upper limit of 255 matches the clamp used there.
    const int target = std::min(255, static_cast<int>(100.0 / base * v));
    if (MidiTrackVol[size_t(i)]->Pos() != target) MidiTrackVol[size_t(i)]->setPos(target);
  }
}

void EditMixerStrips::RefreshStrips() {
  const ProgramSettings& o = Settings();
  const bool multitrack = AudioSide().MultitrackMode();
  const bool paused = TransportFlags().Paused;
  for (int i = 1; i <= 16; ++i) {
    const auto k = size_t(i);
    // FallChannelLevel lowers the level as well as returning the channel, so it is called once per
    // strip and refresh. The level is held while the song is paused; in multitrack mode, or with
    // novu set, the channel is just read.
    const ChannelSnapshot c = !o.novu && !multitrack ? FallChannelLevel(i, !paused) : ReadChannel(i);
    const bool active = c.active, muted = c.muted;
    const int level = c.lastVelocity;
    if (!o.noled) SetTextColour(LabelEtCh[k], active ? QColor(192, 0, 0) : QColor(40, 53, 60));
    if (!o.novu && ProgressControlLev[k]->Position() != level) ProgressControlLev[k]->setPosition(uint8_t(level));
    RefreshStripSoundName(i);
    // The mute button follows the channel, since a mute can also come from elsewhere, such as the
    // quick modes.
    if (muted != (ChkMute[k]->Value() == 1)) ChkMute[k]->setValue(muted ? 1 : 0);
  }
}

void EditMixerStrips::ShowLevelBars(bool shown) {
  // This hides the bars but doesn't stop their updates, which depend on novu in RefreshStrips.
  for (int i = 1; i <= 16; ++i) ProgressControlLev[size_t(i)]->setVisible(shown);
}

void EditMixerStrips::EnableQuickModes(bool enabled) {
  for (KawButton* b : ButtonQMode) b->setEnabled(enabled);
}

void EditMixerStrips::ShowQuickModes(bool shown) {
  for (KawButton* b : ButtonQMode) b->setVisible(shown);
}

// The right button on a strip's sound name or number opens its voice menu, the left button
// its instrument chooser.
bool EditMixerStrips::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    for (int i = 1; i <= 16; ++i) {
      if (watched != PicPCNG[size_t(i)] && watched != LabelEtCh[size_t(i)]) continue;
      // The result decides who gets the press: true ends it here, while false lets the label
      // handle it, as when a hook is not set. Other buttons fall through to the default handling.
      if (button == Qt::RightButton) return ShowStripVoiceMenu(i);
      if (button == Qt::LeftButton) return OpenInstrumentChooser(i);
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tb
