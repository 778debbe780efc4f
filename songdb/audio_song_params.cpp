/*
 * Brings the song settings, the players and the window's controls to the state a newly loaded
 * audio or multitrack song needs. Everything is first reset, then filled from the song's database
 * row or, without one, from defaults; multitrack values, a booked start and the linked media file
 * follow, each able to override what came before. The steps share the current song settings, the
 * program settings and the locators, so their order matters. Values reach the players by direct
 * calls and the window by events.
 */
#include "songdb/audio_song_params.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

#include "audio/dj/dj_effects.h"
#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "settings/companion_files.h"
#include "midi/midi_events.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "platform/dao/database.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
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

void ShowCaption(Caption caption, const std::string& text) { emit midi::Events().CaptionChanged(caption, text); }
void MoveSlider(Slider slider, int pos) { emit songdb::Events().SliderPositionSet(slider, pos); }

// The cast matters where char is signed: a stored 255 would otherwise read as -1 and never match
// the "not stored" mark. n counts from 0.
uint8_t Code(const std::string& bytes, size_t n) { return static_cast<uint8_t>(bytes[n]); }

// A value stored as value + 1: 255 (and the impossible 0) mean "not stored".
bool StoredPlusOne(uint8_t code) { return code != 255 && code != 0; }

// The row's value when it holds one (neither Null nor empty).
const dao::Value* Field(const dao::Recordset& rs, const char* name) {
  // A column that cannot be fetched counts as absent, so one bad column does not stop the rest of
  // the row. The result points at the recordset's own value and must not outlive it.
  try {
    const dao::Value& v = rs.Fields(name);
    return v.IsEmpty() ? nullptr : &v;
  } catch (const dao::DaoError&) {
    return nullptr;
  }
}

// A whole number within lo..hi; what does not convert or fit counts as not stored.
std::optional<int32_t> Whole(const dao::Value* v, int64_t lo, int64_t hi) {
  if (!v) return std::nullopt;
  try {
    const int64_t n = v->AsLong();
    // Checked at 64 bits, before any narrowing: 300 in a 0..255 column is refused, where a plain
    // cast to a byte would give 44.
    if (n < lo || n > hi) return std::nullopt;
    return static_cast<int32_t>(n);
  } catch (const dao::DaoError&) {
    return std::nullopt;
  }
}

std::optional<std::string> Text(const dao::Value* v) {
  if (!v) return std::nullopt;
  try {
    return v->AsText();
  } catch (const dao::DaoError&) {
    return std::nullopt;
  }
}

// The leading decimal number of a stored text, to the nearest whole number (halves to
// even); 0 when the text does not start with one.
std::optional<int32_t> LeadingNumber(const dao::Value* v) {
  if (!v) return std::nullopt;
  // Numbers stored as such need no parsing; a fraction is converted by AsLong, not by the rounding
  // below.
  if (v->IsInteger() || v->IsDouble()) {
    return Whole(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  }
  const std::string& t = v->RawBytes();
  auto digit = [&](size_t i) { return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); };
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  // The sign is noted and skipped by hand because from_chars accepts no leading plus.
  const bool negative = i < t.size() && t[i] == '-';
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  const size_t from = i;
  size_t digits = 0;
  for (; digit(i); ++i) ++digits;
  if (i < t.size() && t[i] == '.') {
    for (++i; digit(i); ++i) ++digits;
  }
  // Text without a number gives 0, while a missing value gives nullopt.
  if (digits == 0) return 0;
  // An exponent counts only when a digit follows it, so "12e" reads as 12 and "12e1" as 120.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;
    }
  }
  double d = 0;
  const auto [end, ec] = std::from_chars(t.data() + from, t.data() + i, d);
  // A number too large for a double, such as "1e999", ends here as not stored.
  if (ec != std::errc() || end != t.data() + i) return std::nullopt;
  // The sign returns before rounding: "-2.5 x" gives -2 and "3.5" gives 4 in the default rounding
  // mode.
  d = std::nearbyint(negative ? -d : d);
  // Tested while still a double, since casting one outside the int32_t range is undefined.
  if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<int32_t>(d);
}

