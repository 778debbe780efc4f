#pragma once
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace tb {

// One item of a holder's menu trees. A caption of "-" makes a separator; a caption with a
// text slot takes the interface text of that slot (the caption is its English wording) when
// the holder sets its captions, followed by the fixed suffix.
struct MenuItemSpec {
  const char* parent;  // "" for a top-level menu
  const char* name;
  int index;           // -1 outside an indexed family
  std::string caption;
  const char* slot = nullptr;
  const char* suffix = "";
  uint8_t flags = 0;
};
inline constexpr uint8_t kSubmenu = 1;  // the item has children
inline constexpr uint8_t kHidden = 2;
inline constexpr uint8_t kChecked = 4;
inline constexpr uint8_t kNoCommand = 8;  // its window is still to come: no handler is bound to it

// The interface texts of captions by text slot, as they read at one moment.
using CaptionTexts = std::map<std::string, std::string, std::less<>>;

// A holder's menu trees as data, the one source its menus are built from; which items have a
// command is known from it without building a menu.
class MenuDefinition {
 public:
  explicit MenuDefinition(std::vector<MenuItemSpec> items);
  const std::vector<MenuItemSpec>& Items() const { return items_; }
  // As the built holder's HasCommand answers for an item of the trees.
  bool HasCommand(std::string_view name, int index = -1) const;
  // The captions' texts in the language active now, for a holder made later.
  CaptionTexts CaptionsNow() const;

 private:
  std::vector<MenuItemSpec> items_;
  std::set<std::pair<std::string, int>> commands_;
};

// Owns menu trees that other windows pop up, never shown itself. Items are found by name and
// index; a family shares one click handler, which receives the index, or is served item by
// item where only some of its members have a command. A menu's opening
// handler runs each time it is about to show. An item without a click handler has no command
// yet: it stays greyed whatever its menu's preparation says.
class MenuHolder : public QObject {
 public:
  explicit MenuHolder(const std::vector<MenuItemSpec>& items);
  ~MenuHolder() override;

  QAction* Item(std::string_view name, int index = -1) const;
  QMenu* Menu(std::string_view name) const;  // a top-level menu or a submenu; "name(index)" in a family
  bool Has(std::string_view name, int index = -1) const;
  // A click handler stands behind the item, whether it shows now or not.
  bool HasCommand(std::string_view name, int index = -1) const;

  // The caption routine: every item with a text slot takes the current language's text, or the
  // text kept for its slot.
  void SetCaptions(const CaptionTexts& kept = {});
  void OnClick(std::string_view name, std::function<void(int index)> handler);
  // The command of one member of a family; the members without one stay greyed. A family has
  // either one handler for all or commands item by item.
  void OnItemClick(std::string_view name, int index, std::function<void()> handler);
  void OnOpen(std::string_view menu, std::function<void()> handler);
  // Greys every item that has no command, once the handlers are in place.
  void GreyItemsWithoutCommand();
  // Adds a family member at run time after the last member; its handler is the family's.
  QAction* AddFamilyMember(std::string_view name, int index, const QString& caption);

  // Enabled only where a command stands behind the item.
  void Enable(QAction* item, bool on) const;
  static void Check(QAction* item, bool on);

  // Shows the menu at (x, y) of the owner; a missing coordinate takes the mouse cursor's.
  // Returns when the menu closed; the chosen item's handler has run by then.
  static void Popup(QMenu* menu, QWidget* owner, std::optional<int> x, std::optional<int> y);
  // How a menu runs: exec at a screen point by default; tests replace it.
  using MenuRunner = std::function<void(QMenu& menu, const QPoint& screenAt)>;
  static void SetMenuRunner(MenuRunner runner);

 private:
  void Serve(QAction* action, std::function<void()> call);
  void CheckDefinedWithCommand(QAction* action) const;
  using Key = std::pair<std::string, int>;
  std::map<Key, QAction*> items_;
  std::map<std::string, QMenu*, std::less<>> menus_;
  struct Caption {
    const char* slot;
    std::string english;
    const char* suffix;
  };
  std::map<QAction*, Caption> captioned_;
  std::map<std::string, std::function<void(int)>, std::less<>> handlers_;
  std::map<Key, std::function<void()>> itemHandlers_;
  std::set<QAction*> served_;
  std::set<QAction*> withoutCommand_;
  std::vector<std::unique_ptr<QMenu>> roots_;
};

}  // namespace tb
