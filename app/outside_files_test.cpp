// The readers of settings, language files, report templates, sound records and databases take
// only regular files: a pipe or a folder under such a name is refused at once. A reader that
// waited on the pipe would hold this test until its time-out.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dao/dao_value.h"
#include "platform/dao/database.h"
#include "settings/settings_fields.h"
#include "songdb/grid_report.h"
#include "sound/record_file.h"
#include "testing/temp_folder.h"
#include "texts/language_file.h"

namespace tb::testing {
namespace {

TEST(OutsideFiles, SettingsListsAndTemplatesRefuseWhatIsNoRegularFile) {
  TempFolder dir{"tb_outside"};
  const std::string pipe = dir.Path("pipe"), folder = dir.Path("folder");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(folder);
  const DatabaseGridView grid{{{"ID", "Title"}, {"1", "Song"}}, {10, 10}};
  for (const std::string& path : {pipe, folder}) {
    SCOPED_TRACE(path);
    std::string bytes = "kept";
    EXPECT_FALSE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "kept");
    EXPECT_FALSE(ReadLanguageFile(path).ok());
    EXPECT_FALSE(ExportGridToHtml(grid, path, dir.Path("report.html")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("report.html")));
    EXPECT_FALSE(ReadSoundRecords(path, 4).has_value());
    EXPECT_THROW(dao::Database::Open(path, true), dao::DaoError);
  }
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(dir.Write("options.ini", "1|x\r\n"), bytes));  // what they take still reads
  EXPECT_EQ(bytes, "1|x\r\n");
}

}  // namespace
}  // namespace tb::testing
