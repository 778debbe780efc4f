/*
 * Checks what SetDefaultOptions leaves in the shared Settings() object, with 0 for a full reset
 * and -1 for a partial one. The fixture first writes a user-dirs file and a cpuinfo into temporary
 * folders, so the reset reads known text instead of the machine's own. The tests change fields,
 * run the reset and read the same object back, often through a reference taken before the call.
 */
#include "settings/default_settings.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/os/machine.h"
#include "settings/test_support.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

class DefaultSettings : public testing::SettingsTest {
 protected:
  DefaultSettings() {
    // The tests expect $HOME to become docs.path(), so MedExpDir ends as that path plus "/My
    // Desk". The space in the name shows that the value is read up to its closing quote.
    docs.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/My Desk\"\n");
    UseCpu("Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz");
  }
  // A destructor's body runs before the members are destroyed, so the process-wide proc folder
  // stops naming proc's path while proc still lives.
  ~DefaultSettings() override { os::SetProcFolder(""); }

  void UseCpu(const std::string& name) {
    proc.Write("cpuinfo", "processor\t: 0\nmodel name\t: " + name + "\ncpu MHz\t\t: 1800.0\n");
    os::SetProcFolder(proc.path());
  }
  tb::testing::TempFolder proc{"tb_settings_proc"};
};

TEST_F(DefaultSettings, AFullResetGivesTheDocumentedValues) {
  // Both flags are raised first, so the false expected at the end must have been written by the
  // reset.
  Settings().SyncSignatureOff = true;
  Settings().SmallLogoOff = true;
  SetDefaultOptions(0);
  const ProgramSettings& s = Settings();
  EXPECT_EQ(s.vismetdelay, 180);
  EXPECT_EQ(s.ImageKar, program.path() + "/res/tfs41.rsc");
  EXPECT_EQ(s.MedExpDir, docs.path() + "/My Desk");
  EXPECT_EQ(s.MedExpDir2, docs.path() + "/My Desk");
  EXPECT_EQ(s.F10Pathdef, Paths().UserFolderPath);
  EXPECT_EQ(s.tsynpath, docs.path() + "/TamboroPro");
  EXPECT_EQ(s.MTTASKMidiEngine, 4);
  EXPECT_EQ(s.WindowMode, 1);
  EXPECT_TRUE(s.Wasapi);
  EXPECT_EQ(s.WasBuff, 120);
  EXPECT_EQ(s.WasTim, 10);
  EXPECT_FALSE(s.video_vlcmode);
  EXPECT_TRUE(s.Tbffmode);
  EXPECT_TRUE(s.SoundFonts);
  EXPECT_EQ(s.cpuarch, 1);
  EXPECT_EQ(s.wmsgmode, 1);
  // Three bytes packed lowest first, 255, 255 and 128, which make 8454143.
  EXPECT_EQ(s.BackText[1], 255 + 256 * 255 + 65536 * 128);
  // Neighbours on the two sides of a change in the defaults: 9 is off, 10 is on.
  EXPECT_EQ(s.keypno[9], false);
  EXPECT_EQ(s.keypno[10], true);
  // The staff zoom starts at 1.0 in both sets, inside the panel's own 80 % .. 200 %.
  EXPECT_FLOAT_EQ(s.sheetfact, 1.0f);
  EXPECT_FLOAT_EQ(s.sheetfact2, 1.0f);
  EXPECT_EQ(s.cryoffs, -200);
  EXPECT_EQ(s.rtfs2, " ");
  EXPECT_EQ(s.SongbookColors[0], 136 + 65536 * 21);
  EXPECT_FALSE(s.SyncSignatureOff);
  EXPECT_FALSE(s.SmallLogoOff);

  char today[16];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(today, sizeof today, "%d/%m/%Y", &local);
  EXPECT_EQ(s.Dbdata, today);
}

TEST_F(DefaultSettings, TheProcessorKindIsTheMachinesNotTheMakersName) {
#if defined(__aarch64__) || defined(__arm__)
  constexpr int kExpected = 0;
#else
  constexpr int kExpected = 1;
#endif
  // One name has the maker's word in lower case, one is empty and others come from different
  // makers, yet the result must stay the kind fixed by the build target.
  for (const char* name : {"AMD Ryzen 7 5800X", "genuine intel inside", "", "Apple M2"}) {
    UseCpu(name);
    SetDefaultOptions(0);
    EXPECT_EQ(Settings().cpuarch, kExpected) << name;
  }
}

TEST_F(DefaultSettings, APartialResetKeepsTheLookOfTheProgram) {
  SetDefaultOptions(0);
  ProgramSettings& s = Settings();
  // The values differ from the defaults, so that a kept field cannot pass for a rewritten one:
  // vismetdelay is 3 here and 180 after a full reset.
  s.KaraokeFont = "Carlito";
  s.BGcl = 12345;
  s.ColoreKaraoke[1] = 777;
  s.RowsSlist = 9;
  s.PosSlist = 2;
  s.SLISTFONT = "DejaVu Sans";
  s.MTTASKMidiEngine = 0;
  s.AudioBuffer = 999;
  s.MidiVol = 5;
  s.SoundFonts = false;
  s.Tbffmode = false;
  s.tffres = 1;
  s.TSEeq[3] = 12;
  s.vismetdelay = 3;
  s.SyncSignatureOff = true;

  SetDefaultOptions(-1);
  EXPECT_EQ(s.KaraokeFont, "Carlito");
  EXPECT_EQ(s.BGcl, 12345);
  EXPECT_EQ(s.ColoreKaraoke[1], 777);
  EXPECT_EQ(s.RowsSlist, 9);
  EXPECT_EQ(s.PosSlist, 2);
  EXPECT_EQ(s.SLISTFONT, "DejaVu Sans");
  EXPECT_EQ(s.vismetdelay, 3);
  EXPECT_TRUE(s.SyncSignatureOff);
  // From here on come the playback and sound fields, which -1 does write: MidiVol goes from 5 back
  // to 100.
  EXPECT_EQ(s.MTTASKMidiEngine, 4);
  EXPECT_EQ(s.AudioBuffer, 200);
  EXPECT_EQ(s.MidiVol, 100);
  EXPECT_TRUE(s.SoundFonts);
  EXPECT_TRUE(s.Tbffmode);
  EXPECT_EQ(s.tffres, 1024);
  EXPECT_EQ(s.TSEeq[3], 0);
}

TEST_F(DefaultSettings, SomeRowsNoResetTouches) {
  ProgramSettings& s = Settings();
  // Raised once and read only after two full resets, so neither of them may write these three.
  s.scroIt = true;
  s.scroSt = true;
  s.iceoff = true;
  SetDefaultOptions(0);
  EXPECT_EQ(s.rtfs, 12);
  // The songbook's own first-call defaults come once per run; restoring the defaults
  // always resets it.
  s.rtfs = 99;
  s.SongbookColors[3] = 5;
  // If this call wrote the defaults a second time, rtfs would be 12 again instead of 99.
  InitSongbookDefaults();
  EXPECT_EQ(s.rtfs, 99);
  SetDefaultOptions(0);
  EXPECT_EQ(s.rtfs, 12);
  EXPECT_EQ(s.SongbookColors[3], 0x0000DE);
  EXPECT_TRUE(s.scroIt);
  EXPECT_TRUE(s.scroSt);
  EXPECT_TRUE(s.iceoff);
}

}  // namespace
}  // namespace tb
