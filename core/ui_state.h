#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace tb {

// A value of the UI state that any thread may read: the windows write it on the UI thread,
// the clock and MIDI-input threads read it during their pass. Copyable, so that the state
// as a whole can be reset.
template <typename T>
class UiValue {
 public:
  UiValue(T value = T{}) : value_(value) {}  // NOLINT: stands where a plain T stood
  UiValue(const UiValue& other) : value_(other.value_.load(std::memory_order_relaxed)) {}
  UiValue& operator=(const UiValue& other) {
    value_.store(other.value_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
  }
  UiValue& operator=(T value) {
    value_.store(value, std::memory_order_relaxed);
    return *this;
  }
  operator T() const { return value_.load(std::memory_order_relaxed); }  // NOLINT

 private:
  std::atomic<T> value_;
};

// One part of the digital piano. Eight bytes, so that a whole part is read at once.
struct alignas(8) PianoPartSettings {
  bool PartOff = true;
  uint8_t OutputChannel = 1;  // 1 to 16
  uint8_t KeyShift = 64;      // biased by 64
  uint8_t LowKey = 0, HighKey = 127;
  uint8_t LowVelocity = 0, HighVelocity = 127;
};

// What the engines ask of the windows: which panels are shown, which modes are in use,
// what the performer holds. The windows keep it current; engines only read it. Texts are
// read on the UI thread only. Each fact is kept once, whoever asks it.
struct UiState {
  // The main window.
  UiValue<bool> MainWindowLoaded = false;
  UiValue<bool> MainWindowVisible = false;
  UiValue<bool> CrossfadeRunning = false;  // a crossfade between two songs runs
  UiValue<bool> SongEditorOpen = false;    // the song editor is shown
  UiValue<bool> CatalogueShown = false;    // the catalogue panel is shown

  // Settings-derived: modes kept beside the settings by a window, not in the options file.
  // The developer console's "dbg": the engines trace their steps, the commands tell each one.
  UiValue<bool> DebugMode = false;

  // Side windows (the information dialog, the options, the song-list manager, the quick
  // edit, the sound banks, the synth engine): one holds the keyboard, so the main window's
  // key timer leaves the keys alone.
  UiValue<bool> SideWindowOpenFlag = false;
  // The database ID the quick edit's opener leaves for it; 0: the entry is not in the database.
  UiValue<int32_t> QuickEditSongId = 0;

  // Add the facts each engine reads under a heading of its own below; a fact already kept
  // above or under another heading is read from there, never kept twice.

  // MIDI engine. The tick reads most of these on the clock thread.
  UiValue<int> CountInBars = 0;         // the count-in label menu, 0 to 8
  UiValue<int> MetronomeButton = 0;     // ChkMetromomo's value, 0 off
  UiValue<bool> EscapeHeld = false;     // Escape ends the start delay and the count-in
  UiValue<int> VideoCaptureSpeed = 1;   // the video export's speed factor
  UiValue<bool> MusicSheetShown = false;
  UiValue<bool> SongbookMode = false;   // the music stand shows the songbook
  UiValue<bool> WebVideoReady = false;  // the web video page is initialised
  UiValue<bool> YoutubeTestMode = false;  // the console's run through the web-video list
  UiValue<bool> VudurUziduzuTestMode = false;  // the console's drummer test: its load button shows
  // The style player.
  UiValue<bool> StyleFollowsSong = false;  // the style player follows the song's tempo
  // The digital piano, read on the MIDI input's thread.
  UiValue<bool> PianoPanelShown = false;
  UiValue<int> PianoInputChannel = 0;  // 0 all channels
  std::array<UiValue<PianoPartSettings>, 10> PianoParts{};  // the piano window writes them

  // Player window: what the transport and the song load read of the main window.
  UiValue<bool> FadeOutRunning = false;
  UiValue<int> CrossfadeState = 0;             // 1 while the mixing timer runs
  // A next-song change is in progress with a song on screen: the stop and start of the engines
  // neither hide nor show the logo.
  UiValue<bool> LogoHoldFlag = false;
  UiValue<bool> MediaExplorerIsView = false;   // the media explorer is the current song view
  UiValue<bool> FrameListVisible = false;
  UiValue<bool> SongListLocked = false;        // CheckLockList
  UiValue<bool> FrameMixerVisible = false;
  UiValue<bool> MelodyBarVisible = false;      // MelodyBarPICALL
  UiValue<bool> RecordingPanelShown = false;   // MidiRecordingCtl1
  UiValue<bool> KaraokeMode = false;           // the karaoke mode of the menus
  UiValue<bool> TracksWindowOpen = false;      // FormMidiTracks
  UiValue<bool> LinkedMediaFlag = false;
  UiValue<bool> CoverLocked = false;
  UiValue<int> CoverSet = 0;                   // ComboCover
  // A window-size command asks for the background to be refitted; the start takes it.
  UiValue<bool> RefitRequested = false;
  std::string CurrentBackground;               // the default background last loaded

