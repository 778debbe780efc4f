// Songs into the database, against peers on the same files: 1,000 generated MP3 files and
// 1,000 MIDI files imported (classified, read, a row each, one commit) must go at least twice
// as fast as one /usr/bin/python3 process reading their tags with mutagen (mido for MIDI);
// ffprobe's time per file is shown beside. The MP3s are 1,000 distinct files of the shapes
// found in a collection (ID3v2.3 and 2.4 tags of varied frames and text encodings, covers of
// several sizes, padding, some ID3v1 tags, extended headers, unsynchronisation); their import
// goes at least twice TagLib's rate of reading their tags ("taglib_ratio", the medians of
// 7 rounds, each timing ours and TagLib in turn, the first of the two alternating), TagLib
// reading on as many threads as our import does, on a quiet machine and with every core busy
// (a spinning thread on each, held through both sides' rounds).
// Merging 100,000 songs must take no more than
// twice what the sqlite3 tool takes to ATTACH the other file and INSERT ... SELECT them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/bench_main.h"
#include "bench/bench_songs.h"
#include "bench/busy_cores.h"
#include "bench/taglib_anchor.h"
#include "platform/audioctl/mpeg_audio_frame.h"
#include "platform/dao/database.h"
#include "platform/dao/database_files.h"
#include "songdb/chosen_files_import.h"
#include "songdb/database_controls.h"
#include "songdb/mp3_tags_read_ahead.h"
#include "songdb/old_database_import.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 1000;
// Ours reads on the import's thread and its readers: TagLib reads on as many.
constexpr int kImportThreads = 1 + tb::Mp3TagsReadAhead::kReaders;

tb::bench::SongDatabase& Db() {
  static tb::bench::SongDatabase db;
  return db;
}

fs::path Folder(const char* name) { return Db().folder / name; }

double Seconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system((command + " >/dev/null 2>&1 </dev/null").c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// MPEG audio streams without tags as the FFmpeg tool encodes them: constant bit rate stereo,
// variable bit rate with its Xing frame, and mono at a low rate.
std::vector<std::string> AudioStreams() {
  const char* kinds[] = {"-ar 44100 -ac 2 -b:a 128k -write_xing 0", "-ar 44100 -ac 2 -q:a 4", "-ar 22050 -ac 1 -b:a 48k -write_xing 0"};
  std::vector<std::string> streams;
  for (const char* kind : kinds) {
    const fs::path path = Folder("stream.mp3");
    Seconds(std::string("ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=330:duration=40 ") + kind +
            " -id3v2_version 0 -write_id3v1 0 -f mp3 -y '" + path.string() + "'");
    streams.push_back(ReadWhole(path));
    fs::remove(path);
  }
  return streams;
}

// The first `frames` frames of a stream (all where it has fewer).
std::string_view FirstFrames(const std::string& stream, int frames) {
  size_t at = 0;
  for (int i = 0; i < frames && at + 4 <= stream.size(); ++i) {
    const size_t bytes = tb::audioctl::ReadMpegAudioFrame(reinterpret_cast<const uint8_t*>(stream.data()) + at).bytes;
    if (bytes == 0) break;
    at += bytes;
  }
  return std::string_view(stream).substr(0, std::min(at, stream.size()));
}

std::string BigEndian(uint32_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += char(v >> (8 * i));
  return out;
}
std::string Syncsafe(uint32_t v) { return BigEndian((v & 0x7F) | (v & 0x3F80) << 1 | (v & 0x1FC000) << 2 | (v & 0xFE00000) << 3, 4); }

// After every 0xFF that a false sync or a zero could follow, a zero.
std::string Unsynchronised(std::string_view data) {
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    out += data[i];
    if (uint8_t(data[i]) == 0xFF && (i + 1 == data.size() || uint8_t(data[i + 1]) >= 0xE0 || data[i + 1] == 0)) out += '\0';
  }
  return out;
}

