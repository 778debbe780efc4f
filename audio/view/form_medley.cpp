/*
 * Sets up and takes down the medley window: one sound editor per track, one more for the mix, a
 * private audio control for playback, and the widgets with their connections. Editors and players
 * report from other threads, and two small adapters queue those reports on to the window's thread.
 * Waveform selections flow into State, while the test play asks for a track's part through a
 * callback that reads the waveform view. Creation and destruction follow a strict order, because
 * editors, adapters and audio control hold plain pointers to one another.
 */
#include "audio/view/form_medley.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <filesystem>

#include "audio/audio_song_state.h"
#include "controls/ex_progress_bar.h"
#include "controls/mp3_exp_control.h"
#include "controls/placed_controls.h"
#include "controls/sound_editor_view.h"
#include "core/abort_requested.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "karaoke/audio_lyric_playback.h"
#include "midi/lyric_chord_state.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songs/audio_song_load.h"

namespace tb {
namespace {

using medley::kMedleyTracks;
using soundedit::Operation;

// In pixels. The right column and the bottom lines are derived from these, so a change here moves
// the whole window: the right column starts at 70 + 760 + 66 = 896.
constexpr int kRowHeight = 90, kRowGap = 6, kWaveLeft = 70, kWaveWidth = 760;

KawButton* Button(QWidget* parent, const QString& caption, int x, int y, int w, int h = 24) {
  return PlacedButton(parent, caption, {x, y, w, h});
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w) { return PlacedLabel(parent, text, {x, y, w, 20}); }

}  // namespace

// An editor's reports, from whatever thread runs its operation, queued on to the window.
class FormMedley::Reports : public soundedit::SoundEditorEvents {
 public:
  // The track number is only passed back with each report; -1 stands for the mix editor.
  Reports(FormMedley* w, int track) : w_(w), track_(track) {}
  void Begun(Operation op) override {
    // Everything is captured by value, as the call runs later, when the worker's arguments are
    // gone.
    Queue([w = w_, t = track_, op] { w->EditorBegun(t, op); });
  }
  void Progress(Operation op, int percent) override {
    Queue([w = w_, t = track_, op, percent] { w->EditorProgress(t, op, percent); });
  }
  void Ended(Operation op, int32_t result) override {
    Queue([w = w_, t = track_, op, result] { w->EditorEnded(t, op, result); });
  }

 private:
  template <typename F>
  void Queue(F f) {
    // A call may still wait in the event queue when the window is destroyed. The QPointer is null
    // by then, and the call does nothing.
    QPointer<FormMedley> guard(w_);
    QMetaObject::invokeMethod(w_, [guard, f] { if (guard) f(); }, Qt::QueuedConnection);
  }
  FormMedley* w_;
  int track_;
};

// The test players' ends, from the control's event thread, queued on to the window.
class FormMedley::PlayerReports : public audioctl::QuietAudioControlEvents {
 public:
  explicit PlayerReports(FormMedley* w) : w_(w) {}
  // Player numbers are passed on unfiltered, so those of the tracks' own playback (2 and up) reach
  // the test play too.
  void PlayerEnded(int player) override {
    Queue([player](FormMedley* w) { w->testPlay_->PlayerEnded(player); });
  }
  void EndMarkReached(int player) override {
    Queue([player](FormMedley* w) { w->testPlay_->EndMarkReached(player); });
  }

