/*
 * Copies a chosen widget into a top-level window: a timer tick grabs the source as an image and
 * asks for a repaint, and paintEvent stretches the stored image over the area below the menu bar.
 * The sources and the way back to the main window come in as hooks, which may be empty. The choice
 * of source lives in the settings, and the menu ticks are set from it. The constructor starts the
 * timer and closing the window stops it.
 */
#include "karaoke/view/clone_monitor.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>

#include "core/numbered_kinds.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kVideoPeriodMs = 40;

bool VideoSongPlays() {
  const SongKind kind = PlayingSongKind();
  return kind == kVideoSong || kind == kWebVideoSong;
}

}  // namespace

int CloneFramePeriod(int32_t fps, bool videoSong, int current) {
  static constexpr int kPeriods[] = {50, 100, 200, 400};
  // The range check comes before the table is indexed, so a step such as 7 or -1 falls back to
  // current.
  int period = fps >= 0 && fps <= 3 ? kPeriods[fps] : current;
  if (videoSong) period = kVideoPeriodMs;
  return period;
}

CloneMonitor::CloneMonitor(Hooks hooks, QWidget* parent) : QWidget(parent, Qt::Window), hooks_(std::move(hooks)) {
  setWindowTitle(QStringLiteral("Clone Monitor"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Qt no longer clears the background with this set, so paintEvent must cover the whole window
  // itself; hence its black fill before the picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
  MenuBar = new QMenuBar(this);
  QMenu* screens = MenuBar->addMenu(QStringLiteral("Screen Selection"));
  const QString names[] = {QStringLiteral("Main Screen"), QStringLiteral("Karaoke Monitor")};
  for (int k = 0; k < 2; ++k) {
    popSelectedScreen[k] = screens->addAction(names[k]);
    popSelectedScreen[k]->setCheckable(true);
    connect(popSelectedScreen[k], &QAction::triggered, this, [this, k] { popSelectedScreen_Click(k); });
  }
  TickSource();
  FrameTimer.setInterval(50);
  connect(&FrameTimer, &QTimer::timeout, this, &CloneMonitor::FrameTimer_Timer);
  FrameTimer.start();
  // The menu bar's height is added so that 197 x 133 is left for the picture.
  resize(197, 133 + MenuBar->sizeHint().height());
}

CloneMonitor::~CloneMonitor() = default;

void CloneMonitor::TickSource() {
  const uint8_t source = Settings().clnscrn;
  popSelectedScreen[0]->setChecked(source == 0);
  popSelectedScreen[1]->setChecked(source != 0);
}

QRect CloneMonitor::PictureArea() const {
  const int top = MenuBar->isVisible() ? MenuBar->height() : 0;
  // In a window lower than its menu bar the height is held at 0 instead of going negative.
  return QRect(0, top, width(), std::max(height() - top, 0));
}

void CloneMonitor::FrameTimer_Timer() {
  // Set anew on each tick, so a changed refresh step or song kind takes effect without any signal.
  FrameTimer.setInterval(CloneFramePeriod(Settings().Fps, VideoSongPlays(), FrameTimer.interval()));
  QWidget* source = nullptr;
  switch (Settings().clnscrn) {
    case 0: source = hooks_.mainWindow ? hooks_.mainWindow() : nullptr; break;
    case 1: source = hooks_.karaokeMonitor ? hooks_.karaokeMonitor() : nullptr; break;
    default: return;  // keeps the last picture
  }
  if (!source) return;
  picture_ = source->grab().toImage();
  update();
}

void CloneMonitor::popSelectedScreen_Click(int index) {
  Settings().clnscrn = static_cast<uint8_t>(index);
  // A click toggles a checkable action by itself, so choosing the item already ticked would clear
  // it; this sets both ticks from the setting again.
  TickSource();
  if (hooks_.focusMainWindow) hooks_.focusMainWindow();
}

void CloneMonitor::SwitchBorder() {
  // The caption stays; only the frame and the size change.
  if (windowFlags() & Qt::FramelessWindowHint) {
    // Changing a window flag hides the window, so the show call after it is needed in both
    // branches.
    setWindowFlag(Qt::FramelessWindowHint, false);
    showNormal();
  } else {
    setWindowFlag(Qt::FramelessWindowHint, true);
    showMaximized();
  }
}

void CloneMonitor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  // Stretched without keeping the proportions, pixels copied without smoothing.
  if (!picture_.isNull()) p.drawImage(PictureArea(), picture_);
}

void CloneMonitor::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  SwitchBorder();
}

void CloneMonitor::mousePressEvent(QMouseEvent* e) {
  e->accept();
  if (hooks_.focusMainWindow) hooks_.focusMainWindow();
}

void CloneMonitor::closeEvent(QCloseEvent* e) {
  FrameTimer.stop();
  if (hooks_.unloaded) hooks_.unloaded();
  e->accept();
}

}  // namespace tb
