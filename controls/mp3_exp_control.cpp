/*
 * Offers nine MP3 qualities in a combo box and keeps the choice in AudioPanels().Mp3ExportQuality,
 * numbered from 1. Showing the control refills the list in the interface language and selects the
 * stored quality, provided the main window is loaded. Picking a row writes it back, and closing
 * does so once more.
 */
#include "controls/mp3_exp_control.h"

#include <QShowEvent>


#include <array>

#include "audio/audio_panel_values.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

using forms::Twips;

struct QualityText {
  const char* slot;
  const char* english;
};
// The order is part of the stored setting: row i is saved as i + 1, so moving an entry changes
// what a saved number means.
constexpr std::array<QualityText, 9> kQualities{{
    {"minimum_mono_16kbs", "Minimum - (mono) 16Kbs"},
    {"ultra_compact_mono_32kbs", "Ultra Compact (mono) 32Kbs"},
    {"ultra_compact_stereo_48kbs", "Ultra Compact (stereo) 48Kbs"},
    {"compact_mono_64kbs", "Compact - (mono) 64Kbs"},
    {"compact_stereo_96kbs", "Compact - (stereo) 96Kbs"},
    {"media_stereo_128kbs", "Media - (stereo) 128Kbs"},
    {"high_stereo_192kbs", "High - (stereo) 192Kbs"},
    {"excellent_stereo_256kbs", "Excellent - (stereo) 256Kbs"},
    {"maximum_stereo_320kbs", "Maximum - (stereo) 320Kbs"},
}};

}  // namespace

MP3ExpControl::MP3ExpControl(QWidget* host) : QWidget(host) {
  setObjectName(QStringLiteral("MP3ExpControl1"));
  setAutoFillBackground(true);
  resize(Twips(kShownWidthTwips), Twips(420));
  LabelOG = new QLabel(QStringLiteral("MP3 Export Quality"), this);
  QFont small = LabelOG->font();
  small.setPixelSize(10);
  LabelOG->setFont(small);
  LabelOG->setGeometry(Twips(30), Twips(75), Twips(1500), Twips(270));
  ComboQuality = new UComboBox(this);
  ComboQuality->setGeometry(Twips(1560), Twips(45), Twips(2340), Twips(315));
  Discard = new QPushButton(QStringLiteral("X"), this);
  Discard->setGeometry(Twips(3930), Twips(45), Twips(345), Twips(315));
  connect(ComboQuality, &UComboBox::Click, this, &MP3ExpControl::ComboQuality_Click);
  connect(Discard, &QPushButton::clicked, this, &MP3ExpControl::Discard_Click);
}

void MP3ExpControl::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, such as on restoring a minimised window, and
  // must not rebuild the list.
  if (event->spontaneous() || !Ui().MainWindowLoaded) return;
  ComboQuality->CLEAR();
  for (const QualityText& q : kQualities) ComboQuality->AddItem(QString::fromStdString(InterfaceTexts().GetOr(q.slot, q.english)));
  ComboQuality->setListIndex(AudioPanels().Mp3ExportQuality - 1);
}

void MP3ExpControl::ComboQuality_Click() {
  // An index of -1 means no row is selected, and the stored quality then stays.
  if (ComboQuality->ListIndex() >= 0) AudioPanels().Mp3ExportQuality = static_cast<uint8_t>(ComboQuality->ListIndex() + 1);
}

void MP3ExpControl::Discard_Click() {
  ComboQuality_Click();
  resize(0, height());
}

}  // namespace tb