  // Around the song: kept here until the song loaders, the web monitor and the played-songs
  // log keep them.
  UiValue<bool> SongMediaFlag = false;         // of the current song's settings
  UiValue<bool> WebMonitorOn = false;
  UiValue<bool> RoyaltyLogOff = false;         // the played-songs log keeps no royalty lines
  UiValue<bool> PreviewStartPending = false;   // the next start is the database's preview

  // Song list and DJ corner.
  UiValue<bool> ListStopsAfterSong = false;
  UiValue<bool> ListMelodyOff = false;
  UiValue<bool> MelodyOffRequested = false;    // one-shot of the song loaders; the load takes it
  UiValue<bool> DjPanelShown = false;

  // Karaoke display: the song, the players and the panels around the lyrics.
  UiValue<bool> KarMonitorOpen = false;
  UiValue<bool> OverlayLoaded = false;         // the lyric overlay over the monitor's video is loaded
  UiValue<int32_t> KarMonitorFontSize = 0;     // the size the monitor's layout computed, points
  UiValue<bool> LogoVisible = false;           // the logo covers the area: nothing is drawn
  UiValue<bool> SingMarkerSuspended = false;   // the bouncing ball is flagged for hiding
  UiValue<bool> BeatBlink = false;             // toggled at every beat (MIDI) or renderer call (audio)
  UiValue<bool> HasCdg = false;                // the song shows CD+G pictures
  UiValue<bool> SongHasLinkedPdf = false;      // its linked media file is a PDF
  UiValue<bool> SeekBusy = false;              // a seek, fast forward, rewind or transposition runs
  UiValue<bool> SaveRenderActive = false;      // the save window renders the song
  UiValue<bool> MultitrackOpen = false;        // a multitrack song is open
  UiValue<int32_t> VideoPositionMs = 0;
  std::string TextFile;                        // the song's linked TXT or RTF file, empty when none
  std::string LinkedMediaFile;                 // its linked media file, empty when none
  std::string LabelCurrentCaption;             // the current-song label
  // The panels sharing the lower part of the main window.
  UiValue<bool> EditViewShown = false;
  UiValue<bool> DrummerPanelShown = false;
  UiValue<int32_t> ChannelDetailWidth = 0;     // 0 while the channel-detail panel is hidden
  UiValue<int32_t> MediaScrollWidth = 0;       // 0 while the media scroll bar is hidden
  UiValue<int32_t> ChordFlexHeight = 0;        // 0 while the chord grid is hidden
  UiValue<int32_t> FrameListTop = 1 << 30;     // top edge of the song-list frame
  UiValue<int32_t> NotepadWidth = 0;           // 0 while the notepad panel is hidden
  UiValue<int32_t> PictureAreaHeight = 0;      // the height a song picture or PDF page is fitted to
  // The lyric view of the main window.
  UiValue<bool> DxViewUnusable = false;
  UiValue<bool> DxViewStarted = false;
  UiValue<bool> DxViewVisible = false;

  // Song database: what the song parameter readers and the database window's commands ask.
  // The main window's lock buttons and panels.
  std::array<UiValue<bool>, 17> ChannelLocked{};  // 1..16: the channel's lock
  UiValue<bool> CheckLockMidiVol = false;          // master MIDI volume
  UiValue<bool> CheckLock = false;                 // MIDI output ports
  UiValue<bool> CheckOutTracks = false;            // output channels
  UiValue<bool> CheckLockDmPartOff = false;        // drum part switches
  UiValue<bool> CheckLockVol = false;              // audio song volume
  UiValue<bool> CheckLockGain = false;
  UiValue<int32_t> MasterTransposition = 0;        // the extended panel's key offset
  UiValue<int32_t> SliderMidiVolPos = 100;
  UiValue<bool> ChordsTranspositorVisible = false;
  UiValue<bool> MasterKeyPanelVisible = false;     // the global transpose panel
  std::string LblTempo2_2Caption;                  // the booked song's tempo label
  // Panels of other windows.
  UiValue<bool> MediaExplorerShown = false;
  UiValue<bool> SongCheckRequested = false;        // the explorer row under the cursor waits for its song check
  UiValue<bool> ExplorerTextFocus = false;         // an explorer text box has the keys: Esc, Insert and + are its own
  UiValue<bool> SamplePadPicture = false;          // a sample pad's picture or text is on show
  UiValue<bool> SongListMelodyMute = false;        // the song list's melody mute
  UiValue<int32_t> PianoCombination = 0;           // the digital piano's current combination
  // The database window.
  UiValue<void*> DatabaseWindowHandle = nullptr;   // a QWidget*, the boxes' owner
  UiValue<bool> DatabaseWindowLoaded = false;
  UiValue<bool> DatabaseFirstActivationDone = false;
  UiValue<bool> DatabaseFilling = false;           // its combos are filled: their events do nothing
  std::string DatabaseExplorerFolder;              // Dir1's folder
  std::optional<std::array<int32_t, 19>> DatabaseColumnWidths;  // the grid's, when it has them

  // Song loading and the song display: what the loaders and the played-songs history read
  // of the main window.
  std::string LabelTitleCaption;               // LabelTitle's caption

  void reset() { *this = UiState{}; }
};

UiState& Ui();  // the one instance

}  // namespace tb
