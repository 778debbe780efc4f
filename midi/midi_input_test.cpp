#include "testing/temp_folder.h"
#include "midi/midi_input.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "core/named_paths.h"
#include "midi/midi_test_fakes.h"
#include "midi/song_model.h"
#include "platform/os/test_support.h"
#include "settings/derived_settings.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

// The digital piano window's parts, and what the input tells the piano and the options window.
class FakePiano {
 public:
  FakePiano() {
    using midi::MidiEvents;
    QObject::connect(&midi::Events(), &MidiEvents::MidiInputListFilled, &context,
                     [this](const std::vector<std::string>& items) {
                       list = {"CLEAR"};
                       list.insert(list.end(), items.begin(), items.end());
                     });
    QObject::connect(&midi::Events(), &MidiEvents::PianoProgramReceived, &context,
                     [this](int p) { lastProgram = p; });
  }
  int lastProgram = -1;
  std::array<PianoPartSettings, 10> parts{};
  std::vector<std::string> list;
  QObject context;
};

class MidiInputTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    auto backend = std::make_unique<NullMidiInBackend>(2, std::vector<std::string>{
        "A keyboard whose name is longer than thirty-two", "Pads"});
    input = backend.get();
    SetMidiInBackend(std::move(backend));
    UsePorts();
  }
  void TearDown() override {
    SetMidiInBackend(nullptr);
    MidiEngineTest::TearDown();
  }
  // The piano window's parts as the test set them, then the bytes from the input.
  void Play(std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < piano.parts.size(); ++i) Ui().PianoParts[i] = piano.parts[i];
    MidiInShortMessageProc(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
  }
  NullMidiInBackend* input = nullptr;
  FakePiano piano;
};

TEST_F(MidiInputTest, VelocityCurves) {
  struct Case { uint8_t curve, status, in, want; };
  const Case cases[] = {
      {0, 0x90, 3, 3},     {1, 0x90, 3, 5},     {1, 0x90, 1, 5},     {1, 0x90, 0, 0},
      {1, 0x80, 3, 3} /* a note-off keeps its velocity */,             {1, 0x90, 5, 5},
      {2, 0x90, 1, 3},     {2, 0x90, 16, 3},    {2, 0x90, 17, 4},    {2, 0x90, 64, 52},
      {2, 0x90, 100, 91},  {2, 0x90, 127, 127}, {2, 0x90, 0, 0},     {2, 0xB0, 10, 10},
      {3, 0x90, 1, 10},    {3, 0x90, 20, 35},   {3, 0x90, 64, 85},   {3, 0x90, 100, 124},
      {3, 0x90, 103, 127}, {3, 0x90, 127, 127}, {3, 0x9F, 0, 0},
  };
  for (const Case& c : cases) {
    Settings().KeySens = c.curve;
    DeriveRoutingSettings();
    Clear();
    Play({c.status, 60, c.in});
    ASSERT_EQ(ports->Messages().size(), 1u);
    EXPECT_EQ(ports->Messages()[0].bytes[2], c.want) << int(c.curve) << " " << int(c.in);
  }
}

