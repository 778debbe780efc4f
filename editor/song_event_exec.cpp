/*
 * Executes one stored song event by turning it into calls on the engines. ExecuteSongEvent copies
 * the event from the list, and the number in Kind picks a handler, which reads P1 to P4 and Data
 * in its own way. Handlers write settings or song state, call an engine or emit signals for the
 * windows. A handler with nothing to do in the present mode still reports success, and false is
 * kept for values or pictures that cannot be used. Several handlers do nothing while a video
 * capture runs.
 */
#include "editor/song_event_exec.h"

#include <QImageReader>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "audio/audio_song_state.h"
#include "audio/dj/mixing_presets.h"
#include "audio/player_levels.h"
#include "core/commands.h"
#include "core/file_helpers.h"
#include "platform/audioctl/audio_control.h"
#include "settings/companion_files.h"
#include "settings/derived_settings.h"
#include "sound/piano/combi_apply.h"
#include "sound/styles/style_commands.h"
#include "sound/styles/style_player.h"
#include "midi/sequencer_tick.h"
#include "songs/tempo_ratio.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "midi/channel_mixing.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "platform/synth/tse_library.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "core/remote_display_flags.h"
#include "songs/channel_mute_toggle.h"
#include "songs/document_songs.h"
#include "songs/document_state.h"
#include "songs/key_level_commands.h"
#include "songs/locator_jumps.h"
#include "songs/music_stand.h"
#include "songs/song_labels.h"