// One generated collection's tag writer: each file a different draw of frames.
class TagWriter {
 public:
  explicit TagWriter(uint32_t seed) : random_(seed) {}
  int Pick(int n) { return int(random_() % uint32_t(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }

  // A frame's encoding: Latin-1, UTF-16 with its mark, or UTF-8 (version 4 only).
  uint8_t Encoding(int version) {
    const int n = Pick(version == 4 ? 3 : 2);
    return uint8_t(n == 2 ? 3 : n);
  }
  // Texts written in it, each ended.
  static std::string Encoded(uint8_t encoding, const std::string& latin1) {
    std::string out;
    if (encoding == 0) return latin1 + '\0';
    if (encoding == 1) {
      out += "\xFF\xFE";
      for (char c : latin1) out += std::string{c, '\0'};
      return out + std::string(2, '\0');
    }
    for (char c : latin1) {
      if (uint8_t(c) < 0x80) out += c;
      else out += std::string{char(0xC0 | uint8_t(c) >> 6), char(0x80 | (uint8_t(c) & 0x3F))};
    }
    return out + '\0';
  }
  // A text frame's body; a comment's or lyrics' with their language and description.
  std::string Text(int version, const std::string& value) {
    const uint8_t encoding = Encoding(version);
    return char(encoding) + Encoded(encoding, value);
  }
  std::string Described(int version, const std::string& description, const std::string& value) {
    const uint8_t encoding = Encoding(version);
    return char(encoding) + std::string("eng") + Encoded(encoding, description) + Encoded(encoding, value);
  }

  std::string Frame(int version, const std::string& id, std::string body, bool unsync) {
    uint16_t flags = 0;
    if (version == 4 && unsync) {
      body = Unsynchronised(body);
      flags |= 0x0002;
    }
    return id + (version == 4 ? Syncsafe(uint32_t(body.size())) : BigEndian(uint32_t(body.size()), 4)) + BigEndian(flags, 2) + body;
  }

  std::string Cover() {
    static constexpr size_t kSizes[] = {3 * 1024, 18 * 1024, 60 * 1024, 240 * 1024};
    std::string picture = "\xFF\xD8\xFF\xE0";
    picture.resize(kSizes[Pick(4)]);
    for (size_t i = 4; i < picture.size(); ++i) picture[i] = char(random_());
    return std::string("\0image/jpeg\0\x03", 13) + (Chance(50) ? "" : "Cover") + '\0' + picture;
  }

  // The tag of song i and, when it has one, its ID3v1 tag.
  std::pair<std::string, std::string> Tags(int i) {
    static const char* kArtists[] = {"Band", "The Evening Players", "Ana Lu\xEDsa", "M\xF6tley Sound", "DJ K",
                                     "Orquesta de la Noche", "Les Chanteurs du Dimanche", "Zo\xEB"};
    static const char* kGenres[] = {"(13)", "Pop", "17", "Rock", "(9)Metal", "Karaoke", "Latin"};
    const int version = Chance(60) ? 3 : 4;
    const bool unsync = Chance(10), extended = Chance(10);
    const std::string title = "Song " + std::to_string(i) + (Chance(30) ? " (Live at the Caf\xE9)" : "");
    const std::string artist = kArtists[Pick(8)];
    std::vector<std::string> frames;
    auto text = [&](const char* id, const std::string& value) { frames.push_back(Frame(version, id, Text(version, value), unsync)); };
    text("TIT2", title);
    text("TPE1", artist);
    if (Chance(70)) text("TALB", "Album " + std::to_string(i / 12));
    if (Chance(40)) text("TCOM", "Composer " + std::to_string(Pick(300)));
    if (Chance(80)) text("TCON", kGenres[Pick(7)]);
    if (Chance(60)) text("TRCK", std::to_string(1 + i % 12) + "/12");
    text(version == 4 ? "TDRC" : "TYER", std::to_string(1960 + Pick(64)));
    if (Chance(50)) text("TKEY", Chance(50) ? "Am" : "F#m");
    if (Chance(50)) text("TBPM", std::to_string(70 + Pick(100)));
    if (Chance(30)) text("TSSE", "Lavf60.16.100");
    if (Chance(40)) frames.push_back(Frame(version, "COMM", Described(version, "", "Bought on a Sunday"), unsync));
    if (Chance(20)) {
      const uint8_t encoding = Encoding(version);
      frames.push_back(Frame(version, "TXXX", char(encoding) + Encoded(encoding, "REPLAYGAIN_TRACK_GAIN") + Encoded(encoding, "-6.54 dB"), unsync));
    }
    if (Chance(15)) frames.push_back(Frame(version, "USLT", Described(version, "", std::string(size_t(1000 + Pick(3000)), 'a')), unsync));
    // A cover stands first or last; last in an unsynchronised version-3 tag, whose frame sizes
    // readers take before or after the zeros differently.
    if (Chance(65)) {
      std::string cover = Frame(version, "APIC", Cover(), unsync);
      if (!(version == 3 && unsync) && Chance(50)) frames.insert(frames.begin(), std::move(cover));
      else frames.push_back(std::move(cover));
    }
    std::string body;
    if (extended) body += version == 4 ? Syncsafe(6) + std::string("\x01\x00", 2) : BigEndian(6, 4) + std::string(6, '\0');
    for (const std::string& f : frames) body += f;
    if (version == 3 && unsync) body = Unsynchronised(body);
    body += std::string(size_t(Chance(30) ? 0 : Pick(4096)), '\0');
    const uint8_t flags = uint8_t((unsync ? 0x80 : 0) | (extended ? 0x40 : 0));
    std::string tag = "ID3" + std::string{char(version), '\0', char(flags)} + Syncsafe(uint32_t(body.size())) + body;
    std::string v1;
    if (Chance(30)) {
      auto field = [](std::string s, size_t n) { s.resize(n, '\0'); return s; };
      v1 = "TAG" + field(title, 30) + field(artist, 30) + field("Album", 30) + "1999" + field("", 30) + char(13);
    }
    return {tag, v1};
  }

 private:
  std::mt19937 random_;
};

// The songs of one kind: MP3 files each with tags of its own before audio of its own length,
// MIDI files written here.
std::string MakeSongs(const char* kind) {
  const fs::path folder = Folder(kind);
  if (fs::exists(folder)) return folder.string();
  fs::create_directories(folder);
  const std::vector<std::string> streams = std::string(kind) == "mp3" ? AudioStreams() : std::vector<std::string>{};
  TagWriter writer(81);
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = (folder / ("song" + std::to_string(i) + "." + kind)).string();
    if (std::string(kind) == "mp3") {
      const auto [tag, v1] = writer.Tags(i);
      std::ofstream(name, std::ios::binary) << tag << FirstFrames(streams[size_t(writer.Pick(3))], 40 + writer.Pick(700)) << v1;
    } else {
      const std::string title = "Song " + std::to_string(i);
      std::string track = std::string("\x00\xFF\x03", 3) + char(title.size()) + title +
                          std::string("\x00\xFF\x51\x03\x07\xA1\x20\x00\xFF\x59\x02\x01\x00", 13);
      for (int n = 0; n < 200; ++n) track += std::string("\x00\x90\x3C\x40\x60\x80\x3C\x00", 8);
      track += std::string("\x00\xFF\x2F\x00", 4);
      const uint32_t size = uint32_t(track.size());
      std::ofstream(name, std::ios::binary) << std::string("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk", 18)
                                            << char(size >> 24) << char(size >> 16) << char(size >> 8) << char(size)
                                            << track;
    }
  }
  return folder.string();
}

// A peer's script, run by the shell with the folder as its argument.
double RunScript(const char* name, const std::string& text, const std::string& folder) {
  const fs::path script = Db().folder / name;
  std::ofstream(script) << text;
  return Seconds(std::string(name).ends_with(".py") ? "/usr/bin/python3 '" + script.string() + "' '" + folder + "'"
                                                     : "bash '" + script.string() + "' '" + folder + "'");
}

double FilesPerSecond(std::chrono::steady_clock::time_point start) {
  return kFiles / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ImportFiles(benchmark::State& state, const char* kind, const std::string& peer, bool busy = false) {
  const bool mp3 = std::string(kind) == "mp3";
  const std::string run = std::string("import ") + kind + (busy ? " busy" : "");
  std::vector<double> ours, taglib;
  const std::string folder = MakeSongs(kind);
  std::string list = "MULTI";
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    paths.push_back(folder + "/song" + std::to_string(i) + "." + kind);
    list += std::string(1, '\0') + paths.back();
  }
  const std::shared_ptr<tb::dao::Database> db = tb::dao::Database::Open(tb::GetDatabasePath(true));
  bool taglibFailed = false;
  auto anchor = [&] {
    const auto start = std::chrono::steady_clock::now();
    taglibFailed = taglibFailed || tb::bench::ReadTagsWithTagLib(paths, kImportThreads) < 0;
    taglib.push_back(FilesPerSecond(start));
  };
  std::optional<tb::bench::Load> load;
  if (busy) load.emplace(0);
  for (auto _ : state) {
    // TagLib's round before ours in every other iteration, after it in the rest.
    if (mp3 && ours.size() % 2 == 1) anchor();
    const auto start = std::chrono::steady_clock::now();
    tb::ChosenFilesImport run;
    run.targetList = 2;
    run.choices.CheckCheck = false;  // every tag read
    run.OpenCommonDialog(list);
    run.InsertingFile(*db, false);
    ours.push_back(FilesPerSecond(start));
    state.PauseTiming();
    if (run.ImportedCount != kFiles) state.SkipWithError("not every file was imported");
    db->Execute("DELETE FROM Songs WHERE SongList = 2");
    state.ResumeTiming();
    if (mp3 && ours.size() % 2 == 1) anchor();
  }
  load.reset();
  state.counters["files_per_s"] = benchmark::Counter(double(kFiles), benchmark::Counter::kIsIterationInvariantRate);
  tb::bench::MinMedianMax(state, run, "ours_files_per_s", ours);
  if (mp3) {
    if (taglibFailed) {
      state.SkipWithError("the TagLib anchor could not read the files");
      return;
    }
    tb::bench::MinMedianMax(state, run, "taglib_files_per_s", taglib);
    std::sort(ours.begin(), ours.end());
    std::sort(taglib.begin(), taglib.end());
    const double ratio = ours[ours.size() / 2] / taglib[taglib.size() / 2];
    state.counters["taglib_ratio"] = ratio;
    tb::bench::Figures()[run + " taglib_ratio"] = ratio;
    if (ratio < 2) state.SkipWithError("MP3 tags read at less than twice TagLib's rate");
  }
  if (busy) return;  // the peers below are timed once, on the quiet machine
  const double python = RunScript("peer.py", peer, folder);
  if (python > 0) state.counters["python_files_per_s"] = kFiles / python;
  // ffprobe starts once per file: 100 of them give its time per file.
  const double ffprobe = RunScript("probe.sh", std::string("for i in $(seq 0 99); do ffprobe -v error -show_format \"$1/song$i.") +
                                                   kind + "\"; done\n", folder);
  if (ffprobe > 0) state.counters["ffprobe_ms_per_file"] = ffprobe * 10;
}

const std::string kMutagen =
    "import sys, os, mutagen\n"
    "for n in sorted(os.listdir(sys.argv[1])):\n"
    "    t = mutagen.File(os.path.join(sys.argv[1], n)).tags\n"
    "    [t.get(k) for k in ('TIT2', 'TPE1', 'TCOM', 'TCON', 'TKEY', 'TBPM')]\n";
const std::string kMido =
    "import sys, os, mido\n"
    "for n in sorted(os.listdir(sys.argv[1])):\n"
    "    m = mido.MidiFile(os.path.join(sys.argv[1], n))\n"
    "    [(e.type, getattr(e, 'name', None)) for t in m.tracks for e in t if e.is_meta]\n";

void BM_ImportMp3(benchmark::State& state) { BM_ImportFiles(state, "mp3", kMutagen); }
// Wall-clock time, as the peers' times are.
BENCHMARK(BM_ImportMp3)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();
void BM_ImportMp3WithEveryCoreBusy(benchmark::State& state) { BM_ImportFiles(state, "mp3", kMutagen, true); }
BENCHMARK(BM_ImportMp3WithEveryCoreBusy)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();

void BM_ImportMidi(benchmark::State& state) { BM_ImportFiles(state, "mid", kMido); }
BENCHMARK(BM_ImportMidi)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Merge100000Songs(benchmark::State& state) {
  Db();
  const std::string working = tb::GetDatabasePath(true);
  const std::string other = (Db().folder / "other.tb6pro").string();
  const std::string empty = (Db().folder / "empty.tb6pro").string();
  if (!fs::exists(other)) {
    tb::dao::CopyDatabaseFile(working, other);
    tb::dao::CopyDatabaseFile(working, empty);
    tb::dao::Database::Open(empty)->Execute("DELETE FROM Songs");
  }
  double sqlite = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tb::ReleaseWorkingCopy();
    tb::dao::CopyDatabaseFile(empty, working);
    state.ResumeTiming();
    const tb::DatabaseImportReport report = tb::MergeDatabaseList(other, 0);
    state.PauseTiming();
    if (!report.changed) state.SkipWithError(report.text.c_str());
    tb::ReleaseWorkingCopy();
    tb::dao::CopyDatabaseFile(empty, working);
    std::string names;
    for (const tb::dao::FieldDef& f : tb::dao::Database::Open(working)->TableDefs("Songs").Fields()) {
      if (f.Name != "ID") names += (names.empty() ? "" : ",") + f.Name;
    }
    sqlite += Seconds("sqlite3 '" + working + "' \"ATTACH '" + other +
                      "' AS o; BEGIN; INSERT INTO Songs (" + names + ") SELECT " + names + " FROM o.Songs; COMMIT;\"");
    state.ResumeTiming();
  }
  state.counters["sqlite3_ms"] = sqlite * 1000 / double(state.iterations());
}
BENCHMARK(BM_Merge100000Songs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  for (const auto& [name, value] : tb::bench::Figures()) std::printf("%s: %.3f\n", name.c_str(), value);
  return rc;
}
