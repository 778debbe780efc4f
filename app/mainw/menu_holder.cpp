#include "app/mainw/menu_holder.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include <stdexcept>
#include <utility>

#include "core/interface_texts.h"

namespace tb {
namespace {

MenuHolder::MenuRunner& Runner() {
  static MenuHolder::MenuRunner runner;
  return runner;
}

QString Text(const char* s) { return QString::fromUtf8(s); }
QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

MenuDefinition::MenuDefinition(std::vector<MenuItemSpec> items) : items_(std::move(items)) {
  for (const MenuItemSpec& spec : items_) {
    const bool command = *spec.name && spec.caption != "-" && !(spec.flags & (kSubmenu | kNoCommand));
    if (command) commands_.emplace(spec.name, spec.index);
  }
}

CaptionTexts MenuDefinition::CaptionsNow() const {
  CaptionTexts texts;
  for (const MenuItemSpec& spec : items_) {
    if (spec.slot) texts.emplace(spec.slot, InterfaceTexts().GetOr(spec.slot, spec.caption));
  }
  return texts;
}

bool MenuDefinition::HasCommand(std::string_view name, int index) const {
  return commands_.count({std::string(name), index}) != 0;
}

MenuHolder::MenuHolder(const std::vector<MenuItemSpec>& items) {
  for (const MenuItemSpec& spec : items) {
    const Key key{spec.name, spec.index};
    QAction* action = nullptr;
    QMenu* parent = nullptr;
    if (*spec.parent) {
      const auto p = menus_.find(std::string_view(spec.parent));
      if (p == menus_.end()) throw std::logic_error(std::string("menu item before its menu: ") + spec.name);
      parent = p->second;
    }
    if (spec.flags & kSubmenu) {
      QMenu* menu = parent ? new QMenu(Text(spec.caption), parent) : new QMenu(Text(spec.caption));
      if (!parent) roots_.emplace_back(menu);
      // A member of a family of submenus is found as "name(index)".
      const std::string menuName =
          spec.index < 0 ? std::string(spec.name) : std::string(spec.name) + "(" + std::to_string(spec.index) + ")";
      menu->setObjectName(QString::fromStdString(menuName));
      menus_.emplace(menuName, menu);
      action = menu->menuAction();
      if (parent) parent->addMenu(menu);
    } else if (spec.caption == "-") {
      action = parent->addSeparator();
    } else {
      action = parent->addAction(Text(spec.caption) + Text(spec.suffix));
    }
    if (spec.flags & kHidden) action->setVisible(false);
    if (spec.flags & kChecked) Check(action, true);
    if (spec.flags & kNoCommand) withoutCommand_.insert(action);
    if (spec.slot) captioned_.emplace(action, Caption{spec.slot, spec.caption, spec.suffix});
    if (*spec.name) items_.emplace(key, action);
  }
}

MenuHolder::~MenuHolder() = default;

QAction* MenuHolder::Item(std::string_view name, int index) const {
  const auto it = items_.find(Key{std::string(name), index});
  if (it == items_.end()) throw std::out_of_range("no menu item " + std::string(name) + "(" + std::to_string(index) + ")");
  return it->second;
}

bool MenuHolder::Has(std::string_view name, int index) const {
  return items_.count(Key{std::string(name), index}) != 0;
}

bool MenuHolder::HasCommand(std::string_view name, int index) const {
  return Has(name, index) && served_.count(Item(name, index)) != 0;
}

QMenu* MenuHolder::Menu(std::string_view name) const {
  const auto it = menus_.find(name);
  if (it == menus_.end()) throw std::out_of_range("no menu " + std::string(name));
  return it->second;
}

void MenuHolder::SetCaptions(const CaptionTexts& kept) {
  for (const auto& [action, text] : captioned_) {
    const auto k = kept.find(std::string_view(text.slot));
    action->setText(Text(k != kept.end() ? k->second : InterfaceTexts().GetOr(text.slot, text.english)) + Text(text.suffix));
  }
}

void MenuHolder::OnClick(std::string_view name, std::function<void(int)> handler) {
  const auto served = itemHandlers_.lower_bound(Key{std::string(name), -1});
  if (served != itemHandlers_.end() && served->first.first == name) {
    throw std::logic_error("menu family served item by item: " + std::string(name));
  }
  for (auto it = items_.lower_bound(Key{std::string(name), -1}); it != items_.end() && it->first.first == name; ++it) {
    CheckDefinedWithCommand(it->second);
  }
  const auto [h, added] = handlers_.insert_or_assign(std::string(name), std::move(handler));
  // The items already call the handler of their name: a new one takes its place.
  if (!added) return;
  for (auto it = items_.lower_bound(Key{std::string(name), -1}); it != items_.end() && it->first.first == name; ++it) {
    const int index = it->first.second;
    const std::function<void(int)>* fn = &h->second;
    Serve(it->second, [fn, index] { (*fn)(index); });
  }
}

void MenuHolder::OnItemClick(std::string_view name, int index, std::function<void()> handler) {
  Key key{std::string(name), index};
  if (handlers_.count(key.first)) throw std::logic_error("menu family served as a whole: " + key.first);
  QAction* action = Item(name, index);
  CheckDefinedWithCommand(action);
  const auto [h, added] = itemHandlers_.insert_or_assign(std::move(key), std::move(handler));
  if (!added) return;
  const std::function<void()>* fn = &h->second;
  Serve(action, [fn] { (*fn)(); });
}

// The definition answers for the holder before it is made: nothing may contradict it.
void MenuHolder::CheckDefinedWithCommand(QAction* action) const {
  if (withoutCommand_.count(action)) throw std::logic_error("a command for an item defined without one: " + action->text().toStdString());
}

// A command now stands behind the item: greyed only for the lack of one, it is enabled again.
void MenuHolder::Serve(QAction* action, std::function<void()> call) {
  served_.insert(action);
  action->setEnabled(true);
  connect(action, &QAction::triggered, this, std::move(call));
}

void MenuHolder::OnOpen(std::string_view menu, std::function<void()> handler) {
  connect(Menu(menu), &QMenu::aboutToShow, this, std::move(handler));
}

void MenuHolder::GreyItemsWithoutCommand() {
  for (const auto& [key, action] : items_) {
    if (!action->menu() && !action->isSeparator() && !served_.count(action)) action->setEnabled(false);
  }
}

QAction* MenuHolder::AddFamilyMember(std::string_view name, int index, const QString& caption) {
  QAction* last = nullptr;
  for (auto it = items_.lower_bound(Key{std::string(name), -1}); it != items_.end() && it->first.first == name; ++it) {
    last = it->second;
  }
  if (!last) throw std::out_of_range("no menu family " + std::string(name));
  QMenu* parent = nullptr;
  for (QObject* o : last->associatedObjects()) {
    if (auto* m = qobject_cast<QMenu*>(o); m && m->menuAction() != last) parent = m;
  }
  const QList<QAction*> siblings = parent->actions();
  const qsizetype at = siblings.indexOf(last) + 1;
  auto* action = new QAction(caption, parent);
  parent->insertAction(at < siblings.size() ? siblings[at] : nullptr, action);
  items_.emplace(Key{std::string(name), index}, action);
  if (const auto h = handlers_.find(name); h != handlers_.end()) {
    const std::function<void(int)>* fn = &h->second;
    Serve(action, [fn, index] { (*fn)(index); });
  } else {
    action->setEnabled(false);
  }
  return action;
}

void MenuHolder::Enable(QAction* item, bool on) const {
  item->setEnabled(on && (item->menu() || served_.count(item)));
}

void MenuHolder::Check(QAction* item, bool on) {
  item->setCheckable(true);
  item->setChecked(on);
}

void MenuHolder::Popup(QMenu* menu, QWidget* owner, std::optional<int> x, std::optional<int> y) {
  const QPoint cursor = owner->mapFromGlobal(QCursor::pos());
  const QPoint at = owner->mapToGlobal(QPoint(x.value_or(cursor.x()), y.value_or(cursor.y())));
  if (Runner()) Runner()(*menu, at);
  else menu->exec(at);
}

void MenuHolder::SetMenuRunner(MenuRunner runner) { Runner() = std::move(runner); }

}  // namespace tb