namespace tb {
namespace {

// Devices count from 0, while an event's port counts from 1 with 0 for the default: device 1 is
// port 2.
uint8_t DefaultDevice() { return static_cast<uint8_t>(Settings().MidiDevice0ForFirstDefaultWindow); }

// Whether an event for this port (0 the default output) goes out when the events may not
// address any MIDI device: never with the synth on, else only the default device's.
bool DefaultRouteTakes(int port) {
  if (Settings().SoundFonts) return false;
  // With default device 1, ports 0 and 2 pass and port 1 does not.
  return port == 0 || port == DefaultDevice() + 1;
}

bool MidiMessage(const TimedSongEvent& e) {
  // Data bytes above 127 would be read as a status by every receiver.
  if (e.P1 < 0x80 || e.P2 > 127 || e.P3 > 127) return false;
  // The port leads the text, as in "3:Port C": two characters hold at most 99 and atoi stops at
  // the colon. Text without a leading number, empty text included, counts as port 0.
  const int port = std::atoi(e.Data.substr(0, 2).c_str());
  if (port < 0 || port > 255) return false;
  if (port == 0) {
    std::lock_guard lock(EngineMutex());
    if (e.P1 >= 176 && e.P1 <= 191) {
      // Entries count from 1, so status 176 belongs to entry 1 and 191 to entry 16. Controllers 0
      // and 32 carry the two halves of the bank number; other controllers leave the entry as it
      // is.
      ChannelEntry& c = Channels().ChannelState[size_t(e.P1 - 175)];
      if (e.P2 == 0) c.BankMsb = e.P3;
      if (e.P2 == 32) c.BankLsb = e.P3;
    } else if (e.P1 >= 192 && e.P1 <= 207) {
      // Same numbering for program changes: 193 - 191 = 2, the second channel.
      Channels().ChannelState[size_t(e.P1 - 191)].ChannelProgram = e.P2;
    }
  }
  // The order matters: with the synth on, port 0 goes to it even if other devices are allowed,
  // while a numbered port goes out only under allowMMout.
  if (Settings().SoundFonts && port == 0) {
    SendMidiShort(e.P1, e.P2, e.P3, false);
  } else if (Settings().allowMMout) {
    // Port 3 becomes device 2; port 0 is replaced by the default device.
    SendMidiShortToPort(e.P1, e.P2, e.P3, port == 0 ? DefaultDevice() : uint8_t(port - 1), true);
  } else if (DefaultRouteTakes(port)) {
    SendMidiShort(e.P1, e.P2, e.P3, false);
  }
  // A valid message that no route takes still counts as done.
  return true;
}

void SysExToDevice(int32_t device, const std::string& text) {
  SendSysExText(device, text);
  // Blocks the calling thread after each message, so the next one leaves no sooner than SysExSleep
  // milliseconds later. A negative setting counts as no pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, Settings().SysExSleep)));
}

// Here the port is in P1, since Data holds the message itself as hexadecimal bytes separated by
// single spaces.
bool MidiSysEx(const TimedSongEvent& e) {
  if (Settings().SoundFonts && e.P1 == 0) {
    std::vector<std::string> parts;
    std::istringstream in(e.Data);
    for (std::string part; std::getline(in, part, ' ');) parts.push_back(part);
    // Twelve is the size of the synth's buffer, so a longer message is skipped rather than cut,
    // and one under six parts is skipped too. Neither is an error for the caller.
    if (parts.size() < 6 || parts.size() > 12) return true;
    // Zero-filled, because twelve bytes are passed whatever the message length: "F0 7E 7F 09 01
    // F7" arrives as 240 126 127 9 1 247 and six zeros.
    synth::TseLibrary::Bytes12 bytes{};
    for (size_t i = 0; i < parts.size(); ++i) {
      char* end = nullptr;
      // A doubled space yields an empty part and "109" reads as 265; both refuse the whole message
      // before anything is sent.
      const long v = std::strtol(parts[i].c_str(), &end, 16);
      // A part must be one byte of hexadecimal digits.
      if (parts[i].empty() || *end != '\0' || v < 0 || v > 255) return false;
      bytes[i] = static_cast<uint8_t>(v);
    }
    synth::Tse_midi_send_data(12, bytes);
  } else if (Settings().allowMMout) {
    if (e.P1 != 0) SysExToDevice(e.P1 - 1, e.Data);
    else if (!e.Data.empty()) SysExToDevice(DefaultDevice(), e.Data);
  } else if (DefaultRouteTakes(e.P1) && !e.Data.empty()) {
    SysExToDevice(DefaultDevice(), e.Data);
  }
  return true;
}

// The key is the song's own key at loading moved by the event, not the current one moved.
void KeyChange(const TimedSongEvent& e) {
  // With a base of 2 and P4 of -3 the target is -1, however often the event runs.
  const int32_t target = CurrentSongSettings().BaseTransposition + e.P4;
  SetSongKey(target);
  // An audio or video song shows each step of its key as it goes.
  if (Song().SongKind == kMidiSong) emit midi::Events().CaptionChanged(midi::Caption::Tonalita, std::to_string(target));
}

// A multitrack track's level counts "BaseMtkVol" as 100 %.
bool MultitrackTrackVolume(const TimedSongEvent& e) {
  const int t = e.P1;
  // With a base level of 80, 150 % gives 120, while 1000 % gives 800 and is refused because
  // TrackVolume is one byte.
  const double level = std::nearbyint(double(e.P4) * BaseMultitrackLevel() / 100.0);
  // Checked before the first write, so a refused event changes neither the table, the player nor
  // the slider.
  if (t < 1 || t > 16 || level < 0 || level > 255) return false;
  MultitrackTrack()[size_t(t - 1)].TrackVolume = static_cast<uint8_t>(level);
  SetAudioPlayerVolume(MultitrackPlayerMap().Players[size_t(t - 1)], static_cast<int16_t>(level), -1);
  // The slider gets the event's percentage, not the scaled level the player received.
  emit midi::Events().EditorVolumeSliderSet(t, e.P4);
  return true;
}

// P1 is a multitrack track or a MIDI channel depending on the song. Video songs and plain audio
// songs have neither, so the event passes as done.
bool TrackVolume(const TimedSongEvent& e) {
  if (Song().SongKind == kAudioSong && AudioSide().MultitrackMode()) return MultitrackTrackVolume(e);
  if (Song().SongKind != kMidiSong) return true;
  if (!SetChannelFaderFromBase(e.P1, e.P4)) return false;
  emit midi::Events().EditorVolumeSliderSet(e.P1, e.P4);
  return true;
}

void SetTracks(const TimedSongEvent& e) {
  if (Song().SongKind != kMidiSong) return;
  const int melody = Settings().defMelTr;
  // Puts ChannelMute in the opposite of the wanted state first, so that the toggle lands on the
  // wanted one whatever the channel was before. The inner block releases the lock before
  // ToggleChannelMute is called.
  const auto melodyMuted = [melody](bool muted) {
    // Guards the index below: a melody setting outside 1 to 16 names no channel.
    if (melody < 1 || melody > 16) return;
    {
      std::lock_guard lock(EngineMutex());
      Channels().ChannelState[size_t(melody)].ChannelMute = muted;
    }
    ToggleChannelMute(melody);
  };
  switch (e.P1) {
    case 0: ApplyMelodyMute(); break;
    case 1: SoloBassAndDrums(); break;
    case 2: SoloDrums(); break;
    case 3: SoloChannel4(); break;
    case 4: melodyMuted(true); break;  // the toggle leaves it sounding
    case 5: melodyMuted(false); break;
    case 6: UnmuteAllChannels(); break;
    default: break;
  }
}

void SongVolumes(const TimedSongEvent& e) {
  if (RunFlags().VideoCaptureRunning) return;
  // Just the song volume is capped. For P1 150 the song is set to 100, while the notice below
  // shows 150%.
  SetSongVolume(std::min<int32_t>(e.P1, 100));
  SetSecondTrackLevel(e.P2);
  emit midi::Events().NotificationShown("Song volume set: " + std::to_string(e.P1) + "%    2ndTrack: " +
                                        std::to_string(e.P2) + "%");
}

void PageScroll(const TimedSongEvent& e) {
  MusicStandBoxes& boxes = MusicStandBoxesSlot.Get();
  ScrollableText* main = boxes.VisibleMainStand();
  ScrollableText* monitor = Ui().KarMonitorOpen ? boxes.VisibleMonitorStand() : nullptr;
  if (!main && !monitor) return;
  constexpr int kToTop = 255, kToBottom = 1 << 24;  // the thumb stops at the end
  const auto toEnd = [&](bool top) {
    for (ScrollableText* box : {main, monitor}) {
      if (box) ScrollTextControl(*box, 0, top ? kToTop : kToBottom, !top);
    }
  };
  // One step either way is a page, two a line, negative upwards; 0 and 255 go to the ends. Other
  // values do nothing.
  switch (e.P4) {
    case -2: ScrollLeggioUp(false); break;
    case -1: ScrollLeggioUp(true); break;
    case 1: ScrollLeggioDown(true); break;
    case 2: ScrollLeggioDown(false); break;
    case 0: toEnd(true); break;
    case 255: toEnd(false); break;
    default: break;
  }
}

// Rounding is needed because 0.9f is slightly below 0.9: cutting off the fraction would show 89%.
std::string PercentCaption(float ratio) { return std::to_string(int(std::nearbyint(double(ratio) * 100.0))) + "%"; }

// P4 is beats per minute for a MIDI song, but a percentage of normal speed for audio and video.
void TempoChange(const TimedSongEvent& e) {
  if (RunFlags().VideoCaptureRunning) return;
  switch (Song().SongKind) {
    case kMidiSong: {
      double fileTempo = 0;
      {
        std::lock_guard lock(EngineMutex());
        fileTempo = std::nearbyint(Song().SongBpm);
      }
      // Prevents a division by zero; a tempo of 0.5 or less also rounds to 0 and ends here.
      if (fileTempo <= 0) return;
      // A song at 100 with P4 120 gets ratio 1.2 and the caption "120".
      const double ratio = e.P4 / fileTempo;
      ApplyMidiTempoRatio(ratio);
      emit midi::Events().CaptionChanged(midi::Caption::LbLtempo2, std::to_string(int(std::nearbyint(fileTempo * ratio))));
      break;
    }
    case kVideoSong:
      // Video needs vlctempo and at least one of the three player modes; it then shares the
      // percentage path of audio.
      if (!Settings().vlctempo || !(Settings().video_vlcmode || Settings().VideoOnDx || Settings().Tbffmode)) return;
      [[fallthrough]];
    case kAudioSong: {
      const float ratio = float(e.P4) / 100.0f;
      ApplyMediaTempoRatio(ratio);
      emit midi::Events().CaptionChanged(midi::Caption::LbLtempo2, PercentCaption(ratio));
      break;
    }
    default: break;
  }
}

void StyleRemix(const TimedSongEvent& e) {
  if (RunFlags().VideoCaptureRunning || Song().SongKind != kMidiSong) return;
  const auto select = [&e] {
    SongSettings& song = CurrentSongSettings();
    song.StyleBytes[0] = e.P1;
    song.StyleBytes[1] = e.P2;
  };
  StylePlayerState& player = StylePlayer();
  // Values 0 to 3 store the style selection before the command is issued, and the comma
  // expressions keep that order. Values 4 to 9 leave the selection alone.
  switch (e.P3) {
    case 0:
      select();
      METRO_COMMAND(13);
      break;
    case 1: select(), METRO_COMMAND(12, 1); break;
    case 2: select(), METRO_COMMAND(12, 2); break;
    case 3: select(), METRO_COMMAND(12, 1, 1); break;
    case 4: player.Variation = 1; break;
    case 5: player.Variation = 2; break;
    case 6: player.PercOn = true; break;
    case 7: player.PercOn = false; break;
    case 8: METRO_COMMAND(17); break;
    case 9: METRO_COMMAND(6); break;
    default: break;
  }
}

void CustomSample(const TimedSongEvent& e) {
  if (!FileExists(e.Data)) return;
  Viz3od().LoadFast(kLastPadPlayer, e.Data);
  // Set between loading and playing, so the sample's first sound already has its level.
  SetAudioPlayerVolume(kLastPadPlayer, e.P1, -1);
  Viz3od().Play(kLastPadPlayer);
}

void Metronome(const TimedSongEvent& e) {
  if (RunFlags().VideoCaptureRunning || e.P1 > 1) return;
  // An event at Time 1 that finds the metronome off clicks at once. Testing the flag under the
  // lock avoids that extra click when it is already on. SetMetronomeOn follows in either case.
  if (e.P1 == 1 && e.Time == 1) {
    std::lock_guard lock(EngineMutex());
    if (!Song().MetronomeOn) {
      Song().MetronomeOn = true;
      MetronomeClick();
    }
  }
  SetMetronomeOn(e.P1 == 1);
}

// A missing file is passed over as done, whereas a picture that exists but cannot be decoded ends
// in false. Extensions not listed here do nothing.
bool ShowDocument(const TimedSongEvent& e) {
  if (!FileExists(e.Data)) return true;
  const std::string ext = SongTypeOfPath(e.Data);
  DocumentSongState& d = DocumentSongs();
  // With no video of its own on the monitor ("Non nint 2nd video"), a video song's empty
  // picture there gives way to the page or picture.
  const bool monitorVideoGives =
      Ui().KarMonitorOpen && Song().SongKind == kVideoSong && Settings().NonNint2ndVideo;
  if (ext == "PDF") {
    // PdfPage relies on this flag to accept later page events.
    d.LinkedPdfShown = true;
    int32_t page = 1;
    LoadPdfSong(e.Data, page, 0, true, "");
    emit midi::Events().HideMusicStandRequested();
    if (monitorVideoGives) emit midi::Events().HideMonitorVideoRequested(false);
  } else if (ext == "JPG" || ext == "GIF" || ext == "BMP") {
    // Tested before any change, so an unreadable picture leaves the present one in place.
    if (!QImageReader(QString::fromStdString(e.Data)).canRead()) return false;
    d.SongPicturePath = e.Data;
    SetMainBackground(false);
    if (Ui().KarMonitorOpen) emit midi::Events().SetKarMonitorBackgroundRequested(false);
    if (monitorVideoGives) emit midi::Events().HideMonitorVideoRequested(true);
    emit midi::Events().HideMusicStandRequested();
    RemoteDisplay().NewPicture(e.Data);
  } else if (ext == "TXT" || ext == "RTF") {
    if (!Ui().SongbookMode) ShowLeggioText(e.Data);
  }
  return true;
}

void PdfPage(const TimedSongEvent& e) {
  const DocumentSongState& d = DocumentSongs();
  // A page event acts only while a linked PDF is shown or the song is itself a PDF; the latter
  // takes precedence in the call below.
  if (!d.LinkedPdfShown && !d.PdfSongShown) return;
  int32_t page = e.P4;
  LoadPdfSong("", page, 0, !d.PdfSongShown, e.Data);
}

void RemoveDocument() {
  DocumentSongState& d = DocumentSongs();
  d.SongPicturePath = Settings().ImageKar;
  SetMainBackground(false);
  if (!Ui().SongbookMode) emit midi::Events().HideMusicStandRequested();
  if (Ui().KarMonitorOpen) {
    emit midi::Events().SetKarMonitorBackgroundRequested(false);
    emit midi::Events().HideMonitorMusicStandRequested();
  }
  // From here page events are ignored again, unless the song itself is a PDF.
  d.LinkedPdfShown = false;
  RemoteDisplay().ClearAll();
}

// p1 names the preset (1 to 5) the handover runs with; 0, or a record the cycling does not
// offer, keeps the current one.
void Crossfade(const TimedSongEvent& e, bool fadeOut) {
  if (RunFlags().VideoCaptureRunning) return;
  // Presets are indexed from 0, so P1 3 selects index 2. This must come before the command, which
  // carries no preset of its own.
  if (e.P1 != 0) SelectMixPreset(e.P1 - 1);
  RunCommand(fadeOut ? CommandName::Fade : CommandName::Mix);
}

void Subtitle(const TimedSongEvent& e) {
  std::string text = e.Data;
  // Every CR or LF becomes two spaces, so a CR LF pair leaves four. The search resumes two places
  // on, past the spaces just inserted.
  for (size_t at = text.find_first_of("\r\n"); at != std::string::npos; at = text.find_first_of("\r\n", at + 2)) {
    text.replace(at, 1, "  ");
  }
  emit karaoke::Events().SubtitleRequested(text, e.P1 == 1);
}

void PianoCombi(const TimedSongEvent& e) {
  if (Ui().PianoPanelShown && !Companion().CombinationLock) COMBI_CHANGE(e.P1);
}

}  // namespace

bool ExecuteSongEvent(int32_t k) {
  const std::vector<TimedSongEvent>& list = SongEvents().List;
  if (k < 1 || k > static_cast<int32_t>(list.size())) return true;
  // A copy, so the event stays valid even if what a handler sets off replaces the list.
  const TimedSongEvent e = list[size_t(k - 1)];
  switch (e.Kind) {
    case 1: return MidiMessage(e);
    case 2: return MidiSysEx(e);
    case 3: KeyChange(e); return true;
    case 4: TempoChange(e); return true;
    case 7: StyleRemix(e); return true;
    case 5: return ShowDocument(e);
    case 6: PdfPage(e); return true;
    case 8: CustomSample(e); return true;
    case 9: SongVolumes(e); return true;
    case 10: RemoveDocument(); return true;
    case 11: Metronome(e); return true;
    case 12: Crossfade(e, true); return true;
    case 13: Crossfade(e, false); return true;
    case 14: ClearNextSongLabels(); return true;
    case 15: Subtitle(e); return true;
    case 16: PageScroll(e); return true;
    case 17: return TrackVolume(e);
    case 18: SetTracks(e); return true;
    case 19:
      // Merely raises the flag; nothing is stopped here. During a crossfade or a capture the
      // request is dropped, not postponed.
      if (!RunFlags().VideoCaptureRunning && !Ui().CrossfadeRunning) Song().SongEndFlag = true;
      return true;
    case 20: PianoCombi(e); return true;
    default: return true;
  }
}

}  // namespace tb
