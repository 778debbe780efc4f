/*
 * Counts down to a deadline on the tick clock by a step that looks at Esc first, then at the time
 * left, and books itself again until one of the two callbacks runs.
 */
#include "midi/start_countdown.h"

#include <algorithm>

#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"

namespace tb {
namespace {

constexpr int64_t kStepMs = 50;

}  // namespace

void StartCountdown::Run(int64_t end, std::function<void()> done, std::function<void()> escaped) {
  end_ = end;
  done_ = std::move(done);
  escaped_ = std::move(escaped);
  Step();
}

void StartCountdown::Cancel() {
  wait_.Cancel();
  if (!shownText_.empty()) Hide();
}

void StartCountdown::Hide() {
  shownText_.clear();
  midi::Raise(&midi::MidiEvents::WaitTextHidden, true);
}

void StartCountdown::Step() {
  if (Ui().EscapeHeld) {
    Hide();
    const auto escaped = std::move(escaped_);  // it may start another countdown
    escaped();
    return;
  }
  const int64_t left = end_ - GetTickCount();
  if (left <= 0) {
    Hide();
    const auto done = std::move(done_);
    done();
    return;
  }
  const std::string text = StartDelayText(left);
  if (text != shownText_) {
    shownText_ = text;
    midi::Raise(&midi::MidiEvents::WaitTextShown, text, true);
  }
  // The last wait is cut to the time left, so with 20 ms to go it lasts 20 ms and not 50.
  wait_.After(std::min(left, kStepMs), [this] { Step(); });
}

std::string StartDelayText(int64_t remainingMs) {
  // Whole seconds plus one: 3000 ms gives 4, 2999 gives 3, and the last 999 ms show 1.
  return InterfaceTexts().GetOr("waiting_before_the_start", "Waiting before the start") + "  - " +
         std::to_string(remainingMs / 1000 + 1);
}

}  // namespace tb
