// The song editor's lyric and chord time line: opening it with its checks, zoom, the
// display mode and the pages or the scrolling that the refresh timer lays out.

#include "editor/view/edit_timeline.h"

#include <QCheckBox>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/save_dialog_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "editor/view/edit_refresh.h"
#include "editor/view/edit_look.h"
#include "editor/view/edit_syllables.h"
#include "editor/view/edit_track_view.h"
#include "editor/view/lyric_timeline_view.h"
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

// Builds the two column buttons, the time line view and its zoom and mode controls. The buttons
// stay disabled until EnableTimelineButtons finds a song they suit.
EditTimeline::EditTimeline(Edit& edit, QWidget* frame, const EditHooks& hooks)
    : QObject(&edit), edit_(edit), hooks_(hooks) {
  CmdKarEditor = ColumnButton(&edit, "editor_lyrics", "Lyrics", kLowerViewTop + 56);
  CmdChordEditor = ColumnButton(&edit, "editor_chords", "Chords", kLowerViewTop + 84);
  // The time lines wait for a song.
  for (KawButton* b : {CmdKarEditor, CmdChordEditor}) b->setEnabled(false);
  FrameKarEd = new LyricTimelineView(model_, &edit);
  FrameKarEd->setGeometry(0, kLowerViewTop, 980, 157);
  FrameKarEd->setToolTip(QStringLiteral("Karaoke Edit"));
  // The view reports the mouse here and the syllable editor acts on it. The editor is looked up
  // when an event comes, not while this constructor runs.
  FrameKarEd->Mouse = [this](QEvent::Type type, int label, Qt::MouseButton button, int32_t x) {
    edit_.Syllables().TimelineMouse(type, label, button, x);
  };
  Label26 = PlacedLabel(frame, QStringLiteral("Karaoke/Chords Edit"), {8, 4, 200, 16});
  Zoom[0] = PlacedButton(frame, QStringLiteral("+"), {8, 40, 24, 20});
  Zoom[1] = PlacedButton(frame, QStringLiteral("-"), {34, 40, 24, 20});
  LabelZoom = PlacedLabel(frame, Q(model_.ZoomText()), {64, 42, 100, 16});
  CheckScroll = new QCheckBox(frame);
  CheckScroll->setGeometry(8, 66, 160, 20);
  for (int i = 0; i < 2; ++i) connect(Zoom[size_t(i)], &KawButton::Click, this, [this, i] { Zoom_Click(i); });
  connect(CheckScroll, &QCheckBox::clicked, this, &EditTimeline::CheckScroll_Click);
  FrameKarEd->hide();
  connect(CmdKarEditor, &KawButton::Click, this, &EditTimeline::IN_EDIT_KAR);
  connect(CmdChordEditor, &KawButton::Click, this, &EditTimeline::IN_EDIT_CHORD);
}

void EditTimeline::SetUpTexts() {
  CheckScroll->setText(Q(Tx("scroll_screen", "Scroll / Screen")));
  // The mode comes from the check box, so the model and the control agree from the start.
  model_.TimelineScrolls = CheckScroll->isChecked();
}

void EditTimeline::LayOut(int width) {
  for (KawButton* b : {CmdKarEditor, CmdChordEditor}) b->move(width - b->width() - kColumnMargin, b->y());
  FrameKarEd->resize(width - kColumnWidth - kColumnMargin, FrameKarEd->height());
  // The page length is worked out from this width, which leaves out 100 pixels of the view. It
  // must follow each resize, or pages would be cut for the old width.
  TimelineWidthTwips = (FrameKarEd->width() - 100) * LyricTimelineView::kTwipsPerPixel;
}

bool EditTimeline::IsOpen() const { return FrameKarEd->isVisible(); }

// -1 stands for "none yet". RefreshTimeline then neither skips the tick for an unchanged position
// nor takes the page to be laid out already.
void EditTimeline::NewPage() {
  TimelinePageStart = -1;
  TimelineLastPos = -1;
}

