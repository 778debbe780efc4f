#pragma once
#include <string>

namespace tb::os {

// A library the program maps only when a feature first needs it, so that a start does not
// pay for what only later windows use. It stays mapped for the rest of the run.
class SharedLibrary {
 public:
  explicit SharedLibrary(const std::string& soname);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // Sets fn to the library's function of that name; false, with the reason in Error(), when
  // the library or the function is missing.
  template <typename F>
  bool Find(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(Symbol(name));
    return fn != nullptr;
  }
  // Why the library or a function could not be had; empty while all went well.
  const std::string& Error() const { return error_; }

 private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace tb::os

// A table's member for a library function: its pointer, null until bound.
#define TB_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define TB_FIND_IN_LIBRARY(name) found = found && library.Find(table.name, #name);
// The body of a function that binds the table Type of every function FUNCTIONS (an X-macro of
// names) lists from soname, at its first call: the table, or nothing when one is missing.
#define TB_BIND_LIBRARY_ONCE(Type, soname, FUNCTIONS)       \
  static const Type* const bound = []() -> const Type* { \
    static Type table;                                     \
    static ::tb::os::SharedLibrary library(soname);        \
    bool found = true;                                     \
    FUNCTIONS(TB_FIND_IN_LIBRARY)                          \
    return found ? &table : nullptr;                       \
  }();                                                     \
  return bound
