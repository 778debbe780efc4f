#include "songdb/song_settings_store.h"

#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_song_state.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "settings/companion_files.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "platform/dao/data_control.h"
#include "settings/program_settings.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/drum_note_map.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "settings/derived_settings.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

constexpr uint8_t kNotStored = 255;
constexpr uint8_t kPartOff = 254;

// A value stored as value + 1; one without a code (below 0, above 253) is not stored.
uint8_t PlusOne(int64_t v) { return v >= 0 && v <= 253 ? static_cast<uint8_t>(v + 1) : kNotStored; }
// A signed value around 64; 255 and what does not fit a byte mean not stored.
uint8_t Plus64(int64_t v) { return v + 64 >= 0 && v + 64 <= 254 ? static_cast<uint8_t>(v + 64) : kNotStored; }
uint8_t Raw(int64_t v) { return v >= 0 && v <= 255 ? static_cast<uint8_t>(v) : kNotStored; }
// A controller centred on 64 that is stored only when it left the centre.
uint8_t OffCentre(uint8_t v) { return v == 64 ? kNotStored : PlusOne(v); }

// Slot codes appended one per channel or track; the column keeps them as bytes, so every
// code (an apostrophe, a 0) comes back as it went.
struct Slots {
  std::string bytes;
  void Add(uint8_t code) { bytes.push_back(static_cast<char>(code)); }
};

// Every field is written inside one transaction, so a kill mid-save leaves the row as the
// last save left it. A field that fails (an older database without its column) is rolled
// back alone and the others go on; should the database drop the transaction itself (a full
// disk), nothing more is written and every field counts as not saved.
class RowWriter {
 public:
  RowWriter(dao::Database& db, int32_t id) : db_(db), id_(id) {
    try {
      db_.ExecuteScript("SAVEPOINT tb_song_settings");
    } catch (const dao::DaoError&) {
      open_ = false;  // a locked database: every field is told as not saved
    }
  }
  ~RowWriter() { End(); }
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;

  void Write(const char* field, const dao::Value& value) {
    bool saved = false;
    if (open_) {
      // The field names are ours; only the values come from the song, and they are bound.
      const std::string sql = std::string("UPDATE SONGS Set ") + field + " = ?1 where ID = ?2";
      try {
        saved = db_.Execute(sql, {value, dao::Value(id_)}) > 0;
      } catch (const dao::DaoError&) {
        if (!db_.InTransaction()) Lose();
      }
    }
    fields_.push_back({field, saved});
  }
  void Write(const char* field, const Slots& codes) { Write(field, dao::Value::Blob(codes.bytes)); }
  void Write(const char* field, int64_t n) { Write(field, dao::Value(n)); }

  // The save lands as one; a commit that fails keeps nothing.
  void Commit() {
    if (!open_) return;
    try {
      db_.ExecuteScript("RELEASE tb_song_settings");
      open_ = false;
    } catch (const dao::DaoError&) {
      Lose();
    }
  }

  std::vector<std::string> Failed() const {
    std::vector<std::string> failed;
    for (const auto& [field, saved] : fields_)
      if (!saved) failed.push_back(field);
    return failed;
  }

 private:
  // Rolls back what is still open; nothing written so far counts as saved.
  void End() {
    if (open_ && db_.InTransaction()) {
      try {
        db_.ExecuteScript("ROLLBACK TO tb_song_settings; RELEASE tb_song_settings");
      } catch (const dao::DaoError&) {
      }
    }
    open_ = false;
  }
  void Lose() {
    End();
    for (auto& f : fields_) f.second = false;
  }

  dao::Database& db_;
  int32_t id_;
  bool open_ = true;
  std::vector<std::pair<std::string, bool>> fields_;
};

// The values every kind shares; the second-track volumes of 0 are raised to 1 for good.
struct CommonValues {
  std::array<uint8_t, 4> amount{}, list{};
  uint8_t secondVolume = 1, secondMidiVolume = 1;
  uint8_t offset = kNotStored;
};

CommonValues TakeCommonValues() {
  SongSettings& s = CurrentSongSettings();
  CommonValues v;
  for (size_t k = 0; k < 4; ++k) {
    v.amount[k] = s.EffectAmount[k] == 0 ? kNotStored : Raw(s.EffectAmount[k]);
    v.list[k] = Raw(s.EffectPreset[k]);  // the list's index + 1
  }
  if (s.SecondTrackVolume == 0) s.SecondTrackVolume = 1;
  if (s.SecondTrackMidiVolume == 0) s.SecondTrackMidiVolume = 1;
  v.secondVolume = s.SecondTrackVolume;
  v.secondMidiVolume = s.SecondTrackMidiVolume;
  const int32_t ms = s.SecondTrackOffset;
  if (ms < -10 || ms > 10) {
    const double code = std::floor(ms / 10.0) + 127;
    v.offset = static_cast<uint8_t>(code < 0 ? 0 : code > 254 ? 254 : code);
  }
  return v;
}

