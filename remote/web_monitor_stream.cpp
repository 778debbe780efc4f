#include "remote/web_monitor_stream.h"

#include <QUrl>

#include "core/dialog_box.h"
#include "karaoke/cdg_frame_pipe.h"
#include "platform/net/addresses.h"
#include "platform/os/process.h"
#include "remote/web_monitor_client.h"
#include "settings/program_settings.h"
#include "video/tff_player.h"

namespace tb::remote {

std::string StreamAddress(std::string_view accountCode) {
  if (!AccountCodeValid(accountCode)) return "";
  const QUrl base(QString::fromStdString(Settings().OnlineAddresses.VendorHost), QUrl::StrictMode);
  if (!base.isValid() || base.host().isEmpty()) return "";
  const bool local = net::IsLoopbackAddress(base.host().toStdString());
  std::string scheme;
  if (base.scheme() == QLatin1String("https")) {
    scheme = "rtsps://";
  } else if (base.scheme() == QLatin1String("http") && local) {
    scheme = "rtsp://";
  } else {
    return "";
  }
  return scheme + base.host().toStdString() + ":" + std::to_string(Settings().RemoteControl.StreamPort) +
         "/karaoke_" + std::string(accountCode);
}

std::vector<std::string> StreamArguments(StreamSource source, bool useTcp,
                                         const std::string& fifo, const std::string& address) {
  const bool cdg = source == StreamSource::Cdg;
  std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-loglevel", "error"};
  auto add = [&](std::initializer_list<const char*> words) {
    for (const char* w : words) argv.emplace_back(w);
  };
  if (useTcp) add({"-fflags", "nobuffer+discardcorrupt", "-thread_queue_size", "1"});
  add({"-f", "rawvideo", "-pixel_format", "bgr24", "-video_size", cdg ? "300x248" : "720x480",
       "-framerate", cdg ? "5" : "20", "-i"});
  argv.push_back(fifo);
  add({"-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-x264-params"});
  std::string params = cdg ? "keyint=5:min-keyint=5" : "keyint=20:min-keyint=15";
  if (useTcp) params += ":nal-hrd=cbr:force-cfr=1";
  argv.push_back(params);
  const char* rate = cdg ? "200k" : "2400k";
  add({"-pix_fmt", "yuv420p", "-b:v", rate, "-maxrate", rate, "-bufsize", "100k"});
  if (useTcp) {
    add({"-bf", "0", "-muxdelay", "0", "-muxpreload", "0", "-flush_packets", "1"});
  }
  add({"-f", "rtsp"});
  if (useTcp) add({"-rtsp_transport", "tcp"});
  argv.push_back(address);
  return argv;
}

WebMonitorStream::WebMonitorStream() = default;
WebMonitorStream::~WebMonitorStream() { Stop(); }

bool WebMonitorStream::Start(const std::vector<std::string>& argv) {
  Stop();
  auto process = std::make_unique<os::ConsoleProcess>();
  if (process->Start(argv).error != 0) return false;
  process->ReleaseOutput();
  process_ = std::move(process);
  return true;
}

void WebMonitorStream::Stop() {
  if (!process_) return;
  if (!process_->WaitForExit(1000)) {
    process_->Terminate();
    process_->WaitForExit(5000);
  }
  process_.reset();
}

bool WebMonitorStream::Running() const { return process_ && !process_->HasExited(); }

WebMonitorAnnouncer::WebMonitorAnnouncer(WebMonitorClient& client, WebMonitorStream& stream, void* owner)
    : client_(client), stream_(stream), owner_(owner) {}

void WebMonitorAnnouncer::CheckInitSongWebMonitor(const SongAnnouncement& song) {
  if (!song.enabled) return;
  EndStream();
  WebMonitorContext context = song.context;
  int32_t entries = 0;
  if (song.cdgLoaded) {
    if (karaoke::CreateCdgFramePipe(320, 240) < 1) return;
    StartStream(StreamSource::Cdg, karaoke::CdgFramePipePath(), context.accountCode);
    context.song.type = "CDG";
  } else if (song.songKind == kMidiSong || song.songKind == kAudioSong) {
    entries = static_cast<int32_t>(std::min(context.song.lyrics.size(), kMaxAnnouncedLyrics));
  } else if (song.kind == 2) {
    if (!Settings().Tbffmode) {
      if (!muted_) AskForOwnVideoEngine();
      return;
    }
    if (video::CreateVideoFramePipe(720, 480) < 1) return;
    StartStream(StreamSource::Video, video::VideoFramePipePath(), context.accountCode);
  }
  client_.Post(BuildWebMonitorJson("song", entries, 1, 0, context));
}

void WebMonitorAnnouncer::EndStream() {
  karaoke::CloseCdgFramePipe();
  video::DestroyVideoFramePipe();
  stream_.Stop();
}

void WebMonitorAnnouncer::StartStream(StreamSource source, const std::string& fifo,
                                      const std::string& accountCode) {
  const std::string address = StreamAddress(accountCode);
  if (!address.empty()) stream_.Start(StreamArguments(source, Settings().useTcp, fifo, address));
}

void WebMonitorAnnouncer::AskForOwnVideoEngine() {
  const int answer = DialogBox().QueryEx(
      owner_,
      "To stream video, you need to set the 'Rendering VODOZ Engine' from Tools -> Options -> cdg/video",
      "Warning!", "&Cancel|Set and restart Tamboro|Don't ask me again", 0, false);
  if (answer == 2) {
    Settings().Tbffmode = true;
    Settings().VideoOnDx = false;
    Settings().video_vlcmode = false;
    DialogBox().Query("Restart Tamboro.", "OK", "", 1);
  } else if (answer == 3) {
    muted_ = true;
  }
}

}  // namespace tb::remote