// The row of the current song; nullptr when the database cannot be read.
const dao::Recordset* QueryRow(int32_t id) {
  try {
    // The recordset comes from a shared data control, so the row has to be used before that
    // control is given another query.
    dao::DataControl& data = DbControls().MainwData1;
    // Filled in only when empty, so a database name set earlier stays in force.
    if (data.DatabaseName.empty()) data.DatabaseName = GetDatabasePath(false);
    // ApplyRow reads its columns by name from this list; a column it starts to use must be added
    // here as well.
    data.SetRecordSource(
        "select Title,Interpreter,Author,Transpose,Volume,Media,TextFile,Locators,TrackVol,TrackOut,TrackPan,"
        "TrackRev,TrackCho,Tempo,TempoP,Extra1,VolEx2,DrumEX1,TrackTim,TrackCut,TrackAtk,Extra2,Extra3,VolEx4 "
        "from Songs where ID = ?1",
        {dao::Value(id)});
    data.Refresh();
    return data.GetRecordset();
  } catch (const dao::DaoError&) {
    return nullptr;
  }
}

int32_t Transposition() {
  // The mutex is recursive, so a caller on the same thread may already hold it.
  std::lock_guard<std::recursive_mutex> lock(EngineMutex());
  return Song().Transpose;
}
void SetTransposition(int32_t semitones) {
  std::lock_guard<std::recursive_mutex> lock(EngineMutex());
  Song().Transpose = semitones;
}

// The balance goes to the player within -50..+50 and stays the song's as sent.
void ApplyBalance(AudioPlayerSide& audio, int player, int32_t balance) {
  // Clamped as it is stored, so that the settings and the player hold the same number.
  CurrentSongSettings().Balance = std::clamp(balance, -50, 50);
  audio.SetAudioPlayerBalance(player, CurrentSongSettings().Balance);
}

// Mode 1 the first variant, 2 the second, anything else none.
void ApplyMpx(AudioPlayerSide& audio, int player, int32_t mode, int32_t level) {
  const bool first = mode == 1, second = mode == 2;
  audio.SetAudioMpxEffect(player, first, second, level);
  SongSettings& s = CurrentSongSettings();
  // Any mode other than 1 or 2 is stored as 0, so the settings match what the player was told.
  s.MpxMode = (first ? 1 : 0) + 2 * (second ? 1 : 0);
  s.MpxLevel = level;
  MoveSlider(Slider::Mpx, level);
  emit songdb::Events().MpxButtonsSet(BoolToByte(first), BoolToByte(second));
}

void ResetSongValues(AudioPlayerSide& audio) {
  // These are also the fallbacks for columns a row lacks, so this runs before ApplyRow. Eq,
  // VocalRemover and Gain are not touched here; ApplyRow and ApplyDefaults see to them, and a
  // locked Gain carries over from the previous song.
  SongSettings& s = CurrentSongSettings();
  const ProgramSettings& o = Settings();
  Locators().EndLocator = 0;
  s.BaseTransposition = 0;
  s.TempoRatio = 1.0f;
  s.StoredTempo = 0;
  s.HasLocators = s.LocatorsEdited = false;
  s.Title.clear();
  s.Interpreter.clear();
  s.Author.clear();
  s.LinkedTextFile.clear();
  s.KeyText.clear();
  s.MediaCopy.clear();
  s.SaveWindowGenre.clear();
  s.SecondTrackPresent = s.SecondTrackMidi = s.SecondTrackEmbedded = false;
  s.VideoPlays = s.MixBlock = s.LinkedPdf = false;
  s.SecondTrackFile.clear();
  s.SecondTrackVolume = 100;
  s.SecondTrackMidiVolume = 100;
  s.SecondTrackOffset = 0;
  s.Balance = 0;
  s.MpxMode = 0;
  s.MpxLevel = 100;
  s.ChordOffset = 0;
  s.EffectPreset = {1, 1, 1, 1};
  s.EffectAmount = {0, 0, 0, 0};
  if (audio.MultitrackMode()) {
    MultitrackSongState& m = MultitrackSong();
    for (size_t t = 0; t < 16; ++t) {
      m.TrackVolume[t] = o.BaseMtkVol;
      // 64 is the centre: LoadAudioSongParams subtracts 64 before it sends the pan to the track's
      // player.
      m.TrackPan[t] = 64;
      m.TrackNoTranspose[t] = false;
      m.TrackOwnOutput[t] = false;
      m.TrackMutedVolume[t] = 0;
      // Locked outputs carry over to the next song, but the mark that a track has an output of its
      // own is cleared either way.
      if (!Ui().CheckLock) m.TrackOutput[t] = 0;
    }
    m.VolumeScale = 100;
  }
  s.StyleFlag = false;
  s.StyleBytes = {255, 255, 255};
  // While SamplePadPicture is set, the linked media outlives the reset, and a row without a Media
  // value leaves it in place.
  if (!Ui().SamplePadPicture) {
    s.LinkedMedia.clear();
    s.SaveWindowTextFile.clear();
  }
}

