#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace tb {

class CtrNotepad;
class DJControl;
class Edit;
class EasyInstrument;
class SamplePlayer;
class SoundMenuView;
struct DjControlHooks;
struct EditHooks;

// The panels other parts of the program give the window's lower area and its edges: the song
// editor, the DJ panel, the sample pads, the notepad, and the instrument chooser and the synth
// settings that the editor's strips and the mixer open. Each is made where the window's
// stacking order wants it.
class LowerAreaPanels : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<SoundMenuView&()> soundMenus;  // the chooser's menus, loaded at first use
    std::function<void()> focusMain;             // the keyboard back to the window
    std::function<void()> showMainSends;         // the synth's sends shown again on the mixer
  };
  // window: the panels' parent.
  void Create(QWidget* window, Hooks hooks);
  // The performer's notepad, made at its first showing; until then its notes wait here.
  CtrNotepad& Notepad();
  void PlaceNotepad(int top);
  void SetNotes(const QString& text);
  QString Notes() const;
  void CreateDjPanel(DjControlHooks&& hooks);
  // Where the sample pads will stand, from top down (under the status bar); they are made at
  // their first need, hidden.
  void CreateSamplePads(int top);
  SamplePlayer& Sampler();
  // What the engines tell the song editor; the editor itself is made at its first need.
  void CreateSongEditor(EditHooks&& hooks);
  Edit& Editor();
  // The instrument chooser, made at the first need.
  void Create_EasyInstrument();
  // The chooser of channel's sound (drum kits for channel 10), its top left at a point of the
  // screen, or its bottom left there when it opens above.
  void OpenInstrumentChooser(int channel, QPoint at, bool above = false);
  void ShowSynthSettings();  // SynthEngineW, modal
  bool DjPanelShown() const;
  // The DJ panel's sync of the booked song's tempo to the playing one.
  void SyncBookedTempoOnDjPanel();
  // The DJ panel or the sample pads shown in front, or hidden.
  void ToggleDjPanel();
  void ToggleSamplePads();
  // A pad's player has ended: its light goes out, when the pads are made.
  void PadEnded(int pad);
  // The notes of the last run, the notepad placed at top and shown when the options say so;
  // the notes kept for the next run.
  void LoadNotepad(int top);
  void SaveNotes() const;
  CtrNotepad* ctrNotepadMainW = nullptr;  // none before its first need
  // The song's notes shown in the notepad at that size; the notepad shown or hidden by
  // turns (whether it shows now); the caret and the keys in the notes.
  void ShowNotepad(const QString& text, int32_t fontSize);
  bool ToggleNotepad();
  void EditNotes();
  // The DJ panel across a window this wide, standing on bottom.
  void PlaceDjPanel(int width, int bottom);
  // The song editor across a window this wide, its bottom line on the transport bar's top
  // (bottomTop), shown in front; its place. Hidden: whether it was showing.
  QRect ShowEditorOn(int bottomTop, int width);
  bool HideEditor();
  DJControl* DJControl1 = nullptr;        // hidden at start
  SamplePlayer* SamplePlayer1 = nullptr;  // none before its first need
  // Along the bottom in the edit and visual mixer layouts; none before its first need.
  Edit* EditControl = nullptr;
  EasyInstrument* EasyInstrument1 = nullptr;

 signals:
  // The chooser opens for that channel, which the mixer selects.
  void InstrumentChooserOpened(int channel);

 private:
  QWidget* window_ = nullptr;
  Hooks hooks_;
  std::function<Edit*()> makeEditor_;
  QPointer<QWidget> editorBelow_;  // the window's child the editor stands above
  QPointer<QWidget> notepadBelow_;
  QString notes_;
  int notepadTop_ = 0;
  QPointer<QWidget> samplerBelow_;  // and the one the sample pads stand above
  int samplerTop_ = 0;
};

}  // namespace tb
