#pragma once
#include <QObject>

#include <string>

namespace tb::songdb {

// What an import tells the database windows; raised on the UI thread, nobody listening is
// fine. The wait label is repainted at once, so a long run shows the file being read.
class ImportEvents : public QObject {
  Q_OBJECT
 public:
  ImportEvents();

 signals:
  void WaitInfoShown(const std::string& text);  // DataBaseW.LabelInfoWait
  void ImportFrameEnabled(bool enabled);        // DataBaseF.FrameImport
  void ImportProgressSet(int max, int value);   // DataBaseF.ProgressBarImport
  void ToolWindowCloseRequested();              // DataBaseF unloads
};

ImportEvents& ImportEventsHub();  // the one instance

}  // namespace tb::songdb
