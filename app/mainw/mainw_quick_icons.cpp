// The commands of the quick-icon bar, as the window runs them.
#include <QDir>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/quick_icon_commands.h"
#include "core/commands.h"
#include "songs/key_level_commands.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

enum QuickCommand : uint8_t {
  kMelodyBar = 9, kVolumeUp = 12, kVolumeDown = 13, kPlay = 14, kStop = 15, kPageUp = 16, kPageDown = 17,
  kOpenFolder = 18, kMixSong = 19, kFadeSong = 20, kPlayNextSong = 21, kSearchInList = 23, kOpenSongList = 26,
  kBackgroundMusic = 5, kBackgroundSongs = 27, kSubtitles = 28,
};
constexpr int32_t kSongVolumeStep = 2;

// The commands that the menu host's items run, as their clicks do.
struct MenuCommand {
  uint8_t command;
  const char* item;
  int index;
};
constexpr MenuCommand kMenuCommands[] = {
    {0, "PopPerformanceView", -1}, {1, "PopExplorer", -1}, {2, "popVudurUziduzu", -1},
    {3, "popWdjCtrl", -1},         {4, "PopTBCDP", -1},    {6, "KaraMon", -1},
    {7, "ApriDB", -1},             {8, "PopEditView", -1}, {10, "PopPianoKey", -1},
    {11, "PopChdBar", -1},         {22, "SiaeListMen", -1}, {24, "popMenuUs", 0},
    {25, "popTamboroAiAudio", -1}, {29, "popCreateMp3Plus", -1}, {30, "popMenuUs", 1},
};

const MenuCommand* MenuCommandOf(uint8_t command) {
  for (const MenuCommand& m : kMenuCommands) {
    if (m.command == command) return &m;
  }
  return nullptr;
}

QString Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed(); }

}  // namespace

// The commands of windows still to come are not offered: their buttons show disabled.
bool QuickIconCommands::QuickCommandAvailable(uint8_t command) {
  switch (command) {
    case kVolumeUp: case kVolumeDown: case kPlay: case kStop: case kPageUp: case kPageDown:
    case kOpenFolder: case kMixSong: case kFadeSong: case kPlayNextSong: case kOpenSongList: case kMelodyBar:
    case kSearchInList: case kBackgroundMusic: case kBackgroundSongs:
      return true;
    case kSubtitles: return audience_.SubtitlesMade();
    default: break;
  }
  const MenuCommand* m = MenuCommandOf(command);
  return m && BrowseWMenus().HasCommand(m->item, m->index);
}

void QuickIconCommands::RefreshQuickIcons() {
  icons_.Refresh([this](uint8_t command) { return QuickCommandAvailable(command); });
}

void QuickIconCommands::ExecuteQuickIconCommand(uint8_t command, const std::string& argument) {
  switch (command) {
    case kMelodyBar: melody_.CycleMelodyBarMode(); break;
    case kVolumeUp: StepQuickIconVolume(kSongVolumeStep); break;
    case kVolumeDown: StepQuickIconVolume(-kSongVolumeStep); break;
    case kPlay: RunCommand(CommandName::Play); break;
    case kStop: RunCommand(CommandName::Stop); break;
    case kPageUp:
    case kPageDown: {
      int16_t key = command == kPageUp ? 33 : 34;
      keys_.HandleKeyCommand(key, 0);
      break;
    }
    case kOpenFolder: {
      // The folder is one argument of the file manager, never a command line: an absolute
      // path, so that no text the performer typed is taken for an option.
      const QString folder = QDir::home().absoluteFilePath(Trimmed(argument));
      const std::vector<std::string> args{QDir::cleanPath(folder).toStdString()};
      shell_.Start("xdg-open", args);
      break;
    }
    case kMixSong: RunCommand(CommandName::Mix); break;
    case kFadeSong: RunCommand(CommandName::Fade); break;
    case kPlayNextSong: RunCommand(CommandName::PlayBooked); break;
    case kOpenSongList: list_.OpenSongList(SongLists().CurrentSlot); break;
    case kSearchInList: list_.cmdRicerca_Click(); break;
    case kBackgroundMusic: backgroundSongs_.ShowWindowFromIcon(); break;
    case kBackgroundSongs: backgroundSongs_.ToggleBacktrack(); break;
    // "scroen" as the hide flag switches the bar over.
    case kSubtitles: audience_.SwitchSubtitleBar(); break;
    default:
      if (const MenuCommand* m = MenuCommandOf(command)) main_.Browse().RunBrowseCommand(m->item, m->index);
      break;
  }
}

}  // namespace tb
