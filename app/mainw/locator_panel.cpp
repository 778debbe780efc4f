// The two locator rows of the bottom panel: the playing song's locators, which jump, and the
// booked song's, where the performer picks the start and the end of the next song.
#include <QFrame>
#include <QLabel>

#include "app/mainw/locator_panel.h"
#include "controls/kaw_button.h"
#include "midi/midi_events.h"
#include "songdb/song_state.h"
#include "songs/locator_jumps.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

constexpr uint32_t kLocatorStartColour = 2849286;     // RGB(6,122,43)
constexpr uint32_t kLocatorEndColour = 2171294;       // RGB(158,33,33)
constexpr uint32_t kLocatorHighlightColour = 8454143; // RGB(255,255,128)
constexpr int kLeftButton = 1, kRightButton = 2;
// The two rows fill the bottom panel's left part, beside the transport row.
constexpr int kRowLeft = 4, kStep = 32;

// n alone, or its last digit, "." and the name's first four characters.
QString LocatorCaption(int n, const std::string& name) {
  if (name.empty()) return QString::number(n);
  return QString::number(n % 10) + QStringLiteral(".") + QString::fromStdString(name).left(4);
}

QString LocatorTip(int n, const std::string& name) {
  return QString::number(n) + QStringLiteral(": ") + QString::fromStdString(name);
}

}  // namespace

void LocatorPanel::Create(QWidget* bottom) {
  for (int i = 0; i < 10; ++i) {
    CmdLoc1[i] = new KawButton(QString::number(i + 1), bottom);
    CmdLoc1[i]->setGeometry(kRowLeft + kStep * i, 21, kStep - 2, 17);
    CmdLoc1[i]->setEnabled(false);
    QObject::connect(CmdLoc1[i], &KawButton::MouseDown, CmdLoc1[i],
            [this, i](int button, int, int, int) { CmdLoc1_MouseDown(i, button); });
    CmdLoc2[i] = new KawButton(QString::number(i + 1), bottom);
    CmdLoc2[i]->setGeometry(kRowLeft + kStep * i, 39, kStep - 2, 17);
    CmdLoc2[i]->setEnabled(false);
    QObject::connect(CmdLoc2[i], &KawButton::MouseDown, CmdLoc2[i],
            [this, i](int button, int shift, int x, int y) { CmdLoc2_MouseDown(i, button, shift, x, y); });
  }
  ButtonNormalColour = CmdLoc1[0]->FaceColor();
  LabelLocators2 = new QLabel(bottom);
  // The booked song's start and end, at the end of its line under the row.
  LabelLocators2->setGeometry(284, 57, 44, 17);
  // A palette, not a style sheet: the window's first style sheet would build Qt's sheet style.
  QPalette text = LabelLocators2->palette();
  text.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
  LabelLocators2->setPalette(text);
  // What the engines ask of the rows, for as long as they stand.
  QObject::connect(&midi::Events(), &midi::MidiEvents::RefreshLocatorButtonsRequested, LabelLocators2,
                   [this] { RefreshLocatorButtons(); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::ShowLocatorButtonsRequested, LabelLocators2, [this] { ShowLocatorButtons(); });
  QObject::connect(&songs::Events(), &songs::SongsEvents::SecondLocatorRowRefreshRequested, LabelLocators2,
                   [this] { RefreshSecondLocatorRow(); });
}

void LocatorPanel::RefreshBothRows() {
  RefreshLocatorButtons();
  RefreshSecondLocatorRow();
}

void LocatorPanel::BlinkLocator(int locator) {
  if (locator > int(CmdLoc1.size())) return;
  KawButton* b = CmdLoc1[size_t(locator - 1)];
  b->setVisible(!b->isVisible());
}

void LocatorPanel::RefreshLocatorButtons() {
  const LocatorState& s = Locators();
  for (int n = 1; n <= 10; ++n) {
    KawButton* b = CmdLoc1[n - 1];
    const SongLocator& l = s.Current[n];
    if (l.Position < 1) {
      b->setCaption(QString::number(n));
      b->setEnabled(false);
      b->setFaceColor(ButtonNormalColour);
      b->setVisible(true);
      continue;
    }
    // A locator that is both start and end is a start.
    const uint32_t colour = n == s.StartLocator ? kLocatorStartColour
                            : n == s.EndLocator ? kLocatorEndColour
                                                : ButtonNormalColour;
    b->setFaceColor(colour);
    b->setEnabled(true);
    b->setVisible(false);
    b->setCaption(LocatorCaption(n, l.Name));
    b->setToolTip(LocatorTip(n, l.Name));
    b->setVisible(true);
  }
}

void LocatorPanel::RefreshSecondLocatorRow() {
  const LocatorState& s = Locators();
  QString marks;
  for (int n = 1; n <= 10; ++n) {
    KawButton* b = CmdLoc2[n - 1];
    const SongLocator& l = s.Next[n];
    if (l.Position < 1) {
      b->setCaption(QString::number(n));
      b->setEnabled(false);
      b->setFaceColor(ButtonNormalColour);
      continue;
    }
    uint32_t colour = ButtonNormalColour;
    if (n == s.NextStartLocator) {
      colour = kLocatorStartColour;
      marks += QStringLiteral("S") + QString::number(n);
    } else if (n == s.NextEndLocator) {
      colour = kLocatorEndColour;
      marks += QStringLiteral("E") + QString::number(n);
    }
    b->setFaceColor(colour);
    b->setCaption(LocatorCaption(n, l.Name));
    b->setEnabled(true);
    b->setToolTip(LocatorTip(n, l.Name));
  }
  LabelLocators2->setText(marks);
}

void LocatorPanel::HighlightCurrentLocator() {
  const int current = Locators().ActionPassed;
  for (int n = 1; n <= 10; ++n) {
    KawButton* b = CmdLoc1[n - 1];
    const uint32_t want = n == current ? kLocatorHighlightColour : b->FaceColor();
    if (b->ShownColor() != want) b->setShownColor(want);
  }
}

void LocatorPanel::ShowLocatorButtons() {
  for (KawButton* b : CmdLoc1) b->setVisible(true);
}

void LocatorPanel::CmdLoc1_MouseDown(int Index, int Button) {
  int n = Index + 1;
  if (Button == kLeftButton) GotoLocator(n, false);
  else if (Button == kRightButton) RequestLocator(n);
}

void LocatorPanel::CmdLoc2_MouseDown(int Index, int Button, int, int, int) {
  LocatorState& s = Locators();
  const auto n = static_cast<uint8_t>(Index + 1);
  if (Button == kLeftButton) s.NextStartLocator = s.NextStartLocator == n ? 0 : n;
  else if (Button == kRightButton) s.NextEndLocator = s.NextEndLocator == n ? 0 : n;
  RefreshSecondLocatorRow();
  // A start and an end on the same locator are never kept.
  if (s.NextStartLocator == s.NextEndLocator && s.NextStartLocator != 0) {
    s.NextStartLocator = s.NextEndLocator = 0;
    RefreshSecondLocatorRow();
  }
}

}  // namespace tb