// Slots 3 to 12 of DrumEX1, the same for every kind.
void AddSecondTrackAndEffects(Slots& ex1, const CommonValues& v) {
  ex1.Add(v.secondVolume);
  ex1.Add(v.secondMidiVolume);
  for (size_t k = 0; k < 4; ++k) {
    ex1.Add(v.amount[k]);
    ex1.Add(v.list[k]);
  }
}

int32_t StoredTransposition() {
  std::lock_guard lock(EngineMutex());
  return Song().Transpose - Ui().MasterTransposition;
}

// VolEX2: the digital piano's combination, while the piano plays and its lock is off.
void WritePianoCombination(RowWriter& row) {
  if (Ui().PianoPanelShown && !Companion().CombinationLock) row.Write("VolEX2", int64_t{Ui().PianoCombination});
}

// The floor of a tempo that a float ratio brought a hair below its whole number.
int64_t WholeTempo(double tempo) { return static_cast<int64_t>(std::floor(tempo + 1e-3)); }

std::string SaveMidiSong(RowWriter& row, const CommonValues& common) {
  SongSettings& s = CurrentSongSettings();
  const ProgramSettings& o = Settings();
  const UiState& ui = Ui();
  Slots vol, pcg, bankMsb, bankLsb, out, pan, rev, cho, key, cut, tim, atk, rel, dec, mod, mdl, mfq, outChannel, mfx;
  std::string muted;
  std::array<bool, 17> noTranspose{};
  std::array<uint8_t, 8> partCodes{};
  int64_t tempoP = 0, volume = 0;
  {
    std::lock_guard lock(EngineMutex());
    if (s.StoredTempo == 0) s.StoredTempo = static_cast<int32_t>(std::floor(Song().TempoBpm[0]));
    tempoP = WholeTempo(s.StoredTempo * Song().TempoRatio);
    volume = Song().MasterMidiVolume;
    for (size_t n = 1; n <= 16; ++n) {
      const ChannelEntry& c = Channels().ChannelState[n];
      vol.Add(c.ChannelVolumePercent == o.BaseMidiVol ? kNotStored : PlusOne(c.ChannelVolumePercent));
      pcg.Add(c.ProgramLock ? PlusOne(c.ChannelProgram) : kNotStored);
      bankMsb.Add(c.ProgramLock && c.BankMsb != 0 ? PlusOne(c.BankMsb) : kNotStored);
      bankLsb.Add(c.ProgramLock && c.BankLsb != 0 ? PlusOne(c.BankLsb) : kNotStored);
      out.Add(s.PortKept[n] ? PlusOne(c.OutputPort.load()) : kNotStored);
      pan.Add(c.PanLock ? PlusOne(c.ChannelPan) : kNotStored);
      rev.Add(c.ReverbLock ? PlusOne(c.ReverbSend) : kNotStored);
      cho.Add(c.ChorusLock ? PlusOne(c.ChorusSend) : kNotStored);
      key.Add(c.KeyShift == 0 ? kNotStored : Plus64(c.KeyShift));
      cut.Add(OffCentre(c.Cutoff));
      tim.Add(OffCentre(c.Timbre));
      atk.Add(OffCentre(c.AttackTime));
      rel.Add(OffCentre(c.ReleaseTime));
      dec.Add(c.Controller85Lock && c.Controller85 != 0 ? PlusOne(c.Controller85) : kNotStored);
      mod.Add(OffCentre(c.VibratoDepth));
      mdl.Add(OffCentre(c.VelocityOffset));
      mfq.Add(OffCentre(c.VibratoRate));
      const uint8_t to = c.OutputChannel.load();
      outChannel.Add(to == 0 ? kNotStored : to);
      mfx.Add(!c.MfxLock ? kNotStored : c.MfxPreset == 0 ? kPartOff : c.MfxPreset);
      if (c.ChannelMute) muted += (muted.empty() ? "" : ",") + std::to_string(n);
      noTranspose[n] = c.NoTranspose;
    }
    for (size_t p = 0; p < 8; ++p) {
      partCodes[p] = ui.CheckLockDmPartOff ? s.DrumPartState[p]
                                           : Channels().DrumPartSwitch[p] == 1 ? kNotStored : kPartOff;
    }
  }
  bool rowsChanged = false;
  for (size_t r = 1; r <= 8; ++r) {
    const DrumEditRow& d = Drums().EditRows[r];
    rowsChanged = rowsChanged || d.Source != d.Target || d.Dynamics != 100;
  }
  Slots drumEdit;
  for (size_t r = 1; r <= 8; ++r) {
    const DrumEditRow& d = Drums().EditRows[r];
    for (uint8_t code : {d.Source, d.Target, d.Dynamics}) drumEdit.Add(rowsChanged ? code : kNotStored);
    drumEdit.Add(partCodes[r - 1]);
  }
  Slots bank{bankMsb.bytes + bankLsb.bytes};

  DbControls().MainwData1.SetRecordSource("select * from Songs where ID = ?1", {dao::Value(CurrentSongSlot().Id)});
  Slots ex1;
  ex1.Add(Raw(o.SheetTracks[0]));
  ex1.Add(Raw(o.SheetTracks[1]));
  AddSecondTrackAndEffects(ex1, common);
  std::array<uint8_t, 3>& style = s.StyleBytes;
  if (style[0] == kNotStored || style[1] == kNotStored) {
    for (int i = 0; i < 3; ++i) ex1.Add(kNotStored);
  } else {
    if (style[2] == kNotStored) style[2] = 1;
    for (uint8_t b : style) ex1.Add(PlusOne(b));
  }
  ex1.bytes += mfx.bytes;
  ex1.Add(common.offset);
  Slots ex2{outChannel.bytes + std::string(16, static_cast<char>(kNotStored))};

  const int64_t transpose = StoredTransposition();
  row.Write("TempoP", tempoP);
  row.Write("ChOff", dao::Value(muted));
  row.Write("Transpose", transpose);
  row.Write("Volume", volume);
  row.Write("TrackVol", vol);
  row.Write("trackPCG", pcg);
  row.Write("trackBANK", bank);
  row.Write("DrumEX1", ex1);
  if (o.allowMMout) row.Write("TrackOut", out);
  row.Write("trackPan", pan);
  row.Write("trackRev", rev);
  row.Write("trackCho", cho);
  row.Write("trackKey", key);
  row.Write("trackCut", cut);
  row.Write("trackTim", tim);
  row.Write("trackAtk", atk);
  row.Write("trackRel", rel);
  row.Write("trackDec", dec);
  row.Write("trackMod", mod);
  row.Write("trackMDL", mdl);
  row.Write("trackMFQ", mfq);
  row.Write("DrumEdit", drumEdit);
  row.Write("Extra2", int64_t{PackBoolsToMask(noTranspose, 0)});
  if (!ui.CheckOutTracks) row.Write("DrumEX2", ex2);
  if (o.BattuteMetronomo == 0) row.Write("VolEX1", int64_t{s.PrecountBars});
  WritePianoCombination(row);
  row.Write("VolEX3", int64_t{s.QuantizeGrid});
  row.Write("VolEX4", int64_t{s.ChordOffset});
  return "  (Choff :" + muted + "  Tempo :" + std::to_string(tempoP) + "  Key Transpose :" + std::to_string(transpose) +
         " Volume :" + std::to_string(volume) + ")";
}

