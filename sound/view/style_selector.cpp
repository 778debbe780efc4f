/*
 * Lets a group button fill the one shared pop-up, then writes the picked group and slot into the
 * current song's StyleBytes. Outside selection-only mode a pick also sets StyleFlag and issues
 * command 12, while going back to the original clears the flag and issues command 13. Filling and
 * going back need a loaded MIDI song.
 */
#include "sound/view/style_selector.h"

#include <QCursor>

#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "songdb/song_settings.h"
#include "sound/sound_events.h"
#include "sound/styles/style_commands.h"
#include "sound/styles/style_player.h"
#include "sound/styles/style_table.h"
#include "sound/view/style_group_menu.h"

namespace tb {
namespace {

bool MidiSongLoaded() { return Song().SongKind == kMidiSong; }

}  // namespace

StyleSelector::StyleSelector(QWidget* parent) : QWidget(parent) {
  resize(280, 132);
  const auto& captions = SelectorGroupCaptions();
  for (int g = 0; g < kStyleGroupButtons; ++g) {
    Style[g] = new KawButton(this);
    Style[g]->setCaption(QString::fromStdString(captions[g]));
    // Three buttons to a row: group 4 is in column 1 of row 1, at 96, 28.
    Style[g]->setGeometry(4 + (g % 3) * 92, 4 + (g / 3) * 24, 90, 22);
    connect(Style[g], &KawButton::Click, this, [this, g] {
      if (!FillStyleMenu(g)) return;
      popStyles->popup(QCursor::pos());
      if (!selectionOnly_ && Ui().MainWindowVisible) emit midi::Events().FocusRequested(midi::FocusTarget::Picture1);
    });
  }
  popStyles = MakeStyleMenu(this, popSty, [this](int slot) { popSty_Click(slot); });
  StyleOriginal = new KawButton(this);
  StyleOriginal->setCaption(QStringLiteral("Original Style"));
  StyleOriginal->setGeometry(4, 104, 182, 24);
  connect(StyleOriginal, &KawButton::Click, this, &StyleSelector::StyleOriginal_Click);
  ButtonExit = new KawButton(this);
  ButtonExit->setCaption(QStringLiteral("X"));
  ButtonExit->setGeometry(190, 104, 86, 24);
  connect(ButtonExit, &KawButton::Click, this, &QWidget::hide);
  StylePlayer().Bpm = 120;
}

void StyleSelector::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A static local runs its initializer once per process, so the table is loaded at the first show
  // of any selector and not again, whatever the result.
  static const bool tableLoaded = LoadStyleTable();
  (void)tableLoaded;
  StylePlayer().MidiSync = false;
}

void StyleSelector::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  emit Hidden();
}

bool StyleSelector::FillStyleMenu(int group) {
  if (!MidiSongLoaded()) return false;
  FillStyleGroupMenu(popSty, group);
  // popSty_Click gets only the slot, so the group is kept here for it: slot 7 of group 3 is stored
  // as 3, 7.
  menuGroup_ = group;
  return true;
}

void StyleSelector::popSty_Click(int index) {
  SongSettings& song = CurrentSongSettings();
  song.StyleBytes[0] = static_cast<uint8_t>(menuGroup_);
  song.StyleBytes[1] = static_cast<uint8_t>(index);
  song.StyleFlag = !selectionOnly_;
  // The choice is stored before hide(), because hiding emits Hidden and a listener may then read
  // it.
  hide();
  if (!selectionOnly_) METRO_COMMAND(12);
}

void StyleSelector::StyleOriginal_Click() {
  if (!MidiSongLoaded()) return;
  SongSettings& song = CurrentSongSettings();
  // 255 lies outside both the groups 0-11 and the slots 0-47, so it cannot be taken for a pick.
  song.StyleBytes[0] = song.StyleBytes[1] = 255;
  if (selectionOnly_) {
    hide();
    return;
  }
  song.StyleFlag = false;
  hide();
  METRO_COMMAND(13);
  emit sound::Events().DrumRestoreRequested();
}

}  // namespace tb
