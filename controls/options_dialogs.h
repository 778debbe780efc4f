#pragma once
#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/font_dialog.h"

class QWidget;

namespace tb {

class MidiPortBackend;

// The dialogs the window asks the user through and the MIDI outputs it lists; tests put
// their own in.
struct OptionsDialogs {
  // The colour picked, nothing when cancelled.
  std::function<std::optional<QColor>(QWidget* owner, QColor start)> pickColour;
  // The font picked, nothing when cancelled; colour is changed only on a pick.
  std::function<std::optional<StdFont>(QWidget* owner, const StdFont& start, uint32_t& colour)> pickFont;
  std::function<std::string(QWidget* owner)> pickFolder;  // empty when cancelled
  // The machine's MIDI outputs, asked once per opening.
  std::function<std::unique_ptr<MidiPortBackend>()> midiOutputs;
};
OptionsDialogs DefaultOptionsDialogs();

}  // namespace tb
