/*
 * Checks the number, SysEx, theme and text helpers of the options pages, then drives a whole
 * options window through its real controls. A typical window test changes Settings(), writes them
 * out with Store(), calls Open(), works the controls and ends with Apply or Cancel. Row() and
 * OptionsFile() then show what was written, and Settings() shows what is in force; the two are
 * compared separately because some values differ between them. The fixture's variables box, files,
 * font and colour hold the dialogs' answers, so they must be set before the click that asks.
 * Settings(), RunFlags() and Ui() are shared by the whole process, so a test has to set such state
 * before opening the window.
 */
#include "options/options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <fstream>

#include "cmake/reference_image.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/song_model.h"
#include "options/karaoke_themes.h"
#include "controls/options_controls.h"
#include "options/options_file_checks.h"
#include "options/options_test_support.h"
#include "options/options_window_parts.h"
#include "options/page_audio.h"
#include "options/page_chords.h"
#include "options/page_general.h"
#include "options/page_karaoke.h"
#include "options/page_midi.h"
#include "options/page_midi_advanced.h"
#include "options/page_song_list.h"
#include "options/page_video.h"
#include "platform/os/special_folders.h"
#include "slider/custom_slider.h"
#include "testing/file_bytes.h"
#include "testing/locked_reader.h"
#include "testing/temp_folder.h"
#include "testing/window_fit.h"

namespace tb::testing {
namespace {

// Blanks are skipped even between digits, so " 7 5abc" gives 75. Reading stops at the first
// character that cannot continue the number: "2.5.1" gives 2.5, and "1e3x" gives 1000 because an
// exponent counts. Text without a number gives 0.
TEST(OptionsNumbers, LeadingNumberReadsLikeTheBoxesDo) {
  struct Case {
    const char* text;
    double value;
  } const cases[] = {{"25 %", 25}, {"1500", 1500}, {" 7 5abc", 75}, {"7.50", 7.5}, {"-1500", -1500},
                     {"abc", 0},   {"", 0},        {"1e3x", 1000}, {"2.5.1", 2.5}, {"+12 ms", 12}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(std::string_view(c.text)), c.value) << c.text;
  // The two halves together pin the rounding to the even neighbour: 99.5 goes up to 100, 98.5 goes
  // down to 98. Rounding halves upwards would turn the second into 99.
  EXPECT_EQ(RoundClamped(99.5, 0, 255), 100);
  EXPECT_EQ(RoundClamped(98.5, 0, 255), 98);
  EXPECT_EQ(RoundClamped(300, 0, 255), 255);
  EXPECT_EQ(RoundClamped(-4, 0, 255), 0);
}

// The box takes any text while it is typed and corrects it in Validate(). The text is read as a
// leading number, clamped and written back in its shortest form. "abc" therefore reads as 0 and
// ends at the lower limit 1, and "7.50" becomes "7.5".
TEST(OptionsNumbers, NumberBoxClampsAndResets) {
  QWidget host;
  NumberBox box(&host, 1, 127, "110");
  struct Case {
    const char* typed;
    const char* shown;
  } const cases[] = {{"200", "127"}, {"0", "1"}, {"abc", "1"}, {"75abc", "75"}, {"7.50", "7.5"}};
  for (const Case& c : cases) {
    box.setText(QString::fromLatin1(c.typed));
    box.Validate();
    EXPECT_EQ(box.text().toStdString(), c.shown) << c.typed;
  }
  // A double click brings back the default given as the last constructor argument, whatever the
  // box held.
  QTest::mouseDClick(&box, Qt::LeftButton);
  EXPECT_EQ(box.text().toStdString(), "110");
}

// The check is strict about layout and lenient about case: pairs of hex digits, one blank between
// them, one message per line. A line break after the last message is allowed, and so is an empty
// text, which means no messages.
TEST(OptionsSysEx, OnlyWholeMessagesFromF0ToF7) {
  struct Case {
    const char* text;
    bool ok;
  } const cases[] = {
      {"", true},
      {"F0 43 10 4C 00 00 7E 00 F7", true},
      {"F0 43 10 4C 00 00 7E 00 F7\r\nf0 41 10 42 12 40 00 04 72 4a f7\r\n", true},
      {"F0 41 10", false},          // no F7
      {"43 10 F7", false},          // no F0
      {"F0  41 F7", false},         // two blanks
      {"F0 411 F7", false},         // three digits
      {"F0,41,F7", false},          // comma
      {"F0 41 F7\r\n\r\nF0 41 F7", false},  // empty line between messages
      {"F0 4 F7", false},           // one digit
      {"F0 41 F7 ", false},         // trailing blank
  };
  for (const Case& c : cases) EXPECT_EQ(IsSongStartSysExText(c.text), c.ok) << c.text;
}

TEST(OptionsThemes, ColoursAndPictureOfATheme) {
  // Colours are whole numbers with red in the lowest byte: red + 256 * green + 65536 * blue.
  EXPECT_EQ(ThemeOf(25).edge, 1);
  EXPECT_EQ(ThemeOf(7).edge, 0);
  EXPECT_EQ(ThemeOf(4).plain, 1 + 256 * 1 + 65536 * 1);
  // 48 + 256 * 123 + 65536 * 229 is 15039280, which is red 48, green 123, blue 229.
  EXPECT_EQ(ThemeOf(0).edge, 48 + 256 * 123 + 65536 * 229);
  EXPECT_EQ(ThemeOf(41).filling, 237 + 256 * 23);
  // Three themes share one pair of colours, so they can differ only in other respects such as
  // their picture.
  for (int t : {22, 23, 24}) {
    EXPECT_EQ(ThemeOf(t).edge, ThemeOf(22).edge);
    EXPECT_EQ(ThemeOf(t).filling, ThemeOf(22).filling);
  }
  os::SetProgramFolder("/opt/tb");
  // Just the path is compared; the picture does not have to exist. The path starts with the
  // program folder, which is why that is set first.
  EXPECT_EQ(ThemePicturePath(41), "/opt/tb/res/tfs41.rsc");
}

// Tx() takes the English wording, not a key. The English file links the wording "Warning!" to the
// key warning_title, and the current language supplies its own text under that key. A wording the
// English file lacks comes back unchanged.
TEST(OptionsTexts, CaptionsFollowTheInterfaceLanguageByTheirEnglishWording) {
  tb::testing::TempFolder program{"tb_options_texts"};
  std::filesystem::create_directories(program.path() + "/res/lang");
  tb::testing::WriteBytes(program.path() + "/res/lang/en.lang", "warning_title=\"Warning!\"\n");
  os::SetProgramFolder(program.path());
  // Starts without translations left by earlier tests, so that the one set below is the only one
  // in play.
  InterfaceTexts().reset();
  InterfaceTexts().Set("warning_title", "Attenzione!");
  EXPECT_EQ(Tx("Warning!"), "Attenzione!");
  EXPECT_EQ(Tx("Not a text of the table"), "Not a text of the table");
  InterfaceTexts().reset();
  EXPECT_EQ(Tx("Warning!"), "Warning!");  // a language without the text keeps the English
}

using OptionsWindow = OptionsWindowTest;

TEST_F(OptionsWindow, ImportCheckReadsTheBaseBlock) {
  const std::string file = OptionsFile();
  EXPECT_TRUE(IsReadableOptionsFile(file));
  // A hundredth of the file ends within the base block, which makes it unreadable even though its
  // beginning is genuine.
  EXPECT_FALSE(IsReadableOptionsFile(file.substr(0, file.size() / 100)));
  EXPECT_FALSE(IsReadableOptionsFile("hello"));
  std::string wrongLabel = file;
  // The ten characters replaced are the label's eight letters and its two quotes. The value behind
  // it stays, so the refusal comes from the label alone.
  wrongLabel.replace(wrongLabel.find("\"RisTimer\""), 10, "\"Other\"");
  EXPECT_FALSE(IsReadableOptionsFile(wrongLabel));
}

TEST_F(OptionsWindow, OpensOnEveryPageAndCancelLeavesEverythingAsItWas) {
  const std::string before = OptionsFile();
  // Taken as well as the file's text, since a value could change in the running settings without
  // being written.
  const auto values = AllRowValues();
  OpzioniW& w = Open();
  // Opening has effects outside the window: the song closes, the keys are suspended and the main
  // window hides. The checks after Esc require the keys and the main window to be restored.
  EXPECT_EQ(host.songsClosed, 1);
  EXPECT_TRUE(host.keysSuspended);
  EXPECT_FALSE(host.main.isVisible());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.PageFilled(0));
  EXPECT_FALSE(w.PageButton(0)->isEnabled());
  // Page 0 is already shown and its button disabled, so its click does nothing and the checks pass
  // on the opening state. The other pages are filled by their first press.
  for (int page = 0; page < OpzioniW::kPages; ++page) {
    QTest::mouseClick(w.PageButton(page), Qt::LeftButton);
    EXPECT_TRUE(w.PageFilled(page));
    EXPECT_TRUE(w.Page(page)->isVisible());
    EXPECT_FALSE(w.PageButton(page)->isEnabled());
  }
  EXPECT_EQ(w.PageButton(2)->text().toStdString(), "Audio ");
  EXPECT_EQ(w.CommandExit->text().toStdString(), "&Cancel [ESC]");
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(host.main.isVisible());
  EXPECT_FALSE(host.keysSuspended);
  EXPECT_EQ(host.titlesReset, 1);
  // Cancel must not run the host's apply step, even though all eight pages were filled.
  EXPECT_EQ(host.applied, 0);
  EXPECT_EQ(OptionsFile(), before);
  EXPECT_EQ(AllRowValues(), values);
}

TEST_F(OptionsWindow, RefusedWhileRecordingAndAskedWhileAudioPlays) {
  // The recording flag belongs to the whole process and is cleared right after the call, otherwise
  // the next opening would be refused for the same reason.
  RunFlags().MidiRecordingOn = true;
  EXPECT_EQ(OpenOptionsWindow(host, dialogs), nullptr);
  RunFlags().MidiRecordingOn = false;
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0], "MIDI IS IN RECORDING. Exit record first to proceed");
  host.audioPlaying = true;
  // In these dialogs 2 is No and 1 is Yes.
  box.answer = 2;
  EXPECT_EQ(OpenOptionsWindow(host, dialogs), nullptr);
  EXPECT_EQ(host.songsClosed, 0);
  // One question after two attempts: the refusal during recording went to the host as a notice and
  // did not ask anything.
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Go to the 'Options' screen?");
}

