// The background songs between songs: their window, the status bar's buttons and the pictures
// of the background mode.
#include <QTimer>

#include "app/mainw/background_songs_buttons.h"
#include "app/mainw/window_look.h"
#include "background/backtrack_list.h"
#include "background/backtrack_player.h"
#include "audio/view/backtrack_w.h"
#include "controls/kaw_button.h"
#include "core/file_helpers.h"
#include "midi/play_stop.h"
#include "options/karaoke_themes.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

// Turns clicks on two status bar buttons into loading, showing and unloading one BacktrackW, and
// passes the background mode's events on as signals. Create must run first: it builds the buttons,
// loads the default list and makes the connections. LoadBacktrackW makes the window on demand and
// BacktrackWindow remembers it. The WindowLoadedChanged event shows or hides CmdBacktrack and
// clears that pointer on unloading, so both follow what the window's side reports.
constexpr uint32_t kBlinkColour = 0x0080FF;  // the status bar's highlight

}  // namespace

void BackgroundSongsButtons::Create(QWidget* statusBar, QWidget* window, std::function<bool()> logoShown) {
  window_ = window;
  ButtonBackgr = new KawButton(QStringLiteral("Background"), statusBar);
  ButtonBackgr->setGeometry(680, 24, 76, 17);
  CmdBacktrack = new KawButton(QStringLiteral("Background ON"), statusBar);
  CmdBacktrack->setGeometry(760, 24, 92, 17);
  CmdBacktrack->hide();
  // Out of a blink the button goes back to the face it was made with, every button's own.
  const uint32_t normalColour = CmdBacktrack->FaceColor();

  LoadDefaultBacktrackList();
  connect(ButtonBackgr, &KawButton::MouseDown, this,
          [this](int button, int shift, int, int) { ButtonBackgr_MouseDown(button, shift); });
  connect(CmdBacktrack, &KawButton::MouseDown, this,
          [this](int button, int, int, int) { CmdBacktrack_MouseDown(button); });
  // logoShown is moved into the timer's lambda and asked at each timeout, so the answer is that of
  // the moment, not that of Create.
  connect(&BacktrackArmTimer(), &QTimer::timeout, this,
          [logoShown = std::move(logoShown)] { BacktrackArmTick(BacktrackMayStart(logoShown())); });
  connect(&BacktrackGraphsTimer(), &QTimer::timeout, this, &BacktrackGraphsTick);
  BacktrackEvents& ev = BacktrackSignals();
  connect(&ev, &BacktrackEvents::NoticeShown, this,
          [this](const std::string& text) { emit NoticeShown(QString::fromStdString(text)); });
  connect(&ev, &BacktrackEvents::WindowLoadedChanged, this, [this](bool loaded) {
    CmdBacktrack->setVisible(loaded);
    if (!loaded) BacktrackWindow.clear();
  });
  connect(&ev, &BacktrackEvents::ButtonBlinked, this, [this, normalColour](bool highlighted) {
    const uint32_t colour = highlighted ? kBlinkColour : normalColour;
    CmdBacktrack->setFaceColor(colour);
    CmdBacktrack->setShownColor(colour);
  });
  connect(&ev, &BacktrackEvents::PictureShown, this,
          [this](const std::string& path) { emit PictureShown(QString::fromStdString(path)); });
  // The normal background: the karaoke picture or the theme's, none without "Usa Sfondo".
  connect(&ev, &BacktrackEvents::PictureRestored, this, [this] {
    const ProgramSettings& o = Settings();
    std::string path;
    // An ImageKar whose file is not on disk falls back to the theme's picture.
    if (o.UsaSfondo) path = !o.ImageKar.empty() && FileExists(o.ImageKar) ? o.ImageKar : ThemePicturePath(o.Theme);
    emit PictureShown(QString::fromStdString(path));
  });
  connect(&songs::Events(), &songs::SongsEvents::BacktrackWindowUnloadRequested, this,
          &BackgroundSongsButtons::UnloadBacktrackW);
}

// Makes the window without showing it, or returns the one already loaded. QPointer turns null by
// itself when the window is destroyed, so the test holds then too. The reference is good only
// until the window is unloaded.
BacktrackW& BackgroundSongsButtons::LoadBacktrackW() {
  if (!BacktrackWindow) BacktrackWindow = new BacktrackW(window_);
  return *BacktrackWindow;
}

void BackgroundSongsButtons::ShowBacktrackW() {
  BacktrackW& w = LoadBacktrackW();
  w.show();
  w.raise();
}

void BackgroundSongsButtons::UnloadBacktrackW() {
  if (BacktrackWindow) BacktrackWindow->Unload();
}

void BackgroundSongsButtons::ButtonBackgr_MouseDown(int button, int shift) {
  // Bit 2 of shift is Ctrl: a left click with shift 3 gives 3 & 2 = 2 and goes to the second
  // branch.
  const bool ctrl = (shift & 2) != 0;
  if (button == 1 && !ctrl) {
    LoadBacktrackW();
    if (BacktrackList().empty()) ShowBacktrackW();
  } else if (button == 2 || button == 1) {
    ShowBacktrackW();
  }
}

void BackgroundSongsButtons::CmdBacktrack_MouseDown(int button) {
  if (!BacktrackWindow) return;
  if (button == 1) UnloadBacktrackW();
  if (button == 2) ShowBacktrackW();
}

void BackgroundSongsButtons::ShowWindowFromIcon() {
  if (BacktrackWindow) CmdBacktrack_MouseDown(2);
  else ButtonBackgr_MouseDown(2, 0);
}

// Decides by Active, not by whether the window is loaded: with the mode idle, a window already
// loaded is kept and the song is stopped.
void BackgroundSongsButtons::ToggleBacktrack() {
  if (Backtrack().Active) {
    UnloadBacktrackW();
  } else {
    LoadBacktrackW();
    StopSong();  // a stop arms the wait
  }
}

void BackgroundSongsButtons::PlaceLeftOf(int x) {
  // CmdBacktrack moves first because ButtonBackgr is placed from its new x. With x = 860 and the
  // widths from Create they land at 860 - 92 - 6 = 762 and 762 - 76 - 4 = 682. A hidden
  // CmdBacktrack keeps its room.
  look::MoveLeft(CmdBacktrack, x - CmdBacktrack->width() - 6);
  look::MoveLeft(ButtonBackgr, CmdBacktrack->x() - ButtonBackgr->width() - 4);
}

}  // namespace tb
