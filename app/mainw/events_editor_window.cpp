/*
 * Wires two menu items to the events editor: one click handler builds a new editor window whose
 * transport hooks send the program's own commands, and the other item only re-emits the first
 * one's trigger, so both take the same path.
 */
#include "app/mainw/events_editor_window.h"

#include <QAction>
#include <QPointer>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "core/commands.h"
#include "editor/view/form_events.h"
#include "sound/view/style_selector.h"

namespace tb {

void BindEventsEditor(BrowseW& browse, Mainw& main) {
  browse.OnClick("popVisEvents", [&main](int) {
    // The pointer clears itself when the performer closes the window, so a stale address is never
    // closed again.
    static QPointer<FormEvents> window;
    // Each opening starts from the events file again.
    if (window) {
      window->close();
      // Closing with WA_DeleteOnClose only schedules the deletion; deleting here ends the old
      // editor before the new one is built.
      delete window;
    }
    FormEventsHooks hooks;
    hooks.play = [] { RunCommand(CommandName::Play); };
    hooks.pauseResume = [] { RunCommand(CommandName::PauseResume); };
    hooks.rewind = [] { RunCommand(CommandName::Rewind); };
    hooks.forward = [] { RunCommand(CommandName::FastForward); };
    hooks.nextSongStop = [] { RunCommand(CommandName::StopAfterCurrent); };
    hooks.titleLabel = [&main]() -> const QLabel* { return main.SongTitles.LabelTitle; };
    hooks.styleSelector = [](QWidget* parent, std::function<void()> hidden) -> QWidget* {
      auto* selector = new StyleSelector(parent);
      selector->SET_SELECTION_ONLY();
      QObject::connect(selector, &StyleSelector::Hidden, selector, std::move(hidden));
      return selector;
    };
    window = new FormEvents(std::move(hooks), &main);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
  });
  browse.OnClick("popEvents", [&browse](int) { emit browse.Item("popVisEvents")->triggered(); });
}

}  // namespace tb