TEST_F(OptionsWindow, EachPageDrawsAsItsReference) {
  OpzioniW& w = Open();
  for (int page = 0; page < OpzioniW::kPages; ++page) {
    // Pages are filled on their first press, so the press has to come before the picture is taken.
    w.Option1Press(page);
    std::string why;
    const std::string path = "options/testdata/options_page_" + std::to_string(page) + ".png";
    EXPECT_TRUE(MatchesReference(w.grab().toImage(), path, &why)) << why;
  }
}

// Apply and Cancel in reach on the smallest screen, whichever page shows.
TEST_F(OptionsWindow, EveryPageFitsTheSmallestScreen) {
  OpzioniW& w = Open();
  w.show();
  EXPECT_TRUE(FitsTheSmallestScreen(w)) << w.height();
  for (int page = 0; page < OpzioniW::kPages; ++page) {
    w.Option1Press(page);
    // The helper returns the controls that are cut off, so a failure names them instead of just
    // saying that something does not fit.
    EXPECT_THAT(ControlsCutOff(w), ::testing::IsEmpty()) << "page " << page;
  }
}

// A check box draws its caption on the lines it is given: none runs past its box or below it.
// The text font's sample shows whole at the stored size.
TEST_F(OptionsWindow, CaptionsAndTheFontSampleFitTheirControls) {
  OpzioniW& w = Open();
  for (int page = 0; page < OpzioniW::kPages; ++page) {
    w.Option1Press(page);
    for (const QCheckBox* box : w.Page(page)->findChildren<QCheckBox*>()) {
      const QStyle* style = box->style();
      // The caption gets what the indicator and the gap beside it leave. A box 200 wide with an
      // indicator of 16 and a gap of 6 would have 178 for its text.
      const int room = box->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) -
                       style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
      // TextShowMnemonic leaves the & of a shortcut out of the measured width, as it is when
      // drawn. Line breaks in the caption count towards the height.
      const QSize caption = box->fontMetrics().size(Qt::TextShowMnemonic, box->text());
      EXPECT_LE(caption.width(), room) << "page " << page << ": " << box->text().toStdString();
      EXPECT_LE(caption.height(), box->height()) << "page " << page << ": " << box->text().toStdString();
    }
  }
  const QLabel* sample = w.Chords().TxtFontSample;
  EXPECT_LE(QFontMetrics(sample->font()).height(), sample->height()) << sample->font().pointSize();
}

