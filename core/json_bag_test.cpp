/*
 * Feeds texts and typed values into JsonBag and compares what comes back: the written JSON, the
 * stored variant type, the member order or the exception. Text enters through SetJSON and values
 * through SetItem, and both leave through JSON(), so a parser change and a writer change can fail
 * the same test. Where stored types matter, std::get is used on Item, which also fails when the
 * value has the right number but the wrong type. The last test hands the output to Python as an
 * independent reader.
 */
#include "core/json_bag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace {

using tb::JsonBag;
using tb::JsonValue;
using BagPtr = std::shared_ptr<JsonBag>;

// A fresh bag with default settings does the work, so the result is compact and numbers pass
// through double, whatever bag the text came from. A parse fault leaves here as
// std::invalid_argument.
std::string Reserialised(std::string_view text) {
  JsonBag bag;
  bag.SetJSON(text);
  return bag.JSON();
}

// Positions start at 1, as in name(). For an array the names are the positions themselves, so
// three values give "1;2;3;".
std::string Names(const JsonBag& bag) {
  std::string out;
  for (long i = 1; i <= bag.COUNT(); ++i) out += bag.name(i) + ";";
  return out;
}

// The texts must already be in the writer's own form, or equality fails: upper-case hex in
// escapes, exponents such as 1e-05 and at most 15 significant digits. -0 keeps its sign because a
// double has a negative zero.
TEST(JsonBag, CompactTextsRoundTripExactly) {
  for (const char* text : {
           "{}", "[]", R"({"":""})", R"({"a":1,"b":[true,false,null],"c":{"d":"x","e":{}}})",
           R"([1.5,-2,1e+20,1e-05,0.1,0.333333333333333,"a/b",[[]],-0])",
           R"({"text":"quote \" back \\ tab \t nl \n cr \r bs \b ff \f"})",
           R"(["é ñ 日本","\u0001\u007F\u2028\uFEFF\uD83C\uDFB5"])"}) {
    EXPECT_EQ(Reserialised(text), text) << text;
  }
}

TEST(JsonBag, RepeatedNameKeepsLaterValueAtTheEnd) {
  JsonBag bag;
  bag.SetJSON(R"({"a":1,"b":2,"a":3})");
  EXPECT_EQ(Names(bag), "b;a;");
  EXPECT_EQ(std::get<double>(bag.Item("a")), 3);
  // Setting an existing name moves it too: b stood first in "b;a;" and ends up after a.
  bag.SetItem("b", 9);
  EXPECT_EQ(bag.JSON(), R"({"a":3,"b":9})");
  // Names are exact: a different case is a different member.
  EXPECT_FALSE(bag.Exists("A"));
  bag.SetItem("A", true);
  EXPECT_EQ(bag.JSON(), R"({"a":3,"b":9,"A":true})");
}

TEST(JsonBag, LenientParsing) {
  struct Case { const char* in; const char* out; };
  for (auto c : {Case{"[1,,2,]", "[1,2]"}, Case{"[1 2]", "[1,2]"},
                 Case{R"({,"a"=1,,"b":2,})", R"({"a":1,"b":2})"},
                 Case{"[true,TRUE,True,NULL,False]", "[true,true,true,null,false]"},
                 Case{"[1E+3,-1.5e-2]", "[1000,-0.015]"},
                 Case{"[-,1.2.3,1e,1e3+4]", R"(["-","1.2.3","1e","1e3+4"])"},
                 Case{"[1e999]", R"(["1e999"])"},
                 Case{R"(["\q\X\N\/\uZZZZ!"])", R"(["qx\n/u!"])"},
                 Case{"[\"raw\ttab\"]", R"(["raw\ttab"])"},
                 Case{"\t\r\n [1]  trailing junk", "[1]"}}) {
    EXPECT_EQ(Reserialised(c.in), c.out) << c.in;
  }
}

TEST(JsonBag, TextThatIsNoContainerGivesEmptyObject) {
  for (const char* text : {"", "   ", "\xEF\xBB\xBF{\"a\":1}", "5", "\"x\"", "\f{}", "null"}) {
    JsonBag bag;
    // Filling the bag as an array first proves that SetJSON discards the old values and the old
    // kind even when the new text holds no container. A byte order mark or form feed is not
    // skipped as blank space, so the brace behind it is not reached.
    bag.SetJSON("[1,2]");
    ASSERT_NO_THROW(bag.SetJSON(text)) << text;
    EXPECT_FALSE(bag.IsArray()) << text;
    EXPECT_EQ(bag.COUNT(), 0) << text;
  }
}