std::string SaveAudioSong(RowWriter& row, const CommonValues& common, bool video) {
  const SongSettings& s = CurrentSongSettings();
  Slots ex1;
  ex1.Add(kNotStored);
  ex1.Add(kNotStored);
  AddSecondTrackAndEffects(ex1, common);
  ex1.Add(Plus64(s.Balance));
  ex1.Add(PlusOne(s.MpxMode));
  ex1.Add(PlusOne(s.MpxLevel));
  ex1.bytes += std::string(16, static_cast<char>(kNotStored));
  ex1.Add(common.offset);
  // Halves go to the even neighbour, as the rounding mode does by default.
  const int64_t tempoP = static_cast<int64_t>(std::nearbyint(static_cast<double>(AudioState().TempoRatio) * 100));
  const int64_t transpose = StoredTransposition();
  const int64_t volume = Settings().AudioVol;
  row.Write("Transpose", transpose);
  row.Write("Volume", volume);
  row.Write("TempoP", tempoP);
  row.Write("TrackVol", int64_t{s.Eq[0]});
  row.Write("TrackOut", int64_t{s.Eq[1]});
  row.Write("trackPan", int64_t{s.Eq[2]});
  row.Write("trackRev", int64_t{s.VocalRemover});
  row.Write("trackCho", int64_t{s.Gain});
  row.Write("DrumEX1", ex1);
  if (!video && AudioSide().MultitrackMode()) {
    // The tracks as they play now: the mixer and the channel details change the track table,
    // not the values the song was loaded with.
    const auto& tracks = MultitrackTrack();
    std::array<bool, 16> noTranspose{};
    Slots pan, vol, out;
    const int base = BaseMultitrackLevel();
    for (size_t t = 0; t < 16; ++t) {
      noTranspose[t] = tracks[t].TrackNoTranspose;
      pan.Add(OffCentre(tracks[t].TrackPan));
      vol.Add(tracks[t].TrackVolume == base ? kNotStored : PlusOne(tracks[t].TrackVolume));
      out.Add(PlusOne(tracks[t].TrackOutput));
    }
    row.Write("Extra2", int64_t{PackBoolsToMask(noTranspose, -1)});
    row.Write("trackTim", pan);
    row.Write("trackCut", vol);
    if (!Ui().CheckLock) row.Write("trackAtk", out);
  }
  WritePianoCombination(row);
  row.Write("VolEX4", int64_t{s.ChordOffset});
  return "  (Key Transpose :" + std::to_string(transpose) + "  Volume :" + std::to_string(volume) + ")";
}

