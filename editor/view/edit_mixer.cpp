// The song editor's mixer: 16 strips (mute, volume, level, sound name, number) and the five
// quick channel modes.
#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "core/interface_texts.h"
#include "midi/channel_commands.h"
#include "settings/derived_settings.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "midi/channel_mixing.h"
#include "midi/output_router.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/channel_mute_toggle.h"
#include "slider/property_bag.h"
#include "sound/sound_tables.h"

namespace tb {
namespace {

constexpr int kStripStep = 44;
constexpr uint32_t kPanelBackBgr = 0xC8D0D4;  // RGB(212, 208, 200)

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void Edit::BuildMixer() {
  FrameMixer = new QFrame(this);
  FrameMixer->setFrameShape(QFrame::Box);
  FrameMixer->setGeometry(0, 212, 980, 157);
  auto* title = new QLabel(QStringLiteral("Midi Mixer"), FrameMixer);
  title->setGeometry(6, 1, 120, 12);
  for (int i = 1; i <= 16; ++i) {
    const int x = 6 + (i - 1) * kStripStep;
    const auto k = size_t(i);
    LabelEtCh[k] = new QLabel(QString::number(i), FrameMixer);
    LabelEtCh[k]->setGeometry(x, 14, 40, 14);
    LabelEtCh[k]->setAlignment(Qt::AlignCenter);
    ChkMute[k] = new KawButton(QStringLiteral("M"), FrameMixer);
    ChkMute[k]->setGeometry(x, 30, 40, 18);
    ChkMute[k]->setToggle(true);
    MidiTrackVol[k] = new CustomSlider(FrameMixer);
    MidiTrackVol[k]->setGeometry(x, 52, 16, 100);
    MidiTrackVol[k]->ReadProperties(PropertyBag{{QStringLiteral("Min"), 0},
                                                {QStringLiteral("Max"), 150},
                                                {QStringLiteral("Pos"), 100},
                                                {QStringLiteral("Orientation"), int(sldVertical)},
                                                {QStringLiteral("ShowValue"), int(sldNone)},
                                                {QStringLiteral("ThumbSize"), 12},
                                                {QStringLiteral("BackColor"), qlonglong(kPanelBackBgr)},
                                                {QStringLiteral("ScrollEventMode"), int(sldManual)}});
    ProgressControlLev[k] = new ProgressControl(FrameMixer);
    ProgressControlLev[k]->setGeometry(x + 18, 52, 6, 100);
    ProgressControlLev[k]->setMax(127);
    PicPCNG[k] = new StripName(FrameMixer);
    PicPCNG[k]->setGeometry(x + 26, 52, 14, 100);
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
    ButtonQMode[size_t(k)] = new KawButton(QString::fromLatin1(kCaptions[k]), FrameMixer);
    ButtonQMode[size_t(k)]->setGeometry(6 + 16 * kStripStep + 4, 14 + k * 28, 90, 24);
    ButtonQMode[size_t(k)]->setToolTip(Q(Tx(kTips[k][0], kTips[k][1])));
    connect(ButtonQMode[size_t(k)], &KawButton::Click, this, [this, k] { ButtonQMode_Press(k); });
  }
}

void Edit::SET_VOLSLIDERVALUE(int ch, int32_t v) {
  if (ch >= 1 && ch <= 16) MidiTrackVol[size_t(ch)]->setPos(v);
}

void Edit::MidiTrackVol_Scroll(int i) {
  const int v = std::clamp(MidiTrackVol[size_t(i)]->Pos(), 0, 255);
  if (AudioSide().MultitrackMode()) {
    const int volume = v * Settings().BaseMtkVol / 100;
    AudioSide().SetTrackVolume(i - 1, volume);
    AudioSide().SetAudioPlayerVolume(AudioSide().MultitrackPlayer(i - 1), volume, -1);
    return;
  }
  const int level = SetChannelVolumePercent(i, static_cast<uint8_t>(v * Settings().BaseMidiVol / 100));
  SendMidiShort(static_cast<uint8_t>(0xB0 + i - 1), 7, static_cast<uint8_t>(level), false);
}

// The right button on a strip's sound name or number: the short voice menu for its channel,
// whose no-transpose mark the menu's opening sets.
bool Edit::ShowStripVoiceMenu(int i) {
  if (i < 1 || i > 16 || !hooks_.stripVoiceMenu) return false;
  hooks_.stripVoiceMenu(i);
  return true;
}

// The left button on a strip's sound name or number: the instrument chooser over the panel at
// the strip (above it in the visual mixer), for MIDI songs.
bool Edit::OpenInstrumentChooser(int i) {
  if (i < 1 || i > 16 || !hooks_.instrumentChooser || AudioSide().MultitrackMode()) return false;
  const bool above = SongEditor().VisualMixerLayoutOn;
  hooks_.instrumentChooser(i, mapToGlobal(QPoint(MidiTrackVol[size_t(i)]->x() - 15, 0)), above);
  return true;
}

void Edit::ChkMute_MouseDown(int i) {
  ToggleChannelMute(i);
  if (AudioSide().MultitrackMode()) {
    const int volume = AudioSide().TrackVolume(i - 1);
    MidiTrackVol[size_t(i)]->setPos(static_cast<int32_t>(std::nearbyint(100.0 / BaseMultitrackLevel() * volume)));
  }
  FocusMain();
}

void Edit::ButtonQMode_Press(int index) {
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

void Edit::RefreshStripSoundName(int i) {
  const bool numbers = hooks_.bankNumbersShown && hooks_.bankNumbersShown();
  const QString text = AudioSide().MultitrackMode() ? Q(MultitrackTrack()[size_t(i - 1)].TrackName)
                                                    : Q(ChannelVoiceText(i, numbers));
  if (PicPCNG[size_t(i)]->Text() != text) PicPCNG[size_t(i)]->SetText(text);
}

}  // namespace tb
