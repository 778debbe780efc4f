#pragma once
// Fixtures of the audio tests: tone files and offline renders.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/signal_measures.h"
#include "platform/audio/wav_file.h"
#include "platform/audioctl/audio_control.h"
#include "platform/os/special_folders.h"
#include "testing/temp_folder.h"

namespace tb::audioctl::testing {

// The synth's banks as the build packs them beside the test program, linked into the program
// folder of the moment: the sound names come from them.
inline void PlaceSoundBanks() {
  std::error_code ec;
  const auto built = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  const std::filesystem::path folder = os::ProgramFolder();
  std::filesystem::create_directories(folder, ec);
  for (const char* bank : {"H_dataI.tsf2", "H_dataD.tsf2", "H_dataB.tsf2"})
    std::filesystem::create_symlink(built / bank, folder / bank, ec);
}

// The events a test does not hear; it overrides those it needs.
using QuietEvents = QuietAudioControlEvents;

// A stereo WAV of sines: each piece is (frequency, seconds, left amplitude, right amplitude);
// frequency 0 is silence.
struct Piece {
  double freq, seconds, left, right;
};
inline void WriteTones(const std::string& path, const std::vector<Piece>& pieces, int rate = 44100) {
  audio::WavWriter w;
  w.Open(path, rate, 2);
  std::vector<float> buf;
  double phase = 0;
  for (const auto& p : pieces) {
    const size_t n = size_t(p.seconds * rate);
    buf.clear();
    for (size_t i = 0; i < n; ++i) {
      const double s = p.freq > 0 ? std::sin(phase) : 0;
      phase += 2 * M_PI * p.freq / rate;
      buf.push_back(float(s * p.left));
      buf.push_back(float(s * p.right));
    }
    w.Write(buf.data(), n);
  }
  w.Close();
}

// Runs the FFmpeg tool quietly, overwriting its output; true when it succeeds.
inline bool Ffmpeg(const std::string& args) {
  return std::system(("ffmpeg -hide_banner -loglevel error -y " + args + " </dev/null").c_str()) == 0;
}

// Reports that come from whatever thread, noted and read under one lock.
class LockedReports {
 public:
  template <typename F>
  auto Read(F f) {
    std::lock_guard l(m_);
    return f();
  }

 protected:
  template <typename F>
  void Note(F f) {
    std::lock_guard l(m_);
    f();
  }

 private:
  std::mutex m_;
};

// An MP3 of a sine made by the FFmpeg tool.
inline bool WriteMp3Tone(const std::string& path, double freq, double seconds) {
  const std::string cmd = "ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=" +
                          std::to_string(int(freq)) + ":duration=" + std::to_string(seconds) +
                          " -ac 2 -b:a 192k -y '" + path + "' </dev/null";
  return std::system(cmd.c_str()) == 0;
}

// A chained Ogg Vorbis file: half a second of a 440 Hz tone on every channel of each song in
// turn, each song with the channels given.
inline bool WriteChainedOgg(const tb::testing::TempFolder& dir, const std::string& path, const std::vector<int>& songs) {
  for (const int channels : songs) {
    std::string copies;
    for (int c = 0; c < channels; ++c) copies += "[a" + std::to_string(c) + "]";
    const std::string piece = dir.Path("piece.ogg"), n = std::to_string(channels);
    if (!Ffmpeg("-f lavfi -i sine=frequency=440:duration=0.5 -filter_complex \"asplit=" + n + copies + ";" + copies +
                "amerge=inputs=" + n + "\" -c:a libvorbis '" + piece + "'"))
      return false;
    std::ifstream in(piece, std::ios::binary);
    std::ofstream(path, std::ios::binary | std::ios::app) << in.rdbuf();
  }
  return true;
}

// Renders `ms` of the control's mix offline, after `start` has set the players going.
inline audio::WavData RenderMix(AudioControl& ctl, const tb::testing::TempFolder& dir, int64_t ms,
                                const std::function<void()>& start) {
  const std::string out = dir.Path("render.wav");
  audio::WavData d;
  if (ctl.RenderToFile(out, ms, start)) audio::ReadWavFile(out, &d);
  return d;
}

inline std::vector<float> Left(const audio::WavData& d, double fromS, double toS) {
  return audio::Channel(d.samples, 2, 0, size_t(fromS * d.sampleRate), size_t(toS * d.sampleRate));
}
inline std::vector<float> Right(const audio::WavData& d, double fromS, double toS) {
  return audio::Channel(d.samples, 2, 1, size_t(fromS * d.sampleRate), size_t(toS * d.sampleRate));
}

}  // namespace tb::audioctl::testing
