/*
 * Edits the video engine's frame rate, stretching quality, aspect ratio and maximum resolution in
 * a modal dialog. Form_Load copies the program settings into the controls, and ApplySettings
 * copies them back and passes them to a player that is ready. The first three take effect as soon
 * as they are changed; the resolution waits for OK, which also saves the options file.
 */
#include "video/view/tamboro_tffw.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "controls/u_combo_box.h"
#include "controls/window_helpers.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "video/tff_player.h"

namespace tb::video {
namespace {

// The resolution items and the "tffres" each stands for.
struct Resolution {
  // ApplySettings reads the number back from this text, so its leading digits must equal tffres:
  // "320p (lo quality)" gives 320. Text without leading digits gives 0.
  const char* item;
  int32_t tffres;
};
// The item for -1 must stay second, because ApplySettings recognises it by index 1.
constexpr Resolution kResolutions[] = {
    {"Original video resolution (Hi quality)", 0}, {"Output video window resolution", -1}, {"320p (lo quality)", 320},
    {"480p (medium quality)", 480}, {"640p SD", 640}, {"1024p (default)", 1024}, {"1280p HD", 1280}, {"1920p Full HD", 1920},
};
constexpr const char* kFpsItems[] = {"Internal sync. ", "10 fps", "20 fps", "24 fps", "30 fps", "40 fps", "60 fps"};
// Runs parallel to kFpsItems: the same order and length, with each value equal to the number its
// item starts with, or 0 for none.
constexpr int32_t kFpsValues[] = {0, 10, 20, 24, 30, 40, 60};
// The position is what the settings store, so reordering these items changes the meaning of saved
// options.
constexpr const char* kQualityItems[] = {"Pixel mode", "Bilinear filter", "Black accent", "White accent"};

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w = 300) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, 18);
  return l;
}

UComboBox* List(QWidget* parent, int x, int y) {
  auto* c = new UComboBox(parent);
  c->setGeometry(x, y, 300, 24);
  return c;
}

// The number at the start of an item's text; 0 when it starts with none.
int32_t LeadingNumber(const QString& text) {
  // "1024p (default)" builds up 1, 10, 102, 1024 and stops at the "p". A minus sign is no digit
  // either, so a negative value cannot be read this way.
  int32_t n = 0;
  for (QChar c : text) {
    if (!c.isDigit()) break;
    n = n * 10 + c.digitValue();
  }
  return n;
}

}  // namespace

// Form_Load comes last because it fills the controls created here.
TamboroTFFW::TamboroTFFW(QWidget* owner) : QDialog(owner) {
  setModal(true);
  setFixedSize(340, 300);
  setWindowTitle(QStringLiteral("Tamboro Video Settings"));
  Label9 = Caption(this, QStringLiteral("Tamboro TFF engine video settings"), 20, 10);
  Label8 = Caption(this, QStringLiteral("Video Max Resolution"), 20, 40);
  ComboResolution = List(this, 20, 60);
  Label1 = Caption(this, QStringLiteral("Engine FPS"), 20, 95);
  ComboFps = List(this, 20, 115);
  Label2 = Caption(this, QStringLiteral("Stretching Quality"), 20, 150);
  ComboStretchQuality = List(this, 20, 170);
  CheckVideoProp = new QCheckBox(this);
  CheckVideoProp->setGeometry(20, 205, 300, 22);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setGeometry(150, 255, 80, 28);
  CMDAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
  CMDAnnulla->setGeometry(240, 255, 80, 28);
  connect(CheckVideoProp, &QCheckBox::clicked, this, &TamboroTFFW::CheckVideoProp_Click);
  connect(ComboFps, &UComboBox::Click, this, &TamboroTFFW::ComboFps_Click);
  connect(ComboStretchQuality, &UComboBox::Click, this, &TamboroTFFW::ComboStretchQuality_Click);
  connect(cmdOK, &QPushButton::clicked, this, &TamboroTFFW::cmdOK_Click);
  connect(CMDAnnulla, &QPushButton::clicked, this, &TamboroTFFW::CMDAnnulla_Click);
  Form_Load();
}

void TamboroTFFW::Form_Load() {
  // Filling the lists may set off their Click handlers. Without this flag they would write
  // half-filled controls back over the settings still being read.
  loading_ = true;
  const ProgramSettings& o = Settings();
  ComboResolution->CLEAR();
  for (const Resolution& r : kResolutions) ComboResolution->AddItem(QString::fromLatin1(r.item));
  ComboFps->CLEAR();
  for (const char* item : kFpsItems) ComboFps->AddItem(QString::fromLatin1(item));
  ComboStretchQuality->CLEAR();
  for (const char* item : kQualityItems) ComboStretchQuality->AddItem(QString::fromLatin1(item));
  // A stored value that matches no item falls back to the first one; 1280 selects index 6.
  int32_t resolution = 0;
  for (int i = 0; i < int(std::size(kResolutions)); ++i)
    if (kResolutions[i].tffres == o.tffres) resolution = i;
  ComboResolution->setListIndex(resolution);
  // Unlike the resolution, an unknown frame rate leaves nothing selected; 24 selects index 3.
  ComboFps->setListIndex(-1);
  for (int i = 0; i < int(std::size(kFpsValues)); ++i)
    if (kFpsValues[i] == o.tfffps) ComboFps->setListIndex(i);
  ComboStretchQuality->setListIndex(o.tffsq);
  CheckVideoProp->setChecked(o.RatioVideo);
  CheckVideoProp->setText(QTx("maintain_aspect_ratio", "Maintain aspect ratio"));
  loading_ = false;
}

void TamboroTFFW::CheckVideoProp_Click() {
  // True leaves the resolution out: a new one stops a running player, so it is applied only on OK.
  if (!loading_) ApplySettings(true);
}

void TamboroTFFW::ComboFps_Click() {
  if (!loading_) ApplySettings(true);
}

void TamboroTFFW::ComboStretchQuality_Click() {
  if (!loading_) ApplySettings(true);
}

void TamboroTFFW::cmdOK_Click() {
  // The settings are applied first, so that the options file holds the resolution chosen.
  ApplySettings(false);
  SaveOptions();
  accept();
}

void TamboroTFFW::CMDAnnulla_Click() { reject(); }

void TamboroTFFW::ApplySettings(bool skipResolution) {
  ProgramSettings& o = Settings();
  const int32_t before = o.tffres;
  if (!skipResolution) {
    o.tffres = ComboResolution->ListIndex() == 1 ? -1 : LeadingNumber(ComboResolution->Text());
    // Only a real change stops the player; pressing OK with the same resolution lets the video go
    // on.
    if (o.tffres != before && VideoPlayerReady()) StopVideoPlayer();
  }
  o.tfffps = LeadingNumber(ComboFps->Text());
  o.RatioVideo = CheckVideoProp->isChecked();
  o.tffsq = ComboStretchQuality->ListIndex();
  // Asked afresh, since the player may just have been stopped. The call takes no values, so the
  // settings must be written before it.
  if (VideoPlayerReady()) ApplyVideoDllSettings();
}

}  // namespace tb::video
