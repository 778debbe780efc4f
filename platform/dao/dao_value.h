#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace tb::dao {

// The error numbers callers test or show, as the Jet engine numbered them.
enum ErrorNumber : int {
  kTypeMismatch = 13,
  kObjectNotSet = 91,
  kInvalidUseOfNull = 94,
  kUpdateWithoutEdit = 3020,
  kNoCurrentRecord = 3021,
  kDuplicateKey = 3022,
  kFileNotFound = 3024,
  kNotUpdatable = 3027,
  kDiskFull = 3035,
  kInvalidPath = 3044,
  kCannotOpen = 3049,
  kTooFewParameters = 3061,
  kSyntaxError = 3075,
  kTableNotFound = 3078,
  kFieldExists = 3191,
  kDatabaseExists = 3204,
  kLocked = 3260,
  kItemNotFound = 3265,
  kUnrecognizedFormat = 3343,
};

class DaoError : public std::runtime_error {
 public:
  DaoError(int number, const std::string& description)
      : std::runtime_error(description), number(number) {}
  int number;
};

// One field value. Text is UTF-8; bytes are the raw content of a BLOB column, where the
// byte-coded columns keep one byte per channel.
class Value {
 public:
  struct Bytes {
    std::string data;
    bool operator==(const Bytes&) const = default;
  };

  Value() = default;
  Value(int v) : v_(int64_t{v}) {}
  Value(int64_t v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(bool v) : v_(int64_t{v ? 1 : 0}) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(Bytes v) : v_(std::move(v)) {}
  static Value Blob(std::string_view bytes) { return Value(Bytes{std::string(bytes)}); }

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsInteger() const { return std::holds_alternative<int64_t>(v_); }
  bool IsDouble() const { return std::holds_alternative<double>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsBlob() const { return std::holds_alternative<Bytes>(v_); }
  // Null, an empty text or empty bytes: what readers treat as "nothing stored".
  bool IsEmpty() const;

  // Conversions as Jet made them: Null is error 94, a text that is no number error 13.
  int64_t AsLong() const;
  double AsDouble() const;
  bool AsBool() const;  // any number other than 0, or the text "True"/"-1"
  std::string AsText() const;  // numbers in C-locale decimal; bytes as they are
  // AsText, Null read as the empty text: what a reader of an optional column takes.
  std::string TextOrEmpty() const { return IsNull() ? std::string() : AsText(); }
  // The raw bytes of a BLOB or of a text (its UTF-8); Null is error 94.
  const std::string& RawBytes() const;

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, int64_t, double, std::string, Bytes> v_;
};

}  // namespace tb::dao