TEST_F(OptionsWindow, ApplyStoresEachKindOfControlAndTheEnginesFollow) {
  OpzioniW& w = Open();
  // A check box shown inverted, a list, a typed number, a number box, a slider, a swatch.
  SetChecked(w.General().NOStartSubito, true);
  w.General().ComboSpacebar->setCurrentIndex(2);
  // Typed without the percent sign the list entries carry; the number is read from the text, so
  // both forms store the same value.
  w.General().ComboTko->setEditText(QStringLiteral("33"));
  w.Option1Press(1);
  w.Midi().VolMetT[1]->setText(QStringLiteral("200"));  // never left: Apply clamps it
  SetChecked(w.Midi().SynthEngine, false);
  w.Midi().OutputDevCombo->setCurrentIndex(1);
  w.Midi().ComboMidiInputs->setCurrentIndex(1);
  w.Option1Press(2);
  // The slider counts whole seconds while the setting holds milliseconds: position 5 is stored as
  // 5000.
  w.Audio().SliderFW->setPos(5);
  colour = QColor(10, 20, 30);
  w.Option1Press(3);
  w.findChild<QPushButton*>(QStringLiteral("CommandCD(0)"))->click();
  // The colour dialog starts from the stored colour, which is converted from the settings' number
  // to a QColor.
  EXPECT_EQ(colourAsked, ColourOf(Settings().ChrdCol));
  w.General().ComboLanguage->setCurrentIndex(6);
  // The language flag is raised as soon as the list changes, while the language file and the
  // settings wait for Apply.
  EXPECT_TRUE(OptionsChangeFlags().languageChanged);
  // Nothing has reached the settings yet.
  EXPECT_EQ(Settings().Autostart, 1);
  EXPECT_EQ(Row("Autostart"), "1");

  // Ctrl+Return does the same as the Apply button.
  QTest::keyClick(&w, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(host.applied, 1);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Row("Autostart"), "0");
  EXPECT_EQ(Row("SpaceFN"), "2");
  EXPECT_EQ(Row("Tko Vol"), "33");
  EXPECT_EQ(Row("Metron v2"), "127");
  EXPECT_EQ(Row("FF audio ms"), "5000");
  // The swatch colour 10, 20, 30 becomes 10 + 5120 + 1966080 = 1971210.
  EXPECT_EQ(Row("ChrdCol"), std::to_string(10 + 256 * 20 + 65536 * 30));
  EXPECT_EQ(Row("Midi device 0 for first default window"), "1");
  EXPECT_EQ(Row("MidiIn"), "1");
  EXPECT_EQ(Row("kar antls"), "#TRUE#");
  // The language is kept in a file of its own, as the code followed by a line end, and not in a
  // row of the options file.
  EXPECT_EQ(tb::testing::ReadBytes(Paths().LanguageFilePath), "NL\r\n");
  EXPECT_EQ(LanguageCode(), "NL");
  // The closing opened the chosen MIDI output and input with the settings now in force.
  EXPECT_EQ(GetMidiOutState(1), "OPEN");
  // List position 1 opens input number 0, so input numbers run one behind the list. The row
  // "MidiIn" keeps the list position.
  EXPECT_EQ(OpenMidiInputNumber(), 0);
}

TEST_F(OptionsWindow, NothingChosenInTheWindowReachesTheSettingsBeforeApply) {
  // These values are shown differently from how they are stored, so a page that wrote back its own
  // view while filling would be caught here.
  Settings().SongListInKarmon = true;
  Settings().PosSlist = 0;
  Settings().ListOrder = "ORDINE DESC";
  Store();
  const std::string before = OptionsFile();
  const auto values = AllRowValues();
  const std::string picture = docs.path() + "/pic.bmp";
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(picture));
  OpzioniW& w = Open();
  // Every page is filled on purpose: filling sets controls, and their handlers must leave the
  // settings alone while it runs.
  for (int page = 0; page < OpzioniW::kPages; ++page) w.Option1Press(page);
  w.Karaoke().ComboTema->setCurrentIndex(7);
  files.chosen = picture;
  w.findChild<QPushButton*>(QStringLiteral("CmdBanner(0)"))->click();
  font = StdFont{QStringLiteral("Carlito"), 96};
  w.findChild<QPushButton*>(QStringLiteral("cmdFont"))->click();
  w.Audio().CheckRtDriver[1]->click();
  w.MidiAdvanced().TextSysEx->setPlainText(QStringLiteral("F0 41 F7"));
  // The stored "ORDINE DESC" is translated for the list only. The comparison of all values below
  // proves that the setting keeps its stored wording.
  EXPECT_EQ(w.SongList().ComboListOrder->currentText().toStdString(), "CUSTOM_ORDER DESC");
  EXPECT_FALSE(w.SongList().CheckSlistMon->isChecked());
  EXPECT_EQ(AllRowValues(), values);
  w.CommandExit_Click();
  EXPECT_EQ(OptionsFile(), before);
  EXPECT_EQ(AllRowValues(), values);
  // The font was chosen in the dialog, yet the host's display font changes only with Apply.
  EXPECT_EQ(host.displayFont.Name.toStdString(), "Verdana");
}

TEST_F(OptionsWindow, WhatTheDialogsChoseIsStoredByApply) {
  const std::string picture = docs.path() + "/pic.bmp";
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(picture));
  OpzioniW& w = Open();
  w.Option1Press(4);
  EXPECT_EQ(w.Karaoke().ComboTema->currentIndex(), 41);  // the stored theme, not applied again
  // Choosing a theme takes over its colours and its picture, so it comes before the banner and the
  // font, which are then chosen on top of it.
  w.Karaoke().ComboTema->setCurrentIndex(40);
  files.chosen = picture;
  w.findChild<QPushButton*>(QStringLiteral("CmdBanner(0)"))->click();
  font = StdFont{QStringLiteral("Carlito"), 96, true};
  fontColour = 0x0000FF;
  w.findChild<QPushButton*>(QStringLiteral("cmdFont"))->click();
  EXPECT_EQ(w.Karaoke().ComboExtraDim->currentText().toStdString(), "60 %");
  // Above a full percentage: 250 % is limited to 100 %, which Apply stores as the factor 1.0.
  w.Karaoke().ComboExtraDim->setEditText(QStringLiteral("250 %"));
  // A cancelled picture dialog changes nothing.
  files.chosen.reset();
  w.findChild<QPushButton*>(QStringLiteral("Command6"))->click();
  w.CmdAPPLY_Click();
  const ProgramSettings& o = Settings();
  EXPECT_EQ(o.Theme, 40);
  // The row and the running setting differ here. The file keeps the theme's path, while the
  // running setting is empty because no picture can be found there.
  EXPECT_EQ(o.ImageKar, "");  // the theme picture is not installed in the test folder
  EXPECT_EQ(Row("ImageKar"), "\"" + ThemePicturePath(40) + "\"");
  EXPECT_EQ(o.banner, picture);
  EXPECT_EQ(o.OutColorShadow, ThemeOf(40).edge);
  EXPECT_EQ(o.ColoreKaraoke[0], ThemeOf(40).filling);
  EXPECT_EQ(o.BackText[0], 0x0000FF);  // the font dialog's colour
  EXPECT_EQ(o.KaraokeFont, "Carlito");
  // The dialog's size of 96 arrives as 72, both in the setting and in the font handed to the host.
  EXPECT_EQ(o.FontSizeMain, 72);
  EXPECT_TRUE(o.Mbld);
  EXPECT_EQ(host.displayFont.Size, 72);
  EXPECT_FLOAT_EQ(o.ScLine, 1.0f);
}