// Steps for a row: every column by itself, what is missing keeps its reset value.
// Gives the Extra2 mask and the COMBI number the row holds.
void ApplyRow(AudioPlayerSide& audio, const dao::Recordset& rs, bool WebVideo, int32_t& extra2, uint8_t& combi) {
  SongSettings& s = CurrentSongSettings();
  ProgramSettings& o = Settings();
  const int player = audio.CurrentMainPlayer();
  const bool multitrack = audio.MultitrackMode();
  constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min(), kMax32 = std::numeric_limits<int32_t>::max();

  if (auto t = Text(Field(rs, "TextFile"))) s.LinkedTextFile = *t;
  if (auto t = Text(Field(rs, "Title"))) s.Title = *t;
  if (auto t = Text(Field(rs, "Interpreter"))) s.Interpreter = *t;
  if (auto t = Text(Field(rs, "Author"))) s.Author = *t;
  if (auto t = Text(Field(rs, "Extra3"))) s.SaveWindowGenre = *t;
  const int32_t transpose = Whole(Field(rs, "Transpose"), kMin32, kMax32).value_or(0);
  if (auto t = Text(Field(rs, "Media"))) s.LinkedMedia = *t;
  if (auto t = Text(Field(rs, "TextFile"))) s.SaveWindowTextFile = *t;
  // A ratio of 0 or below would stop the song: it counts as not stored.
  if (const dao::Value* v = Field(rs, "TempoP")) {
    try {
      const double p = v->AsDouble();
      // TempoP is a percentage: 95 becomes a ratio of 0.95.
      if (p > 0 && std::isfinite(p)) s.TempoRatio = static_cast<float>(p) / 100.0f;
    } catch (const dao::DaoError&) {
    }
  }
  s.StoredTempo = Whole(Field(rs, "Tempo"), kMin32, kMax32).value_or(0);
  combi = static_cast<uint8_t>(Whole(Field(rs, "VolEx2"), 0, 255).value_or(0));
  s.ChordOffset = Whole(Field(rs, "VolEx4"), kMin32, kMax32).value_or(0);
  // The extras are one byte each, and positions up to 32 are read below, so all 32 codes are
  // needed.
  const std::string ex1 = ChannelCodes(rs.Fields("DrumEX1"), 32);
  // An empty volume is the full song volume, never silence.
  int32_t volume = 100;
  if (!Ui().CheckLockVol) volume = Whole(Field(rs, "Volume"), -32768, 32767).value_or(100);
  s.KeyText = KeyText(rs.Fields("Extra1"));
  // TrackVol, TrackOut and TrackPan hold the three equaliser bands here, not track values; a
  // multitrack song's tracks are read from TrackTim, TrackCut and TrackAtk further down.
  for (int band = 0; band < 3; ++band) {
    static constexpr const char* kBands[3] = {"TrackVol", "TrackOut", "TrackPan"};
    s.Eq[static_cast<size_t>(band)] = LeadingNumber(Field(rs, kBands[band])).value_or(0);
  }
  s.VocalRemover = LeadingNumber(Field(rs, "TrackRev")).value_or(0);
  if (!Ui().CheckLockGain) s.Gain = LeadingNumber(Field(rs, "TrackCho")).value_or(0);
  if (const dao::Value* v = Field(rs, "Locators")) {
    try {
      s.HasLocators = v->AsBool();
    } catch (const dao::DaoError&) {
    }
  }
  // Copied now because LoadAudioSongParams may clear LinkedMedia once it has sorted the file by
  // its kind.
  s.MediaCopy = s.LinkedMedia;

  // Transposition.
  const int32_t total = transpose + Ui().MasterTransposition;
  // ApplyAudioTranspose takes no value, so the total has to be stored first. Multitrack songs wait
  // for LoadAudioSongParams, which calls it after the tracks' no-transpose flags are set.
  SetTransposition(total);
  ShowCaption(Caption::Tonalita, std::to_string(total));
  if (!WebVideo && !multitrack) audio.ApplyAudioTranspose();

  // Song volume.
  int32_t songVolume = volume;
  // A locked volume ignores the row: the present AudioVol is used again and the slider does not
  // move.
  if (Ui().CheckLockVol) {
    songVolume = o.AudioVol;
  } else {
    MoveSlider(Slider::AudioVol, volume);
  }
  if (!multitrack && !Ui().CrossfadeRunning) audio.SetAudioPlayerVolume(player, songVolume, -1);

  // The extras; a position holding 255 keeps its reset value.
  auto at = [&](size_t position) { return Code(ex1, position - 1); };
  if (at(3) != 255) s.SecondTrackVolume = at(3);
  if (at(4) != 255) s.SecondTrackMidiVolume = at(4);
  // Amount and preset alternate: the amounts sit at positions 5, 7, 9 and 11, the presets at 6, 8,
  // 10 and 12.
  for (size_t k = 0; k < 4; ++k) {
    if (at(5 + 2 * k) != 255) s.EffectAmount[k] = at(5 + 2 * k);
    if (at(6 + 2 * k) != 255) s.EffectPreset[k] = at(6 + 2 * k);
  }
  // 64 is the centre: a code of 14 gives -50 and 114 gives 50.
  if (at(13) != 255) s.Balance = at(13) - 64;
  int32_t mpxMode = 0, mpxLevel = 100;
  // A code of 2 means mode 1, and a level code of 101 means 100.
  if (StoredPlusOne(at(14))) mpxMode = at(14) - 1;
  if (StoredPlusOne(at(15))) mpxLevel = at(15) - 1;
  // Steps of ten around 127: 130 gives 30, 0 gives -1270 and 254 gives 1270, all within int16_t.
  if (at(32) != 255) s.SecondTrackOffset = static_cast<int16_t>((at(32) - 127) * 10);

  // Effects, with the lists' change handlers held off while the lists are set.
  emit songdb::Events().EffectChangeGuardSet(true);
  const Slider sliders[4] = {Slider::EfxMaster0, Slider::EfxMaster1, Slider::EfxSecond0,
                                Slider::EfxSecond1};
  for (size_t k = 0; k < 4; ++k) {
    MoveSlider(sliders[k], s.EffectAmount[k]);
    // Presets count from 1 and the list from 0, so preset 1 selects index 0.
    emit songdb::Events().EffectListIndexSet(static_cast<int>(k), s.EffectPreset[k] - 1);
  }
  audio.ApplyDxEchoPreset(player, s.EffectPreset[0], s.EffectAmount[0], false);
  audio.ApplyDxReverbPreset(player, s.EffectPreset[1], s.EffectAmount[1], false);
  audio.ApplyDxEchoPreset(kSecondTrackPlayer, s.EffectPreset[2], s.EffectAmount[2], false);
  audio.ApplyDxReverbPreset(kSecondTrackPlayer, s.EffectPreset[3], s.EffectAmount[3], false);
  emit songdb::Events().EffectChangeGuardSet(false);

  // Gain, balance, MPX.
  if (s.Gain == 0) s.Gain = 100;
  if (o.canGain) audio.SetAudioPlayerGain(player, s.Gain);
  MoveSlider(Slider::CHGain, s.Gain);
  // Comes before the slider moves because it clamps s.Balance: a code of 127 gives 63, and then
  // player and slider both get 50.
  if (o.Rout[1] == 0) ApplyBalance(audio, player, s.Balance);
  MoveSlider(Slider::Pan, s.Balance);
  ApplyMpx(audio, player, mpxMode, mpxLevel);

  o.AudioVol = songVolume;
  if (s.HasLocators) LoadSongLocators();

  // The tracks of a multitrack song.
  if (multitrack) {
    const std::string pan = ChannelCodes(rs.Fields("TrackTim"), 16), vol = ChannelCodes(rs.Fields("TrackCut"), 16),
                      out = ChannelCodes(rs.Fields("TrackAtk"), 16);
    // Only handed back here; LoadAudioSongParams unpacks the mask after it has read the archive's
    // header.
    extra2 = Whole(Field(rs, "Extra2"), kMin32, kMax32).value_or(0);
    MultitrackSongState& m = MultitrackSong();
    for (size_t t = 0; t < 16; ++t) {
      if (StoredPlusOne(Code(pan, t))) m.TrackPan[t] = Code(pan, t) - 1;
      if (StoredPlusOne(Code(vol, t))) m.TrackVolume[t] = Code(vol, t) - 1;
      // Only an unlocked output that the row really stores marks the track as having its own; a
      // code of 1 means output 0.
      if (!Ui().CheckLock && StoredPlusOne(Code(out, t))) {
        m.TrackOutput[t] = Code(out, t) - 1;
        m.TrackOwnOutput[t] = true;
      }
    }
  }
}

