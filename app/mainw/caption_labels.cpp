// The captions the loaders and the booking set, on the labels of the panel that shows them.
#include "app/mainw/caption_labels.h"

#include <QLabel>

#include <string>
#include <vector>

namespace tb {

void ShowCaptionsOn(QObject* owner, std::initializer_list<std::pair<midi::Caption, QLabel*>> labels) {
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, owner,
                   [table = std::vector(labels)](midi::Caption caption, const std::string& text) {
                     for (const auto& [shown, label] : table) {
                       if (shown == caption) label->setText(QString::fromStdString(text));
                     }
                   });
}

}  // namespace tb
