#pragma once
#include <QEvent>
#include <QObject>

#include <array>
#include <cstdint>
#include <string>

#include "slider/custom_slider.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace tb {

class Edit;
class KawButton;
struct EditHooks;
struct LyricTimeline;

// The song editor's syllable editing on the lyric and chord time line: the mouse on the labels
// and the empty time line, the edit box, the edit buttons, the shift slider and the test play.
class EditSyllables : public QObject {
 public:
  // The edit controls in the time line frame.
  EditSyllables(Edit& edit, QWidget* frame, LyricTimeline& model, const EditHooks& hooks);

  // A press, move, release or double click on a label (-1: the empty time line) at x twips.
  void TimelineMouse(QEvent::Type type, int label, Qt::MouseButton button, int32_t x);
  // The controls for the time line just opened.
  void ShowForTimeline(bool chords);
  // The selection mode off, and allowed or not.
  void AllowSelection(bool allowed);
  void TEST_KAR();
  void NEW_INSERT(const std::string& text);
  void DEL_KAR();
  void COLOR_CHANGE();

  QLineEdit* TextKarPart = nullptr;
  QLabel* LabelKarPos = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int32_t PlayPosition() const;  // p: song units of the play position
  void KarTXT_MouseDown(int index, int32_t x);
  void KarTXT_Click(int index);
  void KarTXT_MouseMove(int index, int32_t x);
  void FrameKarEd_MouseUp(Qt::MouseButton button, int32_t x);
  void InsertMenu();
  bool TextKarPart_Event(QEvent* event);
  void TextKarPart_Finish(bool validate);
  void AfterEdit(bool test);
  void ButtonEraseAll_Click();
  void ButtonSelection_Click();
  void SliderShift_Release();

  Edit& edit_;
  QWidget* frame_;
  LyricTimeline& model_;
  const EditHooks& hooks_;
  QLabel *lblShAmt = nullptr, *Label24 = nullptr, *LabelTestKar = nullptr;
  KawButton *CmdInsert = nullptr, *ButtonEraseAll = nullptr, *ButtonAllign = nullptr, *CmdColor = nullptr,
            *CmdMagic = nullptr, *ButtonSelection = nullptr, *CmdTestKar = nullptr;
  std::array<KawButton*, 2> CmdtoUpper{};
  CustomSlider* SliderShift = nullptr;
  int32_t DragGrabX = 0, DragStartPosition = 0, TimelineDownX = 0, ShiftStep = 0;
  bool SkipPauseToggle = false;
};

}  // namespace tb
