#include "songs/document_songs.h"

#include <cmath>
#include <mutex>

#include "audio/audio_song_state.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/remote_display_flags.h"
#include "core/text_helpers.h"
#include "core/dialog_box.h"
#include "core/ui_state.h"
#include "karaoke/lyric_model.h"
#include "midi/engine_interfaces.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/derived_settings.h"
#include "settings/picture_helpers.h"
#include "settings/program_settings.h"
#include "songdb/audio_song_params.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/document_state.h"
#include "songs/music_stand.h"
#include "songs/pdf_pages.h"
#include "songs/played_songs_history.h"
#include "songs/song_labels.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

enum class Document { Text, Picture, Pdf };

constexpr int32_t kDocumentLengthMs = 99999999;
constexpr int32_t kLastMarkedSongId = 19999999;
constexpr int kPdfLeftOffset = 200;

bool OnLyricView() { return Settings().ModalitaKaraoke == kScrollingKaraokeMode; }
// "MediaImgMode" 0 and 2 show a song's picture on the main monitor.
bool PictureOnMainMonitor() { return Settings().MediaImgMode == 0 || Settings().MediaImgMode == 2; }

void SetSongKind(SongKind kind) {
  std::lock_guard lock(EngineMutex());
  Song().SongKind = kind;
}

void ShowCaption(midi::Caption caption, const std::string& text) {
  emit midi::Events().CaptionChanged(caption, text);
}

bool IsPicture(const std::string& path) {
  const std::string type = UpperLastThree(path);
  return type == "JPG" || type == "BMP" || type == "GIF";
}

bool Missing(const std::string& file, const std::string& told) {
  if (FileExists(file)) return false;
  emit midi::Events().NotificationShown(NotFoundNotice(told));
  return true;
}

void ShowPicture(const std::string& path, int leftOffset) {
  emit midi::Events().ShowSongPictureRequested(path, BackgroundCropPercent(), leftOffset);
  if (OnLyricView()) emit midi::Events().SetDxView1BackgroundRequested(path);
}

void ShowEmptyPicture() {
  emit songs::Events().MainPictureCleared();
  if (OnLyricView()) emit midi::Events().SetDxView1BackgroundRequested(Ui().CurrentBackground);
}

void RefreshMonitorBackground() {
  if (Ui().KarMonitorOpen) emit midi::Events().SetKarMonitorBackgroundRequested(false);
}

// What StopSong leaves of a shown document: no page half, nothing pending, no picture.
void ForgetShownDocument() {
  DocumentSongState& d = DocumentSongs();
  PictureView().PdfPageHalf = 0;
  RemoteDisplay().pictureNew = RemoteDisplay().pdfPageNew = false;
  emit songs::Events().ZoomPictureShown(false);
  if (!Ui().LogoHoldFlag) {
    d.SongPictureShown = false;
    emit songs::Events().MainPictureCleared();
  }
}

// The steps every new document song runs before its own.
void SetUpDocumentSong(const std::string& path, Document kind, bool stop) {
  DocumentSongState& d = DocumentSongs();
  midi::MidiEvents& ev = midi::Events();
  d.CurrentMediaFile = path;
  if (stop) {
    StopSong();
    ForgetShownDocument();
  }
  // A document starts without the picture of the song before it.
  d.SongPicturePath.clear();
  PictureView().PdfPageShown = false;
  SongEntry& entry = CurrentSongSlot();
  auto markPlayed = [&entry] {
    if (entry.Id >= 0 && entry.Id <= kLastMarkedSongId) PlayedSongLog().PlayedSongIds.insert(entry.Id);
  };
  if (kind != Document::Pdf) markPlayed();
  emit ev.HideCdgPictureRequested();
  Ui().HasCdg = false;
  AudioSongState& audio = AudioState();
  audio.IsWav = false;
  if (kind == Document::Picture) {
    d.PdfSongShown = false;
    audio.IsZip = false;
    audio.MultitrackFile = false;
  }
  if (kind == Document::Pdf) d.PdfSongShown = true;
  ShowCaption(midi::Caption::LblTempo, "N/A");
  audio.SongLengthMs = kDocumentLengthMs;
  ShowNoSongTime();
  const std::string title = GetFileNameFromPath(path, false);
  ShowCaption(midi::Caption::LabelTitle, title);
  entry.File = path;
  emit songs::Events().SaveButtonEnabled(false);

  SongSettings& stored = CurrentSongSettings();
  stored.Author.clear();
  stored.Interpreter.clear();
  if (entry.Id != 0) {
    LoadAudioSongParams(false);
    if (kind == Document::Text && IsPicture(stored.LinkedMedia) && FileExists(stored.LinkedMedia)) {
      d.SongPicturePath = stored.LinkedMedia;
    }
  }
  ShowCaption(midi::Caption::LabelAuthor, stored.Author);
  ShowCaption(midi::Caption::LabelInterpreter, stored.Interpreter);
  ShowCaption(midi::Caption::LabelCurrent, title + " - " + stored.Interpreter);
  if (kind == Document::Pdf) markPlayed();

  SongLoadState& load = LoadState();
  const auto events = FindCompanionFile(path, ".tevn");
  load.SongEventsLoaded = events && SongEventsLoaderSlot.Get().LoadSongEvents(*events);
  emit songs::Events().EventsLabelShown(load.SongEventsLoaded);
  emit ev.ClearChordGridRequested(false);
  if (kind != Document::Text) ResetLyrics();
}

