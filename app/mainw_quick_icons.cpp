// The quick-icon bar: sixteen buttons the performer sets up, each running one command.
#include <QDir>
#include <QLabel>
#include <QProcess>

#include <system_error>

#include "app/controls/kaw_button.h"
#include "app/mainw.h"
#include "midi/play_stop.h"
#include "settings/quick_icons.h"
#include "songs/key_level_commands.h"
#include "songs/song_grid.h"
#include "songs/song_road.h"

namespace tb {
namespace {

enum QuickCommand : uint8_t {
  kVolumeUp = 12, kVolumeDown = 13, kStop = 15, kPageUp = 16, kPageDown = 17, kOpenFolder = 18,
  kPlayNextSong = 21, kOpenSongList = 26,
};
constexpr int32_t kSongVolumeStep = 2;

// The commands of windows still to come are not offered: their buttons show disabled.
bool QuickCommandAvailable(uint8_t command) {
  switch (command) {
    case kVolumeUp: case kVolumeDown: case kStop: case kPageUp: case kPageDown: case kOpenFolder:
    case kPlayNextSong: case kOpenSongList:
      return true;
    default:
      return false;
  }
}

QString Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed(); }

}  // namespace

void Mainw::RefreshQuickIcons() {
  // Defaults that cannot be written are still the buttons' records.
  try {
    LoadQuickIcons();
  } catch (const std::system_error&) {
    SetDefaultQuickIcons();
  }
  for (size_t i = 0; i < quickIco.size(); ++i) {
    const QuickIconRecord& r = QuickIconTable()[i];
    KawButton* b = quickIco[i];
    b->hide();
    b->setFaceColor(uint32_t(r.colour));
    b->setToolTip(Trimmed(r.caption));
    const QString code = QString::fromStdString(FixedLengthText(r.code, 3));
    b->setCaption(code);
    b->setCaption(KawButton::kHover, code);
    b->setEnabled(QuickCommandAvailable(r.function));
    b->show();
  }
}

void Mainw::ExecuteQuickIconCommand(uint8_t command, const std::string& argument) {
  switch (command) {
    case kVolumeUp: StepQuickIconVolume(kSongVolumeStep); break;
    case kVolumeDown: StepQuickIconVolume(-kSongVolumeStep); break;
    case kStop: StopSong(); break;
    case kPageUp:
    case kPageDown: {
      int16_t key = command == kPageUp ? 33 : 34;
      HandleKeyCommand(key, 0);
      break;
    }
    case kOpenFolder: {
      // The folder is one argument of the file manager, never a command line: an absolute
      // path, so that no text the performer typed is taken for an option.
      const QString folder = QDir::home().absoluteFilePath(Trimmed(argument));
      const std::vector<std::string> args{QDir::cleanPath(folder).toStdString()};
      if (StartProgram) StartProgram("xdg-open", args);
      else QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(args[0])});
      break;
    }
    case kPlayNextSong:
      if (labelTitleNext->text() != QStringLiteral("STOP")) LoadNextInList();
      break;
    case kOpenSongList: OpenSongList(SongLists().CurrentSlot); break;
    default: break;
  }
}

}  // namespace tb
