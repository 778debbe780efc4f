/*
 * Builds a row of buttons and labels inside one frame and passes clicks on. Most clicks go
 * straight to the explorer, two run optional hooks, and the auto-next switch writes its state
 * directly into the settings. In the other direction, small setters update captions, the row
 * count, the path and the enabled states. The multiselection state has no field of its own: the
 * checked state of its button is the state.
 */
#include "songs/view/explorer_action_bar.h"

#include <QLabel>

#include "core/interface_texts.h"
#include "settings/program_settings.h"
#include "songs/view/explorer_widgets.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {

using explorer::Button;
using explorer::Q;

// Both arguments are kept as references, so they must outlive the bar. The hooks are looked up at
// click time, not here.
ExplorerActionBar::ExplorerActionBar(MediaExplorerCtl& explorer, const MediaExplorerHooks& hooks)
    : QFrame(&explorer), explorer_(explorer), hooks_(hooks) {
  ButtonOpenF10 = Button(this, "MODE PLAYLISTS F10");
  Discard = Button(this, "X");
  CmdImport = Button(this, "Import");
  cmdPrenota = Button(this, "Book");
  ButtonToF10 = Button(this, "ADD to F10");
  cmdPlayNext = Button(this, "Play next");
  cmdAuto = Button(this, "Auto NEXT", true);
  cmd_selONOFF = Button(this, "Sel", true);
  cmd_selONOFF->setToolTip("Multiselection ON/OFF");
  LabelTotal = new QLabel("Tot : 0", this);
  LabelPerc = new QLabel(this);
  int x = 2;
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonOpenF10, Discard, CmdImport, cmdPrenota, ButtonToF10,
                                                    cmdPlayNext, cmdAuto, cmd_selONOFF, LabelTotal}) {
    // Positions follow from the widths: the first button starts at 2, the second at 2 + 150 + 3 =
    // 155, the third at 155 + 28 + 3 = 186.
    const int width = w == ButtonOpenF10 ? 150 : w == Discard ? 28 : 80;
    w->setGeometry(x, 3, width, 24);
    x += width + 3;
  }
  LabelPerc->setGeometry(x, 3, 600, 24);

  connect(ButtonOpenF10, &QPushButton::clicked, this, [this] { explorer_.ButtonOpenF10_Click(); });
  connect(Discard, &QPushButton::clicked, this, [this] {
    if (hooks_.performanceView) hooks_.performanceView();
  });
  connect(CmdImport, &QPushButton::clicked, this, [this] { explorer_.CmdImport_Click(); });
  connect(cmdPrenota, &QPushButton::clicked, this, [this] { cmdPrenota_Click(); });
  connect(ButtonToF10, &QPushButton::clicked, this, [this] { explorer_.ButtonToF10_Click(); });
  connect(cmdPlayNext, &QPushButton::clicked, this, [this] { cmdPlayNext_Click(); });
  // The clicked signal is not emitted by setChecked, so ShowAutoNext and EndMultiSelect can set
  // the switches without running these handlers.
  connect(cmdAuto, &QPushButton::clicked, this, [](bool on) { Settings().mdnxt = on; });
  connect(cmd_selONOFF, &QPushButton::clicked, this, [this](bool on) { explorer_.MultiSelectSwitched(on); });
}

void ExplorerActionBar::Init() {
  CmdImport->setToolTip(Q(Tx("import_into_database", "Import into Database")));
  cmdPrenota->setToolTip(Q(Tx("book_a_song", "Book a Song:")));
  ButtonOpenF10->setToolTip("MediaExplorer mode / List mode (F10)");
  cmdAuto->setToolTip(Q(Tx("auto_book_next", "Automatically book the next one")));
}

void ExplorerActionBar::ShowModeCaption(bool f10Mode) {
  ButtonOpenF10->setText(f10Mode ? "MODE MEDIA EXPLORER" : "MODE PLAYLISTS F10");
}

void ExplorerActionBar::EnableModeSwitch(bool enabled) { ButtonOpenF10->setEnabled(enabled); }

bool ExplorerActionBar::ModeSwitchEnabled() const { return ButtonOpenF10->isEnabled(); }

void ExplorerActionBar::EnableAddToF10(bool enabled) { ButtonToF10->setEnabled(enabled); }

void ExplorerActionBar::ShowAutoNext() { cmdAuto->setChecked(Settings().mdnxt); }

bool ExplorerActionBar::MultiSelect() const { return cmd_selONOFF->isChecked(); }

void ExplorerActionBar::EndMultiSelect() { cmd_selONOFF->setChecked(false); }

void ExplorerActionBar::ShowTotal(int rows) { LabelTotal->setText(Q("Tot : " + std::to_string(rows))); }

void ExplorerActionBar::ShowPath(const std::string& path) { LabelPerc->setText(Q(path)); }

void ExplorerActionBar::cmdPrenota_Click() {
  // The button is hidden until the booking returns, so it cannot be clicked a second time while
  // one is running.
  cmdPrenota->hide();
  explorer_.BookExplorerRow();
  if (explorer_.isVisible()) explorer_.FOCAL();
  cmdPrenota->show();
}

void ExplorerActionBar::cmdPlayNext_Click() {
  // Without a hook the click does nothing.
  if (hooks_.playNext) hooks_.playNext();
}

}  // namespace tb
