// The quick-icon bar: sixteen buttons the performer sets up, each running one command.
#include <QString>

#include <system_error>

#include "app/mainw/quick_icon_bar.h"
#include "controls/kaw_button.h"
#include "platform/forms/forms.h"
#include "settings/quick_icons.h"

namespace tb {
namespace {

constexpr uint32_t kDarkCaption = 0x202020, kLightCaption = 0xF9FFFF;

// Dark on a face brighter than middle grey (by the eye's weights), light on a darker one.
uint32_t ReadableCaption(uint32_t bgr) {
  const QColor face = forms::Bgr(bgr);
  const int brightness = (299 * face.red() + 587 * face.green() + 114 * face.blue()) / 1000;
  return brightness > 128 ? kDarkCaption : kLightCaption;
}

}  // namespace

void QuickIconBar::Create(QWidget* bottom) {
  for (int i = 0; i < int(quickIco.size()); ++i) {
    quickIco[i] = new KawButton(bottom);
    // Sixteen of them fit the panel of a 1024 pixels wide window.
    quickIco[i]->setGeometry(336 + 42 * i, 46, 40, 22);
    connect(quickIco[i], &KawButton::Click, this, [this, i] {
      const QuickIconRecord& r = QuickIconTable()[size_t(i)];
      emit CommandRequested(r.function, r.argument);
    });
  }
}

void QuickIconBar::Refresh(const std::function<bool(uint8_t command)>& available) {
  // Defaults that cannot be written are still the buttons' records.
  try {
    LoadQuickIcons();
  } catch (const std::system_error&) {
    SetDefaultQuickIcons();
  }
  for (size_t i = 0; i < quickIco.size(); ++i) {
    const QuickIconRecord& r = QuickIconTable()[i];
    KawButton* b = quickIco[i];
    b->hide();
    b->setFaceColor(uint32_t(r.colour));
    // The faces are the performer's colours, mostly pastel: the code reads dark on a light face.
    b->setCaptionColor(ReadableCaption(uint32_t(r.colour)));
    b->setToolTip(QString::fromStdString(r.caption).trimmed());
    const QString code = QString::fromStdString(FixedLengthText(r.code, 3));
    b->setCaption(code);
    b->setCaption(KawButton::kHover, code);
    b->setEnabled(available(r.function));
    b->show();
  }
}

void QuickIconBar::ShowThoseEndingBefore(int32_t limitTwips) {
  for (KawButton* icon : quickIco) icon->setVisible(forms::ToTwips(icon->x()) + forms::ToTwips(icon->width()) < limitTwips);
}

}  // namespace tb
