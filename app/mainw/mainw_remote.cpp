/*
 * Answers the remote clients and the web monitor out of the main window's state, and turns their
 * requests into list selections, bookings and loads. Panels give their text as it stands, while
 * song facts mostly come through snapshots whose event times are scaled to milliseconds. The
 * client window exists only after the first call of Show, so engine events that arrive earlier
 * skip it. Total time and lyric lines are kept here between calls, because their sources do not
 * supply them at each request.
 */
#include "app/mainw/mainw_remote.h"
#include "app/mainw/menu_browse_w.h"

#include <QFrame>
#include <QLabel>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

#include "app/mainw/mainw.h"
#include "audio/audio_song_state.h"
#include "controls/kaw_button.h"
#include "core/remote_display_flags.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/cdg_player.h"
#include "karaoke/midi_sync_events.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/songdb_events.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/booking_list.h"
#include "songs/document_state.h"
#include "songs/generic_loader.h"
#include "songs/song_grid.h"
#include "songs/song_road.h"
#include "video/tff_player.h"
#include "video/video_state.h"

namespace tb {
namespace {

// The web monitor button's blink, BGR.
constexpr uint32_t kBlinkFirst = 0x404040;
// In BGR order this is red 255, green 165 and blue 0, an orange.
constexpr uint32_t kBlinkSecond = 0x00A5FF;

// The change goes through QString so that letters beyond ASCII change case too. A setting other
// than 1 or 2 leaves the text as it is.
std::string InSungCase(const std::string& text) {
  switch (Settings().ulcaseKar) {
    case 1: return QString::fromStdString(text).toUpper().toStdString();
    case 2: return QString::fromStdString(text).toLower().toStdString();
    default: return text;
  }
}

// Milliseconds of one event time of the loaded MIDI song.
double MsPerEventTime(const SongSnapshot& song) {
  // Times already in milliseconds need no scaling, and a song with no usable tempo falls back to 1
  // as well. Otherwise one factor serves the whole song: at 2.5 ms per tick, event time 400
  // becomes 1000 ms.
  if (song.msTimeBase || song.initialMsPerTick <= 0) return 1.0;
  return song.initialMsPerTick;
}

std::string SongTypeText() {
  // Tested before the song kind, so a song with a CD+G picture is announced as CDG whatever plays
  // its sound.
  if (Ui().HasCdg) return "CDG";
  switch (Song().SongKind) {
    case kWebVideoSong: return "YOUTUBE";
    case kVideoSong: return "VIDEO";
    default: return UpperLastThree(CurrentSongSlot().File);
  }
}

double SongLengthMs() {
  const SongSnapshot song = ReadSongSnapshot();
  switch (song.kind) {
    // The last event marks the end: time 48000 at 2.5 ms per tick gives 120000 ms. Kinds without a
    // known length give 0.
    case kMidiSong: return std::nearbyint(song.lastEventTime * MsPerEventTime(song));
    case kAudioSong:
    case kVideoSong: return AudioState().PlayLengthMs;
    default: return 0;
  }
}

}  // namespace

MainwRemote::MainwRemote(Mainw& main, SongListPanel& list, LyricAreaPanel& lyric, SongRoadSteps& road,
                         const SongTitlePanel& titles, const TempoKeyPanel& tempoKey, const TimeLinePanel& timeLine,
                         const MusicStandBox& stand)
    : main_(main), list_(list), lyric_(lyric), road_(road), titles_(titles), tempoKey_(tempoKey), timeLine_(timeLine),
      stand_(stand) {
  midi::MidiEvents& ev = midi::Events();
  connect(&ev, &midi::MidiEvents::CheckInitSongWebMonitorRequested, this, [this](int kind) {
    // Tested when the event arrives, not when connecting, since the window may be made later.
    if (window_) window_->CheckInitSongWebMonitor(kind);
  });
  // The audio player's stop clears what the clients show, and tells the web monitor.
  connect(&ev, &midi::MidiEvents::StopAudioSongRequested, this, [this] {
    // The shown state is cleared even without a window; only the stop message needs one, with the
    // web monitor on.
    RemoteDisplay().ClearAll();
    if (window_ && Ui().WebMonitorOn) window_->SendStopEvent();
  });
  // The account code the sync service's account replies carry is the program's.
  connect(&songdb::Events(), &songdb::SongDbEvents::AccountCodeReceived, this,
          [this](const std::string& code) { AccountCode = code; });
  connect(&ev, &midi::MidiEvents::DestroyVideoFramePipeRequested, this, [] { video::DestroyVideoFramePipe(); });
  connect(&ev, &midi::MidiEvents::CaptionChanged, this, [this](midi::Caption caption, const std::string& text) {
    // Captions come only when they change, so the text is held for the next PrepareRemoteValues.
    if (caption == midi::Caption::TotMillsc) totalTime_ = text;
  });
}

// The window was built with a reference to this object, so it must go first. Deleting null does
// nothing when Show was never called.
MainwRemote::~MainwRemote() { delete window_.data(); }

std::string ProgramAccountCode(const Mainw& main) { return main.Remote ? main.Remote->AccountCode : std::string(); }

void MainwRemote::Show() {
  if (!window_) {
    window_ = new TcpW(*this, AccountCode, &main_);
  }
  window_->show();
  window_->raise();
}

// The list number is narrowed to eight bits, so n must lie within 0 to 255.
void MainwRemote::OpenSongList(int n) { list_.OpenSongList(static_cast<uint8_t>(n)); }

remote::RemoteSongList MainwRemote::ShowSongList(int n) {
  OpenSongList(n);
  remote::RemoteSongList list;
  const SongGridModel& grid = FilesGrid();
  list.gridVisible = grid.Visible();
  list.name = list_.ListName().toStdString();
  // A negative count would turn into a huge number as size_t, hence the floor at 0.
  list.total = static_cast<size_t>(std::max(CountListedFiles(), 0));
  const GridEntryArray& entries = SongLists().GridEntries;
  // Runs down each column before the next, the order in which SelectRemoteSong numbers the cells.
  // Empty cells are left out, so the two numberings agree while the filled cells come first.
  for (int32_t c = 0; c < grid.Cols(); ++c) {
    for (int32_t r = 0; r < grid.Rows(); ++r) {
      const FileEntry& e = entries.At(r, c);
      if (!e.FilePath.empty()) list.entries.push_back({e.Title, e.FileType});
    }
  }
  return list;
}

std::vector<std::string> MainwRemote::SongListNames() {
  const auto& names = SongLists().SongListNames;
  // Slot 0 is left out, so the array must hold at least one name more than kRemoteSongLists.
  return {names.begin() + 1, names.begin() + 1 + remote::kRemoteSongLists};
}

void MainwRemote::SelectRemoteSong(long i, int mode) {
  SongGridModel& grid = FilesGrid();
  const int32_t rows = grid.Rows();
  // Also keeps the division below from meeting zero rows.
  if (!list_.ListShown() || rows <= 0 || i < 0) return;
  // Cells are numbered from 0 down the columns: with 20 rows, song 45 is column 2, row 5. The
  // remainder always fits the rows, so only the column needs a check.
  const auto column = static_cast<int32_t>(i / rows);
  const auto row = static_cast<int32_t>(i % rows);
  if (column >= grid.Cols()) return;
  // The cell is made current before either command runs, since neither is told which song to take.
  grid.SetCurrentCell(row, column);
  grid.SetLeftCol(column);
  grid.SetTopRow(row);
  // Mode 0 loads the song at once; any other mode books it and hides the list, unless the list is
  // locked.
  if (mode == 0) {
    road_.loadFromList();
    return;
  }
  if (!Ui().SongListLocked) list_.HideListFrame();
  road_.PrenotaSong(false, false);
  CheckKaraokeAreaFits();
}

void MainwRemote::PrepareRemoteValues(remote::RemoteValues& v) {
  v.title = titles_.Title().toStdString();
  v.nextTitle = titles_.NextTitle().toStdString();
  v.key = tempoKey_.KeyText().toStdString();
  v.elapsed = timeLine_.ElapsedText().toStdString();
  v.total = totalTime_;
  v.countdown = timeLine_.CountDownText().toStdString();
  v.logoShown = lyric_.LogoShown();
  v.songListVisible = list_.ListShown();
  v.songListNumber = SongLists().CurrentSlot;
  const remote::RemoteLyricsNow now = remote::ReadRemoteLyrics(Settings().AudioVol);
  v.volume = std::to_string(now.volume);
  // Without a lyric song the last lines stay and are sent again, whereas group and chords are
  // taken fresh each time.
  if (now.lyricSong) {
    line_ = now.line;
    nextLine_ = now.nextLine;
    sung_ = InSungCase(now.sung);
  }
  v.line = line_;
  v.nextLine = nextLine_;
  v.sung = sung_;
  v.group = now.group;
  v.chords = now.chords;
}

QImage MainwRemote::CdgPicture() {
  if (!Ui().HasCdg) return {};
  const karaoke::CdgPlayer& cdg = karaoke::CdgFile();
  const std::vector<uint8_t>& frame = cdg.ShownFrame();
  // Four bytes a pixel: a picture of 300 by 216 needs 259200 bytes. A shorter frame would be read
  // past its end.
  if (frame.size() < size_t(cdg.ShownWidth()) * cdg.ShownHeight() * 4) return {};
  // QImage only wraps the player's buffer; the copy owns its pixels and outlives the next change
  // of the frame.
  return QImage(frame.data(), cdg.ShownWidth(), cdg.ShownHeight(), cdg.ShownWidth() * 4, QImage::Format_RGB32).copy();
}

std::string MainwRemote::DisplayPicturePath() { return RemoteDisplay().picturePath; }

std::string MainwRemote::MusicStandText() { return stand_.PlainText().toStdString(); }

remote::WebMonitorContext MainwRemote::CurrentSong() {
  const ProgramSettings& o = Settings();
  remote::WebMonitorContext context;
  context.backColor = o.BGcl;
  context.foreColor = o.BackText[0];
  context.activeColor = o.ColoreKaraoke[0];
  const SongKind kind = Song().SongKind;
  // The colours are filled in by now, so other kinds still get them, with the song's details left
  // at their defaults.
  if (kind != kMidiSong && kind != kAudioSong && kind != kVideoSong) return context;
  const SongSettings& stored = CurrentSongSettings();
  context.song.author = stored.Author;
  context.song.title = stored.Title;
  context.song.type = SongTypeText();
  context.song.totalTimeMs = SongLengthMs();
  return context;
}

bool MainwRemote::SyncPosition(int32_t& data, double& ratio, bool& playing) {
  // Set before the kind is known, so it holds even when the result is false; data and ratio are
  // then left untouched.
  playing = !TransportFlags().Paused && !TransportFlags().Stopped;
  const SongSnapshot song = ReadSongSnapshot();
  const SongKind kind = song.kind;
  // A song without a tempo or a ratio yet counts as 1.
  const double tempoRatio = song.tempoRatio == 0 ? 1 : song.tempoRatio;
  if (kind == kMidiSong) {
    data = static_cast<int32_t>(std::nearbyint(MsPerEventTime(song) * song.playIndexTime));
    // With a first tempo of 120, a current one of 100 and a tempo ratio of 1, this gives 1.2. A
    // tempo of 0 is replaced by 1 to avoid dividing by it.
    ratio = song.firstBpm / (song.bpm == 0 ? 1 : song.bpm) * tempoRatio;
    return true;
  }
  if (kind == kDocumentSong || kind == kWebVideoSong) return false;
  data = kind == kVideoSong ? video::VideoState().VideoSoundPositionMs
                            : Viz3od().Position(static_cast<int16_t>(AudioState().CurrentMainPlayer));
  // A song played at 1.25 times its speed gives 0.8.
  ratio = 1 / tempoRatio;
  return true;
}

std::string MainwRemote::SongFileById(long id) { return GetSongFileById(static_cast<int32_t>(id)); }

void MainwRemote::BookRequestedSong(const std::string& file, const remote::WebMonitorMessage& m) {
  SongEntry& entry = SongRoad().MediaFileToBook;
  // Emptied first so that nothing of an earlier booking stays in the fields not set below.
  entry = SongEntry{};
  entry.Title = m.title;
  entry.File = file;
  entry.Type = SongTypeOfPath(file);
  // Text that is not a number gives id 0.
  entry.Id = static_cast<int32_t>(std::atol(m.song.c_str()));
  road_.PrenotaSong(true, true);
}

void MainwRemote::AddRequestedSongToF10(const std::string& file, const remote::WebMonitorMessage& m) {
  AddSongToF10(file, 0, m.user);
}

void MainwRemote::PlayRequestedSong(const std::string& file) { LoadFileGeneric(file, 0, true); }

remote::SongAnnouncement MainwRemote::AnnouncedSong(int kind) {
  remote::SongAnnouncement song;
  song.cdgLoaded = Ui().HasCdg;
  song.songKind = Song().SongKind;
  song.context = CurrentSong();
  // With a CD+G picture, or a kind other than MIDI and audio, the announcement goes out without
  // lyrics.
  if (song.cdgLoaded || (song.songKind != kMidiSong && song.songKind != kAudioSong)) return song;
  const bool midi = song.songKind == kMidiSong;
  const bool ownMarks = midi && ReadLyricFacts().controllerSync;
  // Kind 0 is a song just loaded: earlier additions go before the collection below, and its own
  // are kept after it. Swapping these steps would drop the new ones.
  if (kind == 0) DropAppendedEvents();
  // A song that plays already keeps its lyric events as they are.
  if (kind < 0 && ownMarks) {
    // Both lines stand at time 0, in place of the lyrics.
    song.context.song.lyrics = {{0, " - - - - -\r\n"}, {0, "! Please load song again to start"}};
    return song;
  }
  // This call must come before the list is read: it returns the number of lines as text. Text that
  // is no number counts as none.
  const long n = std::atol(GetSongLyricsText(true, true, true).c_str());
  // What the collection appended to a song just loaded becomes part of it.
  if (kind == 0) KeepAppendedEvents();
  const double factor = midi ? MsPerEventTime(ReadSongSnapshot()) : 1;
  const SyncEditListModel& list = SyncEditList();
  // The count is also held to the list's slots, so a larger one cannot read past them.
  for (long i = 0; i < n && i < kSyncEditSlots; ++i) {
    song.context.song.lyrics.emplace_back(list.Times[size_t(i)] * factor, list.Texts[size_t(i)]);
  }
  return song;
}

void MainwRemote::BlinkWebMonitorButton(bool restore) {
  KawButton* button = main_.ButtonWebMonitor;
  // Any colour but the first leads to the first, so a button coloured elsewhere falls into step at
  // the next blink. Restoring always ends on the first.
  const uint32_t next = restore || button->FaceColor() != kBlinkFirst ? kBlinkFirst : kBlinkSecond;
  button->setFaceColor(next);
  button->setBorderColor(next);
}

bool MainwRemote::MarkWebReport() {
  return main_.Browse().MarkWebReport();
}

void MainwRemote::FocusMainWindow() { lyric_.KeysBack(); }

}  // namespace tb
