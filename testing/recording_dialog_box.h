#pragma once
// For tests only: a stand-in for the message box window.
#include <functional>
#include <string>
#include <vector>

#include "core/dialog_box.h"

namespace tb::testing {

// Records every box asked of the window and answers with the preset button; an input box
// answers with the preset text when that button is 1, with the empty text otherwise.
// It is the registered window for as long as it lives.
class RecordingDialogBox : public DialogBoxView {
 public:
  struct Call {
    void* owner;
    std::string text, title, input, buttons;
    int defaultButton;
    bool flashing;
    bool inputBox;
  };
  std::vector<Call> calls;
  int answer = 1;
  std::string typed;
  std::function<void()> during;  // runs while the "box" is shown, as other windows' code may

  RecordingDialogBox() { SetDialogBoxView(this); }
  ~RecordingDialogBox() override {
    if (GetDialogBoxView() == this) SetDialogBoxView(nullptr);
  }
  RecordingDialogBox(const RecordingDialogBox&) = delete;
  RecordingDialogBox& operator=(const RecordingDialogBox&) = delete;

  int QueryEx(void* owner, const std::string& text, const std::string& title,
              const std::string& buttons, int defaultButton, bool flashing) override {
    calls.push_back({owner, text, title, "", buttons, defaultButton, flashing, false});
    if (during) during();
    return answer;
  }
  InputAnswer InputQueryEx(void* owner, const std::string& text, const std::string& title,
                           const std::string& input, const std::string& buttons,
                           int defaultButton, bool flashing) override {
    calls.push_back({owner, text, title, input, buttons, defaultButton, flashing, true});
    if (during) during();
    return {answer, answer == 1 ? typed : ""};
  }
  bool LastFlashing() const override { return !calls.empty() && calls.back().flashing; }

  // The message of every box so far, oldest first.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Call& c : calls) texts.push_back(c.text);
    return texts;
  }
};

}  // namespace tb::testing
