#include "songs/file_locations.h"

#include <QFileInfo>
#include <QUrl>

#include "platform/os/open_url.h"
#include "platform/os/process.h"

namespace tb {
namespace {

constexpr int kFileManagerAnswerMs = 3000;

QString FileUri(const QString& path) {
  return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// A string of GVariant's text form: single quotes, with quote and backslash escaped.
QString GVariantString(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

// Both programs start through the program's own process starter, which reaps them, rather
// than QProcess: Qt starts children by a clone that shares our memory until they exec, which
// ThreadSanitizer cannot follow.
bool ShowFileInFolder(const std::string& path) {
  const QString file = QString::fromStdString(path);
  os::ConsoleProcess call;
  const bool started =
      call.Start({"gdbus", "call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
                  "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems",
                  ('[' + GVariantString(FileUri(file)) + ']').toStdString(), "''"})
          .error == 0;
  if (started && call.WaitForExit(kFileManagerAnswerMs) && call.ExitStatus() == 0) return true;
  call.Terminate();
  return os::StartDetachedProgram({"xdg-open", FileUri(QFileInfo(file).absolutePath()).toStdString()});
}

bool OpenWithSystem(const std::string& path) {
  return os::StartDetachedProgram({"xdg-open", FileUri(QString::fromStdString(path)).toStdString()});
}

}  // namespace tb