std::string SaveWebVideoSong(RowWriter& row) {
  const int64_t transpose = StoredTransposition();
  const int64_t volume = Settings().AudioVol;
  row.Write("Transpose", transpose);
  row.Write("Volume", volume);
  row.Write("trackCho", int64_t{CurrentSongSettings().Gain});
  return "  (Key Transpose :" + std::to_string(transpose) + "  Volume :" + std::to_string(volume) + ")";
}

// The song editor keeps the locators: it saves them when they were changed since the load.
void SaveEditedLocators() {
  const SongSettings& s = CurrentSongSettings();
  if (s.HasLocators && s.LocatorsEdited) emit songdb::Events().LocatorsSaveRequested();
}

}  // namespace

void SaveSongSettingsToDatabase(int32_t songId) {
  if (songId != 0) CurrentSongSlot().Id = songId;
  const int32_t id = CurrentSongSlot().Id;
  if (id == 0) return;
  SongKind kind = kNoSong;
  {
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
  }
  if (kind == kDocumentSong) SaveEditedLocators();
  if (kind != kMidiSong && kind != kAudioSong && kind != kVideoSong && kind != kWebVideoSong) return;

  dao::DataControl& data = DbControls().MainwData1;
  std::shared_ptr<dao::Database> db;
  try {
    if (data.DatabaseName.empty()) data.DatabaseName = GetDatabasePath(false);
    if (!data.HasDatabase()) data.Refresh();
    db = data.GetDatabase();
  } catch (const dao::DaoError&) {
  }
  if (!db) {
    emit songdb::Events().SettingsSavedNoticeShown(DbText("The song database cannot be opened: nothing saved"));
    return;
  }
  try {
    if (db->Scalar("SELECT count(*) FROM Songs WHERE ID = ?1", {dao::Value(id)}).AsLong() < 1) {
      emit songdb::Events().SettingsSavedNoticeShown(DbText("The song is no longer in the database: nothing saved"));
      return;
    }
  } catch (const dao::DaoError&) {
  }
  const CommonValues common = TakeCommonValues();
  RowWriter row(*db, id);
  std::string details;
  switch (kind) {
    case kMidiSong: details = SaveMidiSong(row, common); break;
    case kWebVideoSong: details = SaveWebVideoSong(row); break;
    default: details = SaveAudioSong(row, common, kind == kVideoSong); break;
  }
  row.Commit();
  try {
    data.Refresh();
  } catch (const dao::DaoError&) {
  }
  // A field left unwritten is told, never shown as saved.
  std::string notice = DbText("Virtually saved!") + details;
  if (const std::vector<std::string> failed = row.Failed(); !failed.empty()) {
    std::string fields;
    for (const std::string& f : failed) fields += (fields.empty() ? "" : ", ") + f;
    notice = DbText("Settings not saved:") + " " + fields;
  }
  emit songdb::Events().SettingsSavedNoticeShown(notice);
  SaveEditedLocators();
}

}  // namespace tb
