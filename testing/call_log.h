#pragma once
// For tests only: what a stand-in was asked, in order, as short texts.
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace tb::testing {

class CallLog {
 public:
  // Keeps "name(a,b)" for Add("name", a, b).
  template <typename... A>
  void Add(const std::string& name, const A&... args) {
    std::ostringstream s;
    s << name << "(";
    int i = 0;
    ((s << (i++ ? "," : "") << args), ...);
    s << ")";
    calls.push_back(s.str());
  }
  bool Has(const std::string& call) const { return Count(call) > 0; }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  int CountPrefix(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  // Position of the first call, -1 when absent.
  int IndexOf(const std::string& call) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return int(i);
    return -1;
  }
  std::vector<std::string> WithPrefix(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  // The calls of the given members, in order.
  std::vector<std::string> Of(std::initializer_list<const char*> members) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      for (const char* n : members)
        if (c.rfind(std::string(n) + "(", 0) == 0) out.push_back(c);
    return out;
  }
  std::vector<std::string> calls;
};

}  // namespace tb::testing