// No row: the song takes the defaults.
void ApplyDefaults(AudioPlayerSide& audio, bool WebVideo) {
  SongSettings& s = CurrentSongSettings();
  ProgramSettings& o = Settings();
  const int player = audio.CurrentMainPlayer();

  emit songdb::Events().EffectChangeGuardSet(true);
  for (Slider slider : {Slider::EfxMaster0, Slider::EfxMaster1, Slider::EfxSecond0, Slider::EfxSecond1}) {
    MoveSlider(slider, 0);
  }
  audio.ApplyDxEchoPreset(player, 1, 0, false);
  audio.ApplyDxReverbPreset(player, 1, 0, false);
  audio.ApplyDxEchoPreset(kSecondTrackPlayer, 1, 0, false);
  audio.ApplyDxReverbPreset(kSecondTrackPlayer, 1, 0, false);
  emit songdb::Events().EffectChangeGuardSet(false);

  const int32_t master = Ui().MasterTransposition;
  // The master transposition is in each case included. A song from the booking list overrides the
  // choice made here: an Extra of 2 with a master of -1 gives 1.
  int32_t transpose = Ui().MediaExplorerShown ? Transposition() + master : master;
  if (CurrentSongSlot().ListNumber == kBookingListSlot) transpose = CurrentSongSlot().Extra + master;
  SetTransposition(transpose);
  ShowCaption(Caption::Tonalita, std::to_string(transpose));
  if (!WebVideo) audio.ApplyAudioTranspose();

  if (!Ui().CheckLockVol) {
    MoveSlider(Slider::AudioVol, 100);
    o.AudioVol = 100;
  }
  if (!Ui().CheckLockGain) {
    MoveSlider(Slider::CHGain, 100);
    s.Gain = 100;
  }
  // Gain is 100 here, or the previous song's when it is locked.
  if (!WebVideo && o.canGain) audio.SetAudioPlayerGain(player, s.Gain);

  if (o.Rout[1] == 0) ApplyBalance(audio, player, 0);
  MoveSlider(Slider::Pan, 0);
  if (!audio.MultitrackMode() && !Ui().CrossfadeRunning) audio.SetAudioPlayerVolume(player, o.AudioVol, -1);

  // ResetSongValues leaves these alone, so without this the previous song's equaliser and vocal
  // remover would stay.
  s.Eq = {0, 0, 0};
  s.VocalRemover = 0;
  ApplyMpx(audio, player, 0, 100);
  // For a song with id 0 this is the only clearing of the locators, as LoadAudioSongParams clears
  // them itself only before a query.
  ClearLocators();
}

}  // namespace

