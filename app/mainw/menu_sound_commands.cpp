/*
 * Connects the sound items of the main window's menus with their editors, panels and choices, and
 * fills the sound family menu just before it pops up. Editors run with exec block until they are
 * closed, windows opened with show delete themselves on closing, and panels are kept and toggled.
 * ShowFamilyMenu writes captions, ticks and visibility into the BankSound and Extra_Voice items,
 * whose clicks come back to the handlers bound here with the item's index.
 */
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "audio/view/dj_control.h"
#include "audio/view/sample_player.h"

#include <QPointer>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "settings/program_settings.h"
#include "sound/sound_choice.h"
#include "sound/sound_tables.h"
#include "sound/user_sounds.h"
#include "sound/view/bank_w.h"
#include "sound/view/extra_sound_w.h"
#include "sound/view/form_sound_remapping.h"
#include "sound/view/form_user_drums.h"
#include "sound/view/form_visual_metronome.h"
#include "sound/view/tamboro_digital_piano.h"
#include "sound/view/tuner_w.h"

namespace tb {

void BrowseW::BindSoundCommands() {
  OnClick("BankSound", [](int i) { ChooseBankSound(i); });
  OnClick("Extra_Voice", [](int i) { ChooseExtraVoice(i); });
  OnClick("ExtraSoundEditor", [this](int) {
    // The synth's own sound set names its extra sounds itself.
    if (Settings().SoundFonts && BuiltInSoundSet()) {
      DialogBox().Query("It is not possible to modify the voice list of Tamboro internal sounds \n "
                        "The voice list is already complete and correct",
                        DialogBox().OKOnly(), InterfaceTexts().GetOr("info_title", "Info"), 0);
      return;
    }
    ExtraSoundW editor(&main_);
    editor.exec();
  });
  OnClick("SoundBankEditor", [this](int) {
    BankW editor(&main_, &main_);
    editor.exec();
  });
  OnClick("popUserDrums", [this](int) {
    {
      // The inner block destroys the editor before the kit names are copied, so whatever its
      // destructor still does is done by then.
      FormUserDrums editor(&main_);
      editor.exec();
    }
    CopyUserDrumKitNames();
  });
  OnClick("popSoundRemapping", [this](int) {
    // This window stays open beside the main window after the handler returns, so it lives on the
    // heap. Its callback uses this object, which must outlive it.
    auto* remapping = new FormSoundRemapping(*this, [this] { lower_.Create_EasyInstrument(); }, &main_);
    remapping->setAttribute(Qt::WA_DeleteOnClose);
    remapping->show();
  });
  OnClick("popSynthTSE", [this](int) { lower_.ShowSynthSettings(); });
  OnClick("PopTuner", [this](int) {
    TunerW tuner(&main_);
    tuner.exec();
  });
  // The piano's panel and the drummer panel live on the main window, shown and hidden.
  OnClick("popTamboroDP", [this](int) {
    // The panel is built at the first click and kept. QPointer turns null when the panel is
    // destroyed, so a later click builds a new one and never touches a dead pointer.
    static QPointer<TamboroDigitalPiano> piano;
    if (!piano) {
      piano = new TamboroDigitalPiano(&main_);
      piano->MainWindowPlace = [this] { return layout_.PianoPanelPlace(); };
      piano->OpenInstrumentChooser = [this](int channel, QPoint at) { lower_.OpenInstrumentChooser(channel, at); };
      // Hidden first, so that the toggle below shows the panel at the very first click.
      piano->hide();
    }
    piano->setVisible(!piano->isVisible());
    piano->raise();
  });
  OnClick("popVudurUziduzu", [this](int) {
    // Where the layout keeps it: above the bottom panel at the right edge.
    QWidget* drummer = main_.ctrVudurUziduzu1;
    drummer->setVisible(!drummer->isVisible());
    drummer->raise();
  });
  // The DJ panel starts when it shows and rests when it hides.
  OnClick("popWdjCtrl", [this](int) { lower_.ToggleDjPanel(); });
  OnClick("popSamplePlayer", [this](int) { lower_.ToggleSamplePads(); });
  for (const char* item : {"popVisualMetro", "popVisualMetroUtils"})
    OnClick(item, [this](int) {
      auto* metronome = new FormVisualMetronome(&main_);
      metronome->setAttribute(Qt::WA_DeleteOnClose);
      metronome->show();
    });
}

void BrowseW::ShowFamilyMenu(const FamilyMenu& menu, QWidget* owner, const QPoint& at) {
  for (int k = 0; k < 8; ++k) {
    QAction* item = Item("BankSound", k);
    item->setText(QString::fromStdString(menu.Captions[size_t(k)]));
    Check(item, menu.Checked[size_t(k)]);
  }
  // The extra voices' items are made at the first use; item 0 is the design's, never shown.
  for (int i = 1; i <= int(menu.ExtraVoices.size()); ++i) {
    // Item numbers run one ahead of the vector: ExtraVoices[0] fills item 1. Items made at an
    // earlier opening are used again, so caption, visibility and tick are all set anew.
    const ExtraVoiceItem& e = menu.ExtraVoices[size_t(i - 1)];
    QAction* item = Has("Extra_Voice", i) ? Item("Extra_Voice", i) : AddFamilyMember("Extra_Voice", i, QString());
    item->setText(QString::fromStdString(e.Caption));
    item->setVisible(e.Visible);
    Check(item, e.Checked);
  }
  // The channel's own sound in bold.
  const auto bold = [](QAction* item, bool on) {
    QFont f = item->font();
    f.setBold(on);
    item->setFont(f);
  };
  // DefaultItem counts both groups in one row: 0 to 7 are the bank sounds, and 11 is extra voice
  // 3, since 8 + 3 = 11. Setting the font on every item also takes the bold off the previous
  // channel's sound.
  for (int k = 0; k < 8; ++k) bold(Item("BankSound", k), menu.DefaultItem == k);
  for (int i = 1; i <= 128 && Has("Extra_Voice", i); ++i) bold(Item("Extra_Voice", i), menu.DefaultItem == 8 + i);
  Popup(Menu("PopSuoni"), owner, at.x(), at.y());
}

}  // namespace tb
