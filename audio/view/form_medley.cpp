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

#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "audio/medley/medley_export.h"
#include "audio/medley/medley_project.h"
#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "controls/mp3_exp_control.h"
#include "controls/placed_controls.h"
#include "controls/sound_editor_view.h"
#include "core/abort_requested.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/file_dialogs.h"
#include "core/helper_app_conversion.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "karaoke/audio_lyric_playback.h"
#include "karaoke/karaoke_services.h"
#include "karaoke/karaoke_surface.h"
#include "midi/lyric_chord_state.h"
#include "platform/audioctl/audio_control.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songs/audio_song_load.h"

namespace tb {
namespace {

using forms::Twips;
using medley::kMedleyTracks;
using soundedit::Operation;

constexpr int kRowHeight = 90, kRowGap = 6, kWaveLeft = 70, kWaveWidth = 760;
constexpr const char* kProjectFilter = "File Tamboro Medley Project  (*.tmpj)|*.tmpj";
constexpr uint32_t kCurrentTrackColour = 0x0000C0, kTrackColour = 0x242424;  // RGB(192, 0, 0), RGB(36, 36, 36)
constexpr uint32_t kLyricColour = 0xFEF8EB, kSungColour = 0x0000FF;        // RGB(235, 248, 254), red
constexpr int kPlaying = 1;

KawButton* Button(QWidget* parent, const QString& caption, int x, int y, int w, int h = 24) {
  return PlacedButton(parent, caption, {x, y, w, h});
}

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w) { return PlacedLabel(parent, text, {x, y, w, 20}); }

// The number that the text's leading characters spell, within [low, high].
int32_t LeadingNumber(const QString& text, int32_t low, int32_t high) {
  const std::string s = text.trimmed().toStdString();
  size_t n = 0;
  if (n < s.size() && (s[n] == '-' || s[n] == '+')) ++n;
  while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n]))) ++n;
  const long long v = n && std::isdigit(static_cast<unsigned char>(s[n - 1])) ? std::stoll(s.substr(0, std::min<size_t>(n, 12))) : 0;
  return int32_t(std::clamp<long long>(v, low, high));
}

std::string TempExportFile() { return Paths().TempFolderPath + "/temp_exp.wav"; }

}  // namespace

// An editor's reports, from whatever thread runs its operation, queued on to the window.
class FormMedley::Reports : public soundedit::SoundEditorEvents {
 public:
  Reports(FormMedley* w, int track) : w_(w), track_(track) {}
  void Begun(Operation op) override {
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
    QMetaObject::invokeMethod(w_, [guard, f] { if (guard && guard->testPlay_) f(guard.data()); }, Qt::QueuedConnection);
  }
  FormMedley* w_;
};

FormMedley::FormMedley(QWidget* parent) : QDialog(parent), LoadSong(LoadAudioSong) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Medley creator");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  const std::string work = Paths().TempFolderPath;
  for (int t = 0; t < kMedleyTracks; ++t) {
    reports_[size_t(t)] = std::make_unique<Reports>(this, t);
    ActiveSoundEditor[size_t(t)] = std::make_unique<soundedit::SoundEditor>(work, reports_[size_t(t)].get());
  }
  reports_[kMedleyTracks] = std::make_unique<Reports>(this, -1);
  ActiveSoundEditorMix = std::make_unique<soundedit::SoundEditor>(work, reports_[kMedleyTracks].get());
  // Players 0 and 1 carry the test play, 2 to 7 the tracks' own playback.
  Viz3od1 = std::make_unique<audioctl::AudioControl>();
  Viz3od1->ForceNullOutput(Viz3od().OnNullOutput());
  playerReports_ = std::make_unique<PlayerReports>(this);
  Viz3od1->SetEvents(playerReports_.get());
  const int16_t device = Settings().AudioDevice0ForDefault;
  Viz3od1->Initialise(2 + kMedleyTracks, intptr_t(winId()), device, device, device, device);
  medley::TrackEditors editors{};
  for (int t = 0; t < kMedleyTracks; ++t) {
    ActiveSoundEditor[size_t(t)]->SetOutput(Viz3od1.get(), int16_t(2 + t));
    editors[size_t(t)] = ActiveSoundEditor[size_t(t)].get();
  }
  testPlay_ = std::make_unique<medley::MedleyTestPlay>(State, *Viz3od1, editors, [this](int t) { return Part(t); });
  Build();
  connect(&Timer1, &QTimer::timeout, this, &FormMedley::Timer1_Timer);
  Timer1_Timer();  // the labels from the start
  Timer1.start(40);
}