void EditTimeline::NewPosition() { TimelineLastPos = -1; }

void EditTimeline::RelayoutAtNextTick() { TimelineRefresh = true; }

void EditTimeline::Redraw() { FrameKarEd->update(); }

void EditTimeline::IN_EDIT_KAR() { OpenTimeline(false); }

void EditTimeline::IN_EDIT_CHORD() { OpenTimeline(true); }

// Opens the lyrics or the chords for editing. The refusals come first, before anything has
// changed; then the song is stopped or sent to its start, the labels are loaded, and playing
// begins.
void EditTimeline::OpenTimeline(bool chords) {
  const std::string warning = Tx("warning_title", "Warning!");
  auto refuse = [&](const char* slot, const char* text) {
    DialogBox().QueryEx(edit_.window(), Tx(slot, text), warning, DialogBox().OKOnly(), 0, false);
  };
  if (Ui().SongbookMode)
    return refuse("songbook_no_edit", "Cannot save or modify in SONGBOOK MODE, please turn in normal mode before");
  if (AudioState().IsZip) return refuse("zip_no_edit", "Cannot save or modify in ZIP file, please unzip before");
  const SongKind kind = PlayingSongKind();
  // A MIDI song with its own sync is not opened. The user is offered the save form, and the method
  // returns whatever the answer, so the time line has to be opened again afterwards.
  const bool ownSync = kind == kMidiSong && ReadLyricFacts().controllerSync;
  if (ownSync) {
    const std::string question =
        Tx("own_sync_convert",
           "The Midi song uses the text encapsulated in the SysEx messages! \r\n In order to synchronize / edit a "
           "text, convert the song into standard format by physically saving it. \r\n Proceed?");
    if (DialogBox().QueryEx(edit_.window(), question, warning, DialogBox().YesNo(), 0, false) == 1 && hooks_.showSaveForm) {
      // Overwriting is allowed just for the call of the save form, and the earlier setting is then
      // put back.
      const bool overwrite = SaveDialog().AllowOverwriteSongFile;
      SaveDialog().AllowOverwriteSongFile = true;
      hooks_.showSaveForm();
      SaveDialog().AllowOverwriteSongFile = overwrite;
    }
    return;
  }
  NewPage();
  edit_.ShowTimelineFrame(true);
  FrameKarEd->show();
  if (kind == kMidiSong) StopSong();
  else if (kind == kVideoSong) video::SeekVideo(0);
  else SeekAudioSong(0, false);
  if (chords) LoadChordTimeline(model_);
  else LoadLyricTimeline(model_);
  // The chord time line of a video song is opened without starting to play.
  if (hooks_.play && !(chords && kind == kVideoSong)) hooks_.play();
  // Both buttons stay off while a time line is open; CloseTimeline turns them on again through
  // EnableTimelineButtons.
  CmdKarEditor->setEnabled(false);
  CmdChordEditor->setEnabled(false);
  if (hooks_.logoShown) hooks_.logoShown(false);
  edit_.Syllables().ShowForTimeline(chords);
  SongEditor().LyricEditActive = true;
  FrameKarEd->update();
  hooks_.FocusMain();
}

// LyricEditActive isn't cleared here: the next RefreshTimeline finds the view hidden and does it.
void EditTimeline::CloseTimeline() {
  FrameKarEd->hide();
  edit_.ShowTimelineFrame(false);
  edit_.Track().HideSelection();
  EnableTimelineButtons();
  if (hooks_.logoShown) hooks_.logoShown(true);
}

void EditTimeline::EnableTimelineButtons() {
  const SongKind kind = PlayingSongKind();
  const bool timed = ReadLyricFacts().syllablesTimed;
  // The lyrics of an audio or video song can be timed again only once they were read timed.
  CmdKarEditor->setEnabled(kind == kMidiSong || ((kind == kAudioSong || kind == kVideoSong) && timed));
  CmdChordEditor->setEnabled(kind == kMidiSong || kind == kAudioSong || kind == kVideoSong);
}

