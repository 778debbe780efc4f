/*
 * Turns the medley's tracks into one audio file in three stages that build on each other. Joining
 * fades the chosen ranges and layers them into one mix; writing saves that mix under a temporary
 * name and moves it over the target; finishing adds lyrics, chords and locators to the placed
 * file. The first two hand back result codes, which tell a cancel from an error.
 */
#include "medley/medley_export.h"

#include <unistd.h>

#include <cstdio>

#include "audio/audio_song_state.h"
#include "karaoke/sync_edit_list.h"
#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/media_decoder.h"
#include "platform/os/temporary_files.h"
#include "songdb/medley_sync.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"

namespace tb::medley {

using soundedit::kCancelled;
using soundedit::kDone;
using soundedit::SoundEditor;

int32_t JoinMedleyParts(const MedleyState& state, const TrackEditors& editors,
                        const std::array<TrackPart, kMedleyTracks>& parts, SoundEditor& mix,
                        const std::atomic<bool>& abort) {
  mix.CloseSound();
  int32_t position = 0;
  for (size_t t = 0; t < editors.size(); ++t) {
    SoundEditor* e = editors[t];
    // An end of 0 or -1 means no usable range, so the track is passed over and position stays
    // where it was.
    if (!e || e->LengthMs() <= 0 || parts[t].end <= 0) continue;
    if (e->Busy()) return soundedit::kBusy;  // a change of its own still runs on it
    const MedleyTrack& track = state.MedleyTracks[t];
    const int32_t s = parts[t].start, end = parts[t].end;
    // Wrapped as callables so that the loop below can test abort before each one; the fades come
    // first because MixIn has to pick up the faded sound.
    const std::array<std::function<int32_t()>, 3> steps = {
        [&] { return e->VolumeRamp(s, s + track.FadeInMs, SoundEditor::kAllChannels, 0.0f, 100.0f); },
        [&] { return e->VolumeRamp(end - track.FadeOutMs, end, SoundEditor::kAllChannels, 100.0f, 0.0f); },
        [&] { return mix.MixIn(*e, s, end, 100.0f, position); },
    };
    for (const auto& step : steps) {
      if (abort.load()) return kCancelled;
      if (const int32_t r = step(); r != kDone) return r;
    }
    // Stepping back by the fade-out makes neighbours overlap: 1000 to 4000 with a 500 ms fade-out
    // puts the next part at 2500, and 500 to 3000 with 400 ms puts the one after at 4600.
    position += end - s - track.FadeOutMs;
  }
  return abort.load() ? kCancelled : kDone;
}

namespace {

bool Decodes(const std::string& path) {
  audioctl::MediaDecoder dec;
  return dec.Open(path, SoundEditor::kRate) && dec.LengthMs() > 0;
}

// Every slot's span: its part up to where its fade-out begins.
std::vector<MedleyPart> Spans(const MedleyState& state, size_t count) {
  std::vector<MedleyPart> spans;
  for (size_t i = 0; i < count; ++i) {
    const MedleyTrack& t = state.MedleyTracks[i];
    spans.push_back({t.TrackFilePath, t.PartStartMs, t.PartEndMs - t.FadeOutMs});
  }
  return spans;
}

}  // namespace

void ReleaseSongPlayers() {
  audioctl::AudioControl& players = Viz3od();
  for (int16_t p : {int16_t(0), int16_t(1)}) {
    players.Stop(p);
    players.ClosePlayer(p);
  }
}

bool ExportMedleyFile(SoundEditor& mix, const std::string& target, bool asMp3, const std::string& tmpFolder,
                      const Mp3Converter& convert, int32_t* result, std::string* error) {
  *result = soundedit::kWriteFailed;
  os::TemporaryFile beside = os::CreateTemporaryFor(target);
  if (beside.fd < 0) {
    *error = "The file " + target + " cannot be written";
    return false;
  }
  // A WAV export is saved straight into the temporary beside the target; an MP3 export needs an
  // intermediate WAV, and the converter then fills that temporary.
  const std::string wav = asMp3 ? tmpFolder + "/temp_exp.wav" : beside.path;
  auto fail = [&](std::string why) {
    std::remove(beside.path.c_str());
    close(beside.fd);
    if (asMp3) std::remove(wav.c_str());
    *error = std::move(why);
    return false;
  };
  *result = mix.SaveWav(SoundEditor::kRate, 2, 0, -1, wav);
  if (*result == kCancelled) return fail("Operation aborted");
  if (*result != kDone) return fail("The medley could not be saved as " + wav);
  if (asMp3) {
    std::string why;
    if (!convert(wav, beside.path, &why)) {
      *result = soundedit::kWriteFailed;
      return fail("The MP3 conversion failed: " + why);
    }
  }
  // A converter can report success and still leave something that is no audio, so the result is
  // opened before it may replace the target.
  if (!Decodes(beside.path)) {
    *result = soundedit::kWriteFailed;
    return fail("The exported file cannot be read back");
  }
  if (!os::PlaceTemporary(beside.fd, beside.path, target, true)) {
    std::remove(beside.path.c_str());
    *result = soundedit::kWriteFailed;
    *error = "The file " + target + " cannot be written";
    return false;
  }
  *result = kDone;
  return true;
}

void FinalizeMedleyExport(const MedleyState& state, const std::string& target,
                          const std::function<void(std::string& path)>& loadSong, const ExportStep& step) {
  std::string song = target;
  loadSong(song);
  step("Finalization", 25);
  // Slots without a chosen end come out of Spans with an end of 0 or less and are dropped here;
  // the markers below get the unfiltered list of the window's tracks.
  std::vector<MedleyPart> used;
  for (const MedleyPart& p : Spans(state, kMedleySlots))
    if (p.end > 0) used.push_back(p);
  SyncEditListModel& sync = SyncEditList();
  sync.SyncKeysActive = true;
  for (bool chords : {false, true}) {
    step(chords ? "Inserting Chords" : "Inserting Karaoke/Lyrics", chords ? 65 : 40);
    sync.UnattendedSyncSave = true;
    sync.ChordMode = chords;
    BuildMedleySync(used);
  }
  // These flags sit on the shared edit list, so they are cleared once both passes are done.
  sync.ChordMode = false;
  sync.SyncKeysActive = false;
  sync.UnattendedSyncSave = false;
  ReleaseSongPlayers();
  step("Inserting Markers", 80);
  BuildMedleyMarkers(Spans(state, kMedleyTracks));
  SaveLocatorsToAudioFile(target, 1.0f);
  CurrentSongSlot().Id = 0;
  step("Operation completed!", 100);
  song = target;
  loadSong(song);
}

}  // namespace tb::medley
