#include "core/interface_texts.h"

#include "core/program_reset.h"

namespace tb {

const std::string& InterfaceTextTable::Get(std::string_view slot) const {
  static const std::string empty;
  auto it = texts_.find(std::string(slot));
  return it == texts_.end() ? empty : it->second;
}

std::string InterfaceTextTable::GetOr(std::string_view slot, std::string_view english) const {
  const std::string& text = Get(slot);
  return text.empty() ? std::string(english) : text;
}

void InterfaceTextTable::Set(std::string_view slot, std::string text) {
  texts_[std::string(slot)] = std::move(text);
}

void InterfaceTextTable::reset() { texts_.clear(); }

InterfaceTextTable& InterfaceTexts() {
  static InterfaceTextTable table;
  return table;
}
const ProgramStateReset kInterfaceTextsReset("InterfaceTexts", [] { InterfaceTexts().reset(); });

std::string Tx(std::string_view slot, std::string_view english) { return InterfaceTexts().GetOr(slot, english); }

}  // namespace tb
