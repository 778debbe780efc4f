// The song editor panel: its parts, its one-time set-up, show, hide and resize, the two forms
// the layouts ask for and the reset of every view for the loaded song.
#include "editor/view/edit.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit_locators.h"
#include "editor/view/edit_lyric_files.h"
#include "editor/view/edit_mixer.h"
#include "editor/view/edit_refresh.h"
#include "editor/view/edit_look.h"
#include "editor/view/edit_score.h"
#include "editor/view/edit_syllables.h"
#include "editor/view/edit_timeline.h"
#include "editor/view/edit_track_view.h"
#include "midi/channel_commands.h"
#include "midi/player_interfaces.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "controls/midi_sheet_ctl.h"
#include "controls/placed_controls.h"
#include "core/dialog_box.h"
#include "editor/auto_chords.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

// The gap right of the close button; the track view leaves it free on both sides of the button.
constexpr int kDiscardMargin = 15;
// From this panel width on the quick modes are shown: 1064 shows them, 1063 does not.
constexpr int kQModeMinWidth = 1064;
constexpr int kFullHeight = 420;
constexpr int kPanWidth = 24;  // the pan buttons beside the track view

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The width of 100 is provisional: LayOut stretches the line to the panel and keeps its y.
QFrame* Line(QWidget* parent, int y) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(0, y, 100, 2);
  return line;
}

}  // namespace

// Builds every part once; Qt deletes the widgets created with a parent along with it. The order
// counts: a frame exists before the part that builds in it, and the time line before the syllable
// and lyric file parts, which take its model. The parts are given hooks_, since the parameter has
// been moved from.
Edit::Edit(EditHooks hooks, QWidget* parent) : QWidget(parent), hooks_(std::move(hooks)) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(212, 208, 200));
  pal.setColor(QPalette::WindowText, QColor(20, 20, 20));
  setPalette(pal);
  resize(1100, kFullHeight);
  LineUp = Line(this, 0);
  LineBottom = Line(this, 369);
  track_ = new EditTrackView(*this, hooks_);
  FrameLoc = new QFrame(this);
  FrameLoc->setFrameShape(QFrame::Box);
  FrameLoc->setGeometry(4, 96, 960, 96);
  locators_ = new EditLocatorFrame(*this, FrameLoc, hooks_);
  cmdAutoChords = PlacedButton(FrameLoc, Q(Tx("editor_auto_chords", "Auto chords")), {730, 74, 74, 20});
  connect(cmdAutoChords, &KawButton::Click, this, &Edit::cmdAutoChords_Click);
  FrameMixer = new QFrame(this);
  FrameMixer->setFrameShape(QFrame::Box);
  FrameMixer->setGeometry(0, kLowerViewTop, 980, 157);
  (new QLabel(QStringLiteral("Midi Mixer"), FrameMixer))->setGeometry(6, 1, 120, 12);
  strips_ = new EditMixerStrips(FrameMixer, *this, hooks_);
  BuildColumn();
  FrameKar = new QFrame(this);
  FrameKar->setFrameShape(QFrame::Box);
  // Same place and size as the locator frame: the two take turns there, and this one starts
  // hidden.
  FrameKar->setGeometry(4, 96, 960, 96);
  timeline_ = new EditTimeline(*this, FrameKar, hooks_);
  syllables_ = new EditSyllables(*this, FrameKar, timeline_->Model(), hooks_);
  files_ = new EditLyricFiles(*this, FrameLoc, FrameKar, timeline_->Model(), hooks_);
  FrameKar->hide();
  score_ = new EditScoreView(*this, FrameMixer, hooks_);
  LabelInfo = new QLabel(this);
  LabelInfo->setGeometry(8, 194, 600, 16);
  refresh_ = new EditRefreshTimer(*this);
  // Without tracking, Qt sends move events only while a button is held, and the hover time would
  // not follow the pointer.
  setMouseTracking(true);
  hide();
}

// The x positions set here do not last: LayOut moves the buttons to the right edge whenever it
// runs.
void Edit::BuildColumn() {
  CmdMidiMixer = ColumnButton(this, "editor_mixer", "Mixer", kLowerViewTop);
  CmdMScore = ColumnButton(this, "editor_score", "Score", kLowerViewTop + 28);
  Discard = new KawButton(QStringLiteral("X"), this);
  Discard->setGeometry(0, 4, 24, 22);
  connect(Discard, &KawButton::Click, this, [this] {
    // Asked at the click, not at set-up. Calling an empty std::function would throw.
    if (hooks_.performanceView) hooks_.performanceView();
  });
  connect(CmdMidiMixer, &KawButton::Click, this, &Edit::CmdMidiMixer_Click);
  connect(CmdMScore, &KawButton::Click, this, &Edit::CmdMScore_Click);
}

