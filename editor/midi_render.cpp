#include "editor/midi_render.h"

#include <QObject>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "audio/audio_control_signals.h"
#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "audio/multitrack.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/helper_app_conversion.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "karaoke/lyric_kind.h"
#include "karaoke/sync_edit_list.h"
#include "midi/play_stop.h"
#include "midi/smf_export.h"
#include "midi/song_model.h"
#include "platform/audioctl/media_decoder.h"
#include "platform/os/files.h"
#include "settings/program_settings.h"
#include "songdb/medley_sync.h"
#include "songdb/song_settings.h"
#include "songdb/sync_save.h"
#include "songs/generic_loader.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

std::string TempMidiPath() { return Paths().TempFolderPath + "/temp_exp.mid"; }
std::string TempWavPath() { return Paths().TempFolderPath + "/temp_exp.wav"; }

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

bool ChannelHasNotes(int channel) {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  for (int32_t i = 1; i <= m.EventCount; ++i) {
    if (m.SongEventList[size_t(i)].EventStatus == 0x90 + channel - 1) return true;
  }
  return false;
}

bool Decodes(const std::string& path) {
  audioctl::MediaDecoder decoder;
  return FileExists(path) && decoder.Open(path, 44100);
}

bool WriteMidi(const std::string& path, const MidiSaveOptions& options, bool fixedTempo) {
  MidiExportOptions e = ExportOptionsOf(options);
  e.silent = true;
  e.fixedTempo = fixedTempo;
  e.drumEffectsMode = Settings().drmeffmode;
  e.tailNote = true;
  e.lowerHighBanks = true;
  return SaveMidiFile(path, e);
}

// The render sounds as the song does live: the file keeps the song's channel volumes (scaled
// by each mixer fader over "BaseMidiVol"), which the engine sends scaled by the fader over 100
// and by the master MIDI volume; the synth plays at its volume setting.
synth::MidiRenderLevels LiveLevels() {
  uint8_t master = 100;
  {
    std::lock_guard lock(EngineMutex());
    master = Song().MasterMidiVolume;
  }
  synth::MidiRenderLevels levels;
  levels.masterGain = float(std::clamp<int>(Settings().tsepoly2, 0, 200)) / 100.0f;
  levels.channelVolumeScale = Settings().BaseMidiVol / 100.0 * master / 100.0;
  return levels;
}

// The temporary MIDI file rendered through player 14 into TMP/temp_exp.wav, then copied or
// converted over target. True when target holds the whole render and decodes. Without
// callerWaits the main window shows the render's waiting window.
bool RenderOne(const std::string& target, bool asMp3, bool callerWaits, const MidiRenderHooks& hooks) {
  MidiRenderState& st = MidiRender();
  audioctl::AudioControl& ctl = Viz3od();
  ctl.SetRenderSoundFonts({Settings().CSF2});
  ctl.SetRenderLevels(LiveLevels());
  if (ctl.Load(kSynthStreamB, TempMidiPath()) != 0) {
    ctl.ClosePlayer(kSynthStreamB);
    DialogBox().Query(Tx("error_converting_midi", "Error while converting midi file #") + std::to_string(ctl.LastError()),
                      DialogBox().OKOnly(), Tx("error_title", "Error!"), 0);
    return false;
  }
  st.ExportTarget = target;
  st.ExportSourceMidi = TempMidiPath();
  st.ExportAsMp3 = asMp3;
  st.ExportPercent = 0;
  const std::string wav = TempWavPath();
  QObject context;
  QObject::connect(&audio::AudioSignals(), &audio::AudioControlSignals::ExportProgress, &context, [](int player, int n) {
    if (player == kSynthStreamB) MidiRender().ExportPercent = n;
  });
  st.ExportBusy = callerWaits;
  if (ctl.ExportToWav(kSynthStreamB, wav, 0, -1) != 0) {
    st.ExportBusy = false;
    ctl.ClosePlayer(kSynthStreamB);
    return false;
  }
  const std::string name = GetFileNameFromPath(target, true);
  do {
    if (hooks.progress) hooks.progress(st.ExportPercent, name);
    if (hooks.pump) hooks.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (ctl.ExportBusy() && !StopRequested.load());
  // Abort: the export ends and is waited for before the player is touched again.
  if (StopRequested.load()) ctl.CancelExport();
  // The end was raised before the export stopped being busy: let it arrive.
  if (hooks.pump) hooks.pump();
  st.ExportBusy = false;
  const bool rendered = ctl.ExportSucceeded() && !StopRequested.load();
  ctl.ClosePlayer(kSynthStreamB);
  // The render waits in TMP; the target is replaced only by a whole file, after no Abort.
  const bool ok = rendered && (asMp3 ? ConvertAudioWithHelperApp(wav, target,
                                                                 uint8_t(std::clamp<int>(AudioPanels().Mp3ExportQuality, 1, 9)),
                                                                 hooks.pump)
                                     : os::CopyFileAtomic(wav, target));
  RemoveQuietly(wav);
  st.ExportAsMp3 = false;
  if (!ok || !Decodes(target)) return false;
  if (CurrentSongSettings().HasLocators) {
    float ratio = 1;
    {  // not held across the file's rewrite
      std::lock_guard lock(EngineMutex());
      ratio = float(Song().TempoRatio);
    }
    SaveLocatorsToAudioFile(target, ratio > 0 ? ratio : 1);
  }
  if (hooks.progress) hooks.progress(100, name);
  return true;
}

// The file becomes the current song (outside the song list, not started) and takes the
// chords, then the lyrics, of the MIDI file into its own blocks.
void CarryLyrics(const std::string& audio, const std::string& midi) {
  ProgramSettings& o = Settings();
  const uint8_t autostart = o.Autostart;
  const bool preload = o.PreloadA;
  o.Autostart = 0;
  o.PreloadA = false;
  LoadFileGeneric(audio, 0, false);
  o.Autostart = autostart;
  o.PreloadA = preload;
  SyncEditListModel& sync = SyncEditList();
  sync.UnattendedSyncSave = true;
  for (bool chords : {true, false}) {
    sync.ChordMode = chords;
    ImportLyricsFromMidiFile(midi);
  }
  sync.UnattendedSyncSave = false;
}

}  // namespace

