#pragma once
#include <QObject>
#include <cstdint>
#include <string>

namespace tb::dj {

// What the crossfade, DJ and sampler engines tell the windows.
class DjEvents : public QObject {
  Q_OBJECT
 signals:
  // A preset became the running mix: labelmixt shows its caption and the mix to come restarts.
  void MixPresetSelected(const std::string& caption);
  // The mix time changed by hand: the mix to come lasts ms.
  void MixTimeSet(int32_t ms);
};

DjEvents& Events();

}  // namespace tb::dj
