#include "sound/user_sound_editor.h"

#include <gmock/gmock.h>

#include "platform/os/special_folders.h"
#include "sound/sound_tables.h"
#include "sound/user_sounds_test_fixture.h"
#include "testing/recording_dialog_box.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

class UserSoundEditorTest : public UserSoundsTest {
 protected:
  static UserSoundRecord Sound(const std::string& name) {
    UserSoundRecord s;
    s.Name = name;
    s.Program = 48, s.BankMsb = 8, s.BankLsb = 1;
    s.Controllers = {1, 2, 3, 4, 5, 6, 7, 8};
    return s;
  }
};

TEST_F(UserSoundEditorTest, TheTestSendsControllersBeforeBankAndProgramAndNeverController78) {
  SendEditorSound(3, Sound("Strings"));
  EXPECT_THAT(Sent(), ElementsAre("0:B2 47 01", "0:B2 4A 02", "0:B2 49 03", "0:B2 48 04", "0:B2 4B 05", "0:B2 4D 06",
                                  "0:B2 4C 08", "0:B2 00 08", "0:B2 20 01", "0:C2 30"));
}

TEST_F(UserSoundEditorTest, AStoredSoundIsCutTo32AndReadBackIntoTheNames) {
  RecordingDialogBox box;
  ASSERT_TRUE(StoreUserSound(21, Sound("A very long sound name that goes on and on")));
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(UserSounds().Sounds[21].Name, "A very long sound name that goes");
  EXPECT_EQ(UserSounds().Sounds[21].Controllers[6], 7);
  EXPECT_EQ(SoundTables().SoundNameTable[size_t(kFirstUserProgram + 20)], "A very long sound name t");
  UserSounds().Sounds[21] = {};
  ASSERT_TRUE(LoadUserSounds());
  EXPECT_EQ(UserSounds().Sounds[21].Program, 48) << "the file holds it";
}

TEST_F(UserSoundEditorTest, ASoundThatCannotBeWrittenIsToldAndKeptInMemory) {
  RecordingDialogBox box;
  os::SetProgramFolder((folder / "missing").string());
  EXPECT_FALSE(StoreUserSound(5, Sound("Kept")));
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_THAT(box.calls[0].text + box.calls[0].title, ::testing::HasSubstr("Cannot save"));
  EXPECT_EQ(UserSounds().Sounds[5].Program, 48);
  EXPECT_EQ(UserSounds().Sounds[5].Name.substr(0, 4), "Kept");
}

TEST(EditorTestNoteAt, TheTestPictureSpansNotes40To87AndVelocities30To124) {
  struct Case {
    int x, y, note, velocity;
  };
  // 40 + 0.22 x and 30 + 1.5 y to the nearest, halves to even.
  for (const Case c : {Case{0, 0, 40, 30}, Case{213, 63, 87, 124}, Case{25, 1, 46, 32}, Case{50, 3, 51, 34}}) {
    const EditorTestNote t = EditorTestNoteAt(c.x, c.y);
    EXPECT_EQ(t.Note, c.note) << c.x;
    EXPECT_EQ(t.Velocity, c.velocity) << c.y;
  }
}

}  // namespace
}  // namespace tb::testing
