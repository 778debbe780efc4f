#pragma once
#include <QLabel>
#include <QPlainTextEdit>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <array>

namespace tb {

// The notepad: a floating panel inside the main window for the performer's own notes, with
// its title bar (drag, dock on a double click), three sizes, a font-size button, clear,
// minimise, restore and close. Every half second after its first showing it is pulled back
// inside its parent. The host fills and stores the notes.
class CtrNotepad : public QWidget {
  Q_OBJECT
 public:
  explicit CtrNotepad(QWidget* parent);

  QString Text() const { return TextNotepad->toPlainText(); }
  void SetText(const QString& text);
  float FontSize() const { return static_cast<float>(TextNotepad->font().pointSizeF()); }
  void SetFontSize(float points);
  // The caret after the last character and the keyboard focus in the notes.
  void SetEdit();

  void ImageNotepadSize_Click(int index);
  void ImageNotepadFont_Click();
  void LabelNotepad_Click(int index);
  void Labelminimize_Click();
  void LabelMaximize_Click();
  void LabelClose_Click();
  void LabelTitle_DblClick();
  void RSTimer1_Timer();

  QLabel* LabelTitle = nullptr;
  QPlainTextEdit* TextNotepad = nullptr;
  QLabel* LabelNotepad = nullptr;  // "Cls"
  std::array<QLabel*, 3> ImageNotepadSize{};
  QLabel* ImageNotepadFont = nullptr;
  QLabel* LabelMaximize = nullptr;
  QLabel* Labelminimize = nullptr;
  QLabel* LabelClose = nullptr;
  QTimer RSTimer1;

 signals:
  void PropertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KeepInsideParent();
  // The width the karaoke layout leaves to the panel: 0 while it is hidden.
  void ReportWidth();
  QLabel* Control(const QString& text, QRect at, const QString& tip);

  QPoint dragStart_, dragStartPos_;
  int homeTop_ = 0;
  bool shownOnce_ = false;
};

}  // namespace tb
