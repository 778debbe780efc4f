// The mixer's master sliders: the audio and MIDI master volumes, the song gain and the
// second track's level and start offset.
#include <QFrame>
#include <QLabel>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "controls/kaw_button.h"
#include "app/mainw/mainw.h"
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
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songdb/song_settings.h"
#include "songdb/songdb_events.h"
#include "songs/key_level_commands.h"

namespace tb {
namespace {

// Builds the mixer's master sliders and turns their movements into engine or player calls and
// stored settings. In the other direction, signals from the song loaders and the keys move the
// handles with setPos, which does not run the Scroll methods. The second track's two level sliders
// are twins served by one method, which reads the moved one and copies its position to the other.
// Engine song data is touched under EngineMutex, in blocks that end before the next engine call is
// made.
constexpr int kSliderTop = 298;
constexpr int kSliderHeight = 90;

// The clamp keeps the engine's byte within 0 to 100. The inner block releases the lock before
// SendChannelVolumes, which therefore runs with the new master in place and without this caller
// holding the mutex.
void SetMidiMaster(int level) {
  {
    std::lock_guard lock(EngineMutex());
    Song().MasterMidiVolume = static_cast<uint8_t>(std::clamp(level, 0, 100));
  }
  Settings().MidiVol = level;
  Ui().SliderMidiVolPos = level;
  SendChannelVolumes();
}

// Waits while the window keeps running.
void Pause(int ms) {
  // Slots, timers and repaints can run during the wait, so a caller must expect shared state to
  // have changed when it returns. The wait may overrun ms by the length of the last batch of
  // events; with 0 it returns at once.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

void Mainw::CreateMasterSliders() {
  SliderAudioVol = MakeMixerSlider(FrameMixer, {8, kSliderTop, 22, kSliderHeight}, 0, 100, 100, false, true);
  SliderMidiVol = MakeMixerSlider(FrameMixer, {34, kSliderTop, 22, kSliderHeight}, 0, 100, 100, false, true);
  // The range 1 to 199 is centred on 100, the value a double click restores.
  SliderCHGain = MakeMixerSlider(FrameMixer, {60, kSliderTop, 22, kSliderHeight}, 1, 199, 100, false, false);
  // The second track's level stands on the mixer only while an audio song has one.
  FrameMixer2ndTrack = new QFrame(FrameMixer);
  // The frame fills the next column, 26 pixels right of the gain slider (60 + 26 = 86). Its slider
  // is a child at 0,0, so hiding the frame hides the slider too.
  FrameMixer2ndTrack->setGeometry(86, kSliderTop, 22, kSliderHeight);
  FrameMixer2ndTrack->hide();
  Slider2ndTrk[0] = MakeMixerSlider(FrameMixer2ndTrack, {0, 0, 22, kSliderHeight}, 0, 100, 0, false, true);
  const int labelTop = kSliderTop + kSliderHeight + 2;
  MakeMixerText(FrameMixer, QStringLiteral("AUD"), {4, labelTop, 30, 12});
  MakeMixerText(FrameMixer, QStringLiteral("MIDI"), {30, labelTop, 30, 12});
  MakeMixerText(FrameMixer, QStringLiteral("GAIN"), {56, labelTop, 30, 12});
  Label8[3] = MakeMixerText(FrameMixer, QStringLiteral("V.Att"), {80, labelTop, 34, 12});
  connect(SliderAudioVol, &CustomSlider::Scroll, this, &Mainw::SliderAudioVol_Scroll);
  connect(SliderMidiVol, &CustomSlider::Scroll, this, &Mainw::SliderMidiVol_Scroll);
  connect(SliderCHGain, &CustomSlider::Scroll, this, &Mainw::SliderCHGain_Scroll);
  connect(SliderCHGain, &CustomSlider::DblClick, this, &Mainw::SliderCHGain_DblClick);

  // The second track's own panel holds its twin level slider, the offset and the file.
  Slider2ndTrk[1] = MakeMixerSlider(LyricArea.Frame2ndTrack, {8, 8, 22, 100}, 0, 100, 0, false, true);
  // One step is 10 ms, so -100 to 100 covers one second either way.
  Slider2ndOffset = MakeMixerSlider(LyricArea.Frame2ndTrack, {40, 30, 200, 16}, -100, 100, 0, true, false);
  Label8[14] = MakeMixerText(LyricArea.Frame2ndTrack, QStringLiteral("0"), {244, 30, 50, 16});
  Label8[15] = MakeMixerText(LyricArea.Frame2ndTrack, QString(), {40, 56, 290, 16});
  MakeMixerText(LyricArea.Frame2ndTrack, QStringLiteral("Second Track Mixer"), {40, 8, 200, 16});
  for (int i = 0; i < 2; ++i) {
    // Each lambda keeps its own copy of the index, so the shared handler knows which twin was
    // moved. Scroll and double click both end in that handler.
    const auto index = int16_t(i);
    connect(Slider2ndTrk[i], &CustomSlider::Scroll, this, [this, index] { Slider2ndTrk_DblClick(index); });
    connect(Slider2ndTrk[i], &CustomSlider::DblClick, this, [this, index] { Slider2ndTrk_DblClick(index); });
  }
  connect(Slider2ndOffset, &CustomSlider::Scroll, this, &Mainw::Slider2ndOffset_Scroll);
  connect(Slider2ndOffset, &CustomSlider::Click, this, &Mainw::Slider2ndOffset_Click);
  connect(Slider2ndOffset, &CustomSlider::DblClick, this, &Mainw::Slider2ndOffset_DblClick);

  // The positions the song loaders and the keys give the sliders.
  connect(&songdb::Events(), &songdb::SongDbEvents::SliderPositionSet, this, [this](songdb::Slider s, int pos) {
    // Moves the handle alone; the Scroll methods are not called, so the value is not applied or
    // stored again from here.
    if (s == songdb::Slider::MidiVol) SliderMidiVol->setPos(pos);
    else if (s == songdb::Slider::AudioVol) SliderAudioVol->setPos(pos);
    else if (s == songdb::Slider::CHGain) SliderCHGain->setPos(pos);
  });
  connect(&midi::Events(), &midi::MidiEvents::AudioVolSliderSet, this, [this](int v) { SliderAudioVol->setPos(v); });
  connect(&midi::Events(), &midi::MidiEvents::SecondTrackSliderSet, this, [this](int v) {
    for (CustomSlider* s : Slider2ndTrk) s->setPos(v);
  });
  // Unlike the signals around it, this one runs the whole handler: the position the slider has at
  // that moment is stored, applied and copied to its twin.
  connect(&midi::Events(), &midi::MidiEvents::SecondTrackLevelResetRequested, this,
          [this](int index) { Slider2ndTrk_DblClick(int16_t(index)); });
  connect(&midi::Events(), &midi::MidiEvents::SecondTrackShown, this, [this](int level, bool deletable) {
    ButtonSecondTrack->show();
    CmdDelete2ndTr->setVisible(deletable);
    for (CustomSlider* s : Slider2ndTrk) s->setPos(level);
  });
}

void Mainw::SliderAudioVol_Scroll(int16_t Value) {
  AudioPlayerSide& a = AudioSide();
  // Multitrack mode has one master call. Otherwise players 0 and 1 both get the level, except that
  // player 0 is left out while a video is linked.
  if (a.MultitrackMode()) {
    SetMultitrackMasterVolume(Value);
  } else {
    if (!AudioState().LinkedVideo) a.SetAudioPlayerVolume(0, Value, -1);
    a.SetAudioPlayerVolume(1, Value, -1);
  }
  Settings().AudioVol = Value;
}

void Mainw::SliderMidiVol_Scroll(int16_t Value) { SetMidiMaster(Value); }

void Mainw::SliderCHGain_Scroll(int16_t Value) {
  AudioSide().SetAudioPlayerGain(AudioSide().CurrentMainPlayer(), Value);
  CurrentSongSettings().Gain = Value;
}

void Mainw::SliderCHGain_DblClick() {
  SliderCHGain->setPos(100);
  // Called directly because setPos raises no Scroll; without it the handle would move while the
  // player and the song kept the old gain.
  SliderCHGain_Scroll(100);
}

// An audio second track is served first, then a MIDI one; with neither, just the twin moves. With
// slider 0 at 50 and an audio track, 50 is stored in the song, the player gets 49 and slider 1
// goes to 50.
void Mainw::Slider2ndTrk_DblClick(int16_t Index) {
  if (Index < 0 || Index > 1) return;
  const int32_t pos = Slider2ndTrk[size_t(Index)]->Pos();
  if (AudioSide().SecondTrackOn()) {
    CurrentSongSettings().SecondTrackVolume = static_cast<uint8_t>(std::clamp(pos, 0, 255));
    // The player's level is one below the slider's, so 1 silences it; 0 stays silent too.
    AudioSide().SetAudioPlayerVolume(kSecondTrackPlayer, std::max(0, pos - 1), -1);
  } else if (SongFacts().MidiSecondTrack()) {
    CurrentSongSettings().SecondTrackMidiVolume = static_cast<uint8_t>(std::clamp(pos, 0, 255));
    // A MIDI second track has its level in the master MIDI volume, so this also changes the
    // MidiVol setting.
    SetMidiMaster(pos);
  }
  // 1 - Index turns 0 into 1 and 1 into 0; the range check at the top keeps both indexes inside
  // the pair.
  Slider2ndTrk[size_t(1 - Index)]->setPos(pos);
}

void Mainw::Slider2ndOffset_Scroll(int16_t Value) {
  // The slider counts in tens of milliseconds: -37 becomes -370. The same number goes to the
  // mixer, the audio state, the song's settings and the label.
  SecondTrackOffsetMs = Value * 10;
  AudioState().SecondTrackOffsetMs = SecondTrackOffsetMs;
  CurrentSongSettings().SecondTrackOffset = SecondTrackOffsetMs;
  Label8[14]->setText(QString::number(SecondTrackOffsetMs));
}

void Mainw::Slider2ndOffset_DblClick() {
  Slider2ndOffset->setPos(0);
  Slider2ndOffset_Scroll(0);
}

// Seeks the song to where it already is, so that both tracks line up with the new offset. Kind and
// position are copied under the lock and used after it is released; for other song kinds just the
// focus call runs.
void Mainw::Slider2ndOffset_Click() {
  SongKind kind = kNoSong;
  int32_t position = 0;
  {
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
    position = static_cast<int32_t>(std::nearbyint(Song().SongPosition));
  }
  if (kind == kMidiSong) {
    // pause_resume is a toggle: a playing song stops here for the seek and goes on with the second
    // call below.
    Transport.pause_resume();
    // The seek takes the engine lock for its own work.
    SeekSong(position, false, false);
    Pause(RealignPauseMs);
    Transport.pause_resume();
  } else if (kind == kAudioSong) {
    audioctl::AudioControl& ctl = Viz3od();
    const int16_t main = AudioState().CurrentMainPlayer;
    ctl.Pause(main);
    ctl.Pause(kSecondTrackPlayer);
    Pause(RealignPauseMs);
    SeekAudioSong(AudioState().SongPositionMs, true);
    Pause(RealignPauseMs);
    // Read after the waits, during which the window handles events. A song whose transport is
    // paused stays silent; otherwise both players are started one right after the other.
    if (!TransportFlags().Paused) {
      ctl.Play(main);
      ctl.Play(kSecondTrackPlayer);
    }
  }
  FocusPicture1();
}

}  // namespace tb