void EditTimeline::ReloadTimeline() {
  // The model remembers which kind was loaded last, so a reload needs no argument.
  if (model_.SyncChordMode) LoadChordTimeline(model_);
  else LoadLyricTimeline(model_);
  FrameKarEd->update();
}

// Button 0 zooms in and button 1 out. Labels are loaded again only if the zoom really changed, and
// the refresh is held meanwhile.
void EditTimeline::Zoom_Click(int index) {
  edit_.Refresh().Stop();
  if (index == 0 ? model_.ZoomIn() : model_.ZoomOut()) {
    if (TransportFlags().Paused) {
      ReloadTimeline();
      TimelineLastPos = -1;
    } else {
      // The hook switches between pause and play, so it is called in a pair around the reload, and
      // not at all for a song already paused, which it would start.
      if (hooks_.pauseResume) hooks_.pauseResume();
      ReloadTimeline();
      if (hooks_.pauseResume) hooks_.pauseResume();
    }
  }
  LabelZoom->setText(Q(model_.ZoomText()));
  TimelineRefresh = true;
  edit_.Refresh().Resume();
  hooks_.FocusMain();
}

// The box has already changed when clicked arrives, so wanted is the new mode and a no has to turn
// the box back. setChecked doesn't emit clicked, so that doesn't ask again.
void EditTimeline::CheckScroll_Click() {
  edit_.Refresh().Stop();
  const bool wanted = CheckScroll->isChecked();
  const bool yes =
      DialogBox().QueryEx(edit_.window(),
                          Tx("change_scroll_mode", "Change scrolling mode? Use screen on slow computers, this will "
                                                   "reset the changes made so far."),
                          Tx("warning_title", "Warning!"), DialogBox().YesNo(), 0, false) == 1;
  if (yes) {
    model_.TimelineScrolls = wanted;
    // In scrolling mode the play pointer stands at a fixed place. In page mode RefreshTimeline
    // moves it, and the page must be forgotten so that it is laid out afresh.
    if (wanted) model_.LinePointX = kLinePointScrollX;
    else TimelinePageStart = -1;
    TimelineLastPos = -1;
    ReloadTimeline();
    edit_.Syllables().AllowSelection(!wanted);
  } else {
    CheckScroll->setChecked(!wanted);
  }
  edit_.Refresh().Resume();
  hooks_.FocusMain();
}

// Called with the play position to bring the view up to date. A hidden view ends the editing
// state, and an unchanged position is skipped, which is why edits reset TimelineLastPos to be seen
// while the song is paused.
void EditTimeline::RefreshTimeline(SongKind kind, int32_t position) {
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
  LyricTimeline& t = model_;
  t.MelodyShown = !t.TimelineScrolls || TransportFlags().Paused;
  if (t.TimelineScrolls) {
    // When scrolling, the labels are laid out again for each new position, from the position
    // itself to one page length after it.
    t.LayoutTimeline(position, position + t.PageLength(TimelineWidthTwips));
  } else {
    const int32_t page = t.PageLength(TimelineWidthTwips);
    const int32_t start = t.PageStart(position, TimelineWidthTwips);
    // A page is laid out once, when the position enters it or after it was forgotten; between
    // those the pointer alone moves.
    if (start != TimelinePageStart) t.LayoutTimeline(start, start + page);
    TimelinePageStart = start;
    // The pointer's place within the page, in twips. With a page of 8000, position 9000 lies 1000
    // into the second page, and with TimeFactor 1 and TimelineZoom 100 that gives 1000 x 200 / 100
    // = 2000. The page length must not be 0, since the remainder divides by it.
    t.LinePointX = int32_t(double(position % page) * 200.0 * t.TimeFactor / t.TimelineZoom);
  }
  // The track view gets the selection after the layout, so that both views show the same state.
  edit_.Track().ShowSelection(t.TrackSelectionShown, t.TrackSelectionLeft, t.TrackSelectionWidth);
  FrameKarEd->update();
}

}  // namespace tb
