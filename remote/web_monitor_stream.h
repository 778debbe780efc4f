#pragma once
// The picture stream to the web monitor: an ffmpeg the program starts for each song reads the
// frame FIFO and publishes H.264 over RTSP; the song is announced to the service.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbered_kinds.h"
#include "remote/web_monitor.h"

namespace tb::os {
class ConsoleProcess;
}

namespace tb::remote {

class WebMonitorClient;

enum class StreamSource { Cdg, Video };

// rtsp to this machine, rtsps to a vendor over https: the stream name carries the account
// code. Empty when the stream is not to leave.
std::string StreamAddress(std::string_view accountCode);

// ffmpeg's argument vector for a source, in the standard or the low-latency (TCP) form.
std::vector<std::string> StreamArguments(StreamSource source, bool useTcp,
                                         const std::string& fifo, const std::string& address);

// One streamer at a time, stopped at the next song and at exit.
class WebMonitorStream {
 public:
  WebMonitorStream();
  ~WebMonitorStream();
  bool Start(const std::vector<std::string>& argv);
  // Waits a moment for the streamer to end at the end of its input, then ends it.
  void Stop();
  bool Running() const;

 private:
  std::unique_ptr<os::ConsoleProcess> process_;
};

// What the announcement of a new song reads.
struct SongAnnouncement {
  int kind = 0;  // 0 a MIDI song loaded, 1 an audio song starts, 2 a video song starts
  bool enabled = false;  // WebMonitorEnabled
  bool cdgLoaded = false;
  SongKind songKind = kNoSong;
  WebMonitorContext context;  // the song and, for MIDI and audio songs, its lyric entries
};

inline constexpr size_t kMaxAnnouncedLyrics = 4096;

class WebMonitorAnnouncer {
 public:
  WebMonitorAnnouncer(WebMonitorClient& client, WebMonitorStream& stream, void* owner);
  void CheckInitSongWebMonitor(const SongAnnouncement& song);
  // Both frame pipes closed, so the streamer sees the end of its input, and the streamer gone.
  void EndStream();
  bool StreamQuestionMuted() const { return muted_; }

 private:
  void StartStream(StreamSource source, const std::string& fifo, const std::string& accountCode);
  void AskForOwnVideoEngine();
  WebMonitorClient& client_;
  WebMonitorStream& stream_;
  void* owner_;
  bool muted_ = false;
};

}  // namespace tb::remote
