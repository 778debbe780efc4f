/*
 * Builds the panel's controls and keeps three things in step: the controls, the subtitle settings
 * and the bar on the audience window. Showing the panel fills the controls from the settings; a
 * button or dialog changes the settings or the shared font and sends the text to the bar again.
 * The font runs both ways, from the settings in BuildScrollBarFont and back to them in
 * cmdFont_Click. Mouse work on the title labels and the enable button arrives through eventFilter,
 * which therefore has to be installed on each of them.
 */
#include "karaoke/view/subtitles_panel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "controls/font_dialog.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "controls/window_helpers.h"
#include "core/interface_texts.h"
#include "platform/forms/forms.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"

namespace tb {
namespace {

constexpr int kPanelWidth = 380;
constexpr int kPanelHeight = 144;
constexpr int kTitleHeight = 18;
// Applied both when the font is read from the settings and when the dialog returns one, so neither
// way can exceed it.
constexpr int kLargestFont = 72;

// The panel constructed last; its destructor clears this, which lets Instance() return null when
// there is none.
ctrSottotitoli* live = nullptr;
bool textHasFocus = false;

// Red goes in the lowest byte: pure red gives 0x0000FF and pure blue 0xFF0000.
uint32_t BgrOf(const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }

QLabel* Swatch(QWidget* parent, const QRect& r) {
  auto* l = new QLabel(parent);
  l->setGeometry(r);
  // Without the automatic fill the palette colour set in ColourSwatches would not be painted.
  l->setAutoFillBackground(true);
  l->setFrameShape(QFrame::Box);
  return l;
}

QPushButton* Button(QWidget* parent, const QString& caption, const QRect& r) {
  auto* b = new QPushButton(caption, parent);
  b->setGeometry(r);
  // A click leaves the keyboard where it is; the handlers decide themselves who gets it next.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

QFont& ScrollBarFont() {
  static QFont font;
  return font;
}

bool SubtitleTextHasFocus() { return textHasFocus; }

// Replaces the shared font as a whole, so no attribute of an earlier choice lingers. The size is
// held to 1..72 because Qt refuses a point size of zero or less.
static void BuildScrollBarFont() {
  const ProgramSettings& o = Settings();
  QFont& f = ScrollBarFont();
  f = QFont(QString::fromStdString(o.scroNa));
  f.setPointSize(std::clamp<int>(o.scroFt, 1, kLargestFont));
  f.setBold(o.scroBd);
  f.setItalic(o.scroIt);
  f.setUnderline(o.scroUn);
  f.setStrikeOut(o.scroSt);
}

ctrSottotitoli::ctrSottotitoli(QWidget* mainWindow, Hooks hooks, OptionsDialogs dialogs)
    : QFrame(mainWindow), hooks_(std::move(hooks)), dialogs_(std::move(dialogs)) {
  live = this;
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette look = palette();
  look.setColor(QPalette::Window, forms::Bgr(0x302820));
  look.setColor(QPalette::WindowText, Qt::white);
  setPalette(look);
  resize(kPanelWidth, kPanelHeight);

  LabelTitle = new QLabel(this);
  LabelTitle->setGeometry(0, 0, kPanelWidth, kTitleHeight);
  LabelTitle->setAutoFillBackground(true);
  QPalette title = LabelTitle->palette();
  title.setColor(QPalette::Window, forms::Bgr(0x604830));
  LabelTitle->setPalette(title);
  LabelTitle->setIndent(4);
  // A QLabel has no click signal, so the title and the three corner labels report their mouse
  // events through the filter.
  LabelTitle->installEventFilter(this);
  const auto corner = [this](const QString& caption, int x) {
    auto* l = new QLabel(caption, this);
    l->setGeometry(x, 0, 16, kTitleHeight);
    l->setAlignment(Qt::AlignCenter);
    l->installEventFilter(this);
    return l;
  };
  LabelClose = corner(QStringLiteral("x"), kPanelWidth - 18);
  // Minus and plus sit on the same spot; resizeEvent shows one and hides the other.
  Labelminimize = corner(QStringLiteral("-"), kPanelWidth - 36);
  LabelMaximize = corner(QStringLiteral("+"), kPanelWidth - 36);
  LabelMaximize->hide();

  Text1 = new QPlainTextEdit(this);
  Text1->setGeometry(4, 22, 260, 52);
  Text1->installEventFilter(this);
  ButtonSubEnable = Button(this, QTx("enable_subtitles", "Enable subtitles"), QRect(268, 22, 108, 24));
  CmdRfsh = Button(this, QStringLiteral("OK"), QRect(268, 50, 52, 24));
  ButtonKarMon = Button(this, QStringLiteral("TV"), QRect(324, 50, 52, 24));
  // This button has no clicked connection: it acts on the press, in eventFilter.
  ButtonSubEnable->installEventFilter(this);

  const auto label = [this](const QString& caption, const QRect& r) {
    auto* l = new QLabel(caption, this);
    l->setGeometry(r);
  };
  label(QStringLiteral("FONT "), QRect(4, 80, 36, 18));
  cmdFont = Button(this, QStringLiteral("..."), QRect(40, 80, 28, 18));
  label(QStringLiteral("Text Color"), QRect(76, 80, 68, 18));
  SubFore = Swatch(this, QRect(146, 80, 18, 18));
  CmbSubFore = Button(this, QStringLiteral("..."), QRect(166, 80, 28, 18));
  label(QStringLiteral("Background Color"), QRect(202, 80, 112, 18));
  SubColor = Swatch(this, QRect(316, 80, 18, 18));
  CmdSubCol = Button(this, QStringLiteral("..."), QRect(336, 80, 28, 18));
  label(QStringLiteral("Scroll Speed"), QRect(4, 108, 80, 24));
  sldspd = new CustomSlider(this);
  sldspd->setGeometry(88, 108, 288, 24);
  sldspd->setOrientation(0);
  sldspd->setMin(1);
  sldspd->setMax(100);

  connect(CmdRfsh, &QPushButton::clicked, this, &ctrSottotitoli::CmdRfsh_Click);
  connect(CmbSubFore, &QPushButton::clicked, this, &ctrSottotitoli::CmbSubFore_Click);
  connect(CmdSubCol, &QPushButton::clicked, this, &ctrSottotitoli::CmdSubCol_Click);
  connect(cmdFont, &QPushButton::clicked, this, &ctrSottotitoli::cmdFont_Click);
  connect(ButtonKarMon, &QPushButton::clicked, this, [this] {
    if (hooks_.toggleMonitor) hooks_.toggleMonitor();
    FocusMainWindow();
  });
  // The new speed goes to the settings and, if there is a bar, to it at once. The options file
  // gets it with a later SaveOptions, for instance when the panel hides.
  connect(sldspd, &CustomSlider::Scroll, this, [](int16_t value) {
    Settings().scroSp = value;
    if (MonitorScrollBar* bar = MonitorScrollBar::Current()) bar->SetSpeed(value);
  });
  RSTimer1.setInterval(500);
  connect(&RSTimer1, &QTimer::timeout, this, &ctrSottotitoli::RSTimer1_Timer);
  // A child that was explicitly hidden stays hidden when its parent is shown, so the panel waits
  // for popSubtitle_Click.
  hide();
}

ctrSottotitoli::~ctrSottotitoli() {
  // If a newer panel has taken over the pointer, it must survive the end of this one.
  if (live == this) live = nullptr;
  // No FocusOut may come from a box that is being destroyed, and a flag left set would go on
  // reporting that the box has the keyboard.
  textHasFocus = false;
}

ctrSottotitoli* ctrSottotitoli::Instance() { return live; }

void ctrSottotitoli::SendToBar(QString text, bool show) { SendSubtitle(std::move(text), show); }

void ctrSottotitoli::ColourSwatches() {
  const ProgramSettings& o = Settings();
  for (auto [swatch, bgr] : {std::pair{SubFore, o.scroFo}, std::pair{SubColor, o.scroBk}}) {
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, forms::Bgr(static_cast<uint32_t>(bgr)));
    swatch->setPalette(p);
  }
}

void ctrSottotitoli::SetEnableCaption(bool on) {
  ButtonSubEnable->setText(on ? QTx("disable_subtitles", "Disable subtitles")
                              : QTx("enable_subtitles", "Enable subtitles"));
}

// Rebuilds font and swatches before the text is sent, so the bar gets current values. An open
// panel is then refilled from the settings through showEvent, which does not use its event and so
// can be given null.
void ctrSottotitoli::SHOW_SUBTITLE(bool hide) {
  BuildScrollBarFont();
  ColourSwatches();
  SendToBar(QString::fromStdString(Settings().scroStr), !hide);
  if (isVisible()) showEvent(nullptr);
}

void ctrSottotitoli::popSubtitle_Click() {
  if (isVisible()) {
    hide();
    return;
  }
  show();
  raise();
}

QString ctrSottotitoli::TypedText() const {
  // One line on the bar: each line break of the box, a CR LF pair, becomes four spaces.
  QString text = Text1->toPlainText();
  // For "Hello", a break and "World", the break becomes CR LF, then the LF two spaces and the CR
  // two more, which makes four.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  text.replace(QLatin1Char('\n'), QStringLiteral("  "));
  text.replace(QLatin1Char('\r'), QStringLiteral("  "));
  return text;
}

void ctrSottotitoli::Refresh() { SendToBar(TypedText(), Settings().scroen); }

void ctrSottotitoli::showEvent(QShowEvent*) {
  // The position at the first show is the home for double clicks; the constructor is too early, as
  // the owner places the panel after it.
  if (!homeKnown_) {
    home_ = pos();
    homeKnown_ = true;
  }
  const ProgramSettings& o = Settings();
  LabelTitle->setText(QTx("subtitles_karaoke_monitors", "Subtitles / Karaoke monitors"));
  CmdRfsh->setToolTip(QTx("update_text", "Update text"));
  Text1->setPlainText(QString::fromStdString(o.scroStr));
  BuildScrollBarFont();
  ColourSwatches();
  sldspd->setPos(o.scroSp);
  SetEnableCaption(o.scroen);
  // Nothing is sent while the subtitles are off, so opening the panel does not switch the bar on.
  if (o.scroen) SendToBar(Text1->toPlainText(), true);
  RSTimer1.start();
}

void ctrSottotitoli::hideEvent(QHideEvent*) {
  RSTimer1.stop();
  SaveOptions();
}

void ctrSottotitoli::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  // The limit lies between the two heights in use: 18 when folded shows the plus, 144 when open
  // shows the minus.
  const bool small = height() < 100;
  LabelMaximize->setVisible(small);
  Labelminimize->setVisible(!small);
}

void ctrSottotitoli::RSTimer1_Timer() {
  // With a mouse button down the panel may be in the middle of a drag, and moving it now would
  // pull it from under the cursor.
  if (GetMouseButtons() != 0 || !parentWidget()) return;
  const QSize outer = parentWidget()->frameGeometry().size();
  int left = std::max(x(), 0);
  int top = std::max(y(), 0);
  // In a window 1000 wide, a panel of 380 at x = 900 would end at 1280, so it is moved to 620.
  if (left + width() > outer.width()) left = outer.width() - width();
  if (top + height() > outer.height()) top = outer.height() - height();
  move(left, top);
}

void ctrSottotitoli::LabelTitle_DblClick() { move(home_); }

void ctrSottotitoli::Labelminimize_Click() {
  resize(kPanelWidth, LabelTitle->height());
  SaveOptions();
  FocusMainWindow();
}

void ctrSottotitoli::LabelMaximize_Click() {
  resize(kPanelWidth, kPanelHeight);
  SaveOptions();
  Text1->setFocus();
}

void ctrSottotitoli::ButtonSubEnable_MouseDown() {
  // The new state comes from the setting, not from the caption, so the two cannot drift apart
  // through a change made elsewhere.
  const bool on = !Settings().scroen;
  SendToBar(TypedText(), on);
  SetEnableCaption(on);
  FocusMainWindow();
  SaveOptions();
}

void ctrSottotitoli::CmdRfsh_Click() {
  Refresh();
  SaveOptions();
  FocusMainWindow();
}

// Works on the setting by reference, so both colour buttons share it. A cancelled dialog leaves
// the number alone, but the text is still sent again and the keyboard still returned.
void ctrSottotitoli::PickColour(int32_t& setting) {
  const QColor start = forms::Bgr(static_cast<uint32_t>(setting));
  if (const auto picked = dialogs_.pickColour(this, start)) setting = static_cast<int32_t>(BgrOf(*picked));
  ColourSwatches();
  Refresh();
  FocusMainWindow();
}

void ctrSottotitoli::CmbSubFore_Click() { PickColour(Settings().scroFo); }
void ctrSottotitoli::CmdSubCol_Click() { PickColour(Settings().scroBk); }

void ctrSottotitoli::cmdFont_Click() {
  QFont& f = ScrollBarFont();
  StdFont start;
  start.Name = f.family();
  start.Size = f.pointSizeF();
  start.Bold = f.bold();
  start.Italic = f.italic();
  start.Underline = f.underline();
  start.Strikethrough = f.strikeOut();
  uint32_t colour = static_cast<uint32_t>(Settings().scroFo);
  const auto picked = dialogs_.pickFont(this, start, colour);
  // A choice without a family name counts as cancelled. The code below then writes the unchanged
  // font back.
  if (picked && !picked->Name.isEmpty()) {
    f.setFamily(picked->Name);
    f.setBold(picked->Bold);
    f.setItalic(picked->Italic);
    f.setStrikeOut(picked->Strikethrough);
    f.setUnderline(picked->Underline);
    f.setPointSizeF(std::clamp(picked->Size, 1.0, double(kLargestFont)));
  }
  Refresh();
  ProgramSettings& o = Settings();
  o.scroNa = f.family().toStdString();
  o.scroBd = f.bold();
  o.scroIt = f.italic();
  o.scroSt = f.strikeOut();
  o.scroUn = f.underline();
  // The setting holds whole points, so 10.5 is stored as 10.
  o.scroFt = static_cast<int16_t>(f.pointSizeF());
  SaveOptions();
  FocusMainWindow();
}

void ctrSottotitoli::FocusMainWindow() {
  if (hooks_.focusMainWindow) hooks_.focusMainWindow();
}

bool ctrSottotitoli::eventFilter(QObject* watched, QEvent* e) {
  // Read only under a mouse event's type.
  auto* mouse = forms::AsMouseEvent(e);
  if (watched == Text1) {
    // The box's events are only observed; they fall through to the end and still reach the box.
    if (e->type() == QEvent::FocusIn) textHasFocus = true;
    if (e->type() == QEvent::FocusOut) textHasFocus = false;
  } else if (watched == LabelTitle) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
          // Global coordinates, because the label moves with the panel. Pressed at (500, 400) with
          // the panel at (40, 300), a cursor at (510, 390) puts it at (50, 290).
          dragCursor_ = mouse->globalPosition().toPoint();
          dragStart_ = pos();
        }
        raise();
        return true;
      case QEvent::MouseMove:
        if (mouse->buttons() & Qt::LeftButton) move(dragStart_ + (mouse->globalPosition().toPoint() - dragCursor_));
        return true;
      case QEvent::MouseButtonDblClick:
        LabelTitle_DblClick();
        return true;
      default:
        break;
    }
  } else if (e->type() == QEvent::MouseButtonRelease) {
    if (watched == LabelClose) hide();
    else if (watched == Labelminimize) Labelminimize_Click();
    else if (watched == LabelMaximize) LabelMaximize_Click();
    else return QFrame::eventFilter(watched, e);
    return true;
  } else if (watched == ButtonSubEnable && e->type() == QEvent::MouseButtonPress) {
    // Consumed here, so the button never sees the press and takes no part in the click.
    ButtonSubEnable_MouseDown();
    return true;
  }
  return QFrame::eventFilter(watched, e);
}

}  // namespace tb
