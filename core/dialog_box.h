#pragma once
#include <string>
#include <string_view>

namespace tb {

// What an input box ended with: the 1-based button chosen (0 for Esc, -1 when a box was
// already showing) and the text given back (the field's on button 1, "-1" on -1, else empty).
struct InputAnswer {
  int button = 0;
  std::string text;
};

// The window that stands behind the one message and input box (app/ registers it; tests
// register a fake). owner is the window to centre on (a QWidget*), nullptr for the
// application's own. The title it gets is final: never empty, at most 128 characters.
class DialogBoxView {
 public:
  virtual ~DialogBoxView() = default;
  virtual int QueryEx(void* owner, const std::string& inText, const std::string& inTitle,
                      const std::string& pipeButtons, int defaultButton, bool flashing) = 0;
  virtual InputAnswer InputQueryEx(void* owner, const std::string& inText,
                                   const std::string& inTitle, const std::string& inInputText,
                                   const std::string& pipeButtons, int defaultButton,
                                   bool flashing) = 0;
  // The flashing flag of the last box asked for (the service passes it on every call).
  virtual bool LastFlashing() const = 0;
};

void SetDialogBoxView(DialogBoxView* view);
DialogBoxView* GetDialogBoxView();

// The program-wide message and input box: buttons are one "|"-separated text, the result
// is the 1-based number of the button pressed, 0 for Esc, -1 when a box is already showing
// (0, or the empty text, while no view is registered). The input forms give the field's
// text when button 1 was chosen, the empty text otherwise, "-1" when a box is showing; a
// caller that must tell an empty field from a refusal passes chosen for the button (as
// the result of QueryEx). The flashing flag set by the extended forms stays for the plain ones.
struct DialogBoxService {
  int QueryEx(void* oHwnd, const std::string& inText, const std::string& inTitle,
              const std::string& pipeButtons, int defaultButton, bool flashing);
  int Query(const std::string& inText, const std::string& pipeButtons,
            const std::string& inTitle, int defaultButton);
  std::string InputQueryEx(void* oHwnd, const std::string& inText, const std::string& inTitle,
                           const std::string& inInputText, const std::string& pipeButtons,
                           int defaultButton, bool flashing, int* chosen = nullptr);
  std::string InputQuery(const std::string& inText, const std::string& pipeButtons,
                         const std::string& inTitle, int defaultButton);
  std::string OKOnly() const;
  std::string OKCancel() const;
  std::string YesNo() const;
  std::string YesNoCancel() const;

  bool Flashing() const { return flashing_; }
  bool Showing() const { return showing_; }
  void reset() { flashing_ = false; showing_ = false; }

 private:
  int Show(void* owner, const std::string& inText, const std::string& inTitle,
           const std::string& pipeButtons, int defaultButton);
  InputAnswer ShowInput(void* owner, const std::string& inText, const std::string& inTitle,
                        const std::string& inInputText, const std::string& pipeButtons,
                        int defaultButton);
  bool flashing_ = false;
  bool showing_ = false;
};

DialogBoxService& DialogBox();

}  // namespace tb
