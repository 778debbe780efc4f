/*
 * Loads the details of the song waiting in the next-song slot and shows them. LoadBookedSongInfo
 * clears BookedSong, queries the row through the shared MainwData1 control, then works out key,
 * tempo ratio and transposition and announces them by signals. It also writes DjDecks and
 * CurrentSongSettings, whose LocatorsLoaded and MixBlock therefore change as soon as the waiting
 * song is loaded. The slot's title doubles as the marker for whether a song is booked at all.
 */
#include "songdb/booked_song.h"

#include <cmath>

#include "audio/dj/dj_effects.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/chord_names.h"
#include "midi/midi_events.h"
#include "platform/dao/database.h"
#include "songdb/locator_blocks.h"
#include "settings/program_settings.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/song_load_services.h"
#include "songdb/song_locators.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/song_tables.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

// Points the shared control at a new query and hands out its recordset, so read the result before
// the next call.
dao::Recordset* MainQuery(const std::string& sql, int32_t id) {
  dao::DataControl& data = DbControls().MainwData1;
  if (data.DatabaseName.empty()) data.DatabaseName = GetDatabasePath(false);
  data.SetRecordSource(sql, {dao::Value(id)});
  data.Refresh();
  return data.GetRecordset();
}

}  // namespace

BookedSongInfo& BookedSong() {
  static BookedSongInfo info;
  return info;
}
const ProgramStateReset kBookedSongReset("BookedSong", [] { BookedSong().reset(); });

void LoadBookedSongInfo() {
  const UiState& ui = Ui();
  songdb::SongDbEvents& ev = songdb::Events();
  BookedSongInfo& b = BookedSong();
  SongEntry& next = NextSongSlot();
  using midi::Caption;
  auto show = [](Caption caption, const std::string& text) { emit midi::Events().CaptionChanged(caption, text); };
  CurrentSongSettings().LocatorsLoaded = false;
  b.KeyText.clear();
  b.Interpreter.clear();
  b.Author.clear();
  b.LinkedVideo = false;
  int32_t tempo = 0, transpose = 0;
  double ratio = 1.0;
  std::string muted, media;
  // Saved before the reset, because with the media explorer shown the new transposition builds on
  // the previous one and not on the row.
  const int32_t held = b.Transposition;
  b.Transposition = 0;
  ClearNextSongLocators();
  next.Type = AsciiUpper(next.Type);
  if (next.Id != 0) {
    try {
      dao::Recordset* rs = MainQuery(
          "select Title,Interpreter,Author,Tempo,TempoP,Transpose,ChOff,Media,Locators,Extra1 from Songs where ID = ?1",
          next.Id);
      if (rs && rs->RecordCount() > 0) {
        auto has = [&](const char* f) { return !rs->Fields(f).IsEmpty(); };
        // Lets each conversion fail alone: a bad Tempo keeps 0 and the next column is still read.
        // An error outside take ends the row but keeps what was read before it.
        auto take = [&](auto&& f) {
          try {
            f();
          } catch (const dao::DaoError&) {
          }
        };
        if (has("Interpreter")) b.Interpreter = rs->Fields("Interpreter").AsText();
        if (has("Author")) b.Author = rs->Fields("Author").AsText();
        if (has("Tempo")) take([&] { tempo = static_cast<int32_t>(rs->Fields("Tempo").AsLong()); });
        const bool midi = next.Type == "MID" || next.Type == "MIDI" || next.Type == "KAR" || next.Type == "MGV";
        // Must come before TempoP, which for MIDI is a tempo divided by this one: 90 over 120
        // gives 0.75, and a tempo of 0 would be the divisor. For other songs TempoP is a
        // percentage, so 90 gives 0.9.
        if (midi && tempo == 0) tempo = 100;
        if (has("TempoP")) {
          take([&] { ratio = rs->Fields("TempoP").AsDouble() / (midi ? tempo : 100.0); });
        }
        if (has("Transpose")) take([&] { transpose = static_cast<int32_t>(rs->Fields("Transpose").AsLong()); });
        if (has("ChOff")) muted = rs->Fields("ChOff").AsText();
        if (has("Media")) media = rs->Fields("Media").AsText();
        if (has("Extra1")) b.KeyText = KeyText(rs->Fields("Extra1"));
        bool locators = false;
        take([&] { locators = rs->Fields("Locators").AsBool(); });
        if (locators) {
          CurrentSongSettings().LocatorsLoaded = true;
          LoadNextSongLocators();
        }
      }
    } catch (const dao::DaoError&) {
      // A database that cannot be read leaves the reset values, as a missing row does.
    }
  }
  // Called without a row too, then with an empty list.
  SongLoadMutesSlot.Get().MarkMelodyChannelMuted(muted);
  show(Caption::Author2, b.Author);
  show(Caption::Interpreter2, b.Interpreter);
  const ProgramSettings& o = Settings();
  std::string key = b.KeyText;
  // Only the row's own transposition moves the key; MasterTransposition plays no part in it.
  if (o.ChrdTransposition && transpose != 0) key = TransposeChordName(key, transpose);
  if (o.ChrdNotate == 1) key = ItalianizeChordName(key);
  b.KeyText = TrimSpaces(key);
  DjDecks().NextTempoRatio = ratio;
  b.Transposition = ui.MediaExplorerShown ? held + ui.MasterTransposition : transpose + ui.MasterTransposition;
  // A song from the booking list carries its transposition in Extra, which replaces either result
  // above: Extra -4 with master 1 gives -3.
  if (next.ListNumber == kBookingListSlot) b.Transposition = next.Extra + ui.MasterTransposition;
  const std::string type = UpperLastThree(next.Type);
  const bool loaded = CurrentSongSettings().LocatorsLoaded;
  if (type == "KAR" || type == "MID") {
    emit ev.MidiFileAnalysisRequested(next.File, !loaded);
  } else if ((type == "WAV" || type == "MP3") && !loaded) {
    // Locators from the database win; the block in the audio file is read only when there were
    // none.
    ReadNextSongLocatorBlock(next.File);
  }
  emit ev.SecondLocatorRowRefreshRequested();
  show(Caption::Key2, b.KeyText);
  show(Caption::TitleNext, next.Title);
  show(Caption::Tonalita2, std::to_string(b.Transposition));
  const std::string mediaKind = UpperLastThree(media);
  SongSettings& s = CurrentSongSettings();
  if (mediaKind == "MPG" || mediaKind == "AVI" || mediaKind == "FLV" || mediaKind == "MP4" || mediaKind == "WMV") {
    b.LinkedVideo = s.MixBlock = o.VideoASSt != 4;
  } else if (mediaKind != "MID" && mediaKind != "IDI" && mediaKind != "KAR") {
    // MIDI media match neither branch and leave MixBlock as it was; IDI is how a .midi ending
    // looks in three letters.
    s.MixBlock = false;
  }
  const std::string fileKind = UpperLastThree(next.File);
  const bool audioOrVideo = fileKind == "MP3" || fileKind == "WAV" || fileKind == "WMA" || fileKind == "MPG" ||
                            fileKind == "AVI" || fileKind == "FLV" || fileKind == "MP4" || fileKind == "WMV";
  if (audioOrVideo) {
    show(Caption::LblTempo_2, tempo > 0 ? std::to_string(tempo) : "N/A");
    // Audio and video show the ratio, 0.85 as 85%, while other files show the resulting tempo,
    // 0.75 of 120 as 90.
    show(Caption::LblTempo2_2, std::to_string(static_cast<int>(std::nearbyint(ratio * 100))) + "%");
  } else {
    show(Caption::LblTempo_2, std::to_string(tempo));
    show(Caption::LblTempo2_2, std::to_string(static_cast<int>(std::nearbyint(ratio * tempo))));
  }
}

