#include "app/key_table.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <utility>

#include "platform/forms/forms.h"

namespace tb::forms {
namespace {

constexpr int kShift = 16, kCtrl = 17, kAlt = 18;

// The X keycodes of the keys whose character depends on the layout: the number row and the
// punctuation, with the code of the key at that place on a US keyboard.
constexpr std::pair<quint32, int> kByPosition[] = {
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'},
    {18, '9'}, {19, '0'}, {20, 0xBD}, {21, 0xBB}, {34, 0xDB}, {35, 0xDD}, {47, 0xBA},
    {48, 0xDE}, {49, 0xC0}, {51, 0xDC}, {59, 0xBC}, {60, 0xBE}, {61, 0xBF}, {94, 0xE2},
};

// The same keys by the character a US keyboard gives, where the platform tells no position.
constexpr std::pair<int, int> kByCharacter[] = {
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
    {Qt::Key_Minus, 0xBD}, {Qt::Key_Underscore, 0xBD}, {Qt::Key_Equal, 0xBB}, {Qt::Key_Plus, 0xBB},
    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA},
    {Qt::Key_Apostrophe, 0xDE}, {Qt::Key_QuoteDbl, 0xDE}, {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_Bar, 0xDC},
    {Qt::Key_Comma, 0xBC}, {Qt::Key_Period, 0xBE}, {Qt::Key_Slash, 0xBF},
    {Qt::Key_Question, 0xBF}, {Qt::Key_Less, 0xE2}, {Qt::Key_Greater, 0xE2},
};

constexpr std::pair<int, int> kNamedKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, kShift}, {Qt::Key_Control, kCtrl},
    {Qt::Key_Alt, kAlt}, {Qt::Key_AltGr, kAlt}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35}, {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38},
    {Qt::Key_Right, 39}, {Qt::Key_Down, 40}, {Qt::Key_Print, 44}, {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46}, {Qt::Key_Meta, 91}, {Qt::Key_Menu, 93}, {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

constexpr std::pair<int, int> kKeypadOperators[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110}, {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

template <typename Key, size_t N>
int Look(const std::pair<Key, int> (&table)[N], Key key) {
  for (const auto& [from, to] : table) {
    if (from == key) return to;
  }
  return 0;
}

KeyStateTracker* gTracker = nullptr;

}  // namespace

int VirtualKeyCode(const QKeyEvent& e) {
  const int key = e.key();
  const bool keypad = e.modifiers() & Qt::KeypadModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x60 + (key - Qt::Key_0);
    if (const int code = Look(kKeypadOperators, key)) return code;
  }
  if (const int code = Look(kNamedKeys, key)) return code;
  if (!keypad) {
    if (const int code = Look(kByPosition, e.nativeScanCode())) return code;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  return Look(kByCharacter, key);
}

int ShiftMaskOf(const QKeyEvent& e) {
  int mask = forms::ShiftMask(e.modifiers());
  if (e.type() != QEvent::KeyPress) return mask;
  switch (VirtualKeyCode(e)) {
    case kShift: return mask | 1;
    case kCtrl: return mask | 2;
    case kAlt: return mask | 4;
    default: return mask;
  }
}

bool KeyStateTracker::Held(int virtualKey) const {
  return virtualKey > 0 && virtualKey < int(held_.size()) && held_.test(size_t(virtualKey));
}

bool KeyStateTracker::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(e);
      const int code = VirtualKeyCode(*key);
      if (!key->isAutoRepeat() && code > 0 && code < int(held_.size())) {
        held_.set(size_t(code), e->type() == QEvent::KeyPress);
      }
      break;
    }
    case QEvent::ApplicationStateChange:
      if (static_cast<QApplicationStateChangeEvent*>(e)->applicationState() != Qt::ApplicationActive) Clear();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, e);
}

void InstallKeyStateTracker() {
  if (gTracker || !QCoreApplication::instance()) return;
  gTracker = new KeyStateTracker;
  gTracker->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(gTracker);
}

bool KeyHeld(int virtualKey) {
  const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
  switch (virtualKey) {
    case kShift: return modifiers & Qt::ShiftModifier;
    case kCtrl: return modifiers & Qt::ControlModifier;
    case kAlt: return modifiers & Qt::AltModifier;
    default: return gTracker && gTracker->Held(virtualKey);
  }
}

}  // namespace tb::forms
