#include "songs/file_locations.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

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

bool ShowFileInFolder(const std::string& path) {
  const QString file = QString::fromStdString(path);
  QProcess call;
  call.start(QStringLiteral("gdbus"),
             {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
              QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("--object-path"),
              QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("--method"),
              QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
              QLatin1Char('[') + GVariantString(FileUri(file)) + QLatin1Char(']'), QStringLiteral("''")});
  if (call.waitForFinished(kFileManagerAnswerMs) && call.exitStatus() == QProcess::NormalExit &&
      call.exitCode() == 0) {
    return true;
  }
  call.kill();
  call.waitForFinished();
  return QProcess::startDetached(QStringLiteral("xdg-open"), {FileUri(QFileInfo(file).absolutePath())});
}

bool OpenWithSystem(const std::string& path) {
  return QProcess::startDetached(QStringLiteral("xdg-open"), {FileUri(QString::fromStdString(path))});
}

}  // namespace tb
