#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace tb {

// The program-wide interface texts of the current language, by slot. The texts subsystem
// fills the table at start-up; a slot that was never filled reads as the empty text.
class InterfaceTextTable {
 public:
  const std::string& Get(std::string_view slot) const;
  // A language that lacks the text keeps the English wording.
  std::string GetOr(std::string_view slot, std::string_view english) const;
  void Set(std::string_view slot, std::string text);
  void reset();

 private:
  std::unordered_map<std::string, std::string> texts_;
};

InterfaceTextTable& InterfaceTexts();  // the one instance

// The current language's text of slot, or its English wording where the language lacks it.
std::string Tx(std::string_view slot, std::string_view english);

}  // namespace tb