void HideSongList() {
  if (Ui().SongListLocked) return;
  emit midi::Events().HideFrameListRequested();
  emit midi::Events().MoveChordBarRequested();
}

void LogDocument() {
  if (!Ui().RoyaltyLogOff) LogPlayedSong("", "", "");
}

void TracksAndEvents() {
  if (Ui().TracksWindowOpen) emit midi::Events().InitNewSongRequested();
  if (LoadState().SongEventsLoaded) emit songs::Events().SongEventsRunRequested();
}

void HideMonitorPictures() {
  if (Ui().KarMonitorOpen) emit songs::Events().KaraokeMonitorPicturesHidden();
}

// The page a step leads to, turning the half first in the half-page view.
int32_t SteppedPage(int32_t current, int32_t step, int& half) {
  if (Settings().Pdfmzoom == 0) return current + step;
  if (step < 0) {
    if (half == 1) {
      half = 0;
      return current;
    }
    half = 1;
    return current + step;
  }
  if (half == 1) {
    half = 0;
    return current + step;
  }
  half = 1;
  return current;
}

}  // namespace

std::string PdfPagePicturePath() { return Paths().TempFolderPath + "/temp_pdf.tjpg"; }

bool LoadTextSong(const std::string& path) {
  if (Missing(path, path) || path.size() < 3) return false;
  // The style player leaves the song's sync and stops (the drummer panel's command 13).
  if (StylePlayerRunning()) emit midi::Events().StyleSyncStopRequested();
  SetUpDocumentSong(path, Document::Text, true);
  DocumentSongState& d = DocumentSongs();
  const std::string type = UpperLastThree(d.CurrentMediaFile);
  if (type == "TXT" || type == "RTF") {
    SetSongKind(kDocumentSong);
    ShowLeggioText(d.CurrentMediaFile);
  }
  if (FileExists(d.SongPicturePath) && PictureOnMainMonitor()) {
    ShowPicture(d.SongPicturePath, 0);
  } else {
    ShowEmptyPicture();
  }
  RefreshMonitorBackground();
  HideSongList();
  LogDocument();
  TracksAndEvents();
  return true;
}

bool LoadImageSong(const std::string& path) {
  if (Missing(path, path) || path.size() < 3) return false;
  SetUpDocumentSong(path, Document::Picture, true);
  DocumentSongState& d = DocumentSongs();
  SetSongKind(kDocumentSong);
  d.SongPicturePath = path;
  d.SongPictureShown = true;
  emit midi::Events().HideImageLogoRequested();
  ShowPicture(path, 0);
  RefreshMonitorBackground();
  HideMonitorPictures();
  LogDocument();
  HideSongList();
  TracksAndEvents();
  RemoteDisplay().NewPicture(path);
  return true;
}

