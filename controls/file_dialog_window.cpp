/*
 * Runs Qt's own file dialog modally and returns the chosen paths, or nothing when the user cancels
 * or no path comes back. The two single-file dialogs set their mode and hand over to Run, which
 * adds the filters and the preset and waits; the multi-file one has no preset and does the rest
 * itself. An owner must be a QWidget or null, as the pointer is cast unchecked.
 */
#include "controls/file_dialog_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace tb {
namespace {

// Splits the preset, so "/songs/a.tb6pro" opens in /songs with a.tb6pro selected.
std::optional<std::string> Run(QFileDialog& dialog, const std::string& fileName, const std::string& filter) {
  const QString preset = QString::fromStdString(fileName);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(DialogNameFilters(filter));
  dialog.setDirectory(QFileInfo(preset).absolutePath());
  dialog.selectFile(QFileInfo(preset).fileName());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  return chosen.first().toStdString();
}

}  // namespace

QStringList DialogNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts go in pairs; a trailing "|" leaves an unpaired empty part, which the condition skips.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    // "Songs (*.mid)" is cut to "Songs " and trimmed below; brackets that do not end the text
    // stay.
    if (open >= 0 && description.trimmed().endsWith(QLatin1Char(')'))) description.truncate(open);
    const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (patterns.isEmpty()) continue;
    filters << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters;
}

std::optional<std::string> FileDialogWindow::ShowOpenDialog(void* owner, const std::string& fileName,
                                                            const std::string& filter) {
  QFileDialog dialog(static_cast<QWidget*>(owner), QStringLiteral("Open"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return Run(dialog, fileName, filter);
}

std::optional<std::vector<std::string>> FileDialogWindow::ShowOpenFilesDialog(void* owner, const std::string& filter) {
  QFileDialog dialog(static_cast<QWidget*>(owner), QStringLiteral("Open"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(DialogNameFilters(filter));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> paths;
  for (const QString& path : dialog.selectedFiles()) paths.push_back(path.toStdString());
  if (paths.empty()) return std::nullopt;
  return paths;
}

std::optional<std::string> FileDialogWindow::ShowSaveDialog(void* owner, const std::string& fileName,
                                                            const std::string& filter) {
  QFileDialog dialog(static_cast<QWidget*>(owner), QStringLiteral("Save As"));
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The dialog accepts an existing file unasked, so any question about overwriting is up to the
  // caller. Run sets its own option singly, which keeps this one.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return Run(dialog, fileName, filter);
}

}  // namespace tb
