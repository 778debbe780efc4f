#pragma once
#include <initializer_list>
#include <utility>

#include "midi/midi_events.h"

class QLabel;
class QObject;

namespace tb {

// A panel's labels that show the captions the engines set, each on its caption, while owner
// lives.
void ShowCaptionsOn(QObject* owner, std::initializer_list<std::pair<midi::Caption, QLabel*>> labels);

}  // namespace tb