TEST_F(MidiInputTest, MessagesReachTheRouterAndTheRecorder) {
  RunFlags().MidiRecordingOn = true;
  MidiInActivity() = false;
  Play({0x91, 64, 90});
  Play({0xC1, 7});
  Play({0xF8});
  Play({0xF0, 1, 2, 0xF7});  // longer than a short message
  Play({});
  EXPECT_TRUE(MidiInActivity());
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:91 40 5A", "0:C1 07", "0:F8"}));
  EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(MidiInputTest, PianoPartsFilterAndRemap) {
  Ui().PianoPanelShown = true;
  PianoPartSettings& p = piano.parts[0];
  p.PartOff = false;
  p.LowKey = 60;
  p.HighKey = 72;
  p.LowVelocity = 1;
  p.HighVelocity = 127;
  p.KeyShift = 76;
  p.OutputChannel = 3;
  PianoPartSettings& low = piano.parts[4];
  low.PartOff = false;
  low.KeyShift = 4;  // pushes every note below 1
  low.HighKey = 59;
  low.LowVelocity = 50;
  low.OutputChannel = 16;
  RunFlags().MidiRecordingOn = true;

  Play({0x90, 60, 100});  // part 0
  Play({0x90, 59, 100});  // part 4 only, as note 0
  Play({0x90, 59, 20});   // below part 4's velocities
  Play({0x90, 59, 0});    // a release passes whatever its velocity
  Play({0x80, 72, 30});
  Play({0xB0, 64, 127});  // controllers go to every part that is on
  Play({0xC0, 9});        // only tells the piano
  Play({0xFE});
  EXPECT_EQ(piano.lastProgram, 9);
  const std::vector<std::string> want{"0:92 48 64", "0:9F 00 64", "0:9F 00 00", "0:82 54 1E",
                                      "0:B2 40 7F", "0:BF 40 7F"};
  EXPECT_EQ(Sent(), want);
  EXPECT_TRUE(recorder.events.empty());  // direct messages are never recorded

  // With an input channel only that channel plays.
  Clear();
  Ui().PianoInputChannel = 2;
  Play({0x90, 60, 100});
  Play({0x91, 60, 100});
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:92 48 64"});

  // A shift past the top key never makes a status byte of the note.
  Clear();
  p.KeyShift = 130;
  Play({0x91, 70, 100});
  p.KeyShift = 240;  // far past the top: held there, not wrapped round to the bottom
  Play({0x91, 70, 100});
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:92 7F 64", "0:92 7F 64"}));
}

TEST_F(MidiInputTest, OpenListAndClose) {
  ListMidiInDevices();
  EXPECT_EQ(piano.list, (std::vector<std::string>{"CLEAR", "<off>", "A keyboard whose name is longer ", "Pads"}));

  OpenMidiInput();  // "MidiIn" -1: off
  EXPECT_EQ(OpenMidiInputNumber(), -2);
  EXPECT_EQ(input->OpenIndex(), -1);

  Settings().MidiIn = 2;
  OpenMidiInput();
  EXPECT_EQ(OpenMidiInputNumber(), 1);
  EXPECT_EQ(input->OpenIndex(), 1);
  OpenMidiInput();  // opening again closes first
  EXPECT_EQ(input->OpenIndex(), 1);
  EXPECT_EQ(input->OpenCount(), 2);
  EXPECT_TRUE(input->Deliver({0x90, 61, 70}));
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:90 3D 46"});

  CloseMidiInputs();
  EXPECT_EQ(input->OpenIndex(), -1);
  EXPECT_FALSE(input->Deliver({0x90, 61, 70}));

  Settings().MidiIn = 9;  // no such input: nothing opens, nothing is reported
  OpenMidiInput();
  EXPECT_EQ(input->OpenIndex(), -1);
}

// The input's own thread plays while the interface thread works the mixer and the router.
TEST_F(MidiInputTest, MessagesFromTheInputThread) {
  Settings().MidiIn = 1;
  OpenMidiInput();
  std::thread keyboard([this] {
    for (int i = 0; i < 200; ++i) input->Deliver({0x90, static_cast<uint8_t>(i % 128), 64});
  });
  for (int i = 0; i < 200; ++i) SendMidiShort(0xB0, 7, 100, false);
  keyboard.join();
  CloseMidiInputs();
  EXPECT_EQ(ports->Messages().size(), 400u);
}

// The input thread takes no engine mutex: what it and the router read of the options are
// copies of their own, so a reload of the options file (under the engine mutex, as the
// program reloads it) never races it (ThreadSanitizer watches this test), and every note
// plays with the saved curve on the saved routing.
TEST_F(MidiInputTest, NotesPlayOnWhileTheOptionsReload) {
  class NoteCounter : public MessagesOnlySynth {
   public:
    void SendData(int, uint8_t s, uint8_t, uint8_t d2) override {
      if (s != 0x90) return;
      if (d2 != 52) ++otherVelocities;
      ++notes;
    }
    std::atomic<int> notes{0}, otherVelocities{0};
  } counter;
  SetSynthOutput(&counter);
  tb::testing::TempFolder folder{"tb_reload"};
  Paths().OptionsFilePath = folder.Path("options.txt");
  ProgramSettings& s = Settings();
  s.KeySens = 2;  // 64 plays as 52
  s.SoundFonts = true;
  s.midiTse = true;
  s.MidiDevice0ForFirstDefaultWindow = 1;
  SaveOptions();
  s.KeySens = 0;
  auto reload = [] {
    std::lock_guard lock(EngineMutex());
    LoadOptionsUntold(9999, false);
  };
  reload();  // the file's curve comes back
  std::atomic<bool> done{false};
  std::thread input([&] {
    const uint8_t note[3] = {0x90, 60, 64};
    while (!done) MidiInShortMessageProc(note, 3, 0);
  });
  auto playedPast = [&](int count) {
    while (counter.notes <= count) std::this_thread::yield();
  };
  playedPast(0);
  for (int i = 0; i < 20; ++i) {
    const int before = counter.notes;
    reload();
    playedPast(before);  // the input went on between the reloads
  }
  done = true;
  input.join();
  SetSynthOutput(synth.get());
  Paths().OptionsFilePath.clear();
  EXPECT_EQ(counter.otherVelocities, 0);
}

}  // namespace
}  // namespace tb::testing
