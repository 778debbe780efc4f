// The song editor's track view: the whole song as bars with the locator marks, its mouse and
// its pan buttons.
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "controls/placed_controls.h"
#include "editor/locator_edit.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "karaoke/karaoke_services.h"
#include "midi/song_commands.h"
#include "songs/song_player.h"

namespace tb {
namespace {

constexpr int kPanStep = 800, kPanLimit = -2400;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void Edit::BuildTrackView() {
  move_ind = PlacedButton(this, QStringLiteral("<"), {PictureEdit->x() + PictureEdit->width() + 2, 4, 20, 44});
  move_av = PlacedButton(this, QStringLiteral(">"), {PictureEdit->x() + PictureEdit->width() + 2, 50, 20, 44});
  connect(move_ind, &KawButton::Click, this, [this] { PanTrackView(kPanStep); });
  connect(move_av, &KawButton::Click, this, [this] { PanTrackView(-kPanStep); });
  PictureEdit->installEventFilter(this);
}

void Edit::PanTrackView(int step) {
  PictureEdit->Offset = std::clamp(PictureEdit->Offset + step, kPanLimit, 0);
  PictureEdit->update();
  FocusMain();
}

bool Edit::PictureEdit_Event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonRelease) {
    TrackMouseDown = false;
    return true;
  }
  const SongKind kind = Kind();
  const double f = MarkFactor();
  const double x = mouse->position().x() - PictureEdit->Offset, y = mouse->position().y();
  const auto t = int32_t(std::nearbyint(kind == kMidiSong ? x * 250 / f : x * 250));
  if (type == QEvent::MouseMove) {
    if (!FrameLoc->isVisible() || SongEditor().LocatorsLocked || !TrackMouseDown || x <= 0 || y >= 65) return true;
    TrackPointerTime = t;
    const std::string ms = std::to_string(TrackPointerTime);
    HoverTimeText = Q(FormatTimeString(TrackPointerTime / 1000, false, false) + ":" +
                      (ms.size() > 3 ? ms.substr(ms.size() - 3) : ms));
    SongLocator& selected = Locators().Current[size_t(Selected())];
    if ((mouse->buttons() & Qt::LeftButton) && selected.Position >= 1) {
      selected.Position = TrackPointerTime;
      RefreshLocatori(false);
      ShowLocatorSign();
    }
    return true;
  }
  TrackMouseDown = true;
  auto seek = [&] {
    if (x >= SongLengthMs / 250.0) return;
    if (SongPlayer* player = CurrentPlayer()) player->SetPosition(t);
  };
  const Qt::MouseButton button = mouse->button();
  if (!FrameLoc->isVisible() || (button == Qt::LeftButton && y >= 40)) {
    seek();
  } else if (button == Qt::LeftButton) {
    for (int n = 1; n <= 10; ++n) {
      const double mark = Locators().Current[size_t(n)].Position / 250.0 * f;
      if (mark > x - 4 && mark < x + 4) {
        FlexLocatori->setCurrentCell(1, n - 1);
        FlexLocatori->setFocus();
      }
    }
    RefreshLocatori(false);
    ShowLocatorSign();
  } else if (button == Qt::RightButton) {
    seek();
    if (!SongEditor().LocatorsLocked) LocatorSlot = RecordAtFreeLocator(Locators(), t);
    RefreshLocatori(false);
  }
  return true;
}

}  // namespace tb