TEST_F(OptionsWindow, AMissingDeviceKeepsItsValueUntilApply) {
  Settings().MidiDevice0ForFirstDefaultWindow = 5;
  Settings().n2ndtrakAudio = 9;
  Store();
  OpzioniW& w = Open();
  const std::vector<std::string> told = Titles();
  // Each stored device that is absent is reported once, by the title of its message.
  EXPECT_EQ(std::count(told.begin(), told.end(), "MIDI device not found"), 1);
  EXPECT_EQ(std::count(told.begin(), told.end(), "AUDIO device not found"), 1);
  EXPECT_EQ(Settings().MidiDevice0ForFirstDefaultWindow, 5);
  // Two devices plus the placeholder. It follows the devices found, so their positions still equal
  // their device numbers.
  EXPECT_EQ(w.Midi().OutputDevCombo->count(), 3);
  EXPECT_EQ(w.Midi().OutputDevCombo->currentIndex(), 2);
  EXPECT_EQ(w.Midi().OutputDevCombo->currentText().toStdString(), "!! MIDI device not found");
  w.CommandExit_Click();
  EXPECT_EQ(Row("Midi device 0 for first default window"), "5");

  OpzioniW& again = Open();
  again.Audio().ComboAudio3->setCurrentIndex(1);  // a device chosen in place of the missing one
  again.CmdAPPLY_Click();
  // The list was left on its placeholder at position 2. DevicePosition() sees that this equals
  // missingAt and returns the replacement 0, so Apply stores a device that exists in place of 5.
  EXPECT_EQ(Row("Midi device 0 for first default window"), "0");
  // Position 1 is not the placeholder, so it is stored as it stands.
  EXPECT_EQ(Row("2ndtrak audio"), "1");
}

TEST_F(OptionsWindow, WithoutDevicesTheListsShowTheirPlaceholders) {
  midiOutputs = 0;
  control.table.names.clear();
  OpzioniW& w = Open();
  const std::vector<std::string> told = Titles();
  // One message for the output list and one for the metronome's list, since each checks its own
  // stored device.
  EXPECT_EQ(std::count(told.begin(), told.end(), "MIDI device not found"), 2);
  EXPECT_EQ(w.Midi().OutputDevCombo->currentText().toStdString(), "!! Error NO DEVICE");
  EXPECT_EQ(w.Midi().OutputDevMetronomo->currentText().toStdString(), "!! Error NO DEVICE");
  EXPECT_EQ(w.Audio().ComboAudio->currentText().toStdString(), "!! Error NO AUDIO DEVICE");
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text().toStdString(), "Midi devices found: 0");
}

TEST_F(OptionsWindow, DeviceEntriesAndOddChannelPairs) {
  control.table.names = {"Card", "Interface"};
  // Three channels cannot be paired evenly: the list offers Ch1 + Ch2 and then Ch3 by itself.
  control.table.channels = {2, 3};
  Settings().AsioDriver = true;
  Settings().AudioDevice0ForDefault = 1;
  Settings().Asout[1] = 8;  // beyond the list: the first pair shows
  Store();
  midiOutputs = 20;
  midiNames.assign(20, "Port");
  OpzioniW& w = Open();
  // The list stops at 16 entries although 20 outputs exist; the label still tells the real number.
  EXPECT_EQ(w.Midi().OutputDevCombo->count(), 16);
  EXPECT_EQ(w.Midi().OutputDevCombo->itemText(0).toStdString(), "Device name(Default Windows) 1: Port");
  EXPECT_EQ(w.Midi().OutputDevCombo->itemText(1).toStdString(), "Device name 2: Port");
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text().toStdString(), "Midi devices found: 20");
  EXPECT_EQ(w.Audio().ComboAudio->itemText(0).toStdString(), "Card[ASIO]");
  QComboBox* pairs = w.Audio().ComboAsioMultiOut[1];
  ASSERT_EQ(pairs->count(), 2);
  EXPECT_EQ(pairs->itemText(0).toStdString(), "Ch1 + Ch2");
  EXPECT_EQ(pairs->itemText(1).toStdString(), "Ch3");
  EXPECT_EQ(pairs->currentIndex(), 0);
  // Showing the first pair instead does not touch the stored 8; only a choice followed by Apply
  // replaces it.
  EXPECT_EQ(Settings().Asout[1], 8);
  pairs->setCurrentIndex(1);
  w.CmdAPPLY_Click();
  // What is stored is the pair's first channel counted from 0, not its position: position 1 gives
  // 2.
  EXPECT_EQ(Row("Asout1"), "2");
}

TEST_F(OptionsWindow, MetronomeMethodsFollowTheSynthEngineBox) {
  OpzioniW& w = Open();
  w.Option1Press(1);
  // Switching the synth off swaps the enabled lists: the MIDI output becomes available and the
  // synth's audio output does not.
  SetChecked(w.Midi().SynthEngine, false);
  ASSERT_EQ(w.Midi().ComboMetMethod->count(), 4);
  EXPECT_EQ(w.Midi().ComboMetMethod->itemText(0).toStdString(), "Midi metronome (Default)");
  EXPECT_EQ(w.Midi().ComboMetMethod->itemText(2).toStdString(), "[DISABLED]Midi metronome -> OUT 3");
  EXPECT_TRUE(w.Midi().OutputDevCombo->isEnabled());
  EXPECT_FALSE(w.Midi().ComboAudioS->isEnabled());
  // The change of engine is flagged at once, so that Apply knows to set up the engines again.
  EXPECT_TRUE(OptionsChangeFlags().settingsChanged);
  SetChecked(w.Midi().MidiAndSynth, true);
  // Using both together implies the synth, so this box ticks the other one again while the MIDI
  // output stays enabled.
  EXPECT_TRUE(w.Midi().SynthEngine->isChecked());
  EXPECT_TRUE(w.Midi().OutputDevCombo->isEnabled());
  EXPECT_FALSE(w.Midi().OutputDevMetronomo->isEnabled());
  // A method through OUT 3 without a second device asks, and Yes shows the audio page.
  box.answer = 1;
  w.Midi().ComboMetMethod->setCurrentIndex(2);
  EXPECT_EQ(w.CurrentPage(), 2);
  EXPECT_TRUE(w.Audio().CheckUseSecondDevice->isChecked());
  // The thicker outline draws the eye to the setting that the question was about.
  EXPECT_EQ(w.Audio().Shape1[2]->lineWidth(), 3);
}