FormMedley::~FormMedley() {
  Timer1.stop();
  AbortRequested.store(true);
  for (auto& e : ActiveSoundEditor) e->Cancel();
  ActiveSoundEditorMix->Cancel();
  testPlay_.reset();
  // The workers end before the reports go; the mix first, as its join reads the tracks.
  ActiveSoundEditorMix.reset();
  for (auto& e : ActiveSoundEditor) e.reset();
  Viz3od1->SetEvents(nullptr);
  Viz3od1->CloseAll();
  AbortRequested.store(false);
}

void FormMedley::Build() {
  auto* bar = new QMenuBar(this);
  PopFile = bar->addMenu("File");
  connect(PopFile->addAction("Load Medley Project"), &QAction::triggered, this, &FormMedley::LoadProject_Click);
  connect(PopFile->addAction("Save Medley Project"), &QAction::triggered, this, &FormMedley::SaveProject_Click);
  PopFile->addSeparator();
  connect(PopFile->addAction("Export in Wave"), &QAction::triggered, this, [this] { CommandExport_Click(0); });
  connect(PopFile->addAction("Export in Mp3"), &QAction::triggered, this, [this] { CommandExport_Click(1); });
  PopFile->addSeparator();
  PopFile->addAction("Close");
  const int top = bar->sizeHint().height() + 4;
  for (int t = 0; t < kMedleyTracks; ++t) {
    const int y = top + t * (kRowHeight + kRowGap);
    ButtonTrSel[size_t(t)] = Button(this, QString("Song %1").arg(t + 1), 4, y, kWaveLeft - 8, kRowHeight);
    connect(ButtonTrSel[size_t(t)], &KawButton::Click, this, [this, t] { ButtonTrSel_Click(t); });
    auto* view = new SoundEditorView(this);
    view->setGeometry(kWaveLeft, y, kWaveWidth, kRowHeight);
    connect(view, &SoundEditorView::SelectionChanged, this,
            [this, t](bool has, int32_t s, int32_t e) { State.StoreRange(t, has, s, e); });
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
    ButtonZoom[size_t(i)] = Button(FrameZoom, zoom[i], 2, 22 + i * 23, 52, 21);
    connect(ButtonZoom[size_t(i)], &KawButton::Click, this, [this, i] { ButtonZoom_Click(i); });
  }
  const int left = kWaveLeft + kWaveWidth + 66;
  FrameControl = new QFrame(this);
  FrameControl->setGeometry(left, top, 300, 500);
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
  MP3ExpControl1->resize(0, MP3ExpControl1->height());
  resize(left + 310, bottom + 126);

  connect(ButtonLoad, &KawButton::Click, this, [this] { LoadTrackFile(State.CurrentTrack); });
  connect(ButtonRemove, &KawButton::Click, this, &FormMedley::ButtonRemove_Click);
  connect(ButtonSetStart, &KawButton::MouseDown, this, &FormMedley::ButtonSetStart_MouseDown);
  connect(ButtonSetStop, &KawButton::Click, this, &FormMedley::ButtonSetStop_Click);
  connect(ButtonStartm, &KawButton::Click, this, [this] { MovePoint(true, -50); });
  connect(ButtonStartP, &KawButton::Click, this, [this] { MovePoint(true, 50); });
  connect(ButtonEndM, &KawButton::Click, this, [this] { MovePoint(false, -50); });
  connect(ButtonEndP, &KawButton::Click, this, [this] { MovePoint(false, 50); });
  connect(SliderIN, &CustomSlider::Scroll, this, [this](int16_t v) { SliderIN_Scroll(v); });
  connect(SliderOUT, &CustomSlider::Scroll, this, [this](int16_t v) { SliderOUT_Scroll(v); });
  connect(SliderIN, &CustomSlider::DblClick, this, [this] { SliderIN->setPos(50); SliderIN_Scroll(50); });
  connect(SliderOUT, &CustomSlider::DblClick, this, [this] { SliderOUT->setPos(10); SliderOUT_Scroll(10); });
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
  connect(ButtonTest, &KawButton::Click, this, [this] { testPlay_->Start(); });
  connect(ButtonMixPause, &KawButton::Click, this, [this] { testPlay_->Pause(); });
  connect(ButtonMixStop, &KawButton::Click, this, [this] { testPlay_->Stop(); });
  connect(ButtonFw, &KawButton::Click, this, [this] { testPlay_->StepForward(); });
  connect(ButtonRw, &KawButton::Click, this, [this] { testPlay_->StepBack(); });
  for (int i = 0; i < 2; ++i) connect(CommandExport[size_t(i)], &KawButton::Click, this, [this, i] { CommandExport_Click(i); });
  connect(CmdClose, &KawButton::Click, this, &FormMedley::CmdClose_Click);
  connect(cmd_abort, &KawButton::Click, this, &FormMedley::cmd_abort_Click);
  ButtonTrSel_Click(0);
}

