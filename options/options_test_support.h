/*
 * Gives tests of the options window a complete surrounding without real devices or dialogs. The
 * fixture saves default settings, installs a table-driven audio control and null MIDI backends,
 * and opens the window against a fake host. Dialog answers and device lists are plain members that
 * the fakes read when called, so a test can change them between steps. Results are read from the
 * host's counters, the recorded dialog box calls and the options file.
 */
#pragma once
// For tests of the options window: a user tree of its own, stand-ins for the main window,
// the dialogs, the MIDI ports and the audio devices.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_song_state.h"
#include "midi/midi_input.h"
#include "midi/output_router.h"
#include "options/options_host.h"
#include "options/options_window.h"
#include "options/options_window_parts.h"
#include "platform/audioctl/audio_control.h"
#include "platform/midi/midi_in.h"
#include "platform/midi/midi_out.h"
#include "settings/default_settings.h"
#include "settings/options_file.h"
#include "settings/settings_fields.h"
#include "settings/test_support.h"
#include "testing/fake_file_dialogs.h"
#include "testing/recording_dialog_box.h"
#include "texts/language_loading.h"

namespace tb::testing {

// The audio devices the control reports, and what it was asked.
struct DeviceTable {
  std::vector<std::string> names{"Speakers", "Headphones"};
  std::vector<int> channels{2, 8};
  int driver = 0;
  bool asioInstalled = true;
  int16_t exclusiveCount = 1;
};

class TableDevices : public audioctl::AudioDevices {
 public:
  TableDevices(audioctl::AudioControl& owner, DeviceTable& t) : AudioDevices(owner), t_(t) {}
  // With the ASIO driver selected but not installed, no devices are reported, whatever the name
  // table holds. DeviceCount of the control below does not look at the driver.
  int Count() override { return t_.driver == audioctl::kAsioDriver && !t_.asioInstalled ? 0 : int(t_.names.size()); }
  // A device number outside the table has 0 channels instead of reading past the vector.
  int16_t OutputChannels(int16_t d) override { return d >= 0 && d < int(t_.channels.size()) ? int16_t(t_.channels[d]) : 0; }
  std::string ChannelName(int16_t, int16_t c) override { return "Ch" + std::to_string(c + 1); }

 private:
  DeviceTable& t_;
};

class TableExclusive : public audioctl::ExclusiveDevices {
 public:
  TableExclusive(audioctl::AudioControl& owner, DeviceTable& t) : ExclusiveDevices(owner), t_(t) {}
  void Count(int32_t, int16_t* count) override { *count = t_.exclusiveCount; }

 private:
  DeviceTable& t_;
};

class TableControl : public audioctl::AudioControl {
 public:
  // The base is built before the members whose addresses it is given, so its constructor may keep
  // these pointers but must not use what they point to.
  TableControl() : AudioControl(&stream_, {&devices_, &exclusive_}) {}
  void SetDriverKind(int32_t kind) override { table.driver = kind; }
  int16_t DeviceCount() override { return int16_t(table.names.size()); }
  std::string DeviceName(int16_t d) override { return d >= 0 && d < DeviceCount() ? table.names[d] : std::string(); }
  int32_t DriverKindOf(int16_t) override { return table.driver; }
  void ClosePlayer(int16_t) override {}
  // Public so that tests can edit the devices. Both device classes refer to this one table, so a
  // change shows in them at once.
  DeviceTable table;

 private:
  audio::AudioStream stream_;
  TableDevices devices_{*this, table};
  TableExclusive exclusive_{*this, table};
};

// Counts or records the calls that tests ask about and ignores the others. The main window is a
// bare widget, enough for its position and visibility to be used.
class FakeOptionsHost : public OptionsHost {
 public:
  QWidget* MainWindow() override { return &main; }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  bool IsAudioPlaying() override { return audioPlaying; }
  void CloseCurrentSong() override { ++songsClosed; }
  void HidePadWindow() override {}
  void UnloadSideWindows() override {}
  void SetKeyCommandsSuspended(bool s) override { keysSuspended = s; }
  void ResetTitleLabels() override { ++titlesReset; }
  void SetChannelGainSliderShown(bool shown) override { gainShown = shown; }
  void ClearShownSongList() override {}
  // The engines take the options as ApplyOptions hands them over: read back from the file.
  void ApplyOptions() override {
    ++applied;
    LoadOptions(9999, false);
  }
  void UnloadLoadingWindow() override {}
  void ShowSupportBox() override { ++supportShown; }
  StdFont KaraokeDisplayFont() override { return displayFont; }
  void SetKaraokeDisplayFont(const StdFont& f) override { displayFont = f; }