TEST_F(OptionsWindow, VideoPageRules) {
  Settings().vlctempo = true;
  Settings().Tbffmode = true;
  Store();
  OpzioniW& w = Open();
  w.Option1Press(5);
  EXPECT_TRUE(w.Video().CheckVideoTempo->isChecked());
  // Ticked but locked: the box shows the stored value without letting it be changed. Apply still
  // writes it as true.
  EXPECT_FALSE(w.Video().CheckVideoTempo->isEnabled());
  EXPECT_TRUE(w.Video().CheckVideoProp->isEnabled());
  EXPECT_TRUE(w.Video().CheckOSXFFAdv->isChecked());
  // The two video boxes exclude each other from the keyboard as from the mouse.
  w.Video().CheckNoExtVideo->click();
  QTest::keyClick(w.Video().CheckVideoOnlyKar, Qt::Key_Space);
  EXPECT_TRUE(w.Video().CheckVideoOnlyKar->isChecked());
  EXPECT_FALSE(w.Video().CheckNoExtVideo->isChecked());
  SetChecked(w.Video().CheckCDG[3], false);
  // The fourth box depends on the third and is disabled as soon as that one is cleared.
  EXPECT_FALSE(w.Video().CheckCDG[4]->isEnabled());
  w.CmdAPPLY_Click();
  EXPECT_EQ(Row("vlctempo"), "#TRUE#");
  EXPECT_EQ(Row("Non nint 2nd video"), "#FALSE#");
  EXPECT_EQ(Row("onlyEXTvideo"), "#TRUE#");
}

TEST_F(OptionsWindow, SysExListIsCheckedWhenLeftAndStoredByApply) {
  OpzioniW& w = Open();
  w.Option1Press(7);
  SetChecked(w.MidiAdvanced().CheckSysList, true);
  w.MidiAdvanced().TextSysEx->setPlainText(QStringLiteral("F0 41 10"));
  // The event is sent straight to the text box, so the check does not depend on the test window
  // having the real keyboard focus.
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(w.MidiAdvanced().TextSysEx, &leave);
  ASSERT_FALSE(box.calls.empty());
  EXPECT_EQ(box.calls.back().text, "Invalid SysEx messages. Rewrite them correctly");
  // A refused list is emptied and its box cleared, which leaves no half-valid messages for Apply
  // to store.
  EXPECT_TRUE(w.MidiAdvanced().TextSysEx->toPlainText().isEmpty());
  EXPECT_FALSE(w.MidiAdvanced().CheckSysList->isChecked());
  SetChecked(w.MidiAdvanced().CheckSysList, true);
  w.MidiAdvanced().TextSysEx->setPlainText(QStringLiteral("f0 41 f7\nF0 43 10 F7\n"));
  w.CmdAPPLY_Click();
  // Stored in capitals with a bar for each line break, including the last one: two lines ending in
  // a break give two bars.
  EXPECT_EQ(Settings().SysExlist, "F0 41 F7|F0 43 10 F7|");
  EXPECT_TRUE(Settings().SysexDtail);
}

TEST_F(OptionsWindow, PagesThatWereNeverShownStoreTheirValuesUnchanged) {
  const auto values = AllRowValues();
  OpzioniW& w = Open();
  // Nothing beyond the opening page was shown, so Apply must not store the empty controls of the
  // other pages over good values.
  w.CmdAPPLY_Click();
  EXPECT_EQ(host.applied, 1);
  // Apply sets only what its rules set: the anti-aliased font, whatever the box showed.
  const auto after = AllRowValues();
  // Counted rather than compared as a whole, so that a failure tells how many values changed.
  int differing = 0;
  for (size_t i = 0; i < values.size(); ++i) differing += values[i] != after[i];
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(Settings().karAntls);
}

TEST_F(OptionsWindow, ResetAndMinimumSettings) {
  Settings().RisTimer = 40;
  Settings().KaraokeFont = "Courier";
  Store();
  OpzioniW& w = Open();
  w.Option1Press(7);
  // An edit pending on a page must not survive the reset: the row below holds the default 5,
  // neither 60 nor the stored 40.
  w.MidiAdvanced().SliderRis->setPos(60);  // dropped by the reset
  w.Command3_Press(0);
  EXPECT_EQ(box.calls.back().text, "Attention all options and settings will be reset. Proceed ?");
  EXPECT_EQ(Row("RisTimer"), "5");
  EXPECT_EQ(Row("Karaoke Font"), "\"Verdana\"");
  EXPECT_TRUE(OptionsChangeFlags().settingsChanged);

  Settings().KaraokeFont = "Courier";
  Store();
  OpzioniW& second = Open();
  // The second button resets a part of the settings, so the font set above has to remain.
  second.Command3_Press(1);
  EXPECT_EQ(Row("Karaoke Font"), "\"Courier\"");  // the audio and MIDI part only

  OpzioniW& third = Open();
  third.cmdAuto_Click();
  EXPECT_EQ(Row("MTTASK MidiEngine"), "1");
  // The row and the running value use different numbers for the same choice: 1 in the file is 3 in
  // memory.
  EXPECT_EQ(Settings().MTTASKMidiEngine, 3);
  EXPECT_EQ(Row("Karaoke Font"), "\"Arial\"");
  EXPECT_EQ(Row("RisTimer"), "10");

  // With No the minimum settings change nothing and the window stays open.
  box.answer = 2;
  OpzioniW& fourth = Open();
  const std::string before = OptionsFile();
  fourth.cmdAuto_Click();
  EXPECT_TRUE(fourth.isVisible());
  EXPECT_EQ(OptionsFile(), before);
}

