/*
 * Runs the language loading against a temporary program folder with small English, Italian and
 * German files, and reads the results back from the shared text table. The fixture points the
 * program folder and the path of lang.def into that folder and records message boxes instead of
 * showing them. Tests of the first run leave lang.def unwritten and may register a
 * ScriptedChooser; other start-up tests write it beforehand. The two list and tip tests at the end
 * need none of this and run without the fixture.
 */
#include "texts/language_loading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "platform/os/special_folders.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tb::InterfaceTexts;

// Records message boxes so that a failure report can be seen and nothing waits.
struct BoxRecorder : tb::DialogBoxView {
  // One entry for each QueryEx call, so the size tells how many messages were raised.
  std::vector<std::string> texts;
  int QueryEx(void*, const std::string& text, const std::string&, const std::string&, int,
              bool) override {
    texts.push_back(text);
    return 1;
  }
  tb::InputAnswer InputQueryEx(void*, const std::string&, const std::string&, const std::string&,
                           const std::string&, int, bool) override {
    return {};
  }
  bool LastFlashing() const override { return false; }
};

// Plays the user at the first-run list: hands out the picks in order and then -1, as if the list
// had been closed, so a script that is too short ends the asking instead of looping. The closing
// -1 doesn't raise asked.
struct ScriptedChooser : tb::FirstRunLanguageView {
  std::vector<int> picks;
  size_t asked = 0;
  int PickLanguage(const std::vector<std::string>& entries) override {
    EXPECT_EQ(entries.front(), "<Choose language>");
    return asked < picks.size() ? picks[asked++] : -1;
  }
};

// A program folder of our own with three small language files.
class LanguageLoading : public testing::Test {
 protected:
  // lang.def itself is not created, so a test starts as a first run unless it writes one. Its
  // folder is made here because a save into a missing folder fails, which
  // UnwritableLangDefIsReportedAndTheChoiceStillHolds relies on.
  void SetUp() override {
    fs::create_directories(root_.Path("res/lang"));
    fs::create_directories(root_.Path("user"));
    tb::os::SetProgramFolder(root_.path());
    tb::Paths().LanguageFilePath = root_.Path("user/lang.def");
    // The doubled backslashes put the escapes themselves into the file, and the parser turns them
    // into CR LF. Only this file has an about_text.
    WriteLang("en",
              "ok=\"OK\"\ncancel=\"&Cancel\"\nrepair_database=\"Repair Database\"\n"
              "jazz=\"Jazz\"\nabout_text=\"Application Name: {ApplicationName}\\r\\n\"\n");
    WriteLang("it",
              "ok=\"OK\"\ncancel=\"&Annulla\"\nrepair_database=\"Ripara Database\"\n"
              "jazz=\"Jazz\"\n");
    // German has no repair_database, and that gap lets the tests see which language shows through.
    WriteLang("de", "cancel=\"&Aufhebung\"\njazz=\"Jazz\"\n");
    tb::SetDialogBoxView(&boxes_);
  }
  // A chooser is a local of the test body and already gone by now, so its pointer must be dropped
  // before another start-up step could use it.
  void TearDown() override {
    tb::SetDialogBoxView(nullptr);
    tb::SetFirstRunLanguageView(nullptr);
  }
  void WriteLang(const std::string& code, const std::string& content) {
    root_.Write("res/lang/" + code + ".lang", content);
  }
  void WriteLangDef(const std::string& content) {
    tb::testing::WriteBytes(tb::Paths().LanguageFilePath, content);
  }
  std::string LangDef() {
    return tb::testing::ReadBytes(tb::Paths().LanguageFilePath);
  }
  static const std::string& T(const char* slot) { return InterfaceTexts().Get(slot); }

  tb::testing::TempFolder root_{"tb_texts"};
  BoxRecorder boxes_;
};

