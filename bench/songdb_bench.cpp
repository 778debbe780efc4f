// Song database lookups on 100,000 generated songs, against the display tick: each must
// cost under a hundredth of 50 ms (500 us).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/bench_main.h"
#include "bench/bench_songs.h"
#include "platform/dao/data_control.h"
#include "songdb/booked_song.h"
#include "songdb/database_controls.h"
#include "songdb/midi_song_params.h"
#include "songdb/song_load_test_engines.h"
#include "songdb/song_state.h"

namespace {

using tb::bench::kSongs;

tb::bench::SongDatabase& Db() {
  static tb::bench::SongDatabase db;
  return db;
}

void BM_SongIdByFilePath(benchmark::State& state) {
  Db();
  std::mt19937 rng(1);
  tb::dao::DataControl& data = tb::DbControls().MainwData1;
  data.DatabaseName = tb::GetDatabasePath(true);
  for (auto _ : state) {
    data.SetRecordSource("select ID from Songs where File = ?1", {tb::dao::Value(tb::bench::SongPath(rng() % kSongs + 1))});
    data.Refresh();
    benchmark::DoNotOptimize(data.GetRecordset()->Fields("ID").AsLong());
  }
}
BENCHMARK(BM_SongIdByFilePath)->Unit(benchmark::kMicrosecond);

void BM_SongFileById(benchmark::State& state) {
  Db();
  std::mt19937 rng(2);
  for (auto _ : state) benchmark::DoNotOptimize(tb::GetSongFileById(static_cast<int32_t>(rng() % kSongs + 1)));
}
BENCHMARK(BM_SongFileById)->Unit(benchmark::kMicrosecond);

void BM_LoadMidiSongParams(benchmark::State& state) {
  Db();
  std::mt19937 rng(3);
  // The reading is measured, not the players the values go to.
  tb::testing::QuietSongLoadEngines engines;
  tb::AudioPlayerSideSlot.Set(&engines);
  tb::SongLoadMutesSlot.Set(&engines);
  for (auto _ : state) {
    tb::CurrentSongSlot().Id = static_cast<int32_t>(rng() % kSongs + 1);
    tb::LoadMidiSongParams();
  }
  tb::AudioPlayerSideSlot.Set(nullptr);
  tb::SongLoadMutesSlot.Set(nullptr);
}
BENCHMARK(BM_LoadMidiSongParams)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
