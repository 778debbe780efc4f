#pragma once
#include <gtest/gtest.h>

#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "audio/synth_engine.h"
#include "core/dialog_box.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/temp_folder.h"

namespace tb::testing {

class FakeDialogs : public DialogBoxView {
 public:
  int QueryEx(void*, const std::string& text, const std::string& title, const std::string& buttons, int,
              bool) override {
    shown.push_back(title + "|" + text + "|" + buttons);
    texts.push_back(text);
    return answer;
  }
  InputAnswer InputQueryEx(void*, const std::string&, const std::string&, const std::string&,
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

// A real audio control on the null output as the program's one, from the default settings at
// full master volume, with a folder for the test's sound files.
class NullOutputAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseDefaultSettings();
    Settings().AudioMVOL = 100;
    ctl_.ForceNullOutput(true);
    ctl_.Initialise(21, 0, 0, 0, -1, 0);
    SetViz3od(&ctl_);
  }
  void TearDown() override { SetViz3od(nullptr); }
  audio::AudioStream stream_;
  audioctl::AudioControl ctl_{&stream_};
  TempFolder dir_;
};

}  // namespace tb::testing
