/*
 * Builds song tests in layers: on the MIDI engine's fixture come a temporary work folder, an audio
 * control with null output, recorded dialogs and a listener in the window's place, and the audio
 * fixture adds the audio players' side. A test loads a song through the real loaders, then reads
 * the engine state or what the listener kept. The engines are handed pointers to fixture members,
 * so a teardown stops the song before those members go.
 */
#pragma once
// For the song loaders' tests: a clean engine state, a work folder, and the events a main
// window would receive.
#include <gtest/gtest.h>

#include <QObject>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/audio_engine_side.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/midi_test_fakes.h"
#include "midi/play_stop.h"
#include "midi/player_test_fakes.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/picture_helpers.h"
#include "songdb/booked_song.h"
#include "songdb/song_load_services.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/audio_song_play.h"
#include "songs/document_state.h"
#include "songs/pdf_test_support.h"
#include "songs/played_songs_history.h"
#include "songs/songs_events.h"
#include "testing/registrations.h"
#include "testing/temp_folder.h"

namespace tb::testing {

// The list number, extra and second text keep their defaults, so an entry made here belongs to no
// particular list.
inline SongEntry Entry(const std::string& title, const std::string& file, const std::string& type, int32_t id) {
  SongEntry e;
  e.Title = title;
  e.File = file;
  e.Type = type;
  e.Id = id;
  return e;
}

// What the main window is told, kept by name.
class SongDisplayListener {
 public:
  // A signal raised on the test's own thread runs its lambda inside the emit, so the result can be
  // read right after the call, with no event loop.
  SongDisplayListener() {
    QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context_,
                     [this](midi::Caption c, const std::string& text) { captions[c] = text; });
    QObject::connect(&midi::Events(), &midi::MidiEvents::NotificationShown, &context_,
                     [this](const std::string& text) { notices.push_back(text); });
    // Path and margin are pushed together, so pictures[i] and margins[i] belong to the same
    // request.
    QObject::connect(&midi::Events(), &midi::MidiEvents::ShowSongPictureRequested, &context_,
                     [this](const std::string& path, int, int margin) {
                       pictures.push_back(path);
                       margins.push_back(margin);
                     });
    songs::SongsEvents& ev = songs::Events();
    QObject::connect(&ev, &songs::SongsEvents::TitleColourSet, &context_, [this](int32_t c) { titleColour = c; });
    QObject::connect(&ev, &songs::SongsEvents::NextTitleColourSet, &context_, [this](int32_t c) { nextColour = c; });
    QObject::connect(&ev, &songs::SongsEvents::TypeLabelSet, &context_,
                     [this](int index, const std::string& text, int32_t ground, int32_t fore) {
                       typeText[index] = text;
                       typeGround[index] = ground;
                       typeFore[index] = fore;
                     });
    QObject::connect(&ev, &songs::SongsEvents::MainPictureCleared, &context_, [this] { ++pictureClears; });
    QObject::connect(&ev, &songs::SongsEvents::StandTextShown, &context_,
                     [this](songs::Stand stand, const songs::StandText& look) { stands[stand] = look; });
    QObject::connect(&ev, &songs::SongsEvents::StandErrorShown, &context_,
                     [this](const std::string& text) { standError = text; });
    QObject::connect(&ev, &songs::SongsEvents::AutoScrollTimerEnabled, &context_, [this] { ++autoScrolls; });
  }

  // Holds the latest text of each caption. To learn whether a step sets one, erase its key first
  // and count it afterwards: 0 means no signal came.
  std::map<midi::Caption, std::string> captions;
  std::vector<std::string> notices, pictures;
  std::vector<int> margins;
  // The value -2 stays until a colour signal arrives.
  int32_t titleColour = -2, nextColour = -2;
  std::map<int, std::string> typeText;
  std::map<int, int32_t> typeGround, typeFore;
  int pictureClears = 0, autoScrolls = 0;
  std::map<songs::Stand, songs::StandText> stands;
  std::string standError;