 private:
  template <typename F>
  void Queue(F f) {
    QPointer<FormMedley> guard(w_);
    // testPlay_ is tested when the call runs, not when it is queued: it is created after the
    // events are connected and is the first object the destructor drops.
    QMetaObject::invokeMethod(w_, [guard, f] { if (guard && guard->testPlay_) f(guard.data()); }, Qt::QueuedConnection);
  }
  FormMedley* w_;
};

// LoadSong starts as LoadAudioSong but is a public member, so a caller can replace it before an
// export.
FormMedley::FormMedley(QWidget* parent) : QDialog(parent), LoadSong(LoadAudioSong) {
  // Closing deletes the window, so it must be created with new and not on the stack.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Medley creator");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  const std::string work = Paths().TempFolderPath;
  for (int t = 0; t < kMedleyTracks; ++t) {
    // Each adapter is made before its editor, which receives the plain pointer and needs it for as
    // long as its worker can report.
    reports_[size_t(t)] = std::make_unique<Reports>(this, t);
    ActiveSoundEditor[size_t(t)] = std::make_unique<soundedit::SoundEditor>(work, reports_[size_t(t)].get());
  }
  // reports_ has one slot more than there are tracks; the last belongs to the mix editor.
  reports_[kMedleyTracks] = std::make_unique<Reports>(this, -1);
  ActiveSoundEditorMix = std::make_unique<soundedit::SoundEditor>(work, reports_[kMedleyTracks].get());
  // Players 0 and 1 carry the test play, 2 to 7 the tracks' own playback.
  Viz3od1 = std::make_unique<audioctl::AudioControl>();
  // Follows the main control's choice of null output, and must come before Initialise.
  Viz3od1->ForceNullOutput(Viz3od().OnNullOutput());
  playerReports_ = std::make_unique<PlayerReports>(this);
  Viz3od1->SetEvents(playerReports_.get());
  const int16_t device = Settings().AudioDevice0ForDefault;
  // Two test players plus one per track, so numbers 0 to 7 for six tracks. winId() makes Qt create
  // the native window if it does not exist yet.
  Viz3od1->Initialise(2 + kMedleyTracks, intptr_t(winId()), device, device, device, device);
  medley::TrackEditors editors{};
  for (int t = 0; t < kMedleyTracks; ++t) {
    // Track t plays on player 2 + t: track 3, the fourth row, uses player 5.
    ActiveSoundEditor[size_t(t)]->SetOutput(Viz3od1.get(), int16_t(2 + t));
    editors[size_t(t)] = ActiveSoundEditor[size_t(t)].get();
  }
  // The callback reads PictureEd, which Build fills, so it can only be called once Build has run.
  // Asking through a callback gives the test play the selection as it is at that moment, not a
  // copy from the start.
  testPlay_ = std::make_unique<medley::MedleyTestPlay>(State, *Viz3od1, editors, [this](int t) { return Part(t); });
  Build();
  connect(&Timer1, &QTimer::timeout, this, &FormMedley::Timer1_Timer);
  // Must follow Build, as it writes to the labels created there.
  Timer1_Timer();  // the labels from the start
  // 40 ms gives about 25 refreshes a second.
  Timer1.start(40);
}

// Asks the work to stop first, then destroys the objects from the users down to what they use.
FormMedley::~FormMedley() {
  Timer1.stop();
  // A program-wide flag, raised so that long operations give up early and the resets below do not
  // wait for their full length.
  AbortRequested.store(true);
  for (auto& e : ActiveSoundEditor) e->Cancel();
  ActiveSoundEditorMix->Cancel();
  // The test play holds pointers to the editors and a reference to Viz3od1, so it goes before
  // both.
  testPlay_.reset();
  // The workers end before the reports go; the mix first, as its join reads the tracks.
  ActiveSoundEditorMix.reset();
  // Left to member order, the editors would outlive reports_ and Viz3od1, which are declared after
  // them and so destroyed earlier, while still pointing at both.
  for (auto& e : ActiveSoundEditor) e.reset();
  // Detaches the adapter before the players are closed, so that their closing is not reported to a
  // window being destroyed.
  Viz3od1->SetEvents(nullptr);
  Viz3od1->CloseAll();
  // Lowered only once the editors are gone. Left raised, it would also abort later operations
  // elsewhere that check it.
  AbortRequested.store(false);
}

// Creates the widgets first and connects the control column afterwards, so that setting initial
// values there runs none of the window's handlers. Widgets are children of the window or of a
// frame, and Qt deletes them with their parent.
void FormMedley::Build() {
  auto* bar = new QMenuBar(this);
  PopFile = bar->addMenu("File");
  connect(PopFile->addAction("Load Medley Project"), &QAction::triggered, this, &FormMedley::LoadProject_Click);
  connect(PopFile->addAction("Save Medley Project"), &QAction::triggered, this, &FormMedley::SaveProject_Click);
  PopFile->addSeparator();
  // The indices match the CommandExport buttons: 0 for Wave, 1 for Mp3.
  connect(PopFile->addAction("Export in Wave"), &QAction::triggered, this, [this] { CommandExport_Click(0); });
  connect(PopFile->addAction("Export in Mp3"), &QAction::triggered, this, [this] { CommandExport_Click(1); });
  PopFile->addSeparator();
  PopFile->addAction("Close");
  // The menu bar is a plain child without a layout, so nothing reserves its space; the rows have
  // to start below its height.
  const int top = bar->sizeHint().height() + 4;
  for (int t = 0; t < kMedleyTracks; ++t) {
    // Rows are 90 + 6 = 96 pixels apart, so the third one (t = 2) starts at top + 192.
    const int y = top + t * (kRowHeight + kRowGap);
    ButtonTrSel[size_t(t)] = Button(this, QString("Song %1").arg(t + 1), 4, y, kWaveLeft - 8, kRowHeight);
    // t is captured by value; a reference would dangle once the loop has ended.
    connect(ButtonTrSel[size_t(t)], &KawButton::Click, this, [this, t] { ButtonTrSel_Click(t); });
    auto* view = new SoundEditorView(this);
    view->setGeometry(kWaveLeft, y, kWaveWidth, kRowHeight);
    // Stores the range under the row's own track, whichever track is current.
    connect(view, &SoundEditorView::SelectionChanged, this,
            [this, t](bool has, int32_t s, int32_t e) { State.StoreRange(t, has, s, e); });
    // A new range or a seek also makes its row the current track; other kinds of action are
    // ignored. The old selection has to be remembered when the range begins, since
    // SelectionChanged later replaces the one in State.
    connect(view, &SoundEditorView::MouseAction, this, [this, t](int kind, int32_t ms) {
      if (kind == SoundEditorView::kRangeBegun) {
        State.CurrentTrack = t;
        State.RememberUndoSelection(t);
      } else if (kind == SoundEditorView::kSeek) {
        State.CurrentTrack = t;
        ActiveSoundEditor[size_t(t)]->MoveCursor(ms);
        SeekAudioLyrics(ms);
      }
    });
    PictureEd[size_t(t)] = view;
    auto* bar_ = new ExProgressBar(this);
    // Covers the lowest 8 pixels of the waveform, from y + 82 to y + 90. It shows above the view
    // because Qt stacks later siblings on top.
    bar_->setGeometry(kWaveLeft, y + kRowHeight - 8, kWaveWidth, 8);
    bar_->hide();
    ExProgWavAnalysis[size_t(t)] = bar_;
  }
  // The zoom frame stands beside the current row's waveform.
  FrameZoom = new QFrame(this);
  FrameZoom->setGeometry(kWaveLeft + kWaveWidth + 4, top, 56, kRowHeight);
  Label(FrameZoom, "Zoom", 2, 0, 52);
  const char* zoom[3] = {"All", "Start", "End"};
  for (int i = 0; i < 3; ++i) {
    // The tops are 22, 45 and 68, so the last button ends at 89, just inside the 90 pixel frame.
    ButtonZoom[size_t(i)] = Button(FrameZoom, zoom[i], 2, 22 + i * 23, 52, 21);
    connect(ButtonZoom[size_t(i)], &KawButton::Click, this, [this, i] { ButtonZoom_Click(i); });
  }
  // The zoom frame covers 834 to 890, which leaves a gap of 6 pixels before this column.
  const int left = kWaveLeft + kWaveWidth + 66;
  FrameControl = new QFrame(this);
  FrameControl->setGeometry(left, top, 300, 500);
  // Positions given with f count from the frame's corner; those given with this count from the
  // window's and need left and top added.
  QWidget* f = FrameControl;
  ButtonLoad = Button(f, "Load", 0, 0, 96);
  ButtonRemove = Button(f, "Remove", 100, 0, 96);
  ButtonSetStart = Button(f, "Set start", 0, 30, 96);
  ButtonSetStop = Button(f, "Set end", 100, 30, 96);
  ButtonStartm = Button(f, "Start -", 0, 60, 46);
  ButtonStartP = Button(f, "Start +", 50, 60, 46);
  ButtonEndM = Button(f, "End -", 100, 60, 46);
  ButtonEndP = Button(f, "End +", 150, 60, 46);
  LabelIN = Label(f, "0", 240, 90, 50);
  Label(f, "Fade IN (ms)", 0, 90, 100);
  SliderIN = new CustomSlider(f);
  SliderIN->setGeometry(100, 90, 136, 20);
  LabelOUT = Label(f, "0", 240, 114, 50);
  Label(f, "Fade OUT (ms)", 0, 114, 100);
  SliderOUT = new CustomSlider(f);
  SliderOUT->setGeometry(100, 114, 136, 20);
  // Fades run from 0 to 5000 ms, which fits the int16_t that Scroll delivers.
  for (CustomSlider* s : {SliderIN, SliderOUT}) {
    s->setOrientation(sldHorizontal);
    s->setMin(0);
    s->setMax(5000);
    s->setPos(0);
  }
  TextGain = new QLineEdit("0", f);
  TextGain->setGeometry(0, 144, 46, 22);
  ButtonGain = Button(f, "Gain %", 50, 143, 70);
  TextPitch = new QLineEdit("0", f);
  TextPitch->setGeometry(126, 144, 46, 22);
  ButtonPitch = Button(f, "Pitch", 176, 143, 70);
  ButtonUndo = Button(f, "Undo", 0, 174, 96);
  ButtonUndoSel = Button(f, "Undo range", 100, 174, 96);
  ButtonPlay = Button(f, "Play", 0, 210, 62);
  ButtonPause = Button(f, "Pause", 66, 210, 62);
  ButtonStop = Button(f, "Stop", 132, 210, 62);
  ButtonTestStart = Button(f, "Test part", 0, 240, 96);
  ButtonTestEnd = Button(f, "Test end", 100, 240, 96);
  Label(f, "Medley test", 0, 276, 120);
  ButtonTest = Button(f, "Play", 0, 296, 46);
  ButtonMixPause = Button(f, "Pause", 50, 296, 46);
  ButtonMixStop = Button(f, "Stop", 100, 296, 46);
  ButtonRw = Button(f, "<<", 150, 296, 46);
  ButtonFw = Button(f, ">>", 200, 296, 46);
  CommandExport[0] = Button(f, "Save in WAVE", 0, 340, 120);
  CommandExport[0]->setToolTip("Export mixing in Wav Format");
  CommandExport[1] = Button(f, "Save in MP3", 126, 340, 120);
  CommandExport[1]->setToolTip("Export mixing in Mp3 Format");
  CmdOptMidiMp3 = Button(f, "MP3 quality", 0, 370, 120);
  // Close and Abort lie over the frame's lower part but are children of the window, so disabling
  // FrameControl leaves them usable. They must be created after the frame, or it would be stacked
  // above them and take their clicks.
  CmdClose = Button(this, "Close", left, top + 400, 96);
  cmd_abort = Button(this, QString::fromStdString(Tx("abort", "Abort")), left + 100, top + 400, 96);
  // What the timer shows of the current track and the test play.
  LabelTrack = Label(this, "", left, top + 432, 250);
  LabelFilename = Label(this, "", left, top + 452, 300);
  Label(this, "Start", left, top + 472, 40);
  LabelStart = Label(this, "", left + 42, top + 472, 80);
  Label(this, "End", left + 126, top + 472, 40);
  labelEnd = Label(this, "", left + 168, top + 472, 80);
  Label(this, "Gain", left, top + 492, 40);
  LabelEdgain = Label(this, "", left + 42, top + 492, 80);
  Label(this, "Pitch", left + 126, top + 492, 40);
  LabelEdtone = Label(this, "", left + 168, top + 492, 80);
  Label(this, " Mix Current Time   Total time", left, top + 516, 250);
  LabelTiming = Label(this, "", left, top + 536, 120);
  LabelTotDur = Label(this, "", left + 126, top + 536, 120);
  // With six tracks this is top + 576, where the next row would start; the hint, progress bar and
  // lyrics follow below.
  const int bottom = top + kMedleyTracks * (kRowHeight + kRowGap);
  Label2 = Label(this, "Use Mouse Left Click to select an Area, Right click to seek sound", kWaveLeft, bottom, kWaveWidth);
  ExProgressBar1 = new ExProgressBar(this);
  ExProgressBar1->setGeometry(4, bottom + 24, kWaveLeft + kWaveWidth - 4, 14);
  LabelPinfo = Label(this, "-", 4, bottom + 42, kWaveLeft + kWaveWidth);
  PictureKar = new QLabel(this);
  PictureKar->setGeometry(4, bottom + 66, kWaveLeft + kWaveWidth - 4, 56);
  PictureKar->setStyleSheet("background: black");
  MP3ExpControl1 = new MP3ExpControl(this);
  MP3ExpControl1->move(left, top + 372);
  // Starts with no width, so nothing of it covers the controls beneath.
  MP3ExpControl1->resize(0, MP3ExpControl1->height());
  resize(left + 310, bottom + 126);

  // The current track is read at the click, not when the connection is made.
  connect(ButtonLoad, &KawButton::Click, this, [this] { LoadTrackFile(State.CurrentTrack); });
  connect(ButtonRemove, &KawButton::Click, this, &FormMedley::ButtonRemove_Click);
  // The start is taken when the button goes down, the end only on a completed click.
  connect(ButtonSetStart, &KawButton::MouseDown, this, &FormMedley::ButtonSetStart_MouseDown);
  connect(ButtonSetStop, &KawButton::Click, this, &FormMedley::ButtonSetStop_Click);
  // The point buttons move by 50 ms a click, so four clicks on "Start +" shift the start by 200
  // ms.
  connect(ButtonStartm, &KawButton::Click, this, [this] { MovePoint(true, -50); });
  connect(ButtonStartP, &KawButton::Click, this, [this] { MovePoint(true, 50); });
  connect(ButtonEndM, &KawButton::Click, this, [this] { MovePoint(false, -50); });
  connect(ButtonEndP, &KawButton::Click, this, [this] { MovePoint(false, 50); });
  connect(SliderIN, &CustomSlider::Scroll, this, [this](int16_t v) { SliderIN_Scroll(v); });
  connect(SliderOUT, &CustomSlider::Scroll, this, [this](int16_t v) { SliderOUT_Scroll(v); });
  // A double click resets the fade to 50 ms here and to 10 ms for the fade out. The handler is
  // called directly, so the result does not depend on setPos emitting Scroll.
  connect(SliderIN, &CustomSlider::DblClick, this, [this] { SliderIN->setPos(50); SliderIN_Scroll(50); });
  connect(SliderOUT, &CustomSlider::DblClick, this, [this] { SliderOUT->setPos(10); SliderOUT_Scroll(10); });
  // editingFinished comes on Return and also when the field loses focus, so validation may run
  // without a key press.
  connect(TextGain, &QLineEdit::editingFinished, this, &FormMedley::TextGain_Validate);
  connect(TextPitch, &QLineEdit::editingFinished, this, &FormMedley::TextPitch_Validate);
  connect(ButtonGain, &KawButton::Click, this, &FormMedley::ButtonGain_Click);
  connect(ButtonPitch, &KawButton::Click, this, &FormMedley::ButtonPitch_Click);
  connect(ButtonUndo, &KawButton::Click, this, &FormMedley::ButtonUndo_Click);
  connect(ButtonUndoSel, &KawButton::Click, this, &FormMedley::ButtonUndoSel_Click);
  connect(ButtonPlay, &KawButton::Click, this, &FormMedley::ButtonPlay_Click);
  connect(ButtonPause, &KawButton::Click, this, &FormMedley::ButtonPause_Click);
  connect(ButtonStop, &KawButton::Click, this, &FormMedley::ButtonStop_Click);
  connect(CmdOptMidiMp3, &KawButton::Click, this, &FormMedley::CmdOptMidiMp3_Click);
  connect(ButtonTestStart, &KawButton::Click, this, &FormMedley::ButtonTestStart_Click);
  connect(ButtonTestEnd, &KawButton::Click, this, &FormMedley::ButtonTestEnd_Click);
  // The test play already exists here, because the constructor creates it before calling Build.
  connect(ButtonTest, &KawButton::Click, this, [this] { testPlay_->Start(); });
  connect(ButtonMixPause, &KawButton::Click, this, [this] { testPlay_->Pause(); });
  connect(ButtonMixStop, &KawButton::Click, this, [this] { testPlay_->Stop(); });
  connect(ButtonFw, &KawButton::Click, this, [this] { testPlay_->StepForward(); });
  connect(ButtonRw, &KawButton::Click, this, [this] { testPlay_->StepBack(); });
  for (int i = 0; i < 2; ++i) connect(CommandExport[size_t(i)], &KawButton::Click, this, [this, i] { CommandExport_Click(i); });
  connect(CmdClose, &KawButton::Click, this, &FormMedley::CmdClose_Click);
  connect(cmd_abort, &KawButton::Click, this, &FormMedley::cmd_abort_Click);
  // Selects the first track, and comes last because the selection needs the finished widgets.
  ButtonTrSel_Click(0);
}

// Reads the selection from the waveform view, not from State. Without a selection both ends stay 0
// and the false flag tells GetTrackSelection so, which then decides the part.
medley::TrackPart FormMedley::Part(int track) const {
  bool has = false;
  int32_t vs = 0, ve = 0;
  has = PictureEd[size_t(track)]->Selection(&vs, &ve);
  medley::TrackPart p;
  medley::GetTrackSelection(has, vs, ve, &p.start, &p.end);
  return p;
}

// Sets the range on the current row's view; State is updated through the view's SelectionChanged
// connection, not here. CurrentTrack is used as an index unchecked, so it must be a valid track.
void FormMedley::SetRange(int32_t start, int32_t end) {
  PictureEd[size_t(State.CurrentTrack)]->SetSelection(true, start, end);
}

// In milliseconds, from the current track's own editor; the test play's position is separate.
int32_t FormMedley::Position() const { return ActiveSoundEditor[size_t(State.CurrentTrack)]->PositionMs(); }

}  // namespace tb