medley::TrackPart FormMedley::Part(int track) const {
  bool has = false;
  int32_t vs = 0, ve = 0;
  has = PictureEd[size_t(track)]->Selection(&vs, &ve);
  medley::TrackPart p;
  medley::GetTrackSelection(has, vs, ve, &p.start, &p.end);
  return p;
}

void FormMedley::SetRange(int32_t start, int32_t end) {
  PictureEd[size_t(State.CurrentTrack)]->SetSelection(true, start, end);
}

int32_t FormMedley::Position() const { return ActiveSoundEditor[size_t(State.CurrentTrack)]->PositionMs(); }

bool FormMedley::LoadIntoEditor(int track, const std::string& path, int32_t gainPercent, int32_t pitchSemitones) {
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(track)].get();
  e->CloseSound();
  PictureEd[size_t(track)]->SetWaveform({}, 0);
  // The analysis follows in the same job: the editor is still busy when its load reports.
  return e->Post([e, path, gainPercent, pitchSemitones] {
    if (e->Load(path) != soundedit::kDone) return;
    if (gainPercent != 0) e->ChangeVolume(0, -1, soundedit::SoundEditor::kAllChannels, float(gainPercent + 100));
    if (pitchSemitones != 0) e->ShiftPitch(0, -1, float(pitchSemitones));
    e->Analyse();
  });
}

void FormMedley::LoadTrackFile(int track) {
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(
      this, "", "Audio files MP3,Wav,Wma(*.mp3;*.wav;*.wma)|*.mp3;*.wav;*.wma|");
  if (!path || path->empty()) return;
  State.CurrentTrack = track;
  medley::MedleyTrack& t = State.MedleyTracks[size_t(track)];
  t = medley::MedleyTrack{};
  t.TrackFilePath = *path;
  SetFadeSliders(0, 0);
  TextGain->setText("0");
  TextPitch->setText("0");
  LoadIntoEditor(track, *path, 0, 0);
}

void FormMedley::ButtonRemove_Click() {
  if (DialogBox().QueryEx(this, "Remove the file from mix?", Tx("info_title", "Info"), DialogBox().YesNo(), 0,
                          false) != 1)
    return;
  const int i = State.CurrentTrack;
  SetFadeSliders(0, 0);
  ActiveSoundEditor[size_t(i)]->CloseSound();
  PictureEd[size_t(i)]->SetWaveform({}, 0);
  medley::MedleyTrack& t = State.MedleyTracks[size_t(i)];
  t.TrackFilePath.clear();
  t.PartStartMs = t.PartEndMs = t.GainPercent = t.PitchSemitones = 0;
  ExProgWavAnalysis[size_t(i)]->hide();
}

void FormMedley::ButtonTrSel_Click(int index) {
  State.CurrentTrack = index;
  const medley::MedleyTrack& t = State.MedleyTracks[size_t(index)];
  const int32_t in = t.FadeInMs, out = t.FadeOutMs;
  SetFadeSliders(in, out);
  for (int i = 0; i < kMedleyTracks; ++i)
    if (i != index) ActiveSoundEditor[size_t(i)]->Stop();
  testPlay_->Stop();
  ShowCurrentTrack();
}

void FormMedley::ButtonSetStart_MouseDown() { SetRange(Position(), Part(State.CurrentTrack).end); }

