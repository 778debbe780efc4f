/*
 * Shows beats by polling: a 5 ms timer scans the beat marks, and a mark it takes goes to MetLamp,
 * which either calls ShowBeat at once or leaves that to the single-shot TimerDelay. lampBusy_ is
 * up from MetLamp to ShowBeat and holds the scan off, so later marks wait their turn. The count-in
 * signal calls MetLamp without that check. A mouse press opens a slider that changes the delay for
 * the beats that follow.
 */
#include "sound/view/form_visual_metronome.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/interface_texts.h"
#include "midi/midi_events.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {

FormVisualMetronome::FormVisualMetronome(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  resize(240, 200);
  LabelCount = new QLabel(QStringLiteral("1"), this);
  LabelCount->setAlignment(Qt::AlignCenter);
  LabelCount->installEventFilter(this);
  Slider1 = new CustomSlider(this);
  Slider1->setOrientation(sldHorizontal);
  Slider1->setMin(0);
  Slider1->setMax(800);
  Slider1->setPos(10);
  Slider1->resize(160, 24);
  Slider1->hide();
  connect(Slider1, &CustomSlider::Scroll, this, &FormVisualMetronome::Slider1_Scroll);
  TimerHideSlide = new QTimer(this);
  TimerHideSlide->setInterval(2000);
  connect(TimerHideSlide, &QTimer::timeout, this, [this] {
    Slider1->hide();
    TimerHideSlide->stop();
  });
  TimerDelay = new QTimer(this);
  TimerDelay->setSingleShot(true);
  connect(TimerDelay, &QTimer::timeout, this, &FormVisualMetronome::ShowBeat);
  TimerLamp = new QTimer(this);
  TimerLamp->setInterval(5);
  connect(TimerLamp, &QTimer::timeout, this, &FormVisualMetronome::TimerLamp_Timer);
  // The count-in lights the lamp directly.
  connect(&midi::Events(), &midi::MidiEvents::MetLampRequested, this, [this](int beat) {
    // MetLamp at most schedules a paint with update(); the repaint() after it draws at once. A
    // delayed beat still has the old colour at that point.
    MetLamp(beat);
    repaint();
  });
  SetCaption();
  SetVisualMetronomeOn(true);
  TimerLamp->start();
}

FormVisualMetronome::~FormVisualMetronome() { SetVisualMetronomeOn(false); }

QColor FormVisualMetronome::BeatColour(int beat) {
  if (beat == 1) return {255, 0, 0};
  if (beat >= 2 && beat <= 12 && beat % 2 == 0) return {0, 192, 0};
  // Even beats up to 12 have returned above, so this takes 3, 5, 7, 9 and 11; 0 and 13 upwards
  // fall through to the pale colour.
  if (beat >= 3 && beat <= 11) return {117, 238, 214};
  return {255, 224, 192};
}

void FormVisualMetronome::SetCaption() {
  setWindowTitle(QString::fromStdString(InterfaceTexts().GetOr("visual_metronome_midi", "Visual Metronome (midi)") +
                                        " Delay: " + std::to_string(Settings().vismetdelay) + "ms"));
}

void FormVisualMetronome::MetLamp(int myqbar) {
  currentBeat_ = myqbar;
  lampBusy_ = true;
  const int delay = Settings().vismetdelay;
  // The wait is 16 ms shorter than the setting: 216 waits 200 ms. start() on a running timer
  // begins the wait again, so a count-in beat that arrives meanwhile replaces the waiting one.
  if (delay > 16) {
    TimerDelay->start(delay - 16);
    return;
  }
  ShowBeat();
}

void FormVisualMetronome::ShowBeat() {
  lampColour_ = BeatColour(currentBeat_);
  LabelCount->setText(QString::number(currentBeat_));
  lampBusy_ = false;
  update();
}

void FormVisualMetronome::TimerLamp_Timer() {
  for (int i = scanStart_; i <= 16; ++i) {
    // lampBusy_ is tested first, so TakeBeatMark, which clears the mark it reports, is not called
    // while a beat waits.
    const bool marked = !lampBusy_ && TakeBeatMark(i);
    if (marked) {
      scanStart_ = i;
      MetLamp(i);
    } else {
      scanStart_ = 0;
    }
  }
}

void FormVisualMetronome::Slider1_Scroll(int16_t value) {
  // Restarted at each move, so the slider goes 2 s after the last one.
  TimerHideSlide->start();
  Settings().vismetdelay = value;
  SetCaption();
}

void FormVisualMetronome::ShowDelaySlider(int x, int y) {
  const int left = x + Slider1->width() >= width() ? x - Slider1->width() : x;
  Slider1->move(left, y);
  Slider1->setPos(Settings().vismetdelay);
  Slider1->show();
  Slider1->raise();
  TimerHideSlide->start();
}

void FormVisualMetronome::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), lampColour_);
}

void FormVisualMetronome::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  LabelCount->setGeometry(w / 4, h / 12, w / 2, static_cast<int>(h / 1.25));
  QFont f = LabelCount->font();
  f.setPointSize(std::max(1, (h + 1) / 2));
  LabelCount->setFont(f);
}

void FormVisualMetronome::mousePressEvent(QMouseEvent* e) {
  ShowDelaySlider(e->position().toPoint().x(), e->position().toPoint().y());
}

bool FormVisualMetronome::eventFilter(QObject* watched, QEvent* e) {
  if (watched == LabelCount && e->type() == QEvent::MouseButtonPress) {
    // The label's coordinates become the window's, which ShowDelaySlider expects. Returning true
    // ends the press here, so mousePressEvent does not handle it again.
    const QPoint at = LabelCount->mapToParent(static_cast<QMouseEvent*>(e)->position().toPoint());
    ShowDelaySlider(at.x(), at.y());
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace tb
