#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tb {

class JsonBag;

struct JsonEmpty {  // never set; written as null
  bool operator==(const JsonEmpty&) const = default;
};
struct JsonNull {
  bool operator==(const JsonNull&) const = default;
};

// A 96-bit integer with a decimal scale of 0 to 28: value = mantissa / 10^scale.
struct JsonDecimal {
  unsigned __int128 mantissa = 0;  // below 2^96
  uint8_t scale = 0;
  bool negative = false;
  bool operator==(const JsonDecimal&) const = default;
  // Invariant-culture text to decimal; false when it does not convert.
  static bool FromText(std::string_view text, JsonDecimal& out);
  std::string ToText() const;
};

// A fixed-point money value kept in ten-thousandths.
struct JsonCurrency {
  int64_t tenThousandths = 0;
  bool operator==(const JsonCurrency&) const = default;
};

using JsonValue = std::variant<JsonEmpty, JsonNull, bool, double, JsonDecimal, uint8_t, int16_t,
                               int32_t, float, JsonCurrency, std::string,
                               std::shared_ptr<JsonBag>>;

// A name (text), a 1-based position (number), or left out.
class JsonKey {
 public:
  JsonKey() = default;
  JsonKey(const char* name) : key_(std::string(name)) {}
  JsonKey(std::string name) : key_(std::move(name)) {}
  JsonKey(std::string_view name) : key_(std::string(name)) {}
  JsonKey(int position) : key_(static_cast<long>(position)) {}
  JsonKey(long position) : key_(position) {}

  bool IsLeftOut() const { return std::holds_alternative<std::monostate>(key_); }
  bool IsName() const { return std::holds_alternative<std::string>(key_); }
  bool IsPosition() const { return std::holds_alternative<long>(key_); }
  const std::string& Name() const { return std::get<std::string>(key_); }
  long Position() const { return std::get<long>(key_); }

 private:
  std::variant<std::monostate, std::string, long> key_;
};

// One JSON object (named members in order) or array (values in order); nested bags make a
// whole document. Parse faults and a nesting deeper than JsonBag::kMaxDepth throw
// std::invalid_argument; positions outside 1..COUNT throw std::out_of_range.
class JsonBag {
 public:
  static constexpr int kMaxDepth = 512;

  JsonBag() = default;
  JsonBag(const JsonBag&) = delete;
  JsonBag& operator=(const JsonBag&) = delete;

  JsonValue CloneItem(const JsonKey& key) const;
  void SetCloneItem(const JsonKey& key, const JsonValue& value);
  void SetCloneItem(const JsonValue& value) { SetCloneItem(JsonKey(), value); }

  long COUNT() const { return static_cast<long>(members_.size()); }

  bool DecimalMode() const { return decimalMode_; }
  void SetDecimalMode(bool on);
  bool IsArray() const { return isArray_; }
  void SetIsArray(bool on);  // ignored unless the bag is empty

  // A nested bag comes back itself, so changes made through it show here.
  JsonValue Item(const JsonKey& key) const;
  void SetItem(const JsonKey& key, JsonValue value);
  void SetItem(JsonValue value) { SetItem(JsonKey(), std::move(value)); }
  bool ItemIsJSON(const JsonKey& key) const;
  std::string ItemJSON(const JsonKey& key) const;
  void SetItemJSON(const JsonKey& key, std::string_view json);
  void SetItemJSON(std::string_view json) { SetItemJSON(JsonKey(), json); }

  std::string JSON() const;
  void SetJSON(std::string_view json);

  std::string name(long position) const;
  static std::vector<std::string> Version() { return {"2", "5"}; }

  bool Whitespace() const { return whitespace_; }
  void SetWhitespace(bool on);
  int16_t WhitespaceIndent() const { return indent_; }
  void SetWhitespaceIndent(int16_t spaces);
  const std::string& WhitespaceNewLine() const { return newLine_; }
  void SetWhitespaceNewLine(std::string newLine);

  std::shared_ptr<JsonBag> AddNewArray(const JsonKey& key = JsonKey());
  std::shared_ptr<JsonBag> AddNewObject(const JsonKey& key = JsonKey());
  void CLEAR();
  std::shared_ptr<JsonBag> Clone() const;
  bool Exists(const JsonKey& key) const;
  std::vector<JsonValue> NewEnum() const;  // the values in order
  void Remove(const JsonKey& key);

 private:
  struct Member {
    std::string name;  // empty in an array
    JsonValue value;
  };
  class Parser;
  class Writer;

  std::shared_ptr<JsonBag> NewChild(bool array) const;
  std::shared_ptr<JsonBag> CloneAt(int depth) const;
  long IndexOf(const JsonKey& key) const;  // 0-based; -1 when absent
  void CheckPosition(long position) const;
  void Reindex(size_t from);
  void ApplyDown(const std::function<void(JsonBag&)>& set, int depth);

  std::vector<Member> members_;
  std::unordered_map<std::string, size_t> index_;  // objects: exact name -> position
  bool isArray_ = false;
  bool decimalMode_ = false;
  bool whitespace_ = false;
  int16_t indent_ = 4;
  std::string newLine_ = "\r\n";
};

}  // namespace tb
