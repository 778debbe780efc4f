// An installed program run by an ordinary user: its folder belongs to someone else and is not
// the user's to write. Every kind of save lands in the user's data copy (or the user's
// documents) and is read back from there after a restart; the program folder stays as it was.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "audio/dj/mixing_presets.h"
#include "core/named_paths.h"
#include "platform/dao/database.h"
#include "platform/os/special_folders.h"
#include "platform/os/test_support.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "settings/quick_icons.h"
#include "settings/user_folders.h"
#include "songdb/database_path.h"
#include "songdb/song_tables.h"
#include "songs/favourite_paths.h"
#include "songs/media_index_file.h"
#include "sound/piano/combi.h"
#include "sound/piano/combi_files.h"
#include "testing/env_var.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Serves as both user and group number when the test is started as root.
constexpr uid_t kOrdinaryUser = 65534;  // nobody

// Collects the full path of everything below the folder. Being a set, two collections compare
// equal whatever order the iterator gave.
std::set<std::string> Tree(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) names.insert(e.path().string());
  return names;
}

// The saves, then a restart's loads, as the user: what did not come back.
std::string SaveAndReadBack(const std::string& home) {
  // Groups go first and the user last, because after setuid the process no longer has the right to
  // change its groups. Started by an ordinary user, the whole step is skipped.
  if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0))
    return "cannot become an ordinary user";
  testing::RecordingDialogBox box;
  // Comes after the change of user, so that the folders made next belong to that user.
  SetNamedPaths(home + "/Documents");
  CreateDocumentFolders();
  std::string lost;
  // Notes a failure and carries on, so one run names everything that was lost, for example "media
  // index; options; ".
  const auto kept = [&](bool ok, const char* what) {
    if (!ok) lost += std::string(what) + "; ";
  };

  SetDefaultMixingPresets();
  MixingPresetTable()[2].MixTimeMs = 2345;
  kept(SaveMixingPresets(MixingPresetsPath()), "mixing presets saved");
  Favourites(kFavouriteFolders).Put(1, "/home/me/Karaoke");
  SaveFavouritePaths();
  kept(WriteMediaIndexFile(MediaIndexFilePath(), {"2", "/m", "/m/a.mid", ""}), "index saved");
  kept(LoadDefaultCombiBank(), "shipped COMBI bank read");
  SetCombiName(CurrentCombi(), "Evening");
  kept(StoreCombi("Evening"), "COMBI bank saved");
  QuickIconTable()[3].caption = "Mine";
  SaveQuickIcons();
  Settings().OFFSETKAR = 321;
  SaveOptions();
  // Has to precede the insert, which needs the Songs table in place.
  EnsureShippedDatabases();
  dao::Database::Open(GetDatabasePath(true))->Execute("INSERT INTO Songs (Title, File) VALUES ('kept', '/s/kept.mid')");
  // Covers saves called above without a result to check, as far as they report trouble in a dialog
  // box.
  kept(box.calls.empty(), "no save told of a failure");

  // The next start.
  SetDefaultMixingPresets();
  Favourites(kFavouriteFolders) = {};
  CombiBank() = {};
  SetDefaultQuickIcons();
  // The tables in memory are reset in place of a real restart. With 0 here, the 321 checked below
  // can only come from the options file.
  Settings().OFFSETKAR = 0;
  kept(LoadMixingPresets(MixingPresetsPath()) && MixingPresetTable()[2].MixTimeMs == 2345, "mixing presets");
  LoadFavouritePaths();
  kept(Favourites(kFavouriteFolders).Paths[1] == "/home/me/Karaoke", "favourites");
  const auto index = ReadMediaIndexFile(MediaIndexFilePath());
  // Of the four lines written, only "/m/a.mid" is expected back as a path.
  kept(index && index->paths == std::vector<std::string>{"/m/a.mid"}, "media index");
  kept(LoadDefaultCombiBank() && CombiBank()[CurrentCombiNumber()].Name.rfind("Evening", 0) == 0, "COMBI bank");
  LoadQuickIcons();
  // Captions are padded to a fixed length, so only the start is compared.
  kept(QuickIconTable()[3].caption.rfind("Mine", 0) == 0, "quick icons");
  LoadOptions(9999, false);
  kept(Settings().OFFSETKAR == 321, "options");
  kept(dao::Database::Open(GetDatabasePath(true))->Scalar("SELECT count(*) FROM Songs WHERE Title = 'kept'").AsLong() == 1,
       "database");
  // The caller compares this exact text; anything else is the list of what was lost.
  return lost.empty() ? "all kept" : lost;
}

// The parent lays out a program folder and a home, a child does the saving and reading as the
// user, and the parent then checks the child's report and both folders.
TEST(InstalledProgram, AnOrdinaryUserKeepsEverySave) {
  if (!os::testing::kChildRunsMeasured) GTEST_SKIP() << "no child process under the thread sanitizer";
  testing::TempFolder program{"tb_installed_program"}, home{"tb_installed_home"};
  for (const char* shipped : {"res/db/schema.sql", "res/defcombi.dcbt"}) {
    fs::create_directories(fs::path(program.Path(shipped)).parent_path());
    fs::copy_file(fs::path(TB_SOURCE_DIR) / shipped, program.Path(shipped));
  }
  // Someone else's folder: the user may read it, not write it.
  fs::permissions(program.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  // Without root the folder belongs to the very user under test, so the owner's write right is
  // taken away. Under root the mode set above already shuts out user 65534.
  if (::geteuid() != 0) fs::permissions(program.path(), fs::perms::owner_write, fs::perm_options::remove);
  fs::permissions(home.path(), fs::perms::all);
  if (::geteuid() == 0 && ::chown(home.path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) FAIL() << "chown";
  // Taken after the shipped files are in place and before the child starts, so any difference
  // comes from the run.
  const std::set<std::string> before = Tree(program.path());
  os::SetProgramFolder(program.path());
  // Home, data and configuration all point into the temporary home, so the run does not touch the
  // real user's files. They are set before the child starts, which inherits them.
  testing::EnvVar homeVar{"HOME", home.path().c_str()};
  testing::EnvVar data{"XDG_DATA_HOME", (home.path() + "/.local/share").c_str()};
  testing::EnvVar config{"XDG_CONFIG_HOME", (home.path() + "/.config").c_str()};

  // A child is needed because giving up root cannot be undone, and the parent still has to clean
  // up.
  const os::testing::ChildRun run = os::testing::RunInChild([&] { return SaveAndReadBack(home.path()); });
  os::SetProgramFolder("");
  // Gives the write right back so that the folder can be emptied. It stands before the assertion,
  // which leaves the test at once on failure.
  fs::permissions(program.path(), fs::perms::owner_write, fs::perm_options::add);
  // Checked first, since the report means something only if the child came to its end.
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.report, "all kept");
  EXPECT_EQ(Tree(program.path()), before) << "nothing written in the program folder";
  struct stat database {};
  ASSERT_EQ(::stat((home.path() + "/.local/share/TamboroPro/Database/TB6.tb6pro").c_str(), &database), 0);
  // Under root the file must belong to user 65534, which shows that the child made it after the
  // change of user; otherwise it belongs to whoever runs the test.
  EXPECT_EQ(database.st_uid, ::geteuid() == 0 ? kOrdinaryUser : ::geteuid()) << "made by the ordinary user";
}

}  // namespace
}  // namespace tb