TEST_F(OptionsWindow, ExportAndImportRoundTrip) {
  // Given without an extension; the export adds .1601 itself.
  const std::string exported = docs.path() + "/mine";
  OpzioniW& w = Open();
  files.chosen = exported;
  w.vbkExport_Click();
  EXPECT_EQ(files.offered.back(), Paths().UserFolderPath + "/Options");
  EXPECT_EQ(files.filters.back(), "Tamboro Options  (*.1601)|*.1601");
  // The export is an exact copy of the options file, not a new writing of the settings.
  EXPECT_EQ(tb::testing::ReadBytes(exported + ".1601"), OptionsFile());

  // Three states are told apart from here on: the exported file with RisTimer 5, the changed one
  // with 77, and whichever is in force.
  const std::string saved = OptionsFile();
  Settings().RisTimer = 77;
  Store();
  const std::string changed = OptionsFile();
  OpzioniW& second = Open();
  files.chosen = exported + ".1601";
  Settings().OptionsFileBehind = true;  // as after a save that failed: the import is read all the same
  second.vbkimport_Click();
  EXPECT_EQ(box.calls.back().text, "OK");
  EXPECT_EQ(OptionsFile(), saved);
  // The import keeps the replaced file beside the new one under .bak.
  EXPECT_EQ(tb::testing::ReadBytes(Paths().OptionsFilePath + ".bak"), changed);
  // The imported values take effect at once and the open window is filled again from them, before
  // any Apply.
  EXPECT_EQ(Settings().RisTimer, 5);
  EXPECT_TRUE(second.isVisible());
  // Cancel puts the file back as it was before the import.
  second.CommandExit_Click();
  EXPECT_EQ(OptionsFile(), changed);
  // Cancel undoes the import in memory as well as in the file.
  EXPECT_EQ(Settings().RisTimer, 77);

  // A file that is no options file is refused and changes nothing; a cancelled dialog says nothing.
  OpzioniW& third = Open();
  const std::string bad = docs.path() + "/bad.1601";
  tb::testing::WriteBytes(bad, "not options");
  files.chosen = bad;
  // Counting the dialogs shows that the bad file causes exactly one message and the cancelled
  // choice none.
  const size_t asked = box.calls.size();
  third.vbkimport_Click();
  ASSERT_EQ(box.calls.size(), asked + 1);
  EXPECT_EQ(box.calls.back().text, "* - Invalid file");
  EXPECT_EQ(OptionsFile(), changed);
  files.chosen.reset();
  third.vbkimport_Click();
  EXPECT_EQ(box.calls.size(), asked + 1);
}

TEST_F(OptionsWindow, ExportToAnExistingFileAsksFirst) {
  const std::string target = docs.path() + "/old.1601";
  tb::testing::WriteBytes(target, "old");
  OpzioniW& w = Open();
  files.chosen = target;
  box.answer = 2;
  w.vbkExport_Click();
  EXPECT_EQ(box.calls.back().text, "File already exists, overwrite the file?");
  EXPECT_EQ(tb::testing::ReadBytes(target), "old");
  EXPECT_TRUE(w.isVisible());
  box.answer = 1;
  w.vbkExport_Click();
  // The same window asks again, and with Yes the old contents are replaced completely.
  EXPECT_EQ(tb::testing::ReadBytes(target), OptionsFile());
}

TEST_F(OptionsWindow, KaraokeModeSevenIsRefusedWithoutTheLyricView) {
  // This flag is shared by the process, so it is put back at the end for the tests that follow.
  Ui().DxViewUnusable = true;
  Settings().ModalitaKaraoke = 7;
  Store();
  OpzioniW& w = Open();
  w.Option1Press(4);
  EXPECT_EQ(box.calls.back().text, "Not available here.");
  // The refusal comes while the page is being filled, and the list falls back to position 1.
  EXPECT_EQ(w.Karaoke().ComboKar[0]->currentIndex(), 1);
  Ui().DxViewUnusable = false;
}

TEST_F(OptionsWindow, SongListPageMapsItsLists) {
  Settings().SlistWidth = 2500;
  Settings().RowsSlist = 2;
  Settings().CellSizeY = 16;
  Settings().PosSlist = 1;
  Store();
  OpzioniW& w = Open();
  w.Option1Press(6);
  // A width between the list's entries is shown as one of them, and Apply then writes that entry's
  // own value: 2500 comes back as 2200 although nobody touched the list.
  EXPECT_EQ(w.SongList().ComboSlistWidth->currentText().toStdString(), "Very tight");
  EXPECT_FALSE(w.SongList().ComboSlistWidth->isEnabled());
  EXPECT_EQ(w.SongList().ComboRowList->currentIndex(), 0);
  EXPECT_EQ(w.SongList().ComboCellHeight->currentText().toStdString(), "16 Pt.");
  // Ticked and cleared again, the box leaves the list beside it at position 1, which Apply then
  // stores.
  SetChecked(w.SongList().CheckIntP, true);
  SetChecked(w.SongList().CheckIntP, false);
  EXPECT_EQ(w.SongList().ComboInterpMet->currentIndex(), 1);
  // The position decides which controls count: at 1 the width is locked, at 2 the width is free
  // and the monitor box is locked.
  w.SongList().ComboPosSlist->setCurrentIndex(2);
  EXPECT_FALSE(w.SongList().CheckSlistMon->isEnabled());
  EXPECT_TRUE(w.SongList().ComboSlistWidth->isEnabled());
  w.CmdAPPLY_Click();
  EXPECT_EQ(Row("SlistWidth"), "2200");
  EXPECT_EQ(Row("Pos Slist"), "2");
  EXPECT_EQ(Row("SongListInterprPos"), "1");
}


TEST_F(OptionsWindow, GeneralPageListsAndNumbers) {
  Settings().DelayMS = 1500;
  Settings().TkoVol = 25;
  Settings().dbbuff = 0;
  Settings().cpuarch = 1;
  Store();
  LanguageCode() = "de";  // no code of the list: no selection, kept and written again
  OpzioniW& w = Open();
  EXPECT_EQ(w.General().ComboWait->currentText().toStdString(), "1500");
  EXPECT_EQ(w.General().ComboTko->currentText().toStdString(), "25 %");
  EXPECT_EQ(w.General().ComboDBBuffer->currentText().toStdString(), "AUTO (Restart)");
  EXPECT_EQ(w.General().ComboCpuArch->currentText().toStdString(), "Intel CPU");
  EXPECT_EQ(w.General().ComboLanguage->currentIndex(), -1);
  // Filling the list without finding the code must not look like a change of language.
  EXPECT_FALSE(OptionsChangeFlags().languageChanged);
  w.General().ComboDBBuffer->setCurrentIndex(4);
  w.General().ComboTko->setEditText(QStringLiteral("250 %"));  // beyond a percentage
  w.General().ComboCpuArch->setCurrentIndex(0);
  w.CmdAPPLY_Click();
  EXPECT_EQ(Row("Delay..MS"), "1500");
  // Positions and stored values are unrelated here: 0 shows as AUTO and the entry at position 4
  // stores 65535.
  EXPECT_EQ(Row("dbbuff"), "65535");
  EXPECT_EQ(Row("Tko Vol"), "100");
  EXPECT_EQ(Row("cpuarch"), "0");
  EXPECT_EQ(tb::testing::ReadBytes(Paths().LanguageFilePath), "de\r\n");
}