TEST_F(LanguageLoading, EachLanguageWritesOnlyWhatItHolds) {
  tb::LoadLanguageStrings("EN");
  EXPECT_EQ(T("cancel"), "&Cancel");
  tb::LoadLanguageStrings("IT");
  EXPECT_EQ(T("cancel"), "&Annulla");
  EXPECT_EQ(T("repair_database"), "Ripara Database");
  // German lacks the repair text: the Italian loaded before shows through.
  tb::LoadLanguageStrings("DE");
  EXPECT_EQ(T("cancel"), "&Aufhebung");
  EXPECT_EQ(T("repair_database"), "Ripara Database");
  // English replaces every text it has a wording for.
  tb::LoadLanguageStrings("EN");
  EXPECT_EQ(T("cancel"), "&Cancel");
  EXPECT_EQ(T("repair_database"), "Repair Database");
}

TEST_F(LanguageLoading, OtherCodesWriteNothing) {
  // English comes first so that a code wrongly taken for Italian or German would show as
  // "&Annulla" or "&Aufhebung".
  tb::LoadLanguageStrings("EN");
  // Codes compare exactly: lower case and longer codes are no language.
  for (const char* code : {"it", "de", "ITA", "I", "", "XX", "En"}) {
    tb::LoadLanguageStrings(code);
    EXPECT_EQ(T("cancel"), "&Cancel") << code;
  }
}

TEST_F(LanguageLoading, AboutTextIsBuiltByEveryEnglishLoadOnly) {
  tb::LoadLanguageStrings("EN");
  EXPECT_EQ(T("about_text"), "Application Name: Tamboro Pro Vivod\r\n");
  // The name goes into the text when English is loaded, not when the text is read. The Italian
  // load leaves the old wording, and only the next English load brings the new name.
  tb::ApplicationName() = "Other Name";
  tb::LoadLanguageStrings("IT");
  EXPECT_EQ(T("about_text"), "Application Name: Tamboro Pro Vivod\r\n");
  tb::LoadLanguageStrings("EN");
  EXPECT_EQ(T("about_text"), "Application Name: Other Name\r\n");
}

TEST_F(LanguageLoading, MissingOrDamagedFileLeavesTheTextsLoadedBefore) {
  tb::LoadLanguageStrings("EN");
  fs::remove(root_.Path("res/lang/de.lang"));
  tb::LoadLanguageStrings("DE");
  EXPECT_EQ(T("cancel"), "&Cancel");
  // The good first line of a damaged file is not written either.
  WriteLang("it", "cancel=\"&Annulla\"\nrepair_database=Ripara\n");
  tb::LoadLanguageStrings("IT");
  EXPECT_EQ(T("cancel"), "&Cancel");
  // The bytes FF and FE never occur in UTF-8, so the file is damaged although its line has the
  // right form.
  WriteLang("it", std::string("cancel=\"\xFF\xFE\"\n"));
  tb::LoadLanguageStrings("IT");
  EXPECT_EQ(T("cancel"), "&Cancel");
  // Without any English file the table simply stays as it was.
  InterfaceTexts().reset();
  fs::remove(root_.Path("res/lang/en.lang"));
  tb::LoadLanguageStrings("EN");
  EXPECT_EQ(T("cancel"), "");
}

TEST_F(LanguageLoading, EveryLoadReadsTheFileAgain) {
  tb::LoadLanguageStrings("DE");
  EXPECT_EQ(T("cancel"), "&Aufhebung");
  // A parsed file must not be kept from one load to the next, or the old wording would show here.
  WriteLang("de", "cancel=\"&Abbrechen\"\n");
  tb::LoadLanguageStrings("DE");
  EXPECT_EQ(T("cancel"), "&Abbrechen");
}

