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