void FormMedley::ButtonSetStop_Click() {
  const medley::TrackPart p = Part(State.CurrentTrack);
  const int32_t e = Position();
  if (p.start < e) SetRange(p.start, e);
}

void FormMedley::MovePoint(bool start, int32_t deltaMs) {
  medley::TrackPart p = Part(State.CurrentTrack);
  if (start)
    p.start = std::max(0, p.start + deltaMs);
  else
    p.end = std::max(p.start, p.end + deltaMs);
  SetRange(p.start, p.end);
}

void FormMedley::ButtonZoom_Click(int index) {
  SoundEditorView* v = PictureEd[size_t(State.CurrentTrack)];
  const medley::TrackPart p = Part(State.CurrentTrack);
  if (index == 0) v->ShowRange(0, -1);
  if (index == 1 || index == 2) {
    const int32_t from = std::max(0, (index == 1 ? p.start : p.end) - 5000);
    v->ShowRange(from, from + 10000);
  }
}

void FormMedley::SetFadeSliders(int32_t in, int32_t out) {
  SliderIN->setPos(in);
  SliderIN_Scroll(in);
  SliderOUT->setPos(out);
  SliderOUT_Scroll(out);
}

void FormMedley::SliderIN_Scroll(int value) {
  LabelIN->setText(QString::number(SliderIN->Pos()));
  State.MedleyTracks[size_t(State.CurrentTrack)].FadeInMs = value;
}

void FormMedley::SliderOUT_Scroll(int value) {
  LabelOUT->setText(QString::number(SliderOUT->Pos()));
  State.MedleyTracks[size_t(State.CurrentTrack)].FadeOutMs = value;
}

void FormMedley::TextGain_Validate() { TextGain->setText(QString::number(LeadingNumber(TextGain->text(), -50, 100))); }

void FormMedley::TextPitch_Validate() { TextPitch->setText(QString::number(LeadingNumber(TextPitch->text(), -6, 5))); }

void FormMedley::ButtonGain_Click() {
  ButtonGain->hide();
  const int32_t step = LeadingNumber(TextGain->text(), -50, 100);
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  // Bookkept once the editor has applied it (its end report).
  if (!e->Post([e, step] {
        if (e->ChangeVolume(0, -1, soundedit::SoundEditor::kAllChannels, float(100 + step)) == soundedit::kDone)
          e->Analyse();
      })) {
    ButtonGain->show();
    return;
  }
  State.GainStep(step);
  TextGain->setText("0");
}

void FormMedley::ButtonPitch_Click() {
  ButtonPitch->hide();
  const int32_t step = LeadingNumber(TextPitch->text(), -6, 5);
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  if (!e->Post([e, step] { e->ShiftPitch(0, -1, float(step)); })) {
    ButtonPitch->show();
    return;
  }
  State.PitchStep(step);
  TextPitch->setText("0");
}

void FormMedley::ButtonUndo_Click() {
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  ButtonUndo->hide();
  if (!e->Post([e] {
        if (e->Undo() == soundedit::kDone) e->Analyse();
      })) {
    ButtonUndo->show();
    return;
  }
  State.UndoSteps();
}

void FormMedley::ButtonUndoSel_Click() {
  medley::MedleyTrack& t = State.MedleyTracks[size_t(State.CurrentTrack)];
  t.PartStartMs = t.UndoStartMs;
  t.PartEndMs = t.UndoEndMs;
  SetRange(t.PartStartMs, t.PartEndMs);
  t.UndoStartMs = t.UndoEndMs = 0;
}

void FormMedley::ButtonTestStart_Click() {
  testPlay_->Stop();
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  if (e->LengthMs() <= 0) return;
  const medley::TrackPart p = Part(State.CurrentTrack);
  e->PlayRange(p.start, p.end);
  PrepareLyrics(p.start);
}

void FormMedley::ButtonTestEnd_Click() {
  testPlay_->Stop();
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  if (e->LengthMs() <= 0) return;
  const int32_t end = std::max(5000, Part(State.CurrentTrack).end);
  e->PlayRange(end - 5000, end);
  PrepareLyrics(end - 5000);
}

void FormMedley::ButtonPlay_Click() {
  ActiveSoundEditor[size_t(State.CurrentTrack)]->Play();
  PrepareLyrics(0);
}

