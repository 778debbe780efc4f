/*
 * Brings a song's stored playing settings into the engine, the settings record and the main
 * window. LoadMidiSongParams first clears what the previous song left, then reads the current
 * slot's row from Songs and decodes it; without a row ResetChannelParams supplies the defaults.
 * Both work on the shared channel table, Song() and CurrentSongSettings(). The channel table and
 * Song() are written under EngineMutex in short blocks, and signals are emitted once the lock is
 * released. Later steps override earlier ones, so their order counts: defaults, row, then a booked
 * song's own values.
 */
#include "songdb/midi_song_params.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "audio/dj/dj_effects.h"
#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "settings/companion_files.h"
#include "midi/midi_events.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "platform/dao/database.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/drum_note_map.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_load_services.h"
#include "songdb/song_locators.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/song_tables.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

using midi::Caption;
using songdb::Slider;

// The sequencer plays by its step, so a new ratio takes the step with it. Under the engine lock.
void SetTempoRatio(double ratio) {
  Song().TempoRatio = ratio;
  Song().StepMs = ClockPeriodMs() * ratio;
}

constexpr int kMidiVolSliderMax = 100;  // SliderMidiVol's range is 0..100

void ShowCaption(Caption caption, const std::string& text) { emit midi::Events().CaptionChanged(caption, text); }

// SliderMidiVol holds the position within its range; the master volume is what it holds.
int MoveMidiVolSlider(int pos) {
  // A stored volume of 120 becomes 100 and one of -5 becomes 0. Callers store the returned value,
  // not the one they passed in, so that the engine and the slider agree.
  pos = std::clamp(pos, 0, kMidiVolSliderMax);
  emit songdb::Events().SliderPositionSet(Slider::MidiVol, pos);
  return pos;
}

// The cast keeps code 255 from turning into -1 where char is signed. There is no range check: n
// must lie inside the string.
uint8_t Code(const std::string& bytes, size_t n) { return static_cast<uint8_t>(bytes[n]); }

// A value stored as value + 1: 255 (and the impossible 0) mean "not stored".
bool Stored(uint8_t code) { return code != 255 && code != 0; }

// Decodes one +1-coded channel value; a stored one also sets its kept flag.
template <typename T>
void Decode(uint8_t code, T& value, T fallback, bool* kept = nullptr) {
  // Code 65 gives 64 and code 1 gives a stored 0, while 0 and 255 give the fallback and a kept
  // flag of false. That is how a stored 0 differs from nothing stored.
  const bool stored = Stored(code) && code - 1 != 254;
  value = stored ? static_cast<T>(code - 1) : fallback;
  if (kept) *kept = stored;
}

// The row's value when it holds one (neither Null nor empty), and converts.
template <typename F>
bool Take(dao::Recordset& rs, const char* name, F&& use) {
  try {
    const dao::Value& v = rs.Fields(name);
    if (v.IsEmpty()) return false;
    // The callbacks convert before they assign, so a failed conversion leaves the variable at its
    // initial value, such as 100 for the volume.
    use(v);
    return true;
  } catch (const dao::DaoError& e) {
    if (e.number == dao::kItemNotFound) throw;  // the query names it: a missing one is no song table
    return false;  // a value that does not convert counts as not stored
  }
}

// The row of the current song, empty recordset when there is none.
dao::Recordset* QueryRow(const char* columns, int32_t id) {
  // The recordset comes from the shared MainwData1 control and is not the caller's to delete.
  // Calling this again refreshes the same control, so finish with one row before asking for
  // another.
  dao::DataControl& data = DbControls().MainwData1;
  if (data.DatabaseName.empty()) data.DatabaseName = GetDatabasePath(false);
  data.SetRecordSource(std::string("select ") + columns + " from Songs where ID = ?1", {dao::Value(id)});
  data.Refresh();
  return data.GetRecordset();
}

}  // namespace

// One record serves the whole program. It is made at the first call and afterwards reset in place,
// so references to it stay valid.
SongSettings& CurrentSongSettings() {
  static SongSettings settings;
  return settings;
}
const ProgramStateReset kCurrentSongSettingsReset("CurrentSongSettings", [] { CurrentSongSettings().reset(); });

