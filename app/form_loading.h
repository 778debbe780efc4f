#pragma once
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "app/first_run_language_list.h"

namespace tb {

class CopyDataReceiver;
class CustomSlider;
class Mainw;

// What a start leaves running once the loading window is gone.
struct RunningProgram {
  std::unique_ptr<CopyDataReceiver> receiver;  // nullptr when no socket could be had
  std::unique_ptr<Mainw> mainWindow;
  // The main window's backing store's pages taken on a worker, ended before the window goes.
  std::future<void> mainWindowStore;
  RunningProgram();
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
};

enum class StartupOutcome {
  Running,    // the main window is shown
  Forwarded,  // another instance runs and took the command line: end at once
  // Another instance runs but did not confirm in time (it may be busy): end all the same;
  // the command waits for it in the socket.
  ForwardUnconfirmed,
  Failed,     // the user folders cannot be made: end
};

// The loading window. Everything the program does before the performer can work happens
// in its load, in a fixed order; the window goes when the load returns.
class FormLoading : public QWidget {
  Q_OBJECT
 public:
  explicit FormLoading(QWidget* parent = nullptr);
  ~FormLoading() override;

  StartupOutcome Form_Load(RunningProgram& program);

  // Progress: the bar's position and, unless null, the step's name, painted at once unless a
  // caption was painted less than a frame ago, by this or by the event loop: then by the
  // first call a frame after it.
  void ShowProgress(int position, const char* step = nullptr);

  bool VersionLabelHeld() const { return versionLabelHeld_; }

  // The window shown and faded in from alpha 55 to opaque in 21 steps of 25 ms. The jobs of
  // meanwhile run one a step from the first, each inside its step's time: work of the start
  // that shows nothing.
  void FadeIn(const std::vector<std::function<void()>>& meanwhile = {});

  QLabel* ImageLogo = nullptr;
  QLabel* LabelRelease = nullptr;
  QLabel* LabelVersionType = nullptr;
  QLabel* info = nullptr;
  std::array<QLabel*, 2> LabelTip{};
  CustomSlider* sLoading = nullptr;
  FirstRunLanguageList* ComboLanguage = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ApplyWindowMode(Mainw& mainw);
  void AskOptionsReset();

  bool versionLabelHeld_ = false;
  QElapsedTimer captionPainted_;
  bool captionUnpainted_ = false;
  std::shared_future<QImage> logo_;
  // Set once the window is first shown, or at its end unshown.
  std::promise<void> shown_;
  bool shownOnce_ = false;
  std::future<void> imagePlugins_;
  std::future<void> windowPictures_;
};

// The loading window once its load has returned: it stands under the main window, shown by
// then, and ends a few frames after the main window has painted (within a second if that never
// paints), so that neither the window manager's work for it nor its own end comes before the
// main window's map, first paint and answer.
void UnloadAfterLoad(std::unique_ptr<FormLoading> loading, RunningProgram& program);

}  // namespace tb
