/*
 * Fills the set of callbacks with the real dialogs: Qt's colour picker, the program's own font and
 * folder dialogs and the ALSA backend. Building the set opens nothing; each callback does its work
 * when it is called.
 */
#include "controls/options_dialogs.h"

#include <QColorDialog>

#include "controls/folder_picker.h"
#include "platform/midi/midi_out.h"

namespace tb {

OptionsDialogs DefaultOptionsDialogs() {
  OptionsDialogs d;
  d.pickColour = [](QWidget* owner, QColor start) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(start, owner);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  d.pickFont = [](QWidget* owner, const StdFont& start, uint32_t& colour) -> std::optional<StdFont> {
    // The dialog writes into this copy, so the caller's colour stays as it was for the comparison
    // below.
    uint32_t picked = colour;
    const StdFont f = ShowFontDialog(owner, start, picked, -1, owner);
    // The dialog gives the start font and colour back unchanged when cancelled.
    const bool same = f.Name == start.Name && f.Size == start.Size && f.Bold == start.Bold &&
                      f.Italic == start.Italic && f.Underline == start.Underline &&
                      f.Strikethrough == start.Strikethrough && f.Charset == start.Charset && picked == colour;
    // Accepting the start font and colour unchanged also counts as no pick.
    if (same) return std::nullopt;
    colour = picked;
    return f;
  };
  d.pickFolder = [](QWidget* owner) { return BrowseForFolder(0, owner); };
  d.midiOutputs = [] { return MakeAlsaBackend(); };
  return d;
}

}  // namespace tb
