// The song editor's lyric and chord time line: opening it with its checks, zoom, the
// display mode and the pages or the scrolling that the refresh timer lays out.

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/save_dialog_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "editor/view/edit_track_view.h"
#include "controls/placed_controls.h"
#include "midi/lyric_chord_state.h"
#include "midi/play_stop.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "songdb/song_state.h"
#include "video/video_transport.h"

namespace tb {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void Edit::BuildTimeline() {
  FrameKarEd = new LyricTimelineView(Timeline, this);
  FrameKarEd->setGeometry(0, 212, 980, 157);
  FrameKarEd->setToolTip(QStringLiteral("Karaoke Edit"));
  FrameKar = new QFrame(this);
  FrameKar->setFrameShape(QFrame::Box);
  FrameKar->setGeometry(4, 96, 960, 96);
  Label26 = PlacedLabel(FrameKar, QStringLiteral("Karaoke/Chords Edit"), {8, 4, 200, 16});
  Zoom[0] = PlacedButton(FrameKar, QStringLiteral("+"), {8, 40, 24, 20});
  Zoom[1] = PlacedButton(FrameKar, QStringLiteral("-"), {34, 40, 24, 20});
  LabelZoom = PlacedLabel(FrameKar, Q(Timeline.ZoomText()), {64, 42, 100, 16});
  CheckScroll = new QCheckBox(FrameKar);
  CheckScroll->setGeometry(8, 66, 160, 20);
  for (int i = 0; i < 2; ++i) connect(Zoom[size_t(i)], &KawButton::Click, this, [this, i] { Zoom_Click(i); });
  connect(CheckScroll, &QCheckBox::clicked, this, &Edit::CheckScroll_Click);
  BuildSyllableControls();
  FrameKarEd->hide();
  FrameKar->hide();
  connect(CmdKarEditor, &KawButton::Click, this, &Edit::IN_EDIT_KAR);
  connect(CmdChordEditor, &KawButton::Click, this, &Edit::IN_EDIT_CHORD);
}

void Edit::IN_EDIT_KAR() { OpenTimeline(false); }

void Edit::IN_EDIT_CHORD() { OpenTimeline(true); }

void Edit::OpenTimeline(bool chords) {
  const std::string warning = Tx("warning_title", "Warning!");
  auto refuse = [&](const char* slot, const char* text) {
    DialogBox().QueryEx(window(), Tx(slot, text), warning, DialogBox().OKOnly(), 0, false);
  };
  if (Ui().SongbookMode)
    return refuse("songbook_no_edit", "Cannot save or modify in SONGBOOK MODE, please turn in normal mode before");
  if (AudioState().IsZip) return refuse("zip_no_edit", "Cannot save or modify in ZIP file, please unzip before");
  const SongKind kind = Kind();
  const bool ownSync = kind == kMidiSong && ReadLyricFacts().controllerSync;
  if (ownSync) {
    const std::string question =
        Tx("own_sync_convert",
           "The Midi song uses the text encapsulated in the SysEx messages! \r\n In order to synchronize / edit a "
           "text, convert the song into standard format by physically saving it. \r\n Proceed?");
    if (DialogBox().QueryEx(window(), question, warning, DialogBox().YesNo(), 0, false) == 1 && hooks_.showSaveForm) {
      const bool overwrite = SaveDialog().AllowOverwriteSongFile;
      SaveDialog().AllowOverwriteSongFile = true;
      hooks_.showSaveForm();
      SaveDialog().AllowOverwriteSongFile = overwrite;
    }
    return;
  }
  TimelinePageStart = -1;
  TimelineLastPos = -1;
  FrameLoc->hide();
  FrameMixer->hide();
  FrameKarEd->show();
  FrameKar->show();
  if (kind == kMidiSong) StopSong();
  else if (kind == kVideoSong) video::SeekVideo(0);
  else SeekAudioSong(0, false);
  if (chords) LoadChordTimeline(Timeline);
  else LoadLyricTimeline(Timeline);
  if (hooks_.play && !(chords && kind == kVideoSong)) hooks_.play();
  CmdKarEditor->setEnabled(false);
  CmdChordEditor->setEnabled(false);
  if (hooks_.logoShown) hooks_.logoShown(false);
  CmdColor->setVisible(!chords);
  CmdMagic->setVisible(!chords);
  if (!chords) {
    const int32_t syllables = ReadLyricFacts().syllableCount;
    ButtonLyr3->setEnabled(CurrentSongSlot().Type == "MP3" && syllables > 1);
  }
  CmdInsert->setEnabled(!Timeline.SelectionMode);
  ButtonSelection->setValue(0);
  ButtonSelection->setEnabled(!Timeline.TimelineScrolls);
  lblShAmt->setText(QStringLiteral("0"));
  SongEditor().LyricEditActive = true;
  FrameKarEd->update();
  FocusMain();
}

void Edit::CloseTimeline() {
  FrameKarEd->hide();
  FrameKar->hide();
  track_->HideSelection();
  EnableTimelineButtons();
  if (hooks_.logoShown) hooks_.logoShown(true);
}

void Edit::EnableTimelineButtons() {
  const SongKind kind = Kind();
  const bool timed = ReadLyricFacts().syllablesTimed;
  // The lyrics of an audio or video song can be timed again only once they were read timed.
  CmdKarEditor->setEnabled(kind == kMidiSong || ((kind == kAudioSong || kind == kVideoSong) && timed));
  CmdChordEditor->setEnabled(kind == kMidiSong || kind == kAudioSong || kind == kVideoSong);
}

void Edit::ReloadTimeline() {
  if (Timeline.SyncChordMode) LoadChordTimeline(Timeline);
  else LoadLyricTimeline(Timeline);
  FrameKarEd->update();
}

void Edit::Zoom_Click(int index) {
  TimerNotify.stop();
  if (index == 0 ? Timeline.ZoomIn() : Timeline.ZoomOut()) {
    if (TransportFlags().Paused) {
      ReloadTimeline();
      TimelineLastPos = -1;
    } else {
      if (hooks_.pauseResume) hooks_.pauseResume();
      ReloadTimeline();
      if (hooks_.pauseResume) hooks_.pauseResume();
    }
  }
  LabelZoom->setText(Q(Timeline.ZoomText()));
  TimelineRefresh = true;
  if (isVisible()) TimerNotify.start();
  FocusMain();
}

void Edit::CheckScroll_Click() {
  TimerNotify.stop();
  const bool wanted = CheckScroll->isChecked();
  const bool yes =
      DialogBox().QueryEx(window(),
                          Tx("change_scroll_mode", "Change scrolling mode? Use screen on slow computers, this will "
                                                   "reset the changes made so far."),
                          Tx("warning_title", "Warning!"), DialogBox().YesNo(), 0, false) == 1;
  if (yes) {
    Timeline.TimelineScrolls = wanted;
    if (wanted) Timeline.LinePointX = kLinePointScrollX;
    else TimelinePageStart = -1;
    TimelineLastPos = -1;
    ReloadTimeline();
    ButtonSelection->setValue(0);
    ButtonSelection->setEnabled(!wanted);
  } else {
    CheckScroll->setChecked(!wanted);
  }
  if (isVisible()) TimerNotify.start();
  FocusMain();
}

void Edit::RefreshTimeline(SongKind kind, int32_t position) {
  if (!FrameKarEd->isVisible()) {
    SongEditor().LyricEditActive = false;
    return;
  }
  if (TimelineRefresh) {
    TimelinePageStart = -1;
    TimelineLastPos = -1;
    TimelineRefresh = false;
  }
  if (kind != kMidiSong && kind != kAudioSong && kind != kVideoSong) return;
  if (position == TimelineLastPos) return;
  TimelineLastPos = position;
  LyricTimeline& t = Timeline;
  t.MelodyShown = !t.TimelineScrolls || TransportFlags().Paused;
  if (t.TimelineScrolls) {
    t.LayoutTimeline(position, position + t.PageLength(TimelineWidthTwips));
  } else {
    const int32_t page = t.PageLength(TimelineWidthTwips);
    const int32_t start = t.PageStart(position, TimelineWidthTwips);
    if (start != TimelinePageStart) t.LayoutTimeline(start, start + page);
    TimelinePageStart = start;
    t.LinePointX = int32_t(double(position % page) * 200.0 * t.TimeFactor / t.TimelineZoom);
  }
  track_->ShowSelection(t.TrackSelectionShown, t.TrackSelectionLeft, t.TrackSelectionWidth);
  FrameKarEd->update();
}

}  // namespace tb