TEST_F(OptionsWindow, AudioPageSlidersBoxesAndDrivers) {
  Settings().FFAudioMs = 2500;
  Settings().Smoothin = 1500;
  Settings().AudioDeviceSec1ForNoUse = -1;
  Settings().Wasapi = true;
  Settings().AsioDriver = false;
  Settings().Asout[1] = 6;
  Store();
  OpzioniW& w = Open();
  w.Option1Press(2);
  // The slider has whole seconds only. 2500 shows as 2, and Apply writes 2000 even if the slider
  // is not moved.
  EXPECT_EQ(w.Audio().SliderFW->Pos(), 2);
  // 1500 is above the slider's upper end, so 1000 is shown and later stored.
  EXPECT_EQ(w.Audio().LabelIN->text().toStdString(), "1000");
  EXPECT_FALSE(w.Audio().CheckUseSecondDevice->isChecked());
  EXPECT_EQ(w.Audio().ComboAudio2->currentIndex(), 0);
  w.Audio().ComboAudio2->setCurrentIndex(1);  // without the box ticked OUT 2 stays unused
  // The two drivers exclude each other: ticking the first clears the second, and the user is told
  // to restart.
  w.Audio().CheckRtDriver[0]->click();
  EXPECT_FALSE(w.Audio().CheckRtDriver[1]->isChecked());
  EXPECT_TRUE(Settings().Wasapi);  // the driver changes at Apply
  EXPECT_EQ(box.calls.back().text, "Restart tamboro to read new devices");
  w.Audio().labelbaseVol1->setText(QStringLiteral("150"));
  w.CmdAPPLY_Click();
  EXPECT_EQ(Row("FF audio ms"), "2000");
  EXPECT_EQ(Row("Smoothin"), "1000");
  EXPECT_EQ(Row("Audio device Sec -1 for NoUse"), "-1");
  EXPECT_EQ(Row("AsioDriver"), "#TRUE#");
  EXPECT_EQ(Row("Asout1"), "6");  // the pairs were never listed in this opening
  EXPECT_EQ(Row("Wasapi"), "#FALSE#");
  EXPECT_EQ(Settings().BaseMtkVol, 100);
}

// The latency beside the buffer follows what the control reports of the open device, and
// stays empty without one.
TEST_F(OptionsWindow, AudioPageShowsTheOutputLatencyTheServerReports) {
  struct LatencyControl : TableControl {
    int32_t OutputLatencyMs() override { return latencyMs; }
    int32_t latencyMs = -1;
  } reporting;
  SetViz3od(&reporting);
  // Below 0 means that no latency is known and leaves the label empty; 0 is a real value and shows
  // as "0 ms".
  for (int32_t ms : {-1, 0, 23, 210}) {
    SCOPED_TRACE(ms);
    reporting.latencyMs = ms;
    // A page is filled once per opening, so each value needs a newly opened window to be read.
    OpzioniW& w = Open();
    w.Option1Press(2);
    EXPECT_EQ(w.Audio().LabelOutputLatency->text().toStdString(), ms < 0 ? "" : std::to_string(ms) + " ms");
    EXPECT_EQ(w.Audio().LabelBuff[0]->text().toStdString(), "200");  // the setting stays beside its slider
  }
  // The window goes before the local control does, since it asks that object for the latency. The
  // pointer is cleared so that nothing reaches the deleted window, and the fixture's own control
  // is put back.
  delete window;
  window = nullptr;
  SetViz3od(&control);
}

TEST_F(OptionsWindow, ChordsPageListsAndTextFont) {
  Settings().ChrdNotate = -1;
  Settings().Chrdbarsize = 22;
  Settings().Chordbarcells = 4;
  Settings().ChbScrll = false;
  Settings().svechmd = 2;
  Settings().txtf = 0x123456;
  Store();
  OpzioniW& w = Open();
  w.Option1Press(3);
  // The list runs one ahead of the setting: -1 is position 0, and position 2 is stored as 1.
  EXPECT_EQ(w.Chords().ComboNotation->currentIndex(), 0);
  EXPECT_EQ(w.Chords().ComboBarSize->currentText().toStdString(), "22 Pt.");
  EXPECT_EQ(w.Chords().ComboChordBarCells->currentText().toStdString(), "4 Cells");
  EXPECT_EQ(w.Chords().ComboSaveChordsMode->currentText().toStdString(), "Yamaha XF Chords ");
  EXPECT_FALSE(w.Chords().CheckScrollChord[1]->isEnabled());
  SetChecked(w.Chords().CheckScrollChord[0], true);
  EXPECT_TRUE(w.Chords().CheckScrollChord[1]->isEnabled());
  w.Chords().ComboNotation->setCurrentIndex(2);
  w.Chords().ComboChordBarCells->setCurrentIndex(5);
  font = StdFont{QStringLiteral("Carlito"), 96};
  w.findChild<QPushButton*>(QStringLiteral("CMD_TXTFNT"))->click();
  colour.reset();  // a cancelled colour dialog keeps the swatch
  w.findChild<QPushButton*>(QStringLiteral("CmdTXTCOL(1)"))->click();
  w.CmdAPPLY_Click();
  EXPECT_EQ(Row("ChrdNotate"), "1");
  // The position is not the number of cells: the entry at position 5 stores 8.
  EXPECT_EQ(Row("Chordbarcells"), "8");
  EXPECT_EQ(Settings().txts, 72);
  EXPECT_EQ(Settings().txtf2, "Carlito");
  EXPECT_EQ(Settings().txtf, 0x123456);
}

