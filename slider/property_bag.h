#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tb {

// The saved design settings of one control, as its host window keeps them: named values,
// names matched without regard to case. A value equal to its default is left out, and a
// missing name reads as the default, so a control at its defaults saves an empty bag.
class PropertyBag {
 public:
  PropertyBag() = default;
  // A host gives a control its design values this way: {{"Min", 1}, {"Max", 2000}}.
  PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [name, value] : values) Put(name, value);
  }

  QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const {
    const size_t at = Find(name);
    return at < values_.size() ? values_[at].second : defaultValue;
  }

  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    if (value == defaultValue) {
      Remove(name);
      return;
    }
    Put(name, value);
  }

  // The stored names, in the order they were first written.
  QStringList Names() const {
    QStringList names;
    for (const auto& entry : values_) names << entry.first;
    return names;
  }
  bool isEmpty() const { return values_.empty(); }

 private:
  // The index of name, or the count when it is not stored.
  size_t Find(const QString& name) const {
    size_t at = 0;
    while (at < values_.size() && values_[at].first.compare(name, Qt::CaseInsensitive) != 0) ++at;
    return at;
  }
  void Put(const QString& name, const QVariant& value) {
    const size_t at = Find(name);
    if (at < values_.size()) {
      values_[at].second = value;
    } else {
      values_.emplace_back(name, value);
    }
  }
  void Remove(const QString& name) {
    const size_t at = Find(name);
    if (at < values_.size()) values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
  }

  std::vector<std::pair<QString, QVariant>> values_;
};

}  // namespace tb