MidiRenderState& MidiRender() {
  static MidiRenderState state;
  return state;
}
const ProgramStateReset kMidiRenderReset("MidiRender", [] { MidiRender().reset(); });

bool WriteRenderMidi(const std::string& path, const MidiSaveOptions& options) {
  ResetPlayer();
  return WriteMidi(path, options, true);
}

MidiRenderResult RenderMidiToAudio(const std::string& target, const MidiSaveOptions& options, bool asMp3,
                                   const MidiRenderHooks& hooks) {
  MidiRenderResult result;
  MidiRenderState& st = MidiRender();
  st.ExportBusy = false;
  st.ExportedFiles.fill("");
  StopRequested = false;
  st.Running = true;
  RemoveQuietly(TempMidiPath());
  RemoveQuietly(TempWavPath());
  const std::array<std::string, 17> names = options.Split ? PrepareTrackNames() : std::array<std::string, 17>{};
  const char* extension = asMp3 ? ".mp3" : ".wav";
  for (int i = 0; i <= (options.Split ? 16 : 0); ++i) {
    if (options.Split && (!options.Selection[size_t(i)] || (i > 0 && !ChannelHasNotes(i)))) continue;
    ResetPlayer();
    CloseMultitrackPlayers();
    MidiSaveOptions o = options;
    std::string file = target;
    if (options.Split) {
      o.Selection.fill(false);
      o.Selection[size_t(i)] = true;
      file = target + "/" + names[size_t(i)] + extension;
    }
    // The click track keeps the song's tempo map, as its beats do.
    const bool fixedTempo = options.Split ? i > 0 : !options.Selection[0];
    if (WriteMidi(TempMidiPath(), o, fixedTempo) && RenderOne(file, asMp3, options.Split || hooks.batch, hooks)) {
      st.ExportedFiles[result.Written.size()] = file;
      result.Written.push_back(file);
    }
    if (StopRequested.load()) {
      result.aborted = true;
      break;
    }
  }
  const bool lyrics = GetMidiLyricsKind(TempMidiPath()) != 0;
  if (!hooks.batch && lyrics && !options.Split && !result.aborted && !result.Written.empty())
    CarryLyrics(target, TempMidiPath());
  // A split render's MIDI file waits for the main track that is to carry its lyrics.
  if (!(options.Split && options.Karaoke && result.Written.size() > 1)) RemoveQuietly(TempMidiPath());
  st.Running = false;
  return result;
}

void SaveLyricsIntoMainTrack(std::string& mainTrack, const std::string& newName) {
  const std::string midi = MidiRender().ExportSourceMidi;
  if (midi.empty() || GetMidiLyricsKind(midi) == 0) return;
  std::error_code ec;
  // A failed rename keeps the old name and goes on.
  if (newName.size() > 3 && (fs::rename(mainTrack, newName, ec), !ec)) mainTrack = newName;
  CarryLyrics(mainTrack, midi);
  RemoveQuietly(midi);
}

void AbortMidiRender() {
  StopRequested = true;
  MidiRender().ExportBusy = false;
}

}  // namespace tb
