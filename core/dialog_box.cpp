/*
 * Sends the program's message and input boxes through one service to whichever view is registered.
 * The public forms end in Show or ShowInput, which refuse a request while a box is open, answer
 * that nothing was chosen when there is no view, and otherwise hand the view a finished title. The
 * flashing flag lives in the service, so it carries over from one call to the next.
 */
#include "core/dialog_box.h"

#include "core/interface_texts.h"
#include "core/program_reset.h"

namespace tb {
namespace {

// Not owned: whoever registers a view has to keep it alive until another one or nullptr takes its
// place.
DialogBoxView* gView = nullptr;

constexpr const char* kProductName = "Tamboro Pro";
constexpr std::size_t kTitleCharacters = 128;

// The first n characters of a UTF-8 text, never cutting one in half.
std::string FirstCharacters(const std::string& text, std::size_t n) {
  // Counts the bytes that start a character and cuts where character n + 1 starts. For "aèb" and n
  // = 2 the starts are at 0, 1 and 3, so the first 3 bytes are kept.
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (chars++ == n) return text.substr(0, i);
  }
  return text;
}

std::string BoxTitle(const std::string& inTitle) {
  return FirstCharacters(inTitle.empty() ? std::string(kProductName) : inTitle,
                         kTitleCharacters);
}

// Marks the one box as shown for the length of a call, whatever way the call ends.
class ShowingGuard {
 public:
  explicit ShowingGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~ShowingGuard() { flag_ = false; }
  // A copy would clear the flag when the first of the two ended, with the box still open.
  ShowingGuard(const ShowingGuard&) = delete;
  ShowingGuard& operator=(const ShowingGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void SetDialogBoxView(DialogBoxView* view) { gView = view; }
DialogBoxView* GetDialogBoxView() { return gView; }

int DialogBoxService::QueryEx(void* oHwnd, const std::string& inText, const std::string& inTitle,
                              const std::string& pipeButtons, int defaultButton, bool flashing) {
  // Stored before Show decides anything, so even a refused call changes the flag for the plain
  // forms that follow.
  flashing_ = flashing;
  return Show(oHwnd, inText, inTitle, pipeButtons, defaultButton);
}

int DialogBoxService::Query(const std::string& inText, const std::string& pipeButtons,
                            const std::string& inTitle, int defaultButton) {
  return Show(nullptr, inText, inTitle, pipeButtons, defaultButton);
}

std::string DialogBoxService::InputQueryEx(void* oHwnd, const std::string& inText,
                                           const std::string& inTitle,
                                           const std::string& inInputText,
                                           const std::string& pipeButtons, int defaultButton,
                                           bool flashing, int* chosen) {
  flashing_ = flashing;
  const InputAnswer answer = ShowInput(oHwnd, inText, inTitle, inInputText, pipeButtons, defaultButton);
  // Written on each outcome, with -1 for a refusal and 0 without a view; callers that need only
  // the text pass nullptr.
  if (chosen) *chosen = answer.button;
  return answer.text;
}

std::string DialogBoxService::InputQuery(const std::string& inText,
                                         const std::string& pipeButtons,
                                         const std::string& inTitle, int defaultButton) {
  return ShowInput(nullptr, inText, inTitle, "", pipeButtons, defaultButton).text;
}

int DialogBoxService::Show(void* owner, const std::string& inText, const std::string& inTitle,
                           const std::string& pipeButtons, int defaultButton) {
  // Reached when something that runs while the view's call is still open asks for another box. It
  // is tested before the view, so such a request gets -1 and not 0.
  if (showing_) return -1;
  // Without a window (engine tests, a run without a screen) nothing can be chosen.
  if (!gView) return 0;
  ShowingGuard guard(showing_);
  return gView->QueryEx(owner, inText, BoxTitle(inTitle), pipeButtons, defaultButton,
                        flashing_);
}

InputAnswer DialogBoxService::ShowInput(void* owner, const std::string& inText,
                                        const std::string& inTitle,
                                        const std::string& inInputText,
                                        const std::string& pipeButtons, int defaultButton) {
  if (showing_) return {-1, "-1"};
  // The defaults of InputAnswer: button 0 and no text.
  if (!gView) return {};
  ShowingGuard guard(showing_);
  return gView->InputQueryEx(owner, inText, BoxTitle(inTitle), inInputText, pipeButtons,
                             defaultButton, flashing_);
}

std::string DialogBoxService::OKOnly() const { return InterfaceTexts().GetOr("ok", "OK"); }

std::string DialogBoxService::OKCancel() const {
  const std::string list = InterfaceTexts().Get("ok") + "|" + InterfaceTexts().Get("cancel");
  // A lone separator means that both texts are missing. With only one missing the list keeps its
  // empty place, as in "|Annulla", so the second button still has number 2.
  return list == "|" ? "OK|Cancel" : list;
}

std::string DialogBoxService::YesNo() const {
  const std::string list = InterfaceTexts().Get("yes") + "|" + InterfaceTexts().Get("no");
  return list == "|" ? "Yes|No" : list;
}

std::string DialogBoxService::YesNoCancel() const {
  const std::string list = InterfaceTexts().Get("yes") + "|" + InterfaceTexts().Get("no") + "|" +
                           InterfaceTexts().Get("cancel");
  // Three empty texts leave two separators.
  return list == "||" ? "Yes|No|Cancel" : list;
}

DialogBoxService& DialogBox() {
  // Built at the first call, so it does not depend on the order in which static objects of
  // different files are set up.
  static DialogBoxService service;
  return service;
}
// Clears the flashing and showing flags; the registered view stays.
const ProgramStateReset kDialogBoxReset("DialogBox", [] { DialogBox().reset(); });

}  // namespace tb