void FormMedley::ButtonPause_Click() { ActiveSoundEditor[size_t(State.CurrentTrack)]->Pause(); }

void FormMedley::ButtonStop_Click() {
  ActiveSoundEditor[size_t(State.CurrentTrack)]->Stop();
  SeekAudioLyrics(0);
}

void FormMedley::PrepareLyrics(int32_t fromMs) {
  medley::PrepareMedleyLyrics(State.MedleyTracks[size_t(State.CurrentTrack)].TrackFilePath, fromMs);
}

void FormMedley::CmdOptMidiMp3_Click() {
  MP3ExpControl1->resize(forms::Twips(MP3ExpControl::kShownWidthTwips), MP3ExpControl1->height());
  MP3ExpControl1->show();
  MP3ExpControl1->raise();
}

void FormMedley::Timer1_Timer() {
  const bool playing = testPlay_->Tick();
  ShowCurrentTrack();
  LabelTotDur->setText(QString::fromStdString(FormatTimeString(State.MedleyLengthMs, true, false)));
  if (Viz3od1->Status(State.TestPlayer) == kPlaying)
    LabelTiming->setText(QString::fromStdString(FormatTimeString(State.ElapsedMs, true, false)));
  if (playing) DrawLyrics();
  const medley::MedleyTrack& t = State.MedleyTracks[size_t(State.CurrentTrack)];
  const bool undoSel = t.UndoStartMs >= 1 && t.UndoEndMs >= 1;
  if (ButtonUndoSel->isEnabled() != undoSel) ButtonUndoSel->setEnabled(undoSel);
  for (int i = 0; i < kMedleyTracks; ++i) {
    const bool busy = ActiveSoundEditor[size_t(i)]->Busy();
    if (i == State.CurrentTrack && !busy) {
      ButtonGain->show();
      ButtonPitch->show();
      ButtonUndo->show();
    }
    PictureEd[size_t(i)]->SetCursorMs(ActiveSoundEditor[size_t(i)]->PositionMs());
  }
}

void FormMedley::ShowCurrentTrack() {
  const int current = State.CurrentTrack;
  const medley::MedleyTrack& t = State.MedleyTracks[size_t(current)];
  const auto show = [](QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
  };
  LabelTrack->setText(QString("AUDIO TRACK : %1").arg(current + 1));
  show(LabelFilename, QString::fromStdString(GetFileNameFromPath(t.TrackFilePath, true)));
  show(LabelStart, QString::number(t.PartStartMs));
  show(labelEnd, t.PartEndMs == -1 ? QString("End") : QString::number(t.PartEndMs));
  show(LabelEdgain, QString::number(t.GainPercent));
  show(LabelEdtone, QString::number(t.PitchSemitones));
  for (int i = 0; i < kMedleyTracks; ++i) {
    KawButton* b = ButtonTrSel[size_t(i)];
    const uint32_t colour = i == current ? kCurrentTrackColour : kTrackColour;
    if (b->FaceColor() != colour) b->setFaceColor(colour);
  }
  const int y = ButtonTrSel[size_t(current)]->y();
  if (FrameZoom->y() != y) FrameZoom->move(FrameZoom->x(), y);
  // The sliders show the fades of the part the test play has moved to.
  if (SliderIN->Pos() != t.FadeInMs || SliderOUT->Pos() != t.FadeOutMs) SetFadeSliders(t.FadeInMs, t.FadeOutMs);
}

void FormMedley::DrawLyrics() {
  const KaraokeLyrics& k = Lyrics();
  const std::string line = k.Line(k.AudioCurrentLine), next = k.Line(k.AudioCurrentLine + 1);
  QString sung = DisplayText(k.AudioSungText);
  if (Settings().ulcaseKar == 1) sung = sung.toUpper();
  if (Settings().ulcaseKar == 2) sung = sung.toLower();
  QPixmap picture(PictureKar->size());
  picture.fill(Qt::black);
  QPainter p(&picture);
  QFont font = p.font();
  font.setPixelSize(20);
  p.setFont(font);
  const int ascent = p.fontMetrics().ascent();
  p.setPen(forms::Bgr(kLyricColour));
  p.drawText(10, 2 + ascent, DisplayText(line));
  p.drawText(10, 28 + ascent, DisplayText(next));
  p.setPen(forms::Bgr(kSungColour));
  p.drawText(10, 2 + ascent, sung);
  p.end();
  PictureKar->setPixmap(picture);
}