 private:
  // Declared last and so destroyed first: the connections end before the maps and vectors their
  // lambdas write to.
  QObject context_;
};

// Answers every box with its first button and keeps what it was asked.
class RecordingDialogs : public DialogBoxView {
 public:
  // A box titled "A" with the text "B" is kept as "A|B". Input boxes below get an empty answer and
  // are not recorded.
  int QueryEx(void*, const std::string& text, const std::string& title, const std::string&, int, bool) override {
    shown.push_back(title + "|" + text);
    return 1;
  }
  InputAnswer InputQueryEx(void*, const std::string&, const std::string&, const std::string&, const std::string&,
                           int, bool) override {
    return {};
  }
  bool LastFlashing() const override { return false; }
  std::vector<std::string> shown;
};

// The engines as a new run leaves them, the work and history folders in a folder of the test.
class SongLoadTest : public MidiEngineTest {
 protected:
  // Only the TMP folder is created; the history paths are just named, so a test starts without
  // those files. Null output is forced before Initialise, and the control is initialised before
  // the engines get it.
  void SetUp() override {
    MidiEngineTest::SetUp();
    Paths().TempFolderPath = dir.Path("TMP");
    Paths().HistoryTextPath = dir.Path("run.txt");
    Paths().HistoryListPath = dir.Path("run.f10list");
    Paths().HistoryCsvPath = dir.Path("run.csv");
    std::filesystem::create_directories(Paths().TempFolderPath);
    control.ForceNullOutput(true);
    control.Initialise(3, 0, 0, 0, -1, 0);
    SetViz3od(&control);
    SetDialogBoxView(&dialogs);
    fakes.Register();
  }
  // The song stops while the control and the dialogs are still in place; then both pointers are
  // withdrawn, before the members they point to are destroyed.
  void TearDown() override {
    StopSong();
    SetDialogBoxView(nullptr);
    SetViz3od(nullptr);
    MidiEngineTest::TearDown();
  }
  int Kind() {
    std::lock_guard lock(EngineMutex());
    return Song().SongKind;
  }

  // Declared first, the folder outlives the control and the other members below.
  tb::testing::TempFolder dir{"tb_songs"};
  audioctl::AudioControl control;
  RecordingDialogs dialogs;
  PlayerFakes fakes;
  SongDisplayListener window;
};

// The song's stored start locator, as the test sets it.
class LocatedSong : public FakeCurrentSong {
 public:
  // Set startLocator before the song is loaded or played; at 0 it starts from the beginning.
  int StartLocator() override { return startLocator; }
  int startLocator = 0;
};

// An audio song's tests: the engines' side of the audio players registered, no count-in and
// no wait, and a stop that stops the players as the window would.
class AudioSongTest : public SongLoadTest {
 protected:
  void SetUp() override {
    SongLoadTest::SetUp();
    registrations.Add(CurrentSongParamsSlot, &song);
    registrations.Add(AudioPlayerSideSlot, &side);
    registrations.Add(SongLoadMutesSlot, &mutes);
    SetTransportWaitForTests([](int32_t) {});
    Settings().Autostart = 0;
    Settings().DelayMS = 0;
    Settings().Wasapi = false;
    // Stands in for the window: without this connection, StopSong would raise the request and
    // nothing here would stop the players.
    QObject::connect(&midi::Events(), &midi::MidiEvents::StopAudioPlayersRequested, &context, &StopAudioSongPlayers);
  }
  // This stop runs with the empty wait still set, so it does not delay the test. The base teardown
  // then calls StopSong again, which must therefore bear a song already stopped.
  void TearDown() override {
    StopSong();
    SetTransportWaitForTests(nullptr);
    SongLoadTest::TearDown();
  }

  // The registrations, declared after these objects, are destroyed before them; keep that order
  // when adding a member to register.
  LocatedSong song;
  AudioEngineSide side;
  MidiEngineMutes mutes;
  QObject context;
  tb::testing::Registrations registrations;
};

}  // namespace tb::testing