TEST_F(OptionsWindow, MidiAdvancedPageMapsItsControls) {
  Settings().MTTASKMidiEngine = 4;
  Settings().RisTimer = 1;
  Settings().ModalitaNoteOff = 1;
  Settings().LightEvent = 1;
  Settings().MidiSwait = 40;
  Settings().SysExlist = "F0 41 F7|F0 43 F7";
  Store();
  OpzioniW& w = Open();
  w.Option1Press(7);
  EXPECT_EQ(w.MidiAdvanced().ComboMTask->currentIndex(), 2);
  // The slider begins at 2, so a stored 1 is raised when shown and Apply writes 2.
  EXPECT_EQ(w.MidiAdvanced().SliderRis->Pos(), 2);
  // This box is inverted: a stored 1 shows as cleared, and ticking it stores 0. LightLoad below
  // reads straight.
  EXPECT_FALSE(w.MidiAdvanced().noteOFF->isChecked());
  EXPECT_TRUE(w.MidiAdvanced().LightLoad->isChecked());
  EXPECT_EQ(w.MidiAdvanced().ComboWaitPrimaNota->currentText().toStdString(), "40");
  EXPECT_EQ(w.MidiAdvanced().TextSysEx->toPlainText().toStdString(), "F0 41 F7\nF0 43 F7");
  w.MidiAdvanced().noteOFF->click();
  w.MidiAdvanced().LightLoad->click();
  w.MidiAdvanced().ComboMTask->setCurrentIndex(0);
  w.CmdAPPLY_Click();
  EXPECT_EQ(Row("Modalita noteOff"), "0");
  EXPECT_EQ(Row("Light event"), "0");
  EXPECT_EQ(Row("MTTASK MidiEngine"), "0");
  EXPECT_EQ(Row("RisTimer"), "2");
  // Bars become line breaks for editing and turn back into bars on Apply; a list without a closing
  // bar does not gain one.
  EXPECT_EQ(Row("SysExlist"), "\"F0 41 F7|F0 43 F7\"");
}

TEST_F(OptionsWindow, MidiPageListsAndTheSoundBank) {
  Settings().defMelTr = 4;
  Settings().noloadtrk = 0;
  Settings().CSF2 = "x";
  Store();
  OpzioniW& w = Open();
  w.Option1Press(1);
  EXPECT_EQ(w.Midi().ComboMelodyTrack->currentText().toStdString(), "4 (standard midi)");
  EXPECT_EQ(w.Midi().ComboIgnoreTrack->currentText().toStdString(), "<off>");
  EXPECT_EQ(w.Midi().LabelWlse->text().toStdString(), "Tamboro GS/GM+ bank 110MB ver 9.00");
  EXPECT_EQ(w.Midi().ComboMetS[1]->count(), 128);
  // Three limits are passed on purpose and corrected by Apply: -1500 stops at -999, 50 is raised
  // to 80, and 99.5 is rounded to 100.
  w.Midi().MeShT->setText(QStringLiteral("-1500"));
  w.Midi().LabelMaxDyn->setText(QStringLiteral("50"));
  w.Midi().labelbaseVol0->setText(QStringLiteral("99.5"));
  w.Midi().ComboIgnoreTrack->setCurrentIndex(16);
  files.chosen = "/sounds/Piano.sf2";
  w.findChild<QPushButton*>(QStringLiteral("CmdSythSf2(0)"))->click();
  // The label shows the file name alone, while the row stores the full path. Until Apply the
  // choice waits outside the settings, which still hold the old name.
  EXPECT_EQ(w.Midi().LabelWlse->text().toStdString(), "Piano.sf2");
  EXPECT_EQ(Settings().CSF2, "x");
  w.CmdAPPLY_Click();
  EXPECT_EQ(Row("Metr Shift"), "-999");
  EXPECT_EQ(Row("midiCompm"), "80");
  EXPECT_EQ(Row("BaseMidiVol"), "100");
  EXPECT_EQ(Row("noloadtrk"), "16");
  EXPECT_EQ(Row("CSF2"), "\"/sounds/Piano.sf2\"");
  EXPECT_TRUE(OptionsChangeFlags().settingsChanged);
}


// The clock thread reads the dynamics limits, the synth's switch and the metronome at every
// note, under the engine mutex: the pages store a copy that is swapped in under it whole
// (ThreadSanitizer watches this test).
TEST_F(OptionsWindow, TheMidiPageChangesWhatTheClockThreadReadsUnderTheEngineMutex) {
  OpzioniW& w = Open();
  w.Option1Press(1);
  {
    // The reader takes the engine mutex as the clock thread does. The sum has no meaning of its
    // own; it makes the function read every listed field.
    tb::testing::LockedReader clock(EngineMutex(), [] {
      const ProgramSettings& s = Settings();
      return long(s.midiCompm + s.midiCompM + int(s.SoundFonts) + int(s.midiComp) + int(s.midiTse) + s.BaseMidiVol +
                  s.MetrShift + s.Metron1 + s.MetronV1 + int(s.LOCmode));
    });
    // Five stores while the other thread reads, with 100 to 104 as values. ReadOptionsFromDialog()
    // is called directly so that the window stays open between them.
    for (int i = 0; i < 5; ++i) {
      w.Midi().LabelMaxDyn->setText(QString::number(100 + i));
      w.ReadOptionsFromDialog();
    }
    // Without this wait the block could end before the reader ran again after the last swap.
    // Leaving the block then ends the reader, so the check below needs no lock.
    clock.WaitForAnotherRead();
  }
  EXPECT_EQ(Settings().midiCompm, 104);
}

TEST_F(OptionsWindow, RefusedPicturesAndCancelledFontsChangeNothing) {
  const std::string large = docs.path() + "/large.jpg";
  tb::testing::WriteBytes(large, "x");
  // One byte over the limit: 16 * 1024 * 1024 + 1 is 16777217. Resizing gives the file its length
  // without writing that much data.
  std::filesystem::resize_file(large, 16 * 1024 * 1024 + 1);
  const std::string bannerBefore = Settings().banner;
  const std::string fontBefore = Settings().KaraokeFont;
  OpzioniW& w = Open();
  w.Option1Press(4);
  files.chosen = large;
  w.findChild<QPushButton*>(QStringLiteral("CmdBanner(0)"))->click();
  EXPECT_EQ(box.calls.back().text, "Image file too large! \r\n Maximum size allowed 16MB");
  // An empty answer stands for a cancelled font dialog; Apply afterwards has to keep the old font
  // in the settings and at the host.
  font.reset();
  w.findChild<QPushButton*>(QStringLiteral("cmdFont"))->click();
  w.CmdAPPLY_Click();
  EXPECT_EQ(Settings().banner, bannerBefore);
  EXPECT_EQ(Settings().KaraokeFont, fontBefore);
  EXPECT_EQ(host.displayFont.Name.toStdString(), "Verdana");
}

}  // namespace
}  // namespace tb::testing