void FormMedley::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F: testPlay_->StepForward(); break;
    case Qt::Key_R: testPlay_->StepBack(); break;
    case Qt::Key_Escape: testPlay_->Stop(); break;
    case Qt::Key_Space: testPlay_->Start(); break;
    default: break;
  }
}

void FormMedley::CmdClose_Click() {
  if (DialogBox().QueryEx(this, "Close Mixing/Editor page?", Tx("info_title", "Info"), DialogBox().YesNo(), 0,
                          false) == 1)
    close();
}

void FormMedley::SetControlsEnabled(bool on) {
  FrameControl->setEnabled(on);
  PopFile->setEnabled(on);
}

void FormMedley::cmd_abort_Click() {
  AbortRequested.store(true);
  for (auto& e : ActiveSoundEditor) e->Cancel();
  ActiveSoundEditorMix->Cancel();
  SetControlsEnabled(true);
}

void FormMedley::EditorBegun(int track, Operation op) {
  if (track < 0) {
    if (op == Operation::kMix) {
      ExProgressBar1->setValue(0);
      LabelPinfo->setText("Status: Mixing songs 0%");
    }
    return;
  }
  if (op == Operation::kReading && projectLoads_ > 0) {
    const std::string& song = State.MedleyTracks[size_t(track)].TrackFilePath;
    LabelPinfo->setText(QString::fromStdString(" Loading :" + GetFileNameFromPath(song, true)));
  }
  if (op == Operation::kReading || op == Operation::kAnalysis) {
    ExProgWavAnalysis[size_t(track)]->show();
  } else if (op == Operation::kEdit) {
    LabelPinfo->setText(QString("Song %1 Elaboration start").arg(track + 1));
    ExProgressBar1->setValue(0);
  }
}

void FormMedley::EditorProgress(int track, Operation op, int percent) {
  if (track < 0) {
    if (AbortRequested.load()) ActiveSoundEditorMix->Cancel();
    LabelPinfo->setText(op == Operation::kSave ? QString("Exporting song to file %1%").arg(percent)
                                               : QString("Creating mixing %1%").arg(percent));
    ExProgressBar1->setValue(percent);
    return;
  }
  if (op == Operation::kReading || op == Operation::kAnalysis) {
    ExProgWavAnalysis[size_t(track)]->setValue(percent);
  } else if (op == Operation::kEdit) {
    if (AbortRequested.load()) ActiveSoundEditor[size_t(track)]->Cancel();
    LabelPinfo->setText(QString("Song %1 Apply effects").arg(track + 1));
    ExProgressBar1->setValue(percent);
  }
}

void FormMedley::EditorEnded(int track, Operation op, int32_t result) {
  if (track < 0) {
    if (op == Operation::kMix) LabelPinfo->setText(result == soundedit::kDone ? "Song mixing created" : "Join the songs");
    if (op == Operation::kSave && result == soundedit::kDone) {
      LabelPinfo->setText("Song Exported");
      ExProgressBar1->setValue(100);
    }
    return;
  }
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(track)].get();
  medley::MedleyTrack& t = State.MedleyTracks[size_t(track)];
  if (op == Operation::kReading) {
    if (result != soundedit::kDone) {
      const std::string path = t.TrackFilePath;
      t.TrackFilePath.clear();
      ExProgWavAnalysis[size_t(track)]->hide();
      DialogBox().Query("Cannot load file " + path + " due to error " + std::to_string(result), "OK", "", 0);
    }
  } else if (op == Operation::kAnalysis) {
    ExProgWavAnalysis[size_t(track)]->hide();
    SoundEditorView* v = PictureEd[size_t(track)];
    const int32_t start = t.PartStartMs, end = t.PartEndMs;
    v->SetWaveform(e->Peaks(), e->LengthMs());
    if (end != -1 && end != 0) v->SetSelection(true, start, end);
  }
  const bool read = op == Operation::kAnalysis || (op == Operation::kReading && result != soundedit::kDone);
  if (read && projectLoads_ > 0) {
    --projectLoads_;
    ExProgressBar1->setValue(100 * (projectSongs_ - projectLoads_) / projectSongs_);
    if (projectLoads_ == 0) FinishProjectLoad();
  }
}

