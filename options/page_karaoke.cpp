/*
 * Edits the karaoke display: modes, font, colours, theme, background picture, banner and start
 * bars. Most controls hold their own edits until Store reads them, but the theme, the two pictures
 * and the font wait in pending_, where an empty optional means that nothing was chosen. Open
 * clears pending_ and loads the boxes, swatches and previews, and Fill builds the lists. The click
 * handlers change previews and pending choices only, and Store writes everything to the settings
 * and gives a newly chosen font to the host.
 */
#include "options/page_karaoke.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/folder_scans.h"
#include "core/ui_state.h"
#include "options/karaoke_themes.h"
#include "options/options_host.h"
#include "options/options_window_parts.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"

namespace tb {

namespace {

// Pictures above this size are refused; the message names the same figure.
constexpr int64_t kMaxPictureBytes = 16 * 1024 * 1024;
// Applied to the stored size and to the font handed to the host. It also keeps the size well
// within the eight bits of FontSizeMain.
constexpr double kMaxKaraokeFontPoints = 72;
// Counted from 0, the position of "Scrolling multi-line karaoke" in the list that Fill builds.
// Inserting an entry before it there means changing this number.
constexpr int kScrollingKaraokeMode = 7;
// Packs red into the lowest byte, then green, then blue: {11, 41, 70} gives 11 + 10496 + 4587520 =
// 4598027.
int32_t Bgr(const std::array<uint8_t, 3>& rgb) { return rgb[0] + 256 * rgb[1] + 65536 * rgb[2]; }

// An empty path or a picture that cannot be read leaves the preview blank, without a message.
// Otherwise the picture is scaled to fit inside the label with its proportions kept: 800 by 400 in
// a 100 by 100 preview is drawn 100 by 50. The label must therefore have its final size before
// this is called.
void ShowPicture(QLabel* preview, const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  const QImage image = path.empty() ? QImage() : reader.read();
  if (image.isNull()) {
    preview->clear();
    return;
  }
  preview->setPixmap(QPixmap::fromImage(image.scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace

// The theme counts from 0 and is not checked here, so the caller must keep it below kThemeCount,
// as ComboTema_Click does.
ThemeColours ThemeOf(int theme) {
  const auto& t = kThemeColours[size_t(theme)];
  return {Bgr(t[0]), Bgr(t[1]), Bgr(t[2])};
}

// Uses the same count from 0 as the setting, so the entry shown as "Theme 1" has the picture
// tfs0.rsc.
std::string ThemePicturePath(int theme) {
  return os::ProgramFolder() + "/res/tfs" + std::to_string(theme) + ".rsc";
}

// Builds three columns and then connects them, once every control the handlers touch exists. The
// numbers in ComboKar, CheckKmonBar and the colour buttons do not follow the order on the page, so
// an index must be matched by its name and not by its place.
KaraokePage::KaraokePage(OpzioniW& window, int index) : ListedOptionsPage(window, index) {
  PagePlacer p(this, 3);
  ComboKar[0] = p.Combo("ComboKar(0)", "Karaoke mode (Main screen)");
  ComboKar[2] = p.Combo("ComboKar(2)", Fixed("Style"));
  ComboKar[1] = p.Combo("ComboKar(1)", Fixed("Stretching"));
  ComboKar[3] = p.Combo("ComboKar(3)", "Karaoke UPPERCASE\\lowercase");
  LabelFont = p.Label("LabelFont", Fixed(""), 2);
  LabelFont->setAutoFillBackground(true);
  QPalette black = LabelFont->palette();
  black.setColor(QPalette::Window, Qt::black);
  black.setColor(QPalette::WindowText, QColor(224, 224, 224));
  LabelFont->setPalette(black);
  auto* fontButton = p.Button("cmdFont", Fixed("... <--- Font"), 120);
  SliderKarOffset = p.Slider("SliderKarOffset", "Advance - Postponement text", -1000, 1000);
  CheckSign = p.Check("CheckSign", "Bouncing Ball indicator (monitor)");
  ComboCodify[0] = p.Combo("ComboCodify(0)", "Priority midi karaoke format");
  ComboCodify[1] = p.Combo("ComboCodify(1)", "Priority karaoke mp3");
  CheckAutoOptimizeKar[0] = p.Check("CheckAutoOptimizeKar(0)", "Automatically optimize karaoke for Mp3");
  CheckAutoOptimizeKar[1] = p.Check(
      "CheckAutoOptimizeKar(1)",
      "Optimize the karaoke midi 'change page / next line'. Deselect only in case of problems with the text", 3);
  CheckForceWaveKar = p.Check("CheckForceWaveKar", "Allow text sync and chords in wave files");
  CheckkarAntiAlias = p.Check("CheckkarAntiAlias", "Improve Karaoke Graphics Quality (Can Slow Graphics)", 2);

  p.Column(1);
  p.Label("karColorLbl(0)", "Custom colors");
  std::array<QPushButton*, 6> colourButtons{};
  ShapeKarColor[0] = p.Swatch("ShapeKarColor(0)", "Plain text", "CmdKarCol(0)", &colourButtons[0]);
  ShapeBackColor[0] = p.Swatch("ShapeBackColor(0)", "Filling", "CmdKarCol(1)", &colourButtons[1]);
  ShapeKarColor[1] = p.Swatch("ShapeKarColor(1)", Caption(QTx("Plain text") + QStringLiteral("(ALT)")), "CmdKarCol(4)",
                               &colourButtons[4]);
  ShapeBackColor[1] = p.Swatch("ShapeBackColor(1)", Caption(QTx("Filling") + QStringLiteral("(ALT)")), "CmdKarCol(5)",
                                &colourButtons[5]);
  ShapeOutColor = p.Swatch("ShapeOutColor", "Edge / Shadow", "CmdKarCol(2)", &colourButtons[2]);
  ShapeExtraColor = p.Swatch("ShapeExtraColor", "Extra line", "CmdKarCol(3)", &colourButtons[3]);
  ComboExtraDim = p.Combo("ComboExtraDim", "", true);
  QPushButton* custom = nullptr;
  ShapeColor = p.Swatch("ShapeColor", "Background color", "CustCol", &custom);
  // The five presets share one row, which the placer does not handle, so they are positioned by
  // hand: 26 pixels wide at steps of 30, starting at 0, 30, 60, 90 and 120. The gap of 22 below
  // then moves the placer past their height of 18.
  const int presetsTop = p.Y();
  static const uint8_t kPresets[5][3] = {{14, 13, 12}, {224, 224, 224}, {128, 0, 0}, {11, 41, 70}, {64, 0, 64}};
  for (int k = 0; k < 5; ++k) {
    LbColor[k] = new QLabel(this);
    LbColor[k]->setObjectName(QStringLiteral("LbColor(%1)").arg(k));
    LbColor[k]->setAutoFillBackground(true);
    QPalette pal = LbColor[k]->palette();
    pal.setColor(QPalette::Window, QColor(kPresets[k][0], kPresets[k][1], kPresets[k][2]));
    LbColor[k]->setPalette(pal);
    LbColor[k]->setGeometry(p.Left() + k * 30, presetsTop, 26, 18);
    // A QLabel has no signal for a double click, so the page watches the events of its presets in
    // eventFilter.
    LbColor[k]->installEventFilter(this);
  }
  p.Gap(22);
  ComboTema = p.Combo("ComboTema", "Theme");
  KarImg = new QLabel(this);
  KarImg->setObjectName(QStringLiteral("KarImg"));
  KarImg->setFrameShape(QFrame::Box);
  p.Label("LabelSfMon", "Monitor background");
  p.Place(KarImg, 90);
  auto* pictureButton = p.Button("Command6", Fixed("..."), 40);
  auto* clearPicture = p.Button("Command7", Fixed("x"), 40);
  CheckSfondo = p.Check("CheckSfondo", "Use background image (Main screen)");

  p.Column(2);
  CheckFixKarMon = p.Check("CheckFixKarMon", "Never hide Monitor background");
  CheckRandomImages = p.Check("CheckRandomImages", "Random images from a folder");
  LabelRandomFolder = p.Label("LabelRandomFolder", Fixed("/"));
  p.Label("Label22(2)", Fixed("Monitor BANNER"));
  ImageBANNER = new QLabel(this);
  ImageBANNER->setObjectName(QStringLiteral("ImageBANNER"));
  ImageBANNER->setFrameShape(QFrame::Box);
  p.Place(ImageBANNER, 50);
  auto* bannerButton = p.Button("CmdBanner(0)", Fixed("..."), 40);
  auto* clearBanner = p.Button("CmdBanner(1)", Fixed("x"), 40);
  ComboMediaImg[0] = p.Combo("ComboMediaImg(0)", "");
  ComboMediaImg[1] = p.Combo("ComboMediaImg(1)", "");
  CheckKmonBar[1] = p.Check("CheckKmonBar(1)", "View Start bar in karaoke monitor");
  CheckKmonBar[0] = p.Check("CheckKmonBar(0)", "View song start bar in main monitor");
  CheckKmonBar[2] = p.Check("CheckKmonBar(2)", "In the bar instead of on karaoke");
  CheckLogKmon = p.Check("CheckLogKmon", "View Logo in the Karaoke Monitor (restart required)", 2);

  connect(ComboKar[0], &QComboBox::currentIndexChanged, this, &KaraokePage::ComboKar0_Click);
  connect(ComboKar[3], &QComboBox::currentIndexChanged, this, &KaraokePage::ShowKaraokeFontPreview);
  connect(fontButton, &QPushButton::clicked, this, &KaraokePage::cmdFont_Click);
  // A double click on the slider brings the text offset back to 0, neither early nor late.
  connect(SliderKarOffset, &CustomSlider::DblClick, this, [this] { SliderKarOffset->setPos(0); });
  // Ordered by button number, not by creation: buttons 4 and 5 belong to the ALT colours although
  // they were placed before 2 and 3. A wrong order here would make a button recolour another row's
  // swatch.
  ColourSwatch* const targets[6] = {ShapeKarColor[0], ShapeBackColor[0], ShapeOutColor,
                                    ShapeExtraColor,  ShapeKarColor[1],  ShapeBackColor[1]};
  for (int k = 0; k < 6; ++k) {
    connect(colourButtons[k], &QPushButton::clicked, this, [this, s = targets[k]] { window_.PickSwatchColour(s); });
  }
  connect(custom, &QPushButton::clicked, this, [this] { window_.PickSwatchColour(ShapeColor); });
  connect(ComboTema, &QComboBox::currentIndexChanged, this, &KaraokePage::ComboTema_Click);
  connect(pictureButton, &QPushButton::clicked, this, [this] { ChoosePicture(false); });
  connect(bannerButton, &QPushButton::clicked, this, [this] { ChoosePicture(true); });
  connect(clearPicture, &QPushButton::clicked, this, [this] {
    KarImg->clear();
    // An empty string is a choice in itself: Store writes it and so removes the picture, whereas
    // an unset optional would keep the old one.
    pending_.imageKar = std::string();
  });
  connect(clearBanner, &QPushButton::clicked, this, [this] {
    ImageBANNER->clear();
    // The same rule for the banner: the empty string is stored and clears the setting.
    pending_.banner = std::string();
  });
  connect(CheckRandomImages, &QCheckBox::toggled, this, &KaraokePage::CheckRandomImages_Click);
  for (QCheckBox* c : CheckKmonBar) {
    // The third box refines the main monitor's start bar, so it is available only while box 0 is
    // ticked.
    connect(c, &QCheckBox::toggled, this, [this] { CheckKmonBar[2]->setEnabled(Checked(CheckKmonBar[0])); });
  }
}

void KaraokePage::Open() {
  // Must come first. Choices left from an earlier opening would otherwise show up in the font
  // preview on the next line and be written by the next Store.
  pending_ = Pending{};
  ShowKaraokeFontPreview();
  const ProgramSettings& o = Settings();
  LabelFont->setText(QString::fromStdString(o.KaraokeFont));
  SliderKarOffset->setPos(o.OFFSETKAR);
  SetChecked(CheckSfondo, o.UsaSfondo);
  ShapeColor->SetFill(o.BGcl);
  ShapeOutColor->SetFill(o.OutColorShadow);
  ShapeKarColor[0]->SetFill(o.BackText[0]);
  ShapeBackColor[0]->SetFill(o.ColoreKaraoke[0]);
  ShapeKarColor[1]->SetFill(o.BackText[1]);
  ShapeBackColor[1]->SetFill(o.ColoreKaraoke[1]);
  ShapeExtraColor->SetFill(o.ScLineCol);
  SetChecked(CheckSign, o.BallBnc);
  // With random images on there is no single picture to show, so the preview stays blank.
  ShowPicture(KarImg, o.randomimg ? std::string() : o.ImageKar);
  ShowPicture(ImageBANNER, o.banner);
  SetChecked(CheckFixKarMon, o.FixedKmon);
  SetChecked(CheckForceWaveKar, o.wavkf);
  SetChecked(CheckLogKmon, o.logmon);
  SetChecked(CheckkarAntiAlias, o.karAntls);
  // Shows the setting but cannot be changed; Store does not write karAntls, so its value stays as
  // it was.
  CheckkarAntiAlias->setEnabled(false);
  SetChecked(CheckKmonBar[1], o.Kmon_bar);
  SetChecked(CheckKmonBar[0], o.Mmon_bar);
  SetChecked(CheckKmonBar[2], o.altkbr);
  SetChecked(CheckAutoOptimizeKar[0], o.mp3txt_optimize);
  SetChecked(CheckAutoOptimizeKar[1], o.midikmode2);
  SetChecked(CheckRandomImages, o.randomimg);
  LabelRandomFolder->setVisible(o.randomimg);
  LabelRandomFolder->setText(QString::fromStdString(o.rndimgfldr));
  // Set directly as well, because no toggled signal comes when the loaded state equals the one
  // already shown.
  CheckKmonBar[2]->setEnabled(Checked(CheckKmonBar[0]));
}

// Only the background swatch changes; the setting follows at Store. The event is passed on to the
// base class even after a match, so the normal handling still takes place.
bool KaraokePage::eventFilter(QObject* watched, QEvent* e) {
  // A double click on a preset colour makes it the background colour.
  if (e->type() == QEvent::MouseButtonDblClick) {
    for (QLabel* preset : LbColor) {
      if (watched == preset) ShapeColor->SetFill(BgrOf(preset->palette().color(QPalette::Window)));
    }
  }
  return OptionsPage::eventFilter(watched, e);
}

void KaraokePage::Fill() {
  const ProgramSettings& o = Settings();
  ComboTema->clear();
  // Numbered from 1 for the user, while the position and the setting count from 0.
  for (int t = 0; t < kThemeCount; ++t) ComboTema->addItem(QStringLiteral("Theme %1").arg(t + 1), 0);
  SelectPosition(ComboTema, o.Theme);
  FillList(ComboKar[0],
           {"Tamboro Classic", "Modern Style - 4 lines", "Music stand mode", "Music stand with chords", "No Karaoke",
            "Music stand mode 6 lines", "2 Lines at the top (Musician mode)", "Scrolling multi-line karaoke",
            "2 Lines at the top (Karaoke mode)", "Line by line (6 rows)"},
           true);
  SelectPosition(ComboKar[0], o.ModalitaKaraoke);
  FillList(ComboKar[2],
           {"Simple text", "With shadow", "Outlined text", "Medium border text", "Very edged text", "Heavy border text"},
           true);
  SelectPosition(ComboKar[2], o.kStyle);
  FillList(ComboMediaImg[0],
           {"Image / Pdf linked on both monitors", "Image / Pdf linked only in the Karaoke monitor",
            "Image / Pdf linked only in the Main Monitor", "Don't show Image/Pdf linked"},
           true);
  SelectPosition(ComboMediaImg[0], o.MediaImgMode);
  ComboMediaImg[1]->clear();
  const QString stretching = QTx("Stretching personal images");
  // Only the first part is translated; the endings are joined on as they stand. These four take
  // positions 0 to 3 and the entry after the loop position 4, the values ImageCrop holds.
  for (const char* end : {" : 100%", " : Fit", " : Black stripes", " : 16/9"}) {
    ComboMediaImg[1]->addItem(stretching + QString::fromLatin1(end), 0);
  }
  ComboMediaImg[1]->addItem(QTx("Keep image aspect ratio"), 0);
  SelectPosition(ComboMediaImg[1], o.ImageCrop);
  FillList(ComboExtraDim, {"25 %", "30 %", "40 %", "50 %", "60 %", "75 %", "100 %"}, false);
  // ScLine is a float fraction, and 0.3 times 100 comes out as about 30.0000012. Rounding to four
  // decimals turns that into a plain "30 %", and a typed 12.5 survives as well.
  ComboExtraDim->setEditText(NumberText(std::round(double(o.ScLine) * 100 * 1e4) / 1e4) + QStringLiteral(" %"));
  FillList(ComboKar[1], {"Nobody", "Change of size", "Width of the Font"}, true);
  SelectPosition(ComboKar[1], o.modestfont);
  FillList(ComboCodify[0], {"Priority karaoke meta events ", "Priority SysEx karaoke (D-ovaz)", "Automatic"}, true);
  SelectPosition(ComboCodify[0], o.MLIVEPRY);
  FillList(ComboCodify[1], {"Priority format TAMBORO EMBEDDED", "Priority format Id3v2 SYLT"}, true);
  SelectPosition(ComboCodify[1], o.syltPry);
  FillList(ComboKar[3], {"Do not convert", "Show in UPPERCASE", "Show in lowercase"}, true);
  SelectPosition(ComboKar[3], o.ulcaseKar);
}

// Reads controls first and pending choices after them. pending_ is left as it is, so a second
// Store without a new Open writes the same choices again.
void KaraokePage::Store(ProgramSettings& o) {
  LabelFont->setText(QString::fromStdString(o.KaraokeFont));
  StorePosition(ComboKar[0], o.ModalitaKaraoke);
  StorePosition(ComboKar[2], o.kStyle);
  StorePosition(ComboKar[1], o.modestfont);
  if (ComboKar[3]->currentIndex() >= 0) o.ulcaseKar = int16_t(ComboKar[3]->currentIndex());
  o.OFFSETKAR = int16_t(SliderKarOffset->Pos());
  o.BallBnc = Checked(CheckSign);
  StorePosition(ComboCodify[0], o.MLIVEPRY);
  StorePosition(ComboCodify[1], o.syltPry);
  o.mp3txt_optimize = Checked(CheckAutoOptimizeKar[0]);
  o.midikmode2 = Checked(CheckAutoOptimizeKar[1]);
  o.wavkf = Checked(CheckForceWaveKar);
  o.BackText[0] = ShapeKarColor[0]->Fill();
  o.ColoreKaraoke[0] = ShapeBackColor[0]->Fill();
  o.BackText[1] = ShapeKarColor[1]->Fill();
  o.ColoreKaraoke[1] = ShapeBackColor[1]->Fill();
  o.OutColorShadow = ShapeOutColor->Fill();
  o.ScLineCol = ShapeExtraColor->Fill();
  o.BGcl = ShapeColor->Fill();
  // The percentage goes back to a fraction from 0 to 1: "30 %" gives 0.3, and a typed 250 is held
  // at 100 and gives 1.
  o.ScLine = float(std::clamp(LeadingNumber(ComboExtraDim->currentText()), 0.0, 100.0) * 0.01);
  o.UsaSfondo = Checked(CheckSfondo);
  o.FixedKmon = Checked(CheckFixKarMon);
  o.randomimg = Checked(CheckRandomImages);
  // The label is where the chosen folder is kept. It is stored even when random images are off, so
  // the folder is still known when they are turned on again.
  o.rndimgfldr = LabelRandomFolder->text().toStdString();
  StorePosition(ComboMediaImg[0], o.MediaImgMode);
  StorePosition(ComboMediaImg[1], o.ImageCrop);
  o.Kmon_bar = Checked(CheckKmonBar[1]);
  o.Mmon_bar = Checked(CheckKmonBar[0]);
  o.altkbr = Checked(CheckKmonBar[2]);
  o.logmon = Checked(CheckLogKmon);
  // What the buttons and the theme list chose.
  if (pending_.theme) o.Theme = uint8_t(*pending_.theme);
  if (pending_.imageKar) o.ImageKar = *pending_.imageKar;
  if (pending_.banner) o.banner = *pending_.banner;
  if (const auto& f = pending_.karaokeFont) {
    o.KaraokeFont = f->Name.toStdString();
    // Limited to 1 to 72 before the narrowing, so an oversized choice cannot wrap round in eight
    // bits.
    o.FontSizeMain = uint8_t(RoundClamped(f->Size, 1, int64_t(kMaxKaraokeFontPoints)));
    o.Mbld = f->Bold;
    o.Mitlc = f->Italic;
    o.fontStrk = f->Strikethrough;
    o.fontUnlind = f->Underline;
    o.fCharset = f->Charset;
    // A copy is limited for display, so the pending choice keeps the size the user picked and the
    // font dialog reopens with it.
    StdFont shown = *f;
    shown.Size = std::min(shown.Size, kMaxKaraokeFontPoints);
    window_.Host().SetKaraokeDisplayFont(shown);
  }
}

// Refuses the scrolling mode when the Dx view cannot be used and falls back to position 1, the
// four-line modern style. Setting that index runs this method again, but it then returns at once
// because 1 is not the scrolling mode.
void KaraokePage::ComboKar0_Click() {
  if (ComboKar[0]->currentIndex() != kScrollingKaraokeMode || !Ui().DxViewUnusable) return;
  DialogBox().QueryEx(&window_, Tx("Not available here."), Tx("Warning!"), DialogBox().OKOnly(), 0, false);
  ComboKar[0]->setCurrentIndex(1);
}

// Prefers the pending font over the stored one, so it serves both Open and a fresh choice. The
// name itself is the sample text, shown in the case selected for the lyrics. With no case
// selected, as when the list is still empty, the text is left alone.
void KaraokePage::ShowKaraokeFontPreview() {
  const ProgramSettings& o = Settings();
  const QString name = pending_.karaokeFont ? pending_.karaokeFont->Name : QString::fromStdString(o.KaraokeFont);
  switch (ComboKar[3]->currentIndex()) {
    case 0: LabelFont->setText(name); break;
    case 1: LabelFont->setText(name.toUpper()); break;
    case 2: LabelFont->setText(name.toLower()); break;
    default: break;
  }
  QFont font(name);
  // A fixed size, so that the name fits the label whatever size was chosen.
  font.setPointSize(14);
  font.setBold(pending_.karaokeFont ? pending_.karaokeFont->Bold : o.Mbld);
  font.setItalic(pending_.karaokeFont ? pending_.karaokeFont->Italic : o.Mitlc);
  LabelFont->setFont(font);
}

void KaraokePage::cmdFont_Click() {
  // The colour goes both ways: the dialog starts from the plain text swatch, and its answer is put
  // back there once the choice is confirmed.
  uint32_t colour = uint32_t(ShapeKarColor[0]->Fill());
  // A second visit in the same session continues from the font picked before, and the first one
  // from the font the host is using.
  const StdFont start = pending_.karaokeFont ? *pending_.karaokeFont : window_.Host().KaraokeDisplayFont();
  const auto chosen = window_.Dialogs().pickFont ? window_.Dialogs().pickFont(&window_, start, colour) : std::nullopt;
  if (!chosen) return;  // a cancelled dialog changes nothing
  ShapeKarColor[0]->SetFill(int32_t(colour));
  pending_.karaokeFont = *chosen;
  ShowKaraokeFontPreview();
}

// Shared by both picture buttons; banner decides which preview and which pending path receive the
// file. The path is kept, not the picture's content.
void KaraokePage::ChoosePicture(bool banner) {
  const std::string filter = Tx("Supported image files") +
                             " (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|File BITMAP(*.bmp)|*.bmp|"
                             "File JOINT PHOTOGRAPHIC EXPERTS GROUP (*.jpg)|*.jpg|"
                             "File GRAPHIC INTERCHANGE FORMAT (*.gif)|*.gif";
  const auto chosen = FileDialogSlot.Get().ShowOpenDialog(&window_, "", filter);
  if (!chosen || chosen->empty()) return;  // a cancelled dialog changes nothing
  std::error_code ec;
  const auto size = std::filesystem::file_size(*chosen, ec);
  // The error has to be tested as well: on failure file_size returns the largest unsigned value,
  // which becomes -1 here and would pass the size test. A file of exactly 16777216 bytes is still
  // accepted.
  if (ec || int64_t(size) > kMaxPictureBytes) {
    DialogBox().QueryEx(&window_, Tx("Image file too large! ") + "\r\n" + Tx(" Maximum size allowed 16MB"), Tx("Warning!"),
                        DialogBox().OKOnly(), 0, false);
    return;
  }
  QLabel* preview = banner ? ImageBANNER : KarImg;
  ShowPicture(preview, *chosen);
  if (banner) {
    pending_.banner = *chosen;
  } else {
    pending_.imageKar = *chosen;
    // A fixed picture and random images exclude each other, so choosing a picture turns the random
    // ones off.
    SetChecked(CheckRandomImages, false);
  }
}

// Ticking the box asks for a folder at once, and the tick is taken back when none is chosen or no
// picture is counted in it. Unticking only hides the folder's name, which stays in the label for
// Store.
void KaraokePage::CheckRandomImages_Click() {
  // While the window fills its controls a tick comes from the settings, not from the user, and
  // must not open the dialogs.
  if (window_.Filling()) return;
  if (!Checked(CheckRandomImages)) {
    LabelRandomFolder->hide();
    return;
  }
  const std::string title = Tx("Random images from a folder");
  DialogBox().QueryEx(&window_, Tx("Choose a folder containing images in Gif, Jpg or Bmp format"), title,
                      DialogBox().OKOnly(), 0, false);
  std::string folder = window_.Dialogs().pickFolder ? window_.Dialogs().pickFolder(&window_) : std::string();
  if (folder.empty()) {
    SetChecked(CheckRandomImages, false);
    return;
  }
  std::string patterns = "*.jpg;*.jpeg;*.gif;*.bmp";
  const std::vector<std::string> files = ListFilesInFolder(folder, patterns, false, true);
  // One entry of the list is left out of the count: 6 entries are reported as 5, and a single one
  // as 0, which ends the choice below. The test for an empty list prevents a count of -1.
  const int found = files.empty() ? 0 : int(files.size()) - 1;
  DialogBox().QueryEx(&window_, Tx("Total image/s:") + std::to_string(found), title, DialogBox().OKOnly(), 0, false);
  if (found == 0) {
    SetChecked(CheckRandomImages, false);
    return;
  }
  // Only the first picture is decoded as a sample; the others are not opened here.
  QImageReader reader(QString::fromStdString(files[0]));
  if (reader.read().isNull()) {
    DialogBox().QueryEx(&window_, Tx("Error while loading image/ one or more picture are corrupted"), Tx("Warning!"),
                        DialogBox().OKOnly(), 0, false);
    return;
  }
  ShowPicture(KarImg, files[0]);
  // Reached only after the checks above, since Store takes the folder from this text.
  LabelRandomFolder->setText(QString::fromStdString(folder));
  LabelRandomFolder->show();
}

// Previews a theme by setting its picture and three swatches: edge, plain text and filling. The
// ALT colours, the extra line and the background keep their values. The swatches can still be
// changed afterwards, and Store writes what they show then.
void KaraokePage::ComboTema_Click() {
  if (window_.Filling()) return;
  const int theme = ComboTema->currentIndex();
  // The index is -1 while the list is empty, and ThemeOf does not check its argument, so this test
  // guards the table.
  if (theme < 0 || theme >= kThemeCount) return;
  const ThemeColours c = ThemeOf(theme);
  pending_.theme = theme;
  // Uses the same slot as a picture the user chooses, so the later of the two choices is the one
  // stored.
  pending_.imageKar = ThemePicturePath(theme);
  ShowPicture(KarImg, *pending_.imageKar);
  ShapeOutColor->SetFill(c.edge);
  ShapeKarColor[0]->SetFill(c.plain);
  ShapeBackColor[0]->SetFill(c.filling);
}

}  // namespace tb