TEST(JsonBag, ParseFaultsRaiseInvalidArgumentAndKeepEarlierMembers) {
  struct Case { const char* in; long kept; };
  // A member counts once its value is complete: "[1,2" keeps both numbers although the bracket
  // never closes. A nested bag that is still open is not attached to its parent, so "[1,{"n":[2"
  // keeps just the 1.
  for (auto c : {Case{R"({"a":1,"b)", 1}, Case{R"({"a":1,"b":)", 1}, Case{R"({"a":1,"b")", 1},
                 Case{"[1,2", 2}, Case{R"(["abc)", 0}, Case{R"(["\u00)", 0},
                 Case{R"({"a":1,"b":tru)", 1}, Case{"[1,+2]", 1}, Case{R"({"a"::1})", 0},
                 Case{"{a:1}", 0}, Case{R"({"a":1 x})", 1}, Case{"[1,{\"n\":[2", 1},
                 Case{"[@]", 0}}) {
    JsonBag bag;
    EXPECT_THROW(bag.SetJSON(c.in), std::invalid_argument) << c.in;
    EXPECT_EQ(bag.COUNT(), c.kept) << c.in;
  }
  JsonBag bag;
  EXPECT_THROW(bag.SetJSON(R"({"a":1,"b)"), std::invalid_argument);
  EXPECT_EQ(std::get<double>(bag.Item("a")), 1);
}

TEST(JsonBag, NestingIsLimitedTo512Levels) {
  // The outermost bracket is level 1, so 512 brackets are accepted and 513 are not. The later text
  // of 100000 brackets would strain the stack if depth were checked only after descending.
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_EQ(Reserialised(nested(512)), nested(512));
  JsonBag bag;
  EXPECT_THROW(bag.SetJSON(nested(513)), std::invalid_argument);
  EXPECT_THROW(bag.SetJSON(std::string(100000, '[')), std::invalid_argument);

  // A bag stored inside itself cannot be written or copied, but fails cleanly.
  auto self = std::make_shared<JsonBag>();
  // The member holds a shared_ptr to its own bag, so the reference count cannot fall to zero until
  // that member is dropped.
  self->SetItem("me", self);
  EXPECT_THROW(self->JSON(), std::invalid_argument);
  EXPECT_THROW(self->Clone(), std::invalid_argument);
  self->SetWhitespace(true);  // settings reach nested bags without running forever
  self->CLEAR();              // breaks the cycle
}

TEST(JsonBag, TextEscapes) {
  JsonBag bag;
  bag.SetJSON(R"(["\u00e9","\uD83C\uDFB5","\u00E9\u0041","\ud800x","\"\\\b\f\n\r\t"])");
  EXPECT_EQ(std::get<std::string>(bag.Item(1)), "é");
  // The pair joins to one code point: 0x10000 + (0x3C << 10) + 0x3B5 = 0x1F3B5.
  EXPECT_EQ(std::get<std::string>(bag.Item(2)), "\U0001F3B5");
  EXPECT_EQ(std::get<std::string>(bag.Item(3)), "éA");
  EXPECT_EQ(std::get<std::string>(bag.Item(5)), "\"\\\b\f\n\r\t");
  // A lone surrogate survives the round trip as its escape.
  JsonBag lone;
  lone.SetJSON(R"(["\ud800x"])");
  EXPECT_EQ(lone.JSON(), R"(["\uD800x"])");

  struct Case { const char* text; const char* written; };
  for (auto c : {Case{"é", "\"é\""}, Case{"a/b", "\"a/b\""}, Case{"\u2028", R"("\u2028")"},
                 Case{"\x7F", R"("\u007F")"}, Case{"\xC2\x85", R"("\u0085")"},
                 Case{"\u200B\u034F\u2060\uFE0F\uFFFD", R"("\u200B\u034F\u2060\uFE0F\uFFFD")"},
                 Case{"\uFE00", "\"\uFE00\""},
                 Case{"\xFF", R"("\uFFFD")"}}) {
    JsonBag b;
    b.SetItem("k", std::string(c.text));
    EXPECT_EQ(b.JSON(), std::string(R"({"k":)") + c.written + "}") << c.text;
  }
  JsonBag zero;
  // The explicit length 3 is needed, since a string built from the bare literal would end at the
  // zero byte.
  zero.SetItem("k", std::string("a\0b", 3));
  EXPECT_EQ(zero.JSON(), R"({"k":"a\u0000b"})");
}

TEST(JsonBag, IndentedOutput) {
  JsonBag bag;
  bag.SetWhitespace(true);
  // Whitespace is already on here, so the nested array must take it over when the parser creates
  // it. The second bag below covers the other order.
  bag.SetJSON(R"({"a":[1]})");
  EXPECT_EQ(bag.JSON(), "{\r\n    \"a\":[\r\n        1\r\n    ]\r\n}");

  JsonBag two;
  two.SetJSON(R"({"a":[],"b":{},"c":[{"d":null},2]})");
  two.SetWhitespaceIndent(2);
  two.SetWhitespaceNewLine("\n");
  two.SetWhitespace(true);  // reaches the nested bags parsed before
  // Indent is depth times WhitespaceIndent: "d" lies three levels down, so 3 * 2 = 6 spaces. Empty
  // containers stay on one line.
  EXPECT_EQ(two.JSON(),
            "{\n  \"a\":[],\n  \"b\":{},\n  \"c\":[\n    {\n      \"d\":null\n    },\n    2\n  ]\n}");
  EXPECT_TRUE(std::get<BagPtr>(two.Item("c"))->Whitespace());
  // Parsing the indented text gives the same document back.
  EXPECT_EQ(Reserialised(two.JSON()), R"({"a":[],"b":{},"c":[{"d":null},2]})");
}

TEST(JsonBag, StoredValuesSerialise) {
  JsonBag bag;
  // This has to precede the first SetItem: a value without a key is refused by an object, and the
  // kind is fixed once the bag holds something.
  bag.SetIsArray(true);
  bag.SetItem(0.5f);
  bag.SetItem(0.1f);  // a Single keeps its own precision
  bag.SetItem(1.0 / 3);
  bag.SetItem(true);
  bag.SetItem(tb::JsonEmpty{});
  bag.SetItem(tb::JsonNull{});
  bag.SetItem(static_cast<uint8_t>(255));
  bag.SetItem(static_cast<int16_t>(-32768));
  bag.SetItem(2147483647);
  // The count is in ten-thousandths, so -15000 is written as -1.5 and 1234 as 0.1234.
  bag.SetItem(tb::JsonCurrency{-15000});
  bag.SetItem(tb::JsonCurrency{1234});
  bag.SetItem(123456789012345678.0);
  bag.SetItem(std::numeric_limits<double>::quiet_NaN());  // no NaN in JSON
  bag.SetItem(std::string("x"));
  EXPECT_EQ(bag.JSON(),
            R"([0.5,0.1,0.333333333333333,true,null,null,255,-32768,2147483647,-1.5,0.1234,)"
            R"(1.23456789012346e+17,null,"x"])");
}

TEST(JsonBag, DecimalMode) {
  JsonBag bag;
  // The mode must be set before parsing, because it decides which type the parser stores for a
  // number.
  bag.SetDecimalMode(true);
  // 79228162514264337593543950335 is 2^96 - 1, the largest mantissa; one more does not fit and is
  // kept as text. The long fraction is cut to 28 places, where ...5678|9012 rounds up to ...5679.
  // Unlike a double, -0 loses its sign.
  bag.SetJSON(R"([0.1,1.50,-0,1E+3,2.5e-3,79228162514264337593543950335,)"
              R"(79228162514264337593543950336,0.12345678901234567890123456789012,1.2.3,{"n":7}])");
  ASSERT_TRUE(std::holds_alternative<tb::JsonDecimal>(bag.Item(1)));
  EXPECT_EQ(std::get<tb::JsonDecimal>(bag.Item(1)).scale, 1);
  EXPECT_EQ(bag.JSON(),
            R"([0.1,1.5,0,1000,0.0025,79228162514264337593543950335,)"
            R"("79228162514264337593543950336",0.1234567890123456789012345679,"1.2.3",{"n":7}])");
  // Nested bags made while parsing inherit the mode.
  auto inner = std::get<BagPtr>(bag.Item(10));
  EXPECT_TRUE(inner->DecimalMode());
  EXPECT_TRUE(std::holds_alternative<tb::JsonDecimal>(inner->Item("n")));
}

std::string Finding(const char* name) {
  return tb::testing::ReadBytes(std::string(TB_SOURCE_DIR) + "/core/testdata/json/" + name);
}

TEST(JsonBag, DecimalWhoseDigitsAllDropAwayIsZero) {
  JsonBag bag;
  bag.SetDecimalMode(true);
  // [-.000...01, thirty places and a 1, cut off before the closing bracket
  EXPECT_THROW(bag.SetJSON(Finding("min-decimal-droplastdigit")), std::invalid_argument);
  ASSERT_EQ(bag.COUNT(), 1);
  // The defaulted comparison covers every field, so scale and sign must be reset as well; a zero
  // with scale 28 or a minus would fail.
  EXPECT_EQ(std::get<tb::JsonDecimal>(bag.Item(1)), tb::JsonDecimal{});
  // With 28 places kept, 5e-29 becomes 1e-28, while -4e-29 becomes a plain 0.
  bag.SetJSON("[0.00000000000000000000000000005,-0.00000000000000000000000000004]");
  EXPECT_EQ(bag.JSON(), "[0.0000000000000000000000000001,0]");  // half rounds away from zero
}

// Written, read and written again, the text stays the same: names that differ only in
// bytes that are no UTF-8 are written once, the last of them where reading would put it.
TEST(JsonBag, NamesWrittenAlikeAreWrittenOnce) {
  struct Case { std::string in; std::string out; };
  for (const Case& c : {Case{Finding("min-duplicate-names"), R"({"\uFFFD":1})"},
                        Case{"{\"\xFF\":1,\"x\":2,\"\xEF\xBF\xBD\":3}", R"({"x":2,"\uFFFD":3})"},
                        Case{"{\"a\xFE\":1,\"a\xFF\":{\"\xC0\":1,\"\xC1\":2}}", R"({"a\uFFFD":{"\uFFFD":2}})"}}) {
    JsonBag bag;
    bag.SetJSON(c.in);
    const std::string once = bag.JSON();
    EXPECT_EQ(once, c.out);
    // Were both twins written, reading would merge them and the second text would be shorter than
    // the first.
    EXPECT_EQ(Reserialised(once), once);
  }
}

TEST(JsonBag, KeysPositionsAndRemoval) {
  JsonBag obj;
  obj.SetJSON(R"({"x":1,"y":2,"z":3})");
  EXPECT_EQ(std::get<double>(obj.Item(2)), 2);
  EXPECT_TRUE(std::holds_alternative<tb::JsonEmpty>(obj.Item("missing")));
  EXPECT_TRUE(obj.Exists(3));
  EXPECT_FALSE(obj.Exists(4));
  EXPECT_THROW(obj.Item(0), std::out_of_range);
  EXPECT_THROW(obj.Item(4), std::out_of_range);
  EXPECT_THROW(obj.name(4), std::out_of_range);
  EXPECT_THROW(obj.SetItem(JsonValue(1)), std::invalid_argument);  // an object needs a name
  // With three members, 5 is no position, so the write creates a member named "5", whereas reading
  // with an absent position throws.
  obj.SetItem(5, std::string("five"));  // a number key names the member
  EXPECT_TRUE(obj.Exists("5"));
  obj.Remove(2);
  obj.Remove("nothing");
  EXPECT_EQ(Names(obj), "x;z;5;");
  obj.Remove("x");
  EXPECT_EQ(obj.JSON(), R"({"z":3,"5":"five"})");
  // Removing x shifted z down a place, so a stale index entry would point at the wrong member
  // here.
  obj.SetItem("z", 4);  // the name index still finds members after removals
  EXPECT_EQ(obj.JSON(), R"({"5":"five","z":4})");

  JsonBag arr;
  arr.SetJSON("[10,20,30]");
  // Text never addresses an array value, even when it looks like a position: Item gives JsonEmpty,
  // and Exists and Remove find nothing.
  EXPECT_TRUE(std::holds_alternative<tb::JsonEmpty>(arr.Item("1")));
  EXPECT_FALSE(arr.Exists("1"));
  arr.Remove("1");
  arr.SetItem(2, std::string("b"));  // in place
  // No gap is filled: 9 on a three-value array lands at position 4. Position 0 still throws.
  arr.SetItem(9, 40);                // past the end: appended
  EXPECT_EQ(arr.JSON(), R"([10,"b",30,40])");
  EXPECT_THROW(arr.SetItem(0, 1), std::out_of_range);
  arr.Remove(1);
  EXPECT_EQ(Names(arr), "1;2;3;");
  EXPECT_EQ(arr.JSON(), R"(["b",30,40])");
  auto values = arr.NewEnum();
  ASSERT_EQ(values.size(), 3u);
  // SetItem keeps the int32_t it was given, whereas numbers parsed outside decimal mode are
  // doubles.
  EXPECT_EQ(std::get<int32_t>(values[2]), 40);  // kept as stored
}

TEST(JsonBag, BagsAreSharedAndClonesAreDeep) {
  JsonBag root;
  // Children take the mode from their parent when they are created, so it is set before
  // AddNewArray.
  root.SetDecimalMode(true);
  auto list = root.AddNewArray("list");
  EXPECT_TRUE(list->IsArray());
  EXPECT_TRUE(list->DecimalMode());
  auto obj = list->AddNewObject();
  obj->SetItem("n", 1);
  EXPECT_EQ(root.JSON(), R"({"list":[{"n":1}]})");
  EXPECT_TRUE(root.ItemIsJSON("list"));
  EXPECT_FALSE(root.ItemIsJSON("nothing"));
  EXPECT_EQ(root.ItemJSON("nothing"), "");

  // Item gives the bag itself; CloneItem and Clone give copies.
  std::get<BagPtr>(root.Item("list"))->SetItem(2);
  auto copy = std::get<BagPtr>(root.CloneItem("list"));
  copy->SetItem(3);
  auto whole = root.Clone();
  std::get<BagPtr>(whole->Item("list"))->Remove(1);
  EXPECT_EQ(root.JSON(), R"({"list":[{"n":1},2]})");
  EXPECT_EQ(whole->JSON(), R"({"list":[2]})");
  EXPECT_TRUE(whole->DecimalMode());

  root.SetCloneItem("copy", JsonValue(obj));
  // obj is still the bag inside list, so the change shows there, while "copy" was detached when it
  // was stored.
  obj->SetItem("n", 5);
  EXPECT_EQ(root.ItemJSON("copy"), R"({"n":1})");
  EXPECT_EQ(root.ItemJSON("list"), R"([{"n":5},2])");

  root.SetItemJSON("parsed", R"([1,{"k":"v"}])");
  EXPECT_TRUE(std::get<BagPtr>(root.Item("parsed"))->DecimalMode());
  EXPECT_EQ(root.ItemJSON("parsed"), R"([1,{"k":"v"}])");
  EXPECT_EQ(root.ItemJSON("copy"), R"({"n":1})");
  // The text is parsed before anything is stored under the key, so a fault adds no member, unlike
  // SetJSON, which keeps what it had read.
  EXPECT_THROW(root.SetItemJSON("bad", "[1,"), std::invalid_argument);
  EXPECT_FALSE(root.Exists("bad"));
}

TEST(JsonBag, KindChangesOnlyWhileEmpty) {
  JsonBag bag;
  bag.SetIsArray(true);
  bag.SetItem(1);
  bag.SetIsArray(false);
  EXPECT_TRUE(bag.IsArray());
  // Clearing also turns the bag back into an object, so an array that is to be refilled needs
  // SetIsArray(true) again.
  bag.CLEAR();
  EXPECT_FALSE(bag.IsArray());
  EXPECT_EQ(bag.JSON(), "{}");
  EXPECT_EQ(JsonBag::Version(), (std::vector<std::string>{"2", "5"}));
}

// Python's json module reads what we write, and what it writes back reads as the same document.
TEST(JsonBag, PythonReadsOurOutput) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  // The text is in the writer's own form, so it can serve as the expected result as well as the
  // input. Its surrogates are paired, since Python cannot encode a lone one as UTF-8.
  const std::string doc =
      R"({"title":"Über \"quoted\" \\ a/b","n":[0,-1,1.5,1e+20,2.5e-07,0.333333333333333],)"
      R"("flags":[true,false,null],"nested":{"empty":{},"list":[],"deep":[[["x"]]]},)"
      R"("controls":"\u0001\t\n\u007F\u2028\uFEFF","music":"\uD83C\uDFB5","":"empty name"})";
  const tb::testing::TempFolder dir("tb_json_bag");
  for (bool indented : {false, true}) {
    JsonBag bag;
    bag.SetJSON(doc);
    ASSERT_EQ(bag.JSON(), doc);
    bag.SetWhitespace(indented);
    const std::string in = dir.Write("in.json", bag.JSON());
    const std::string out = dir.Path("out.json");
    const std::string cmd = "/usr/bin/python3 -c \"import json,sys; d=json.load(open(sys.argv[1], "
                            "encoding='utf-8')); open(sys.argv[2],'w',encoding='utf-8')"
                            ".write(json.dumps(d, ensure_ascii=False))\" " +
                            in + " " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << bag.JSON();
    // Python puts spaces after commas and colons and leaves characters such as U+2028 unescaped,
    // so its text is brought back to our form before comparing.
    EXPECT_EQ(Reserialised(tb::testing::ReadBytes(out)), doc) << "indented=" << indented;
  }
}

}  // namespace