// Runs at the first show, before InitEDIT, and not again.
void Edit::SetUpEditPanel() {
  locators_->SetUpTexts();
  LabelInfo->setText(
      Q(Tx("editor_marker_keys", "Press ALT + 1 .. 0 to register the markers, ALT and +/- to set")));
  cmdAutoChords->setToolTip(Q(Tx("auto_chords_midi", "Auto-Extraction Chords from Midifile")));
  timeline_->SetUpTexts();
  FrameMixer->show();
  // The visual mixer's form, asked for before this first show, keeps the mixer alone.
  FrameLoc->setVisible(!SongEditor().VisualMixerLayoutOn);
  // InitEDIT reads this right afterwards, so a MIDI song opens with the mixer and not the score.
  SongEditor().EditLowerViewMixer = 1;
}

// The set-up comes first because InitEDIT works on what it prepared; the refresh timer starts once
// the views fit the song. ShownOnce is set last, which keeps later shows from repeating the
// set-up.
void Edit::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!ShownOnce) SetUpEditPanel();
  Ui().SongEditorOpen = true;
  InitEDIT();
  refresh_->Start();
  ShownOnce = true;
}

void Edit::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The timer stops before the flags change, so it does not run on for a hidden panel.
  refresh_->Stop();
  Ui().SongEditorOpen = false;
  SongEditor().LyricEditActive = false;
}

void Edit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resizes that arrive while the main window is still loading leave the parts where they were
  // built.
  if (Ui().MainWindowLoaded) LayOut();
}

// Fits the parts to the panel's width and leaves their heights alone. At 1100 the close button, 24
// wide, goes to 1100 - 24 - 15 = 1061, and the track view gets 1100 - 24 - 30 - 24 = 1022.
void Edit::LayOut() {
  const int w = width();
  LineUp->setGeometry(0, LineUp->y(), w, 2);
  LineBottom->setGeometry(0, LineBottom->y(), w, 2);
  for (KawButton* b : {CmdMScore, CmdMidiMixer}) b->move(w - b->width() - kColumnMargin, b->y());
  const bool solo = SongEditor().VisualMixerLayoutOn;
  // In the solo form the mixer takes the column's space as well.
  FrameMixer->resize(solo ? w : w - kColumnWidth - kColumnMargin, FrameMixer->height());
  timeline_->LayOut(w);
  FrameKar->resize(w, FrameKar->height());
  Discard->move(w - Discard->width() - kDiscardMargin, Discard->y());
  track_->FitTo(w - Discard->width() - 2 * kDiscardMargin - kPanWidth);
  // Reads the mixer frame's width, so it has to follow the resize above.
  score_->LayOut(FrameMixer->width());
  strips_->ShowQuickModes(w >= kQModeMinWidth);
}

void Edit::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // A click on the panel hands the keyboard back to the main window, so its keys go on working.
  if (Ui().MainWindowVisible) hooks_.FocusMain();
}

void Edit::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  refresh_->ShowHoverTime({});
}

// Moves the mixer to the top and shrinks the panel around it. The y of 1 also serves as the mark
// by which RestoreAllGraph knows this form. VisualMixerLayoutOn is not set here, though LayOut,
// SetUpEditPanel and InitEDIT go by it.
void Edit::SoloMixer() {
  FrameMixer->move(FrameMixer->x(), 1);
  // Just below the mixer: its top at 1 plus its height of 157.
  LineBottom->move(0, 158);
  resize(width(), FrameMixer->height() + (hooks_.bottomFrameHeight ? hooks_.bottomFrameHeight() : 0));
  FrameMixer->show();
  FrameLoc->hide();
  track_->SetVisible(false);
  // The strips stay in sight where they control the song; other songs keep the score picture.
  const bool strips = PlayingSongKind() == kMidiSong || AudioState().MultitrackLoaded;
  score_->ShowInSoloMixer(strips);
  if (PlayingSongKind() == kMidiSong) SongEditor().EditLowerViewMixer = 1;
  if (Ui().MainWindowVisible) hooks_.FocusMain();
}

// Undoes SoloMixer's moves. If the mixer is not at y 1, the panel is in its full form already and
// nothing changes.
void Edit::RestoreAllGraph() {
  if (FrameMixer->y() != 1) return;
  FrameMixer->move(FrameMixer->x(), kLowerViewTop);
  track_->SetVisible(true);
  FrameLoc->show();
  resize(width(), kFullHeight);
  LineBottom->move(0, 369);
}

void Edit::CmdMidiMixer_Click() { ShowLowerView(false); }

void Edit::CmdMScore_Click() { ShowLowerView(true); }