void FormMedley::CommandExport_Click(int index) {
  std::array<int32_t, kMedleyTracks> lengths{};
  for (int t = 0; t < kMedleyTracks; ++t) lengths[size_t(t)] = ActiveSoundEditor[size_t(t)]->LengthMs();
  State.ComputeLengths(lengths);
  const int32_t length = State.MedleyLengthMs;
  const std::string error = Tx("error_title", "Error!"), warning = Tx("warning_title", "Warning!");
  if (length < 3000) {
    DialogBox().QueryEx(this, "Cannot export less than 3 seconds", error, DialogBox().OKOnly(), 0, false);
    return;
  }
  if (length > 3600000) {
    DialogBox().QueryEx(this, "Your mix is longer than 60 minutes. Mixing longer than 60 minutes are not allowed ",
                        error, DialogBox().OKOnly(), 0, false);
    return;
  }
  if (length > 1200000 &&
      DialogBox().QueryEx(this,
                          "Your mix is longer than 20 minutes. Mixing longer than 20 minutes is not recommended. "
                          "Proceed anyway?",
                          warning, DialogBox().YesNo(), 0, false) == 2)
    return;
  const std::string confirm =
      Tx("medley_finalize", "Close and finalize this song mix? ") + "\r\n" +
      Tx("medley_finalize_nb", " NB: After you export will be impossibile modify or save project");
  if (DialogBox().QueryEx(this, confirm, Tx("info_title", "Info"), DialogBox().YesNo(), 0, false) != 1) return;
  ExportMedley(index == 1);
}

void FormMedley::ExportMedley(bool asMp3) {
  std::error_code ec;
  std::filesystem::remove(TempExportFile(), ec);
  AbortRequested.store(false);
  const std::string name = SanitizeFileName("Medley1") + (asMp3 ? ".mp3" : ".wav");
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowSaveDialog(
      this, Paths().ExportedSongsPath + "/" + name, asMp3 ? "File MP3  (*.mp3)|*.mp3" : "File Wave  (*.wav)|*.wav");
  if (!chosen || chosen->empty()) return;
  const std::string target = *chosen;
  if (std::filesystem::exists(target, ec) &&
      DialogBox().Query(Tx("file_exists_overwrite", "File already exists, overwrite the file?"), DialogBox().YesNo(),
                        Tx("warning_title", "Warning!"), 0) != 1)
    return;
  SetControlsEnabled(false);
  testPlay_->Stop();
  medley::ReleaseSongPlayers();
  std::array<medley::TrackPart, kMedleyTracks> parts{};
  medley::TrackEditors editors{};
  for (int t = 0; t < kMedleyTracks; ++t) {
    parts[size_t(t)] = Part(t);
    editors[size_t(t)] = ActiveSoundEditor[size_t(t)].get();
  }
  const uint8_t quality = AudioPanels().Mp3ExportQuality;
  const std::string tmp = Paths().TempFolderPath;
  soundedit::SoundEditor* mix = ActiveSoundEditorMix.get();
  QPointer<FormMedley> guard(this);
  const medley::MedleyState state = State;
  const bool posted = mix->Post([=] {
    int32_t result = medley::JoinMedleyParts(state, editors, parts, *mix, AbortRequested);
    std::string why;
    bool ok = false;
    if (result == soundedit::kDone && AbortRequested.load()) result = soundedit::kCancelled;
    if (result == soundedit::kDone) {
      const medley::Mp3Converter convert = [quality](const std::string& s, const std::string& t, std::string* e) {
        return ConvertAudioWithHelperApp(s, t, quality, nullptr, e);
      };
      ok = medley::ExportMedleyFile(*mix, target, asMp3, tmp, convert, &result, &why);
    }
    QMetaObject::invokeMethod(
        qApp, [guard, ok, result, why, target] { if (guard) guard->ExportEnded(ok, result, why, target); },
        Qt::QueuedConnection);
  });
  if (!posted) SetControlsEnabled(true);
}

