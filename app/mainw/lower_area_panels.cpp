// The lower area's hosted panels: their making, and what the engines tell the song editor.
#include "app/mainw/lower_area_panels.h"

#include "app/apply_options.h"
#include "app/mainw/window_look.h"
#include "audio/audio_control_signals.h"
#include "audio/audio_song_state.h"
#include "audio/view/dj_control.h"
#include "audio/view/sample_player.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "editor/view/edit.h"
#include "karaoke/view/ctr_notepad.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "sound/view/easy_instrument.h"
#include "sound/view/synth_engine_w.h"

namespace tb {

void LowerAreaPanels::Create(QWidget* window, Hooks hooks) {
  window_ = window;
  hooks_ = std::move(hooks);
  // The topmost child at this moment marks the notepad's place in the stacking order, however late
  // the pad is made.
  notepadBelow_ = look::LastChild(window);
}

CtrNotepad& LowerAreaPanels::Notepad() {
  return look::MadeAtFirstNeed(ctrNotepadMainW, notepadBelow_, [this] {
    auto* pad = new CtrNotepad(window_);
    pad->move(pad->x(), notepadTop_);
    pad->SetText(notes_);
    return pad;
  });
}

void LowerAreaPanels::PlaceNotepad(int top) {
  notepadTop_ = top;
  if (ctrNotepadMainW) ctrNotepadMainW->move(ctrNotepadMainW->x(), top);
}

// Once the pad exists it holds the text alone: notes_ is no longer updated, and Notes() reads the
// pad, so what the performer types there is what SaveNotes writes.
void LowerAreaPanels::SetNotes(const QString& text) {
  if (ctrNotepadMainW) ctrNotepadMainW->SetText(text);
  else notes_ = text;
}

QString LowerAreaPanels::Notes() const { return ctrNotepadMainW ? ctrNotepadMainW->Text() : notes_; }

void LowerAreaPanels::CreateDjPanel(DjControlHooks&& hooks) {
  DJControl1 = new DJControl(std::move(hooks), window_);
  DJControl1->setGeometry(0, 375, 1024, 150);
  DJControl1->hide();
}

void LowerAreaPanels::CreateSamplePads(int top) {
  samplerBelow_ = look::LastChild(window_);
  samplerTop_ = top;
}

SamplePlayer& LowerAreaPanels::Sampler() {
  return look::MadeAtFirstNeed(SamplePlayer1, samplerBelow_, [this] {
    auto* pads = new SamplePlayer(window_);
    pads->move(0, samplerTop_);
    return pads;
  });
}

// Meant to run once: a second call would connect the three signals again and each handler would
// run twice.
void LowerAreaPanels::CreateSongEditor(EditHooks&& hooks) {
  editorBelow_ = look::LastChild(window_);
  // The lambda keeps its own copy of the hooks, because it may run long after the caller's object
  // is gone.
  makeEditor_ = [this, hooks] { return new Edit(hooks, window_); };
  // Until the editor is made there is nothing of it to tell: it reads the volumes when shown.
  midi::MidiEvents& ev = midi::Events();
  connect(&ev, &midi::MidiEvents::SongEditorInitRequested, this, [this] {
    if (EditControl && EditControl->isVisible()) EditControl->InitEDIT();
  });
  connect(&ev, &midi::MidiEvents::EditorVolumeSliderSet, this, [this](int track, int value) {
    if (EditControl) EditControl->SET_VOLSLIDERVALUE(track, value);
  });
  connect(&audio::AudioSignals(), &audio::AudioControlSignals::AnalysisEnded, this, [this](int player) {
    // An analysis that ended on a player other than the current main one does not concern the
    // editor.
    if (EditControl && player == AudioState().CurrentMainPlayer) EditControl->WaveAnalysisDone();
  });
}

// makeEditor_ is empty until CreateSongEditor has set it, so that call has to come first.
Edit& LowerAreaPanels::Editor() { return look::MadeAtFirstNeed(EditControl, editorBelow_, makeEditor_); }

void LowerAreaPanels::Create_EasyInstrument() {
  // The sound menus are asked for only past this line, once, when the chooser is really made.
  if (EasyInstrument1) return;
  EasyInstrument1 = new EasyInstrument(window_, hooks_.soundMenus(), hooks_.focusMain);
}

void LowerAreaPanels::OpenInstrumentChooser(int channel, QPoint at, bool above) {
  // Emitted before the chooser is made or shown, so directly connected slots have already run when
  // it appears.
  emit InstrumentChooserOpened(channel);
  Create_EasyInstrument();
  QPoint place = window_->mapFromGlobal(at);
  // The chooser must exist by now, since its height is needed: with a point at y 500 and a height
  // of 200 its top goes to 300 and its bottom edge meets the point.
  if (above) place.ry() -= EasyInstrument1->height();
  EasyInstrument1->move(place);
  EasyInstrument1->show();
  EasyInstrument1->raise();
  EasyInstrument1->INIT(channel == 10 ? 1 : 0);
}

void LowerAreaPanels::SyncBookedTempoOnDjPanel() { DJControl1->Action(0); }

// Needs CreateDjPanel to have run. isVisible is also false while the window itself is hidden, even
// if the panel was switched on.
bool LowerAreaPanels::DjPanelShown() const { return DJControl1->isVisible(); }

void LowerAreaPanels::ToggleDjPanel() {
  DJControl1->setVisible(!DJControl1->isVisible());
  if (DJControl1->isVisible()) DJControl1->raise();
}

void LowerAreaPanels::ToggleSamplePads() {
  SamplePlayer& pads = Sampler();
  pads.setVisible(!pads.isVisible());
  pads.raise();
}

// Looks at the pointer instead of calling Sampler(), which would make the pads just to put out a
// light.
void LowerAreaPanels::PadEnded(int pad) {
  if (SamplePlayer1) SamplePlayer1->DeactiveCH(pad);
}

void LowerAreaPanels::LoadNotepad(int top) {
  // The top is stored first, so a pad made by the show at the end already stands in its place.
  PlaceNotepad(top);
  const std::string& path = Paths().NotepadSettingsPath;
  if (FileExists(path)) {
    std::string text;
    ReadTextFileQuiet(path, text);
    // Line ends are unified before the last one is cut, so one chop is enough: "A\r\nB\r\n"
    // becomes "A\nB\n" and then "A\nB".
    QString notes = QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (notes.endsWith('\n')) notes.chop(1);  // the line end the writer added
    SetNotes(notes);
  }
  if (Settings().notpadshow) Notepad().show();
}

void LowerAreaPanels::SaveNotes() const { SaveTextFile(Paths().NotepadSettingsPath, Notes().toStdString(), true); }

void LowerAreaPanels::ShowSynthSettings() {
  SynthEngineHooks hooks;
  hooks.applyOptions = [] { ApplyOptions(); };
  hooks.showMainSends = [this] {
    // Runs while the dialog is open; a hidden window is not asked to refresh its sends.
    if (window_->isVisible()) hooks_.showMainSends();
  };
  SynthEngineW settings(std::move(hooks), window_, window_);
  settings.exec();
}

void LowerAreaPanels::PlaceDjPanel(int width, int bottom) {
  // Only the width changes: with bottom at 700 and a height of 150 the panel's top is 550.
  DJControl1->setGeometry(0, bottom - DJControl1->height(), width, DJControl1->height());
}

QRect LowerAreaPanels::ShowEditorOn(int bottomTop, int width) {
  Edit& editor = Editor();
  // The editor is placed by its bottom line, not its lower edge: with bottomTop 600 and the line
  // at y 250 inside it, the top is 350, and whatever lies below the line reaches past 600.
  editor.setGeometry(0, bottomTop - editor.LineBottom->y(), width, editor.height());
  editor.show();
  editor.raise();
  return editor.geometry();
}

bool LowerAreaPanels::HideEditor() {
  // Tests isHidden, not isVisible, so an editor left switched on inside a hidden window still
  // counts as showing. An editor never made gives false and is not made here.
  if (!EditControl || EditControl->isHidden()) return false;
  EditControl->hide();
  return true;
}

void LowerAreaPanels::ShowNotepad(const QString& text, int32_t fontSize) {
  CtrNotepad& pad = Notepad();
  pad.SetText(text);
  pad.SetFontSize(static_cast<float>(fontSize));
  pad.show();
}

bool LowerAreaPanels::ToggleNotepad() {
  CtrNotepad& pad = Notepad();
  pad.setVisible(!pad.isVisible());
  return pad.isVisible();
}

void LowerAreaPanels::EditNotes() { Notepad().SetEdit(); }

}  // namespace tb