void LoadAudioSongParams(bool WebVideo) {
  AudioPlayerSide& audio = AudioSide();
  SongSettings& s = CurrentSongSettings();
  const int32_t id = CurrentSongSlot().Id;
  const bool multitrack = audio.MultitrackMode();

  // Must come first: ApplyRow writes only some values when a column is missing and relies on these
  // for the others.
  ResetSongValues(audio);

  const dao::Recordset* rs = nullptr;
  if (id != 0) {
    // Cleared before the row is read, since ApplyRow may load the song's own locators.
    ClearLocators();
    rs = QueryRow(id);
  }
  int32_t extra2 = 0;
  uint8_t combi = 0;
  // An unreadable database and an id without a row end the same way, with the defaults.
  if (rs && rs->RecordCount() >= 1) {
    ApplyRow(audio, *rs, WebVideo, extra2, combi);
  } else {
    ApplyDefaults(audio, WebVideo);
  }

  if (multitrack) {
    if (audio.MultitrackArchive()) ReadMultitrackHeader();
    MultitrackSongState& m = MultitrackSong();
    // The per-track arrays are used for 16 tracks, so a larger count must not reach the loop.
    const int count = std::clamp(audio.MultitrackTrackCount(), 0, 16);
    for (int t = 0; t < count; ++t) {
      const size_t i = static_cast<size_t>(t);
      const int player = audio.MultitrackPlayer(t);
      // Taken from AudioVol, which ApplyRow or ApplyDefaults has settled by now, and set before
      // the track's volume is sent.
      m.VolumeScale = Settings().AudioVol;
      // A track's pan is that track's own: the song's balance stays as it is.
      audio.SetAudioPlayerBalance(player, std::clamp(m.TrackPan[i] - 64, -50, 50));
      audio.SetAudioPlayerVolume(player, m.TrackVolume[i], -1);
    }
    // With an id but no row the mask is 0. With id 0 it is not applied, and the flags stay as the
    // steps before left them.
    if (id != 0) UnpackMaskToBools(extra2, m.TrackNoTranspose, true);
    audio.ApplyAudioTranspose();
    SongLoadMutesSlot.Get().ApplyChannelMuteList("");
    emit songdb::Events().SamplePadsVisibilitySet(false);
  }
  emit songdb::Events().PanVisibilitySet(!multitrack);

  // combi is 0 when there is no row or no valid number, and that 0 is requested as well.
  if (Ui().PianoPanelShown && !Companion().CombinationLock) emit songdb::Events().CombiChangeRequested(combi);

  BookedSongInfo& booked = BookedSong();
  LocatorState& loc = Locators();
  // A booked start comes after the row or defaults so that its transposition, tempo and locators
  // win.
  if (booked.Starting) {
    booked.MelodyMuted = false;
    SetTransposition(booked.Transposition);
    ShowCaption(Caption::Tonalita, std::to_string(booked.Transposition));
    audio.ApplyAudioTranspose();
    s.TempoRatio = static_cast<float>(DjDecks().NextTempoRatio);
    loc.StartLocator = loc.NextStartLocator;
    loc.EndLocator = loc.NextEndLocator;
    const size_t start = loc.StartLocator;
    // The booked start position is copied only when the song has no locators of its own; the index
    // is checked against Next first.
    if (!s.HasLocators && start < loc.Next.size() && loc.Next[start].Position > 0) {
      loc.Current[start].Position = loc.Next[start].Position;
    }
  }
  // Taken after the booking step, so the base is the transposition the song really starts with.
  s.BaseTransposition = Transposition();

  const std::string kind = UpperLastThree(s.LinkedMedia);
  if (kind == "MPG" || kind == "AVI" || kind == "FLV" || kind == "MP4" || kind == "WMV") {
    // With VideoASSt at 4 the video is not played and its link is dropped.
    s.VideoPlays = s.MixBlock = Settings().VideoASSt != 4;
    if (Settings().VideoASSt == 4) s.LinkedMedia.clear();
  } else if (kind == "WAV" || kind == "MP3" || kind == "MID" || kind == "KAR") {
    (kind == "WAV" || kind == "MP3" ? s.SecondTrackPresent : s.SecondTrackMidi) = true;
    // The second-track flag is already set even if the file is missing; SecondTrackFile then stays
    // empty from the reset. The link is cleared afterwards because the file is no longer treated
    // as linked media.
    if (FileExists(s.LinkedMedia)) s.SecondTrackFile = s.LinkedMedia;
    s.LinkedMedia.clear();
  } else if (kind == "PDF") {
    s.LinkedPdf = true;
    emit songdb::Events().PdfSongRequested(s.LinkedMedia, 1, 0, true, "");
  } else {
    s.VideoPlays = s.MixBlock = false;
  }

  ShowCaption(Caption::LabelCurrentMidiPos, "N/A");
  ShowCaption(Caption::LabelSignature, "N/A");
  ShowCaption(Caption::LblTempo, s.StoredTempo > 0 ? std::to_string(s.StoredTempo) : "N/A");

  if (s.ChordOffset != 0 && !Ui().ChordsTranspositorVisible) emit songdb::Events().ChordsTranspositorShowRequested();
  // Asked anew, so a transpositor that the request above has just shown is refreshed too.
  if (Ui().ChordsTranspositorVisible) emit songdb::Events().ChordOffsetRefreshRequested();

  // The booking is used up by this load; left set, it would override the next song's values as
  // well.
  booked.Starting = false;
}

}  // namespace tb
