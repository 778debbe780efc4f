#pragma once
#include <QObject>

namespace tb {

class DataBaseW;

// A part of the database window: a child of it, asking it for the grid and for the other parts.
class DatabaseWindowPart : public QObject {
 protected:
  explicit DatabaseWindowPart(DataBaseW& window);

  DataBaseW& window_;
};

}  // namespace tb
