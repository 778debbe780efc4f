#pragma once
#include <gtest/gtest.h>

#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "audio/synth_engine.h"
#include "core/dialog_box.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb::testing {

class FakeDialogs : public DialogBoxView {
 public:
  int QueryEx(void*, const std::string& text, const std::string& title, const std::string& buttons, int,
              bool) override {
    shown.push_back(title + "|" + text + "|" + buttons);
    texts.push_back(text);
    return answer;
  }
  std::string InputQueryEx(void*, const std::string&, const std::string&, const std::string&,
                           const std::string&, int, bool) override {
    return {};
  }
  bool LastFlashing() const override { return false; }
  std::vector<std::string> shown;
  std::vector<std::string> texts;
  int answer = 1;
};

// Every test starts from the default settings with recording stand-ins registered.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseDefaultSettings();
    SetViz3od(&ctl);
    synth::SetTseLibrary(&tse);
    SetDialogBoxView(&dialogs);
  }
  void TearDown() override {
    SetViz3od(nullptr);
    synth::SetTseLibrary(nullptr);
    SetDialogBoxView(nullptr);
  }
  RecordingControl ctl;
  RecordingTse tse;
  FakeDialogs dialogs;
};

}  // namespace tb::testing