// Shows the mixer frame with either the score picture or the strips. An open time line is closed
// first, because showing it had hidden both frames that come back here.
void Edit::ShowLowerView(bool score) {
  if (timeline_->IsOpen()) timeline_->CloseTimeline();
  FrameMixer->show();
  FrameLoc->show();
  score_->Show(score);
  // Remembered for MIDI songs alone; InitEDIT reads it to choose the view again, while audio and
  // video songs get theirs from what is loaded.
  if (PlayingSongKind() == kMidiSong) SongEditor().EditLowerViewMixer = score ? 0 : 1;
  hooks_.FocusMain();
}

// Hiding the time line does not bring the other two frames back; ShowLowerView does that.
void Edit::ShowTimelineFrame(bool shown) {
  if (shown) {
    FrameLoc->hide();
    FrameMixer->hide();
  }
  FrameKar->setVisible(shown);
}

void Edit::Rec_AT(int n) { locators_->Rec_AT(n); }

void Edit::RecLOCATOR() { locators_->RecLOCATOR(); }

void Edit::LocDec_MouseDown(int index) { locators_->LocDec_MouseDown(index); }

void Edit::LocInc_MouseDown(int index) { locators_->LocInc_MouseDown(index); }

void Edit::TEST_KAR() { syllables_->TEST_KAR(); }

void Edit::DEL_KAR() { syllables_->DEL_KAR(); }

void Edit::cmdAutoChords_Click() {
  const std::string title = Tx("auto_chords_midi", "Auto-Extraction Chords from Midifile");
  // Any answer but 1 keeps the present chords.
  if (DialogBox().QueryEx(window(), Tx("auto_chords_replace", "NB Chords will be replaced with auto chords. Are you sure?"),
                          title, DialogBox().YesNo(), 0, false) != 1)
    return;
  if (!RunAutoChords())
    DialogBox().QueryEx(window(), Tx("chord_detector_failed", "File or command not found"), title,
                        DialogBox().OKOnly(), 0, false);
}

void Edit::WaveAnalysisDone() { score_->WaveAnalysisDone(); }

void Edit::SET_VOLSLIDERVALUE(int ch, int32_t v) { strips_->SET_VOLSLIDERVALUE(ch, v); }

// Brings every view in line with the loaded song; it runs at each show and may be called at other
// times. The song's length is settled before the track view draws with it. InInitEdit stays set
// throughout, so a part can ask Initialising(); a return added in the middle would leave it set.
void Edit::InitEDIT() {
  InInitEdit = true;
  const bool solo = SongEditor().VisualMixerLayoutOn;
  LabelInfo->setVisible(!solo);
  refresh_->ShowReadout(!solo);
  const SongSettings& settings = CurrentSongSettings();
  track_->ShowSecondTrack(settings.SecondTrackPresent || AudioState().SecondTrackLoaded);
  const SongKind kind = PlayingSongKind();
  files_->ShowForSong(kind);
  const bool song = kind == kMidiSong || kind == kAudioSong || kind == kVideoSong;
  if (kind == kMidiSong) {
    const SongSnapshot m = ReadSongSnapshot();
    if (m.eventCount <= 199999) {
      const auto last = static_cast<int32_t>(m.lastEventTime);
      // The last event's time is either in milliseconds already or in ticks: 1000 ticks at 2.5 ms
      // each make 2500 ms.
      songLengthMs_ = m.msTimeBase ? last : static_cast<int32_t>(std::nearbyint(last * m.msPerTick));
    }
  } else if (song) {
    songLengthMs_ = AudioState().SongLengthMs;
  }
  // An audio song shows its picture unless it is multitrack, where the strips have something to
  // control. A video song shows its picture, and for the rest the stored choice counts.
  const bool scoreView = kind == kAudioSong   ? !AudioState().MultitrackLoaded
                         : kind == kVideoSong ? true
                                              : SongEditor().EditLowerViewMixer == 0;
  // The solo form keeps the mixer alone; an open time line stays.
  if (!timeline_->IsOpen() && !SongEditor().VisualMixerLayoutOn) {
    // Going through the click handlers also sets the frames and the focus. For a MIDI song it
    // stores the same choice that was just read.
    if (scoreView) CmdMScore_Click();
    else CmdMidiMixer_Click();
  }
  strips_->SyncMixerVolumeSliders();
  FrameMixer->show();
  // With no song loaded the locator frame stays visible but takes no input.
  FrameLoc->setEnabled(song);
  if (song)
    track_->ShowSong(songLengthMs_, hooks_.songTitle ? hooks_.songTitle() : QString(),
                     AudioState().SecondTrackLengthMs, settings.SecondTrackFile);
  locators_->ShowForSong(kind, song);
  strips_->EnableQuickModes(kind == kMidiSong);
  cmdAutoChords->setEnabled(kind == kMidiSong);
  // An open time line keeps its buttons as they are.
  if (!timeline_->IsOpen()) timeline_->EnableTimelineButtons();
  strips_->ShowLevelBars(!Settings().novu);
  score_->ShowForSong(kind);
  track_->Redraw();
  InInitEdit = false;
}

}  // namespace tb
