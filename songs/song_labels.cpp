/*
 * Works out the colour and type text for the loaded and the booked song and sends them to the
 * window as signals, setting no widget itself. SetSongTypeLabel reads what a load has left behind:
 * the two song slots, the audio flags, HasCdg and SongKind. ResetSongDisplay clears captions,
 * slots, players and engine data together, while ClearNextSongLabels clears the booked song's line
 * alone. SongKind and Midifile1 are touched under EngineMutex in short blocks that hold no emit.
 */
#include "songs/song_labels.h"

#include <mutex>
#include <optional>

#include "audio/audio_song_state.h"
#include "core/numbered_kinds.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "midi/song_scan.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/document_state.h"
#include "songdb/booked_song.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

constexpr int32_t kBlack = 0;

// Returns a copy, so the lock is released before the caller emits anything; directly connected
// slots run inside the emit.
int CurrentSongKind() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind;
}

void ShowCaption(midi::Caption caption, const std::string& text) {
  emit midi::Events().CaptionChanged(caption, text);
}

// The colour of a type, or nothing for a type no song has.
std::optional<int32_t> ColourOfType(const std::string& type) {
  const ProgramSettings& o = Settings();
  // These five are asked by name before the media kind: MediaKindOfType counts MGV as MIDI and the
  // other four as audio, so further down MGV would get Midicol. The comparisons need capitals;
  // "txt" would end up with IMGsongcol.
  if (type == "MGV") return o.MGVsongcol;
  if (type == "AGV") return o.AGVsongcol;
  if (type == "TMT") return o.tmtcolr;
  if (type == "CDG" || type == "ZIP") return o.Cdgcol;
  switch (MediaKindOfType(type)) {
    case kMidiSong: return o.Midicol;
    case kAudioSong: return o.Audiocol;
    case kVideoSong:
    case kWebVideoSong: return o.Videocol;
    case kDocumentSong: return (type == "TXT" || type == "RTF") ? o.Textcol : o.IMGsongcol;
    default: return std::nullopt;
  }
}

}  // namespace

void SetSongTypeLabel(const std::string& path) {
  const ProgramSettings& o = Settings();
  songs::SongsEvents& ev = songs::Events();
  std::string type = SongTypeOfPath(path);
  std::optional<int32_t> title;
  if (type == "MID" || type == "KAR" || type == "IDI") {
    // The path cannot tell an MGV song, as it ends in .mid too; the slot's type decides. The label
    // still reads "MID".
    title = CurrentSongSlot().Type == "MGV" ? o.MGVsongcol : o.Midicol;
  } else if (type == "MP3" || type == "WAV" || type == "WMA") {
    const AudioSongState& audio = AudioState();
    // IsAgv wins over MultitrackFile. An AGV song changes just the colour and keeps "MP3", while a
    // multitrack file also changes the label to "TMT".
    if (audio.IsAgv) {
      title = o.AGVsongcol;
    } else if (audio.MultitrackFile) {
      title = o.tmtcolr;
      type = "TMT";
    } else {
      title = o.Audiocol;
    }
  } else {
    title = ColourOfType(type);
  }
  // Comes after the choice by type because graphics override it: an MP3 with HasCdg set gets
  // Cdgcol, though its label still says "MP3".
  if (Ui().HasCdg) title = o.Cdgcol;
  if (title) emit ev.TitleColourSet(*title);

  // The booked entry's type as the labels show it, upper case.
  SongEntry& next = NextSongSlot();
  // Written back into the shared slot, so "pdf" stays "PDF" for later readers, and ColourOfType
  // can match it.
  next.Type = AsciiUpper(next.Type);
  const std::optional<int32_t> nextColour = ColourOfType(next.Type);
  if (nextColour) emit ev.NextTitleColourSet(*nextColour);

  // A label whose colour stays keeps the ground it has: the window knows it.
  const int32_t keep = -1;
  const bool webVideo = CurrentSongKind() == kWebVideoSong;
  if (webVideo) {
    emit ev.TypeLabelSet(0, "YTB", title.value_or(keep), o.ListBG);
    // Sent after the colour chosen by path, so the video colour is the one that remains.
    emit ev.TitleColourSet(o.Videocol);
  } else if (!type.empty()) {
    emit ev.TypeLabelSet(0, type, title.value_or(keep), o.ListBG);
  }
  emit ev.TypeLabelSet(1, next.Type, nextColour.value_or(keep), o.ListBG);
}

void ResetSongDisplay() {
  const ProgramSettings& o = Settings();
  songs::SongsEvents& ev = songs::Events();
  midi::MidiEvents& mev = midi::Events();
  emit ev.CdgFileCloseRequested();
  ShowCaption(midi::Caption::LabelTitle, "No song Loaded");
  // Leaves the booked entry's fields in place, which is why they are emptied one by one below.
  ClearBookedSong();
  emit ev.TitleColourSet(o.orphcol);
  emit ev.TypeLabelSet(0, "-", kBlack, o.ListBG);
  emit ev.TypeLabelSet(1, "-", kBlack, o.ListBG);
  emit ev.CaptionChanged(songs::Caption::LabelKey1, "-");
  ShowCaption(midi::Caption::Key2, "-");

  SongEntry& next = NextSongSlot();
  next.Title.clear();
  next.Type = "   ";
  next.File.clear();
  ShowCaption(midi::Caption::LabelInterpreter, "");
  ShowCaption(midi::Caption::LabelAuthor, "");

  ClearLocators();
  ClearNextSongLocators();
  emit mev.ClearChordGridRequested(false);
  {
    std::lock_guard lock(EngineMutex());
    ClearLinesAndChords();
  }

  audioctl::AudioControl& control = Viz3od();
  control.ClosePlayer(kSongPlayerA);
  control.ClosePlayer(kSongPlayerB);
  emit ev.ScoreRefreshRequested();
  emit ev.MultitrackPlayersCloseRequested();
  {
    // One lock spans both calls, so no other holder of EngineMutex can see the file between them.
    std::lock_guard lock(EngineMutex());
    Midifile1().Command(3);
    Midifile1().ClearAll();
  }
  emit ev.ScoreResetRequested();
  emit mev.RefreshLocatorButtonsRequested();
  emit ev.SecondLocatorRowRefreshRequested();
  ClearMidiEvents();
  ResetLyrics();

  ShowCaption(midi::Caption::LabelCurrent, "");
  SongEntry& current = CurrentSongSlot();
  current.Id = 0;
  current.File.clear();
  ShowNoSongTime();
  ShowCaption(midi::Caption::LabelSignature, "N/A");
  ShowCaption(midi::Caption::LabelCurrentMidiPos, "N/A");
  std::lock_guard lock(EngineMutex());
  // Set last: until here CurrentPlayer still returns the old song's player.
  Song().SongKind = kNoSong;
}

void ShowNoSongTime() {
  ShowCaption(midi::Caption::TotMillsc, "00:00");
  emit songs::Events().CaptionChanged(songs::Caption::labelTime, "00:00");
  emit songs::Events().CaptionChanged(songs::Caption::LabelCountDown, "00:00");
  emit songs::Events().SongTimeCleared();
}

void ClearNextSongLabels() {
  ClearBookedSong();
  ShowCaption(midi::Caption::Key2, "-");
  // The ground is -1, which keeps the label's present colour, where ResetSongDisplay sends black.
  emit songs::Events().TypeLabelSet(1, "-", -1, Settings().ListBG);
  ClearNextSongLocators();
  emit songs::Events().SecondLocatorRowRefreshRequested();
}

void ToggleStatusBar() { emit songs::Events().StatusBarToggleRequested(); }

}  // namespace tb
