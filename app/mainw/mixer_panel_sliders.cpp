// The mixer's master sliders: the audio and MIDI master volumes, the song gain and the
// second track's level and start offset.
#include <QFrame>
#include <QLabel>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

#include "controls/kaw_button.h"
#include "app/mainw/mixer_panel.h"
#include "app/mainw/mixer_controls.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/channel_mixing.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/seek_chase.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songdb/song_settings.h"
#include "songdb/songdb_events.h"
#include "songs/key_level_commands.h"

namespace tb {
namespace {

constexpr int kSliderTop = 298;
constexpr int kSliderHeight = 90;

// The level is stored in the master volume, the program settings and the UI state before the
// channel volumes are sent. Both the MIDI slider and the second track's slider, for a song with a
// MIDI second track, come through here, so the latter also overwrites the saved MIDI volume.
void SetMidiMaster(int level) {
  SetMasterMidiVolume(level);
  Settings().MidiVol = level;
  Ui().SliderMidiVolPos = level;
  SendChannelVolumes();
}

// Waits while the window keeps running.
void Pause(int ms) {
  // Events are handled in slices of up to 20 ms, so the wait can run somewhat over its time. Other
  // slots may run meanwhile: callers must expect song and transport state to have changed on
  // return.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

void MixerPanel::CreateMasterSliders() {
  SliderAudioVol = MakeMixerSlider(mixer_, {8, kSliderTop, 22, kSliderHeight}, 0, 100, 100, false, true);
  SliderMidiVol = MakeMixerSlider(mixer_, {34, kSliderTop, 22, kSliderHeight}, 0, 100, 100, false, true);
  // The gain's neutral value, 100, is the middle of 1 to 199; a double click returns to it.
  SliderCHGain = MakeMixerSlider(mixer_, {60, kSliderTop, 22, kSliderHeight}, 1, 199, 100, false, false);
  // The second track's level stands on the mixer only while an audio song has one.
  FrameMixer2ndTrack = new QFrame(mixer_);
  FrameMixer2ndTrack->setGeometry(86, kSliderTop, 22, kSliderHeight);
  FrameMixer2ndTrack->hide();
  // As a child of the frame the slider is shown and hidden with it; its twin in the second track's
  // panel is not affected.
  Slider2ndTrk[0] = MakeMixerSlider(FrameMixer2ndTrack, {0, 0, 22, kSliderHeight}, 0, 100, 0, false, true);
  const int labelTop = kSliderTop + kSliderHeight + 2;
  MakeMixerText(mixer_, QStringLiteral("AUD"), {4, labelTop, 30, 12});
  MakeMixerText(mixer_, QStringLiteral("MIDI"), {30, labelTop, 30, 12});
  MakeMixerText(mixer_, QStringLiteral("GAIN"), {56, labelTop, 30, 12});
  // This label is kept because its caption changes to "2d.Vol" while the frame is shown.
  Label8[3] = MakeMixerText(mixer_, QStringLiteral("V.Att"), {80, labelTop, 34, 12});
  connect(SliderAudioVol, &CustomSlider::Scroll, this, &MixerPanel::SliderAudioVol_Scroll);
  connect(SliderMidiVol, &CustomSlider::Scroll, this, &MixerPanel::SliderMidiVol_Scroll);
  connect(SliderCHGain, &CustomSlider::Scroll, this, &MixerPanel::SliderCHGain_Scroll);
  connect(SliderCHGain, &CustomSlider::DblClick, this, &MixerPanel::SliderCHGain_DblClick);

  // The second track's own panel holds its twin level slider, the offset and the file.
  Slider2ndTrk[1] = MakeMixerSlider(secondTrack_, {8, 8, 22, 100}, 0, 100, 0, false, true);
  // One slider step is 10 ms, so the range of -100 to 100 covers one second either way.
  Slider2ndOffset = MakeMixerSlider(secondTrack_, {40, 30, 200, 16}, -100, 100, 0, true, false);
  Label8[14] = MakeMixerText(secondTrack_, QStringLiteral("0"), {244, 30, 50, 16});
  Label8[15] = MakeMixerText(secondTrack_, QString(), {40, 56, 290, 16});
  MakeMixerText(secondTrack_, QStringLiteral("Second Track Mixer"), {40, 8, 200, 16});
  for (int i = 0; i < 2; ++i) {
    const auto index = int16_t(i);
    // Scroll and double click share one handler, which reads the slider's own position and ignores
    // the value the signal carries. The index is captured by value because the loop variable is
    // gone when the signal comes.
    connect(Slider2ndTrk[i], &CustomSlider::Scroll, this, [this, index] { Slider2ndTrk_DblClick(index); });
    connect(Slider2ndTrk[i], &CustomSlider::DblClick, this, [this, index] { Slider2ndTrk_DblClick(index); });
  }
  // Scrolling stores the new offset; the click handler does the seek that realigns the song.
  connect(Slider2ndOffset, &CustomSlider::Scroll, this, &MixerPanel::Slider2ndOffset_Scroll);
  connect(Slider2ndOffset, &CustomSlider::Click, this, &MixerPanel::Slider2ndOffset_Click);
  connect(Slider2ndOffset, &CustomSlider::DblClick, this, &MixerPanel::Slider2ndOffset_DblClick);

  // The positions the song loaders and the keys give the sliders.
  connect(&songdb::Events(), &songdb::SongDbEvents::SliderPositionSet, this, [this](songdb::Slider s, int pos) {
    // These requests move the slider with setPos and do not call the Scroll handlers here, which
    // would write settings and player levels.
    if (s == songdb::Slider::MidiVol) SliderMidiVol->setPos(pos);
    else if (s == songdb::Slider::AudioVol) SliderAudioVol->setPos(pos);
    else if (s == songdb::Slider::CHGain) SliderCHGain->setPos(pos);
  });
  connect(&midi::Events(), &midi::MidiEvents::AudioVolSliderSet, this, [this](int v) { SliderAudioVol->setPos(v); });
  connect(&midi::Events(), &midi::MidiEvents::SecondTrackSliderSet, this, [this](int v) {
    for (CustomSlider* s : Slider2ndTrk) s->setPos(v);
  });
  // The reset request runs the level handler, which applies the position the slider already has;
  // an index other than 0 or 1 is ignored there.
  connect(&midi::Events(), &midi::MidiEvents::SecondTrackLevelResetRequested, this,
          [this](int index) { Slider2ndTrk_DblClick(int16_t(index)); });
  connect(&midi::Events(), &midi::MidiEvents::SecondTrackShown, this, [this](int level, bool deletable) {
    ButtonSecondTrack->show();
    CmdDelete2ndTr->setVisible(deletable);
    for (CustomSlider* s : Slider2ndTrk) s->setPos(level);
  });
}

void MixerPanel::SliderAudioVol_Scroll(int16_t Value) {
  AudioPlayerSide& a = AudioSide();
  if (a.MultitrackMode()) {
    SetMultitrackMasterVolume(Value);
  } else {
    // With a linked video player 0 keeps its volume, and the slider reaches player 1 alone.
    if (!AudioState().LinkedVideo) a.SetAudioPlayerVolume(0, Value, -1);
    a.SetAudioPlayerVolume(1, Value, -1);
  }
  // Saved in the program settings whichever branch ran, unlike the gain, which belongs to the
  // song.
  Settings().AudioVol = Value;
}

void MixerPanel::SliderMidiVol_Scroll(int16_t Value) { SetMidiMaster(Value); }

void MixerPanel::SliderCHGain_Scroll(int16_t Value) {
  AudioSide().SetAudioPlayerGain(AudioSide().CurrentMainPlayer(), Value);
  CurrentSongSettings().Gain = Value;
}

void MixerPanel::SliderCHGain_DblClick() {
  SliderCHGain->setPos(100);
  // The handler is called directly so that the player and the song's settings get 100 along with
  // the slider.
  SliderCHGain_Scroll(100);
}

int32_t MixerPanel::StepSecondTrackVolume(int step) {
  CustomSlider* level = Slider2ndTrk[0];
  level->setPos(level->Pos() + step);
  Slider2ndTrk_DblClick(0);
  // Read back from the slider rather than computed from the step, so the caller gets the position
  // it really holds.
  return level->Pos();
}

void MixerPanel::ShowSongGain(int32_t gain) { SliderCHGain->setPos(gain); }

void MixerPanel::Slider2ndTrk_DblClick(int16_t Index) {
  // The check covers both the index itself and the twin's, 1 - Index, at the end.
  if (Index < 0 || Index > 1) return;
  const int32_t pos = Slider2ndTrk[size_t(Index)]->Pos();
  // An audio second track takes precedence over a MIDI one. With neither, no level is stored or
  // sent, and the twin slider just follows.
  if (AudioSide().SecondTrackOn()) {
    // The song keeps the slider's number, not the player's: at 50 it stores 50 and the player gets
    // 49. The clamp keeps the value within a byte.
    CurrentSongSettings().SecondTrackVolume = static_cast<uint8_t>(std::clamp(pos, 0, 255));
    // The player's level is one below the slider's, so 1 silences it; 0 stays silent too.
    AudioSide().SetAudioPlayerVolume(kSecondTrackPlayer, std::max(0, pos - 1), -1);
  } else if (SongFacts().MidiSecondTrack()) {
    CurrentSongSettings().SecondTrackMidiVolume = static_cast<uint8_t>(std::clamp(pos, 0, 255));
    SetMidiMaster(pos);
  }
  Slider2ndTrk[size_t(1 - Index)]->setPos(pos);
}

void MixerPanel::Slider2ndOffset_Scroll(int16_t Value) {
  // A slider value of 37 becomes 370 ms. The same number goes to the panel, the audio state and
  // the song's settings, which must agree.
  SecondTrackOffsetMs = Value * 10;
  AudioState().SecondTrackOffsetMs = SecondTrackOffsetMs;
  CurrentSongSettings().SecondTrackOffset = SecondTrackOffsetMs;
  Label8[14]->setText(QString::number(SecondTrackOffsetMs));
}

void MixerPanel::Slider2ndOffset_DblClick() {
  Slider2ndOffset->setPos(0);
  Slider2ndOffset_Scroll(0);
}

void MixerPanel::Slider2ndOffset_Click() {
  const SongSnapshot song = ReadSongSnapshot();
  const SongKind kind = song.kind;
  // The position is taken before the pause request, so the seek returns to where the song was at
  // the click. nearbyint rounds halves to even by default: 2.5 gives 2.
  const auto position = static_cast<int32_t>(std::nearbyint(song.position));
  if (kind == kMidiSong) {
    emit PauseResumeRequested();
    // The seek takes the engine lock for its own work.
    SeekSong(position, false, false);
    Pause(RealignPauseMs);
    emit PauseResumeRequested();
  } else if (kind == kAudioSong) {
    audioctl::AudioControl& ctl = Viz3od();
    const int16_t main = AudioState().CurrentMainPlayer;
    // Both players are stopped before the seek and started one after the other at the end, so that
    // neither runs on alone while the offset is applied.
    ctl.Pause(main);
    ctl.Pause(kSecondTrackPlayer);
    Pause(RealignPauseMs);
    SeekAudioSong(AudioState().SongPositionMs, true);
    Pause(RealignPauseMs);
    // Read after both waits, during which the window handled events: a song that is paused by now
    // stays paused.
    if (!TransportFlags().Paused) {
      ctl.Play(main);
      ctl.Play(kSecondTrackPlayer);
    }
  }
  emit KeyboardBack();
}

}  // namespace tb