// Gives the channels, drum tables, transposition, tempo and volume their defaults. With
// allChannels false, channels locked in the window keep their sound settings; true overrides those
// locks. The channel program is not touched here: LoadMidiSongParams sets it before calling.
void ResetChannelParams(bool allChannels) {
  const UiState& ui = Ui();
  const ProgramSettings& o = Settings();
  SongSettings& s = CurrentSongSettings();
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    for (int n = 1; n <= 16; ++n) {
      ChannelEntry& c = Channels().ChannelState[n];
      if (allChannels || !ui.ChannelLocked[n]) {
        s.PortKept[n] = false;
        c.ChannelVolumePercent = o.BaseMidiVol;
        c.ChannelPan = 64;
        c.ReverbSend = c.ChorusSend = c.Controller85 = 0;
        c.Timbre = c.Cutoff = c.AttackTime = c.DecayTime = c.ReleaseTime = c.VibratoDepth =
            c.VibratoRate = c.VelocityOffset = 64;
        c.KeyShift = 0;
        c.ChannelVolume = 127;
        c.MfxPreset = 0;
        c.BankMsb = 0;
        c.BankLsb = 32;
        c.ProgramLock = c.PanLock = c.ReverbLock = c.ChorusLock = c.Controller85Lock = c.MfxLock = false;
        c.NoTranspose = false;
        c.ProgramRemapped = false;
        if (!ui.CheckOutTracks) c.OutputChannel = static_cast<uint8_t>(n);
      }
      // The ports have a lock of their own, CheckLock, so a channel that is locked otherwise still
      // gets the default port here.
      if (!ui.CheckLock) {
        c.OutputPort = static_cast<uint8_t>(o.SoundFonts ? o.TSEDevice : o.MidiDevice0ForFirstDefaultWindow);
      }
      // While a crossfade runs the channels start at scale 0, locked ones included.
      c.VelocityScale = ui.CrossfadeRunning ? 0.0 : 1.0;
    }
  }
  // 255 means nothing stored. LoadMidiSongParams switches a drum part off for 254 alone, so this
  // leaves all eight on.
  s.DrumPartState.fill(255);
  SongLoadMutesSlot.Get().UnmuteAllChannels();
  emit songdb::Events().CurrentFadeDurationSet(o.FadeOutTime);
  InitDrumNoteMap();
  ResetDrumNoteParams();
  s.QuantizeGrid = 0;
  int32_t transpose = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    Song().MasterMidiVolume = static_cast<uint8_t>(o.MidiVol);
    const int32_t master = ui.MasterTransposition;
    transpose = ui.MediaExplorerShown ? Song().Transpose + master : master;
    // The booking list is tested last and so wins over the media explorer case. A booked Extra of
    // 2 with a master transposition of -1 gives 1.
    if (CurrentSongSlot().ListNumber == kBookingListSlot) transpose = CurrentSongSlot().Extra + master;
    Song().Transpose = transpose;
    SetTempoRatio(1.0);
  }
  ShowCaption(Caption::Tonalita, std::to_string(transpose));
  ShowCaption(Caption::LbLtempo2, "-");
  ShowCaption(Caption::LabelPrecount, std::to_string(o.BattuteMetronomo));
  // With the volume lock on, the slider stays where it is and its position is used; otherwise it
  // moves to 100.
  const int pos = ui.CheckLockMidiVol ? static_cast<int>(ui.SliderMidiVolPos) : MoveMidiVolSlider(100);
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    Song().MasterMidiVolume = static_cast<uint8_t>(pos);
  }
  Settings().MidiVol = pos & 0xFF;
}