  QWidget main;
  std::vector<std::string> notices;
  bool audioPlaying = false;
  bool keysSuspended = false;
  bool gainShown = false;
  int songsClosed = 0, titlesReset = 0, applied = 0, supportShown = 0;
  StdFont displayFont{QStringLiteral("Verdana"), 36};
};

class OptionsWindowTest : public SettingsTest {
 protected:
  OptionsWindowTest() {
    SetDefaultOptions(0);
    LanguageCode() = "EN";
    // The defaults go through the file once, so that each test starts with an options file on disk
    // that agrees with the settings.
    Store();
    SetViz3od(&control);
    SetMidiPortBackend(std::make_unique<NullMidiBackend>(3));
    SetMidiInBackend(std::make_unique<NullMidiInBackend>(1, std::vector<std::string>{"Keys"}));
    // These functions capture the fixture and read its members at call time. An empty optional
    // plays the part of a cancelled dialog, and colourAsked keeps the colour the dialog was opened
    // with.
    dialogs.pickColour = [this](QWidget*, QColor start) -> std::optional<QColor> {
      colourAsked = start;
      return colour;
    };
    dialogs.pickFont = [this](QWidget*, const StdFont&, uint32_t& c) -> std::optional<StdFont> {
      // The colour is written only together with a chosen font, so a cancelled font dialog leaves
      // the caller's colour as it was.
      if (font) c = fontColour;
      return font;
    };
    dialogs.pickFolder = [this](QWidget*) { return folder; };
    dialogs.midiOutputs = [this] { return std::make_unique<NullMidiBackend>(midiOutputs, midiNames); };
  }
  ~OptionsWindowTest() override {
    // The window refers to the host and may use the audio control, both members of this fixture,
    // so it goes before they do.
    delete window;
    SetViz3od(nullptr);
    SetMidiPortBackend(std::make_unique<NullMidiBackend>(0));
    SetMidiInBackend(std::make_unique<NullMidiInBackend>(0));
  }

  // The settings saved and read back, as the window's opening reads them.
  static void Store() {
    SaveOptions();
    LoadOptions(9999, false);
  }

  // Opens the window as the main window's Options button does; the test owns it.
  OpzioniW& Open() {
    delete window;
    window = OpenOptionsWindow(host, dialogs);
    EXPECT_NE(window, nullptr);
    // OpenOptionsWindow sets the window to delete itself on closing. That is switched off here, or
    // the pointer kept by the fixture would dangle and be deleted twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return *window;
  }

  std::string OptionsFile() const {
    std::string bytes;
    ReadFileBytes(Paths().OptionsFilePath, bytes);
    return bytes;
  }
  // The line of the options file that holds the row with this label ("" when none).
  std::string Row(const std::string& label) const {
    const std::string file = OptionsFile();
    // The search includes the comma, the quotes and the line end, so a label that merely contains
    // this one does not match.
    const size_t at = file.find(",\"" + label + "\"\r\n");
    if (at == std::string::npos) return "";
    const size_t start = file.rfind("\r\n", at);
    return file.substr(start == std::string::npos ? 0 : start + 2, at - (start == std::string::npos ? 0 : start + 2));
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    // Collects the message texts of the dialog box calls, in call order.
    for (const auto& c : box.calls) titles.push_back(c.text);
    return titles;
  }

  FakeOptionsHost host;
  FakeFileDialogs files;
  TableControl control;
  OptionsDialogs dialogs;
  std::optional<QColor> colour;
  std::optional<QColor> colourAsked;
  std::optional<StdFont> font;
  uint32_t fontColour = 0;
  std::string folder;
  int midiOutputs = 2;
  std::vector<std::string> midiNames{"Synth A", "Synth B"};
  OpzioniW* window = nullptr;
};

}  // namespace tb::testing