bool LoadPdfSong(const std::string& path, int32_t& page, int32_t step, bool linked, const std::string& half) {
  DocumentSongState& d = DocumentSongs();
  ProgramSettings& o = Settings();
  int& shownHalf = PictureView().PdfPageHalf;
  d.LinkedPdfShown = linked;
  if (!path.empty()) d.PdfDocument.Path = path;
  if (Missing(d.PdfDocument.Path, path)) return false;
  // A paging call names no file: the engines go on with the PDF shown.
  if (!linked) d.CurrentMediaFile = d.PdfDocument.Path;
  if (d.PdfDocument.Path.size() < 3) return false;

  const std::string view = AsciiUpper(half);
  if (view == "F") {
    o.Pdfmzoom = 0;
  } else if (view == "A" || view == "B") {
    o.Pdfmzoom = 1;
    shownHalf = view == "A" ? 0 : 1;
  }
  // A refused step leaves the page and the half that are on screen.
  const int halfBefore = shownHalf;
  if (step != 0) page = SteppedPage(d.PdfDocument.CurrentPage, step, shownHalf);
  if (page == 1) {
    d.PdfPageCount = GetPdfPageCount(d.PdfDocument.Path);
  } else if (page < 1 || page > d.PdfPageCount) {
    page = page < 1 ? 1 : d.PdfPageCount;
    shownHalf = halfBefore;
    return false;
  }
  d.PdfDocument.CurrentPage = page;
  if (!linked && !path.empty()) SetUpDocumentSong(path, Document::Pdf, step == 0);

  const std::string picture = PdfPagePicturePath();
  // The page comes as sharp as the picture area shows it: the whole page or its half.
  const double shown = o.Pdfmzoom == 1 ? kHalfPageShare : 1.0;
  const auto areaHeight = static_cast<int32_t>(std::ceil(Ui().PictureAreaHeight / shown));
  if (!RenderPdfPageToJpeg(d.PdfDocument.Path, picture, page, areaHeight)) {
    DialogBox().Query("Not supported file", DialogBox().OKOnly(), "File error", 1);
    return false;
  }
  PictureView().PdfPageShown = true;
  if (FileExists(picture)) {
    d.SongPicturePath = picture;
    if (linked && !PictureOnMainMonitor()) {
      ShowEmptyPicture();
      RefreshMonitorBackground();
    } else {
      if (!linked) SetSongKind(kDocumentSong);
      d.SongPictureShown = true;
      emit midi::Events().HideImageLogoRequested();
      std::string notice = "Page " + std::to_string(page) + "/" + std::to_string(d.PdfPageCount);
      if (o.Pdfmzoom == 1) notice += shownHalf == 1 ? " B" : " A";
      emit midi::Events().NotificationShown(notice);
      if (!linked) ShowPicture(picture, kPdfLeftOffset);
      RefreshMonitorBackground();
    }
  }
  if (linked) SetMainBackground(false);
  HideMonitorPictures();
  if (!linked) HideSongList();
  emit songs::Events().ZoomPictureShown(true);
  if (!Ui().RoyaltyLogOff && !d.LinkedPdfShown && FileExists(path)) LogPlayedSong("", "", "");
  if (!linked && !path.empty()) TracksAndEvents();
  RemoteDisplay().NewPdfPage(PdfPagePicturePath());
  return true;
}

void LeaveDocumentSong() {
  DocumentSongState& d = DocumentSongs();
  d.PdfSongShown = d.LinkedPdfShown = false;
  PictureView().PdfPageShown = false;
  if (Ui().SamplePadPicture) return;
  d.SongPicturePath.clear();
  d.SongPictureShown = false;
}

void SetMainBackground(bool force) {
  DocumentSongState& d = DocumentSongs();
  if (!force && !d.SongPictureShown) return;
  if (!FileExists(d.SongPicturePath) || CurrentSongSettings().VideoPlays || !PictureOnMainMonitor()) {
    ShowEmptyPicture();
  } else {
    emit midi::Events().ShowSongPictureRequested(d.SongPicturePath, BackgroundCropPercent(),
                                                 Ui().FrameMixerVisible ? 251 : 0);
    if (OnLyricView() && !d.LinkedPdfShown) emit midi::Events().SetDxView1BackgroundRequested(d.SongPicturePath);
  }
  std::lock_guard lock(EngineMutex());
  Lyrics().SlotRedraw.fill(true);
}

void ShowTextInNotepad(const std::string& path) {
  if (!FileExists(path)) return;
  std::string text;
  ReadTextFileQuiet(path, text);
  emit songs::Events().NotepadShown(text, Settings().nfsze);
}

}  // namespace tb