// Loads the settings of the song in the current slot, whose Id must already be set. An Id of 0
// means a song outside the database, which gets the defaults. The numbered steps build on each
// other, so moving one changes which value wins.
void LoadMidiSongParams() {
  const UiState& ui = Ui();
  songdb::SongDbEvents& ev = songdb::Events();
  const ProgramSettings& o = Settings();
  SongSettings& s = CurrentSongSettings();
  const int32_t id = CurrentSongSlot().Id;

  // 1. The previous song's settings go.
  const bool keepMedia = ui.SamplePadPicture;
  // These copies are taken before reset() wipes the record. Media and save text return only while
  // the sample pad picture is shown; the flags, port marks and grid return in either case.
  const std::string media = s.LinkedMedia, saveText = s.SaveWindowTextFile;
  const std::array<bool, 17> extra2 = s.Extra2Flags;
  const std::array<bool, 17> portKept = s.PortKept;
  const int32_t quantize = s.QuantizeGrid;
  s.reset();
  s.Extra2Flags = extra2;  // they stay when the row has none
  s.PortKept = portKept;
  s.QuantizeGrid = quantize;
  if (keepMedia) {
    s.LinkedMedia = media;
    s.SaveWindowTextFile = saveText;
  }
  emit ev.EditorLocatorRefreshSet(false);
  emit ev.CurrentFadeDurationSet(o.FadeOutTime);
  // This is the program-wide count. The row's own count replaces it in step 9 only when this one
  // is 0.
  s.PrecountBars = o.BattuteMetronomo;

  // 2. Unlocked channels to their song-start values.
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    for (int n = 1; n <= 16; ++n) {
      ChannelEntry& c = Channels().ChannelState[n];
      // Set before the lock test, so a locked channel also follows the crossfade.
      c.VelocityScale = ui.CrossfadeRunning ? 0.0 : 1.0;
      if (ui.ChannelLocked[n]) continue;
      // 254 stands for no stored program and is the same fallback that step 6 uses.
      c.ChannelProgram = 254;
      c.ChannelPan = 64;
      c.ReverbSend = c.ChorusSend = c.Controller85 = 0;
      c.Timbre = c.Cutoff = c.AttackTime = c.DecayTime = c.ReleaseTime = c.VibratoDepth = c.VibratoRate =
          c.VelocityOffset = 64;
      c.KeyShift = 0;
      c.ChannelVolume = 127;
      c.MfxPreset = 0;
      c.ProgramLock = c.PanLock = c.ReverbLock = c.ChorusLock = c.Controller85Lock = c.MfxLock = false;
      s.PortKept[n] = false;
      c.NoTranspose = false;
      if (!ui.CheckOutTracks) c.OutputChannel = static_cast<uint8_t>(n);
    }
  }
  // 3.
  InitDrumPadNotes();
  InitDrumNoteMap();
  ResetDrumNoteParams();
  // The old song's locators go even when the new one has none, since step 9 loads locators only if
  // the row says so.
  ClearLocators();

  // 4. The row.
  dao::Recordset* rs = nullptr;
  if (id != 0) {
    rs = QueryRow("Title,Interpreter,Author,Tempo,TempoP,Transpose,ChOff,Volume,Media,TextFile,TrackVol,"
                  "TrackOut,TrackPan,TrackRev,TrackCho,TrackKey,TrackTim,TrackCut,TrackAtk,TrackRel,TrackDec,"
                  "TrackMod,TrackMDL,TrackMFQ,TrackPCG,trackBANK,DrumEdit,Locators,Extra2,Extra1,VolEx1,VolEx2,"
                  "VolEx3,VolEx4,DrumEX1,DrumEX2",
                  id);
  }
  // Both are declared out here because step 10 uses them with or without a row; without one the
  // mute list is empty and the combination is 0.
  std::string choff;
  uint8_t combi = 0;
  if (!rs || rs->RecordCount() < 1) {
    ResetChannelParams(false);
  } else {
    // 5. Every field by itself: what is missing keeps the reset value.
    int32_t tempo = 0, transpose = 0, volume = 100, extra2mask = 0;
    bool hasTempoP = false, locators = false;
    double tempoP = 0;
    uint8_t precount = 0;
    Take(*rs, "Title", [&](const dao::Value& v) { s.Title = v.AsText(); });
    Take(*rs, "Interpreter", [&](const dao::Value& v) { s.Interpreter = v.AsText(); });
    Take(*rs, "Author", [&](const dao::Value& v) { s.Author = v.AsText(); });
    Take(*rs, "Tempo", [&](const dao::Value& v) { tempo = static_cast<int32_t>(v.AsLong()); });
    hasTempoP = Take(*rs, "TempoP", [&](const dao::Value& v) { tempoP = v.AsDouble(); });
    Take(*rs, "Transpose", [&](const dao::Value& v) { transpose = static_cast<int32_t>(v.AsLong()); });
    Take(*rs, "ChOff", [&](const dao::Value& v) { choff = v.AsText(); });
    // With the volume lock on, the stored volume is not even read; step 9 takes the engine's
    // present volume instead.
    if (!ui.CheckLockMidiVol) Take(*rs, "Volume", [&](const dao::Value& v) { volume = static_cast<int32_t>(v.AsLong()); });
    Take(*rs, "Media", [&](const dao::Value& v) { s.LinkedMedia = v.AsText(); });
    Take(*rs, "TextFile", [&](const dao::Value& v) { s.LinkedTextFile = v.AsText(); });
    // The widths matter, as Code() does not check its index: trackBANK is read up to byte 31, with
    // 16 high bank bytes followed by 16 low ones.
    auto codes = [&](const char* name, size_t width) { return ChannelCodes(rs->Fields(name), width); };
    const std::string vol = codes("TrackVol", 16), out = codes("TrackOut", 16), pan = codes("TrackPan", 16),
                      rev = codes("TrackRev", 16), cho = codes("TrackCho", 16), key = codes("TrackKey", 16),
                      tim = codes("TrackTim", 16), cut = codes("TrackCut", 16), atk = codes("TrackAtk", 16),
                      rel = codes("TrackRel", 16), dec = codes("TrackDec", 16), mod = codes("TrackMod", 16),
                      mdl = codes("TrackMDL", 16), mfq = codes("TrackMFQ", 16), pcg = codes("TrackPCG", 16),
                      bank = codes("trackBANK", 32), drumEdit = codes("DrumEdit", 32),
                      drumEx1 = codes("DrumEX1", 32), drumEx2 = codes("DrumEX2", 32);
    Take(*rs, "Locators", [&](const dao::Value& v) { locators = v.AsBool(); });
    Take(*rs, "Extra2", [&](const dao::Value& v) { extra2mask = static_cast<int32_t>(v.AsLong()); });
    s.KeyText = KeyText(rs->Fields("Extra1"));
    Take(*rs, "VolEx1", [&](const dao::Value& v) { precount = static_cast<uint8_t>(v.AsLong()); });
    Take(*rs, "VolEx2", [&](const dao::Value& v) { combi = static_cast<uint8_t>(v.AsLong()); });
    Take(*rs, "VolEx3", [&](const dao::Value& v) { s.QuantizeGrid = static_cast<int32_t>(v.AsLong()); });
    Take(*rs, "VolEx4", [&](const dao::Value& v) { s.ChordOffset = static_cast<int32_t>(v.AsLong()); });
    // Step 1 carried the grid over from the previous song, so an empty column has to clear it.
    if (rs->Fields("VolEx3").IsEmpty()) s.QuantizeGrid = 0;

    float ratio = 1.0f;
    if (hasTempoP) {
      // Without a stored Tempo, TempoP acts as a percentage: 120 / 100 gives 1.2. With Tempo 80
      // and TempoP 100 the ratio is 1.25. Setting 100 here also avoids dividing by zero.
      if (tempo == 0) tempo = 100;
      ratio = static_cast<float>(tempoP) / static_cast<float>(tempo);
    } else {
      tempo = 0;
    }
    // Copied now because step 10 may clear LinkedMedia.
    s.MediaCopy = s.LinkedMedia;

    // 6. The channels.
    {
      std::lock_guard<std::recursive_mutex> lock(EngineMutex());
      for (size_t n = 1; n <= 16; ++n) {
        ChannelEntry& c = Channels().ChannelState[n];
        const size_t i = n - 1;
        if (o.allowMMout && !o.SoundFonts) {
          const bool locked = ui.CheckLock;
          // Code 3 means port 2. Code 255 becomes 254, and code 0 wraps to 255; the next test
          // sends both to the default port.
          if (!locked) c.OutputPort = static_cast<uint8_t>(Code(out, i) - 1);
          if (c.OutputPort == 254 || (!locked && !Stored(Code(out, i)))) {
            s.PortKept[n] = false;
            c.OutputPort = static_cast<uint8_t>(o.MidiDevice0ForFirstDefaultWindow);
          } else {
            s.PortKept[n] = true;
          }
        }
        if (ui.ChannelLocked[n]) {
          // A locked channel keeps its present values, and these four count as kept just as if the
          // row had stored them.
          c.PanLock = c.ReverbLock = c.ChorusLock = c.ProgramLock = true;
          continue;
        }
        Decode<uint8_t>(Code(vol, i), c.ChannelVolumePercent, o.BaseMidiVol);
        Decode<uint8_t>(Code(pan, i), c.ChannelPan, 64, &c.PanLock);
        Decode<uint8_t>(Code(rev, i), c.ReverbSend, 0, &c.ReverbLock);
        Decode<uint8_t>(Code(cho, i), c.ChorusSend, 0, &c.ChorusLock);
        Decode<uint8_t>(Code(bank, i), c.BankMsb, 0);
        Decode<uint8_t>(Code(bank, i + 16), c.BankLsb, 0);
        Decode<int32_t>(Code(pcg, i), c.ChannelProgram, 254, &c.ProgramLock);
        // The key is coded around 64, not as value + 1: 67 gives +3, 61 gives -3, and 255 means no
        // shift.
        c.KeyShift = Code(key, i) == 255 ? 0 : Code(key, i) - 64;
        Decode<uint8_t>(Code(tim, i), c.Timbre, 64);
        Decode<uint8_t>(Code(cut, i), c.Cutoff, 64);
        Decode<uint8_t>(Code(atk, i), c.AttackTime, 64);
        Decode<uint8_t>(Code(rel, i), c.ReleaseTime, 64);
        // TrackDec feeds Controller85, not DecayTime, which keeps the 64 from step 2. In the same
        // way TrackMDL feeds the velocity offset and TrackMFQ the vibrato rate.
        Decode<uint8_t>(Code(dec, i), c.Controller85, 0, &c.Controller85Lock);
        Decode<uint8_t>(Code(mod, i), c.VibratoDepth, 64);
        Decode<uint8_t>(Code(mdl, i), c.VelocityOffset, 64);
        Decode<uint8_t>(Code(mfq, i), c.VibratoRate, 64);
      }
    }
    // 7. The drum tables.
    for (size_t row = 1; row <= 8; ++row) {
      // Four bytes a row: row 1 starts at 0 and row 8 at 28. A first byte of 255 leaves the edit
      // row alone, but the fourth byte is taken regardless, as it holds the state of a drum part.
      const size_t at = 4 * row - 4;
      if (Code(drumEdit, at) != 255) {
        Drums().EditRows[row] = DrumEditRow{Code(drumEdit, at), Code(drumEdit, at + 1), Code(drumEdit, at + 2)};
      }
      s.DrumPartState[row - 1] = Code(drumEdit, at + 3);
    }
    // 8. The extras.
    Settings().SheetTracks[0] = Code(drumEx1, 0) == 255 ? 4 : Code(drumEx1, 0);
    Settings().SheetTracks[1] = Code(drumEx1, 1) == 255 ? 4 : Code(drumEx1, 1);
    if (Code(drumEx1, 2) != 255) s.SecondTrackVolume = Code(drumEx1, 2);
    int amount[4], preset[4];
    for (int k = 0; k < 4; ++k) {
      const uint8_t a = Code(drumEx1, 4 + 2 * k), p = Code(drumEx1, 5 + 2 * k);
      amount[k] = a == 255 ? 0 : a;
      // Presets count from 1, so the default is 1; step 9 subtracts 1 for the list index.
      preset[k] = p == 255 ? 1 : p;
      // Kept for the settings store, which writes them back as the controls show them.
      s.EffectAmount[static_cast<size_t>(k)] = amount[k];
      s.EffectPreset[static_cast<size_t>(k)] = preset[k];
    }
    for (int b = 0; b < 3; ++b) {
      // These are stored as value + 1. A byte not stored keeps its reset value, and StyleFlag
      // below needs the first two to differ from 255.
      if (Code(drumEx1, 12 + b) != 255) s.StyleBytes[b] = static_cast<uint8_t>(Code(drumEx1, 12 + b) - 1);
    }
    {
      std::lock_guard<std::recursive_mutex> lock(EngineMutex());
      for (size_t n = 1; n <= 16; ++n) {
        ChannelEntry& c = Channels().ChannelState[n];
        const uint8_t mfx = Code(drumEx1, 14 + n);
        if (mfx != 255) {
          c.MfxPreset = mfx;
          c.MfxLock = true;
        }
        // A stored 254 means preset 0 but keeps its lock, so the choice of no effect still counts
        // as stored.
        if (c.MfxPreset == 254) c.MfxPreset = 0;
        // An output channel outside 1..16 cannot be sent to: the channel keeps its own.
        const uint8_t to = Code(drumEx2, n - 1);
        if (!ui.CheckOutTracks) c.OutputChannel = static_cast<uint8_t>(to >= 1 && to <= 16 ? to : n);
      }
    }
    // The offset is centred on 127 in steps of 10: 130 gives 30 and 124 gives -30.
    if (Code(drumEx1, 31) != 255) s.SecondTrackOffset = (Code(drumEx1, 31) - 127) * 10;
    s.StyleFlag = s.StyleBytes[0] != 255 && s.StyleBytes[1] != 255;

    // 9. The main window and the engines.
    emit ev.EffectChangeGuardSet(false);
    const Slider sliders[4] = {Slider::EfxMaster0, Slider::EfxMaster1, Slider::EfxSecond0, Slider::EfxSecond1};
    for (int k = 0; k < 4; ++k) {
      emit ev.SliderPositionSet(sliders[k], amount[k]);
      emit ev.EffectListIndexSet(k, preset[k] - 1);
    }
    AudioPlayerSide& audio = AudioSide();
    // Only the second track's pair, indexes 2 and 3, is applied to a player here; indexes 0 and 1
    // just set their controls.
    audio.ApplyDxEchoPreset(kSecondTrackPlayer, preset[2], amount[2], false);
    audio.ApplyDxReverbPreset(kSecondTrackPlayer, preset[3], amount[3], false);
    emit ev.EffectChangeGuardSet(true);
    int useVolume = volume;
    if (ui.CheckLockMidiVol) {
      std::lock_guard<std::recursive_mutex> lock(EngineMutex());
      useVolume = Song().MasterMidiVolume;
    }
    if (locators) {
      LoadSongLocators();
      s.LocatorsLoaded = true;
    }
    // A mask of 0 leaves the flags that step 1 carried over, while the channels keep the
    // NoTranspose value they have.
    if (extra2mask > 0) {
      UnpackMaskToBools(extra2mask, s.Extra2Flags, false);
      // The stored no-transpose flags are the channels' own: an unlocked channel takes them.
      std::lock_guard<std::recursive_mutex> lock(EngineMutex());
      for (size_t n = 1; n <= 16; ++n) {
        if (!ui.ChannelLocked[n]) Channels().ChannelState[n].NoTranspose = s.Extra2Flags[n];
      }
    }
    SongLoadMutesSlot.Get().ApplyChannelMuteList(choff);
    // The master transposition is added to the song's own: 3 stored and -1 master play at 2.
    const int32_t transposition = transpose + ui.MasterTransposition;
    {
      std::lock_guard<std::recursive_mutex> lock(EngineMutex());
      Song().Transpose = transposition;
      SetTempoRatio(ratio);
    }
    ShowCaption(Caption::Tonalita, std::to_string(transposition));
    // Rounding is needed because the ratio is a float: Tempo 100 with TempoP 95 gives just under
    // 95, which a plain cast would show as 94.
    const double played = std::nearbyint(tempo * static_cast<double>(ratio));
    ShowCaption(Caption::LbLtempo2, ratio != 1.0f ? std::to_string(static_cast<int>(played)) : "-");
    // Kept for the booked song's caption in step 10, which works out its tempo from this value.
    s.StoredTempo = tempo;
    const int pos = MoveMidiVolSlider(useVolume);
    {
      std::lock_guard<std::recursive_mutex> lock(EngineMutex());
      Song().MasterMidiVolume = static_cast<uint8_t>(pos);
    }
    emit ev.CurrentFadeDurationSet(o.FadeOutTime);
    if (o.BattuteMetronomo == 0) s.PrecountBars = precount;
    ShowCaption(Caption::LabelPrecount, std::to_string(s.PrecountBars));
  }

  // 10. Every song, with or without a row.
  if (!ui.CheckLockDmPartOff) {
    {
      std::lock_guard<std::recursive_mutex> lock(EngineMutex());
      // Only 254 switches a part off. The window's check boxes below work the other way round,
      // checked for off, and are set after the lock is released.
      for (int j = 0; j < 8; ++j) Channels().DrumPartSwitch[j] = s.DrumPartState[j] == 254 ? 0 : 1;
    }
    for (int j = 0; j < 8; ++j) emit ev.CheckDrumSet(j, s.DrumPartState[j] == 254 ? 1 : 0);
  }
  if (ui.PianoPanelShown && !Companion().CombinationLock) emit ev.CombiChangeRequested(combi);
  BookedSongInfo& booked = BookedSong();
  // A booked song's transposition and tempo replace those of the row, so this has to follow step
  // 9. The transposition is used as it stands, with no master added.
  if (booked.Starting) {
    emit ev.MelodyChannelMuteSet(o.defMelTr, booked.MelodyMuted);
    booked.MelodyMuted = false;
    const double ratio = DjDecks().NextTempoRatio;
    {
      std::lock_guard<std::recursive_mutex> lock(EngineMutex());
      Song().Transpose = booked.Transposition;
      SetTempoRatio(ratio);
    }
    ShowCaption(Caption::Tonalita, std::to_string(booked.Transposition));
    std::string played = "-";
    if (ratio != 1.0) {
      // A database song shows its tempo in beats, so 120 at ratio 1.1 reads 132; a song without a
      // row has no stored tempo and shows a percentage.
      played = id != 0 ? std::to_string(static_cast<int>(std::nearbyint(s.StoredTempo * ratio)))
                       : ui.LblTempo2_2Caption + "%";
    }
    ShowCaption(Caption::LbLtempo2, played);
    Locators().StartLocator = Locators().NextStartLocator;
    Locators().EndLocator = Locators().NextEndLocator;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    // Read only now, when the row, the defaults or the booking have had their say.
    s.BaseTransposition = Song().Transpose;
  }
  if (ui.SongListMelodyMute) {
    // This comes after the booked song's own melody setting and overrides it.
    emit ev.MelodyChannelMuteSet(o.defMelTr, true);
  } else if (!booked.Starting && id == 0) {
    emit ev.MelodyButtonSet(0);
  }
  s.MutedChannels = choff;
  // Cleared only here, as the melody test above still needs it.
  booked.Starting = false;
  // The last three letters of the linked file decide its use: a video plays along unless VideoASSt
  // is 4, a PDF is opened, and a WAV or MP3 becomes the second track.
  const std::string kind = UpperLastThree(s.LinkedMedia);
  if (kind == "MPG" || kind == "AVI" || kind == "FLV" || kind == "MP4" || kind == "WMV") {
    s.VideoPlays = s.MixBlock = o.VideoASSt != 4;
    if (o.VideoASSt == 4) s.LinkedMedia.clear();
  } else if (kind == "PDF") {
    s.LinkedPdf = true;
    emit ev.PdfSongRequested(s.LinkedMedia, 1, 0, true, "");
  } else if (kind == "WAV" || kind == "MP3") {
    s.SecondTrackPresent = true;
    // A missing file still counts as a second track being present, but its path is not taken over.
    // The link is cleared in both cases.
    if (FileExists(s.LinkedMedia)) s.SecondTrackFile = s.LinkedMedia;
    s.LinkedMedia.clear();
  } else {
    s.VideoPlays = s.MixBlock = false;
  }
  if (s.ChordOffset != 0 && !ui.ChordsTranspositorVisible) emit ev.ChordsTranspositorShowRequested();
  // Visibility is read again here, so a panel that the request above has just opened is refreshed
  // as well.
  if (ui.ChordsTranspositorVisible) emit ev.ChordOffsetRefreshRequested();
}

}  // namespace tb