// The start reads its languages while the loading window fades in: the language step takes
// those reads, once, and the next load reads the files again.
TEST_F(LanguageLoading, TheReadsAheadAreTakenOnceByTheLanguageStep) {
  // lang.def has to be there before the reads begin, since it decides which second file is read.
  WriteLangDef("IT");
  tb::ReadStartupLanguagesAhead();
  tb::RunStartupLanguageStep();
  EXPECT_EQ(T("cancel"), "&Annulla");
  EXPECT_EQ(T("about_text"), "Application Name: Tamboro Pro Vivod\r\n");  // English first
  // Both files change after the step has taken its reads. A read left behind would still give
  // "&Cancel" or "Ripara Database" below.
  WriteLang("en", "cancel=\"&Cancel now\"\n");
  WriteLang("it", "repair_database=\"Ripara\"\n");
  tb::LoadLanguageStrings("EN");
  EXPECT_EQ(T("cancel"), "&Cancel now");
  tb::LoadLanguageStrings("IT");
  EXPECT_EQ(T("repair_database"), "Ripara");
}

TEST_F(LanguageLoading, StartupReadsTheFirstTwoCharactersOfLangDef) {
  struct Case {
    const char* langDef;
    const char* code;
    const char* cancel;
  };
  // The line end and any further letters are cut off. "it" is kept as the code but matches no
  // language, so only English is loaded; the empty file gives an empty code and does not count as
  // a first run.
  for (auto c : {Case{"IT\r\n", "IT", "&Annulla"}, Case{"ITALIANO", "IT", "&Annulla"},
                 Case{"DE", "DE", "&Aufhebung"}, Case{"it\r\n", "it", "&Cancel"},
                 Case{"", "", "&Cancel"}, Case{"I", "I", "&Cancel"}}) {
    // Without the reset, texts of the case before could stand in for a load that did nothing.
    InterfaceTexts().reset();
    WriteLangDef(c.langDef);
    tb::RunStartupLanguageStep();
    EXPECT_EQ(tb::LanguageCode(), c.code) << c.langDef;
    EXPECT_EQ(T("cancel"), c.cancel) << c.langDef;
    // A language lacking a text reads it in English after a start.
    EXPECT_EQ(T("repair_database"),
              std::string(c.code) == "IT" ? "Ripara Database" : "Repair Database");
    EXPECT_EQ(LangDef(), c.langDef) << "an existing lang.def is not rewritten";
  }
  EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(LanguageLoading, FirstRunAsksUntilALanguageIsPickedAndSavesIt) {
  ScriptedChooser chooser;
  chooser.picks = {0, 0, 3};  // "<Choose language>" twice, then Deutsch
  tb::SetFirstRunLanguageView(&chooser);
  tb::RunStartupLanguageStep();
  EXPECT_EQ(chooser.asked, 3u);
  EXPECT_EQ(tb::LanguageCode(), "DE");
  // The save adds the CR LF; the next start drops it again with its cut to two characters.
  EXPECT_EQ(LangDef(), "DE\r\n");
  EXPECT_EQ(T("cancel"), "&Aufhebung");
  EXPECT_EQ(T("repair_database"), "Repair Database");
}

TEST_F(LanguageLoading, FirstRunWithoutAPersonTakesEnglish) {
  tb::RunStartupLanguageStep();  // no list registered: nothing may wait
  EXPECT_EQ(tb::LanguageCode(), "EN");
  EXPECT_EQ(LangDef(), "EN\r\n");
  EXPECT_EQ(T("cancel"), "&Cancel");

  // The run above saved "EN"; with that file in place the list would not be asked at all.
  fs::remove(tb::Paths().LanguageFilePath);
  ScriptedChooser closed;  // the list goes away without a pick
  tb::SetFirstRunLanguageView(&closed);
  tb::RunStartupLanguageStep();
  EXPECT_EQ(tb::LanguageCode(), "EN");
}

TEST_F(LanguageLoading, UnwritableLangDefIsReportedAndTheChoiceStillHolds) {
  tb::Paths().LanguageFilePath = root_.Path("no_such_folder/lang.def");
  ScriptedChooser chooser;
  // Position 2 of the first-run list is Italiano, as the prompt holds position 0.
  chooser.picks = {2};
  tb::SetFirstRunLanguageView(&chooser);
  tb::RunStartupLanguageStep();
  EXPECT_EQ(tb::LanguageCode(), "IT");
  EXPECT_EQ(T("cancel"), "&Annulla");
  // The failed save is reported once, and neither stops the load nor takes the code back.
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_NE(boxes_.texts[0].find("Cannot save : "), std::string::npos);
}

TEST_F(LanguageLoading, OptionsChangeLoadsOverTheRunningLanguage) {
  WriteLangDef("IT");
  // English and then Italian are in the table from here on; the options path adds German without
  // loading English again, which is why the repair text stays Italian at the end.
  tb::RunStartupLanguageStep();
  // Apply with Deutsch selected: saved on every apply, loaded only with the flag set.
  tb::ApplyOptionsLanguageSelection(2);
  EXPECT_EQ(tb::LanguageCode(), "DE");
  EXPECT_EQ(LangDef(), "DE\r\n");
  tb::ApplyLanguageChange();
  // The code and lang.def already say "DE" while the table is still Italian: without the flag
  // nothing is loaded.
  EXPECT_EQ(T("cancel"), "&Annulla");
  tb::OptionsChangeFlags().languageChanged = true;
  tb::ApplyLanguageChange();
  EXPECT_EQ(T("cancel"), "&Aufhebung");
  EXPECT_EQ(T("repair_database"), "Ripara Database");
  // No selection keeps the code but still writes it.
  fs::remove(tb::Paths().LanguageFilePath);
  tb::ApplyOptionsLanguageSelection(-1);
  EXPECT_EQ(tb::LanguageCode(), "DE");
  EXPECT_EQ(LangDef(), "DE\r\n");
}

TEST(LanguageLists, PositionsMapToCodes) {
  const std::vector<std::string> names{"English", "Italiano",  "Deutsch", "Français",
                                       "Español", "Português", "Dutch"};
  EXPECT_EQ(tb::OptionsLanguageEntries(), names);
  auto firstRun = tb::FirstRunLanguageEntries();
  ASSERT_EQ(firstRun.size(), 8u);
  EXPECT_EQ(firstRun[0], "<Choose language>");
  // Written out by hand, so that a change of order in the program's table is noticed.
  const char* codes[] = {"EN", "IT", "DE", "FR", "ES", "PT", "NL"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(firstRun[i + 1], names[i]);
    EXPECT_EQ(tb::LanguageCodeAtOptionsPosition(i), codes[i]);
    EXPECT_EQ(tb::LanguageCodeAtFirstRunPosition(i + 1), codes[i]);
    EXPECT_EQ(tb::OptionsPositionOfLanguageCode(codes[i]), i);
  }
  EXPECT_EQ(tb::LanguageCodeAtFirstRunPosition(0), "");
  EXPECT_EQ(tb::LanguageCodeAtFirstRunPosition(8), "");
  EXPECT_EQ(tb::LanguageCodeAtOptionsPosition(7), "");
  EXPECT_EQ(tb::LanguageCodeAtOptionsPosition(-1), "");
  EXPECT_EQ(tb::OptionsPositionOfLanguageCode("it"), -1);
  EXPECT_EQ(tb::OptionsPositionOfLanguageCode(""), -1);
}

TEST(InterfaceTips, IndexStaysBelowEighteen) {
  EXPECT_EQ(tb::TipIndexFor(0.0), 0);
  // The product must not fall just short of 1, or the cast would give tip 0.
  EXPECT_EQ(tb::TipIndexFor(1.0 / 18), 1);
  EXPECT_EQ(tb::TipIndexFor(std::nextafter(1.0, 0.0)), 17);
  EXPECT_EQ(tb::TipIndexFor(1.0), 17);
  std::vector<int> seen(tb::kInterfaceTipCount);
  // Each of the 18 tips comes about 278 times in 5000 draws, so the chance that one stays unseen
  // is negligible.
  for (int i = 0; i < 5000; ++i) {
    const int tip = tb::RandomTipIndex();
    ASSERT_GE(tip, 0);
    ASSERT_LT(tip, tb::kInterfaceTipCount);
    ++seen[tip];
  }
  for (int count : seen) EXPECT_GT(count, 0);
  EXPECT_EQ(tb::InterfaceTipSlot(17), "interface_tip_17");
}

}  // namespace
