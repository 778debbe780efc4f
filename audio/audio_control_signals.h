#pragma once
#include <QObject>
#include <string>

namespace tb::audio {

// The audio control's deck, analysis and export reports as signals any window may hear; the
// main window emits them from the control's threads, so a receiver gets them queued on its own.
class AudioControlSignals : public QObject {
  Q_OBJECT
 signals:
  void EndMarkReached(int player);
  void ReverseRefused(int player, const std::string& text);
  void AnalysisProgress(int player, int percent);
  void AnalysisEnded(int player);
  void TempoDetected(int player, float bpm);
  void ExportStarted(int player);
  void ExportProgress(int player, int percent);
  void ExportFinished(int player);
};

AudioControlSignals& AudioSignals();  // the one instance

}  // namespace tb::audio
