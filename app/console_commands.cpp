#include "app/console_commands.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>

#include <cmath>
#include <stdexcept>
#include <thread>

#include "audio/audio_song_state.h"
#include "controls/options_controls.h"
#include "controls/system_display_helpers.h"
#include "core/system_info.h"
#include "core/ui_state.h"
#include "platform/audioctl/audio_control.h"
#include "platform/dao/database.h"
#include "platform/os/machine.h"
#include "platform/synth/tse_library.h"
#include "settings/program_settings.h"

extern char** environ;

namespace tb {
namespace {

constexpr const char* kHelp =
    "help :this help\r\nusers : list MAC users\r\ncurrent : currente user info\r\nfileinfo : fileinfo utility\r\n"
    "wlatency : w-api latency\r\nwtime : w-api time buffer\r\ntsestop : stop tse\r\ntseinit : reinit tse\r\n"
    "searchapi : set searchmode api(default 1=true) \r\ncdgmode: set  SETOLDCDGPIXELMODE true/false\r\n"
    "sfolder: get specialfodler(n) path\r\ndbbuffer :set database buffer\r\ndbg : set debug on / off\r\n"
    "dpi : getu current DPI\r\nshell : open cmd command\r\nvlcmode  : set vlc loading mode\r\n"
    "cpuinfo  : get cpu info\r\nexit or '' : exit this";

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A leading number rounded to a whole number that must fit the target.
int64_t Rounded(const std::string& answer, int64_t low, int64_t high) {
  const double v = std::nearbyint(LeadingNumber(answer));
  if (v < double(low) || v > double(high)) throw std::out_of_range("number out of range: " + answer);
  return int64_t(v);
}

std::string LocalTime(const struct statx_timestamp& t) {
  return QDateTime::fromSecsSinceEpoch(t.tv_sec).toString(Qt::TextDate).toStdString();
}

void FileInfo(ConsoleIo& io) {
  const std::string path = io.Ask("filename :", "File or folder", "/");
  struct statx st {};
  // Opened as a file for reading, as the times are read: a folder is an error line.
  const bool ok = statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME | STATX_ATIME, &st) == 0 &&
                  S_ISREG(st.stx_mode) && access(path.c_str(), R_OK) == 0;
  if (!ok) {
    io.SetLogText(io.LogText() + "-error: " + path + "\r\n");
    return;
  }
  const auto& created = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
  io.SetLogText(io.LogText() + path + "\r\ncreated date:" + LocalTime(created) + "\r\nlastmod date:" +
                LocalTime(st.stx_mtime) + "\r\nlaccess date:" + LocalTime(st.stx_atime) + "\r\n");
}

std::string CurrentUser() {
  if (const passwd* pw = getpwuid(getuid())) return std::string(pw->pw_name).substr(0, 255);
  return "";
}

void RestartSynth() {
  const ProgramSettings& o = Settings();
  std::string soundSet = o.CSF2;
  synth::Tse_Init_engine(o.TSEDevice, o.AudioBuffer, o.tsepoly2, o.tsepoly, o.drmeffmode,
                         int16_t(o.AsioDriver ? -1 : 0), soundSet, "", "", -1, 0, 0, 0);
}

bool Flag(ConsoleIo& io, const char* prompt, bool setting) {
  const std::string state = setting ? "1" : "0";
  return Rounded(io.Ask(prompt, "Status:" + state, state), 0, 255) == 1;
}

// One command; false for "exit". Errors go to the loop.
bool RunCommand(ConsoleIo& io, const std::string& word) {
  ProgramSettings& o = Settings();
  if (word == "help") {
    io.Show(kHelp);
  } else if (word == "users") {
    // Host user folders exist only under a compatibility layer on macOS: none here.
  } else if (word == "current") {
    const std::string name = CurrentUser();
    io.Show(name);
    io.SetLogText("Current User:" + name + "\r\n");
  } else if (word == "fileinfo") {
    FileInfo(io);
  } else if (word == "wlatency") {
    io.SetLogText("W-api min latency:" + std::to_string(Viz3od().OutputLatencyMs()) + "\r\n");
  } else if (word == "wtime") {
    io.SetLogText("W-api time to clear buffer:" + std::to_string(o.WasTim) + "\r\n");
  } else if (word == "tsestop") {
    synth::Tse_Stop_engine(0);
  } else if (word == "tseinit") {
    RestartSynth();
  } else if (word == "searchapi") {
    o.searchApi = Flag(io, "Search mode Api (1=TRUE,0=FALSE) :", o.searchApi);
  } else if (word == "cdgmode") {
    o.oldcdgmode = Flag(io, "Set SETOLDCDGPIXELMODE (1=TRUE,0=FALSE) :", o.oldcdgmode);
  } else if (word == "sfolder") {
    for (;;) {
      const std::string answer = io.Ask("GetSpecialFolder(n) : 0=desktop 5=document , -1=EXIT", "", "");
      const int64_t n = Rounded(answer, INT32_MIN, INT32_MAX);
      io.Show(GetSpecialFolderPath(int(n)));
      if (answer == "-1") break;
    }
  } else if (word == "dbbuffer") {
    const int64_t kb = Rounded(io.Ask("Set Database buffer size (keb) :", "Default 65535:", "65535"), INT32_MIN, INT32_MAX);
    if (kb > 0) dao::SetMaxBufferSize(int32_t(kb));
  } else if (word == "dbg") {
    Ui().DebugMode = !Ui().DebugMode;
    io.Show(std::string("DEBUG =") + (Ui().DebugMode ? "True" : "False"));
  } else if (word == "dpi") {
    io.Show("DPI =" + std::to_string(GetScreenDpi()) + "\r\nFACT% =" +
            std::to_string(int(std::lround(GetDisplayScale() * 100))));
  } else if (word == "shell") {
    const std::string line = io.Ask("CMD_ :", "Shell / Command", "");
    if (!line.empty()) {
      const std::vector<std::string> words = SplitCommandWords(line);
      const int pid = StartCommandWords(words);
      if (pid <= 0) throw std::runtime_error("cannot start: " + line);
      std::string started = "shell started (pid " + std::to_string(pid) + "):";
      for (const std::string& w : words) started += " [" + w + "]";
      io.SetLogText(io.LogText() + started + "\r\n");
    }
  } else if (word == "vlcmode") {
    const std::string now = std::to_string(o.vlcPlmode);
    const double v = LeadingNumber(io.Ask("Set vlc load mode (set 0 for old complete mode)",
                                          "(Default=1) Actual value:" + now, now));
    if (v >= 0 && v <= 1) o.vlcPlmode = int16_t(std::nearbyint(v));
  } else if (word == "cpuinfo") {
    io.Show(os::ReadCpuInfo().name);
  } else if (word == "exit") {
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitCommandWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      else word += c;
    } else if (quote == '"') {
      if (c == '"') quote = 0;
      else if (c == '\\' && i + 1 < line.size() && std::string("\"\\$`").find(line[i + 1]) != std::string::npos)
        word += line[++i];
      else word += c;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == '\'' || c == '"') quote = c;
      else if (c == '\\' && i + 1 < line.size()) word += line[++i];
      else word += c;
    }
  }
  if (quote != 0) return {};  // an unclosed quote starts nothing
  if (inWord) words.push_back(std::move(word));
  return words;
}

int StartCommandWords(const std::vector<std::string>& words) {
  if (words.empty()) return 0;
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  // Nobody waits for it: a child of its own ends without leaving a zombie behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return int(pid);
}

void ConsoleCommandLoop(ConsoleIo& io) {
  try {
    for (;;) {
      const std::string answer = io.Ask("Insert command", "Tamboro CMD", "help");
      io.StopMonitor();
      if (answer.empty() || !RunCommand(io, Lower(answer))) return;
    }
  } catch (const std::exception&) {
    // A failed command ends the loop; what it had not done yet does not happen.
  }
}

}  // namespace tb