// Gives an empty string for a missing row or a Null file. Unlike LoadBookedSongInfo it lets a
// DaoError through to the caller.
std::string GetSongFileById(int32_t id) {
  dao::Recordset* rs = MainQuery("select File from Songs where ID = ?1", id);
  if (!rs || rs->RecordCount() <= 0 || rs->Fields("File").IsNull()) return {};
  return rs->Fields("File").AsText();
}

void ApplySongEqSliders() {
  // A copy, so a handler that changes the settings during the signals cannot alter the bands still
  // to be sent.
  const std::array<int32_t, 3> eq = CurrentSongSettings().Eq;
  for (int band = 0; band < 3; ++band) emit songdb::Events().EqSliderScrollRequested(band, eq[band]);
  for (int band = 0; band < 3; ++band) emit songdb::Events().EqSliderPositionSet(band, eq[band]);
}

// An empty title and the word STOP both mean that nothing is booked.
bool NextSongBooked() {
  const std::string& title = NextSongSlot().Title;
  return !title.empty() && title != "STOP";
}

// Only the title in the slot changes; Id and File keep their old values, so ask NextSongBooked and
// not the Id.
void ClearBookedSong() {
  NextSongSlot().Title = "STOP";
  midi::MidiEvents& ev = midi::Events();
  emit ev.CaptionChanged(midi::Caption::TitleNext, "STOP");
  emit ev.CaptionChanged(midi::Caption::Interpreter2, "");
  emit ev.CaptionChanged(midi::Caption::Author2, "");
}

}  // namespace tb
