#pragma once
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace tb {

class KawButton;

// The quick-icon bar of the bottom panel: sixteen buttons the performer sets up, each asking the
// window to run its command.
class QuickIconBar : public QObject {
  Q_OBJECT
 public:
  void Create(QWidget* bottom);
  // The buttons from the performer's records (the defaults when they cannot be read), each
  // enabled when available says its command is offered.
  void Refresh(const std::function<bool(uint8_t command)>& available);
  // Only the icons that end before limitTwips, the window's usable width, show.
  void ShowThoseEndingBefore(int32_t limitTwips);
  std::array<KawButton*, 16> quickIco{};

 signals:
  void CommandRequested(uint8_t command, const std::string& argument);
};

}  // namespace tb
