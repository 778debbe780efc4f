#pragma once
#include <QImage>
#include <QString>

#include <cstdint>

class QLineEdit;
class QPainter;
class QWidget;

namespace tb {

// Window effects (module EffettiGrafici). A layered window is a window with an opacity of
// its own; taking the layer away makes it opaque. Other window flags stay as they are.
// Whether the platform shows a window's opacity at all; the offscreen platform does not.
bool WindowOpacitySupported();
int RemoveWindowLayered(QWidget* window);  // 0, or 2 when there is no window
void SetWindowAlpha(QWidget* window, int alpha);  // the low byte of alpha, 0 to 255
// The main window without a layer of its own.
void ClearMainWindowExStyle();

// Draws the whole picture into the box's image at (x, y), its height times heightFactor;
// with refresh the widget showing the box is repainted. Errors are swallowed.
void RenderPictureScaled(const QImage& picture, QImage& box, int32_t x, int32_t y, bool refresh,
                         float heightFactor, QWidget* boxWidget = nullptr);

// From now on only digits can be typed into the field; false without a field.
bool SetEditNumeric(QLineEdit* field);

// Draws text at (x, y), turned by angle tenths of a degree anticlockwise, in an 11-pixel
// font whatever size says.
void DrawRotatedText(const QString& text, QPainter& dc, float x, float y, const QString& fontName,
                     int size, int weight, int angle, bool italic, bool underline, bool strikeOut);

// A form that takes the mouse wheel while one of its grids has the focus (module
// MouseAdvanced). MouseKeys: 1 left, 2 right, 16 middle button, 4 Shift, 8 Ctrl; Rotation in
// steps of 120 per notch, positive away from the user; the position on the screen.
class MouseWheelForm {
 public:
  virtual ~MouseWheelForm() = default;
  virtual void MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos) = 0;
};
// One form at a time: -1 while another is hooked (it stays hooked), else 0. The wheel still
// reaches the widgets as before.
int HookMouseWheel(QWidget* window, MouseWheelForm* form);
void UnhookMouseWheel();

}  // namespace tb