void FormMedley::ExportEnded(bool ok, int32_t result, const std::string& error, const std::string& target) {
  const bool aborted = AbortRequested.load() || result == soundedit::kCancelled;
  AbortRequested.store(false);
  if (aborted) {
    LabelPinfo->setText("Operation aborted");
    SetControlsEnabled(true);
    return;
  }
  if (!ok) {
    // Without a reason of the save's own, the join failed: the window closes after telling.
    const bool joinFailed = error.empty();
    const std::string text = joinFailed ? "Failed to create mixing ERROR:" + std::to_string(result) : error;
    LabelPinfo->setText(QString::fromStdString(text));
    DialogBox().Query(text, "OK", "", 0);
    if (joinFailed) {
      close();
    } else {
      SetControlsEnabled(true);
    }
    return;
  }
  medley::FinalizeMedleyExport(State, target, LoadSong, [this](const std::string& text, int percent) {
    LabelPinfo->setText(QString::fromStdString(text));
    ExProgressBar1->setValue(percent);
    LabelPinfo->repaint();
  });
  DialogBox().Query(AbortRequested.load() ? "Operation aborted" : "Mixing has been successufully created!", "OK", "", 0);
  AbortRequested.store(false);
  close();
}

void FormMedley::SaveProject_Click() {
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowSaveDialog(this, Paths().UserFolderPath + "/MedleyProject1.tmpj", kProjectFilter);
  if (!path || path->empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(*path, ec) &&
      DialogBox().Query(Tx("file_exists_overwrite", "File already exists, overwrite the file?"), DialogBox().YesNo(),
                        Tx("warning_title", "Warning!"), 0) != 1)
    return;
  std::string error;
  if (!medley::SaveMedleyProject(*path, State, &error)) {
    DialogBox().Query("error #" + error, "OK", "", 0);
    return;
  }
  DialogBox().QueryEx(this, "Saved :" + GetFileNameFromPath(*path, true), Tx("info_title", "Info"),
                      DialogBox().OKOnly(), 0, false);
}

void FormMedley::LoadProject_Click() {
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(this, "", kProjectFilter);
  std::error_code ec;
  if (path && !path->empty() && std::filesystem::is_regular_file(*path, ec)) LoadMedleyProject(*path);
}

void FormMedley::LoadMedleyProject(const std::string& path) {
  const std::string name = GetFileNameFromPath(path, true);
  LabelPinfo->setText(QString::fromStdString(" Opening :" + name));
  medley::MedleyProject project;
  std::string error;
  if (!medley::ReadMedleyProject(path, &project, &error)) {
    FrameControl->setEnabled(true);
    LabelPinfo->setText("Error loading - R");
    DialogBox().Query("error #" + error, "OK", "", 0);
    return;
  }
  const std::vector<std::string> missing = medley::ApplyMedleyProject(
      project, &State, [](const std::string& p) { std::error_code ec; return std::filesystem::is_regular_file(p, ec); });
  for (const std::string& m : missing)
    DialogBox().QueryEx(this, "file not found \r\n" + m, Tx("error_title", "Error!"), DialogBox().OKOnly(), 0, false);
  // The controls wait until every song is read again with its gain and pitch.
  FrameControl->setEnabled(false);
  ExProgressBar1->setValue(0);
  loadingProject_ = name;
  projectLoads_ = projectSongs_ = 0;
  for (int t = 0; t < kMedleyTracks; ++t) {
    const medley::MedleyTrack& track = State.MedleyTracks[size_t(t)];
    if (track.TrackFilePath.empty()) {
      ActiveSoundEditor[size_t(t)]->CloseSound();
      PictureEd[size_t(t)]->SetWaveform({}, 0);
    } else if (LoadIntoEditor(t, track.TrackFilePath, track.GainPercent, track.PitchSemitones)) {
      ++projectLoads_;
    }
  }
  projectSongs_ = projectLoads_;
  ButtonTrSel_Click(0);
  if (projectLoads_ == 0) FinishProjectLoad();
}

void FormMedley::FinishProjectLoad() {
  ExProgressBar1->setValue(100);
  FrameControl->setEnabled(true);
  LabelPinfo->setText("Ready");
  const std::string name = loadingProject_;
  loadingProject_.clear();
  DialogBox().QueryEx(this, "Loaded :" + name, Tx("info_title", "Info"), DialogBox().OKOnly(), 0, false);
}

}  // namespace tb
