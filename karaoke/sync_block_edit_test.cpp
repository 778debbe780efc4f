#include "karaoke/sync_block_edit.h"

#include <system_error>

#include "karaoke/side_sync_file.h"
#include "karaoke/karaoke_test_support.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using SyncBlockEdit = testing::KaraokeTest;

const std::string kId3v1 = "TAG" + std::string(125, ' ');

TEST_F(SyncBlockEdit, RemoversTakeTheFirstBlockWithinItsLimits) {
  tb::testing::TempFolder dir("tb_sync_block_edit");
  struct Case {
    const char* what;
    std::string before, after;
    void (*remove)(const std::string&);
  };
  const std::string sync = "<TB5SYNCT>120|Hel|480|lo|/<TB5SYNCT>";
  const std::string chord = "<TB5CHORD>0||500|Am|/<TB5CHORD>";
  const std::string locators = "<TB5LOCAT>100|A|200|B|/<TB5LOCAT>";
  const std::vector<Case> cases{
      {"sync", "audio" + sync + "TAG", "audioTAG", RemoveSyncBlock},
      {"first of two", "a" + sync + "b" + sync, "ab" + sync, RemoveSyncBlock},
      {"chord", "a" + sync + chord + "b", "a" + sync + "b", RemoveChordBlock},
      {"locators", "a" + locators + "b", "ab", RemoveLocatorBlock},
      {"no end tag", "a<TB5SYNCT>1|x|", "a<TB5SYNCT>1|x|", RemoveSyncBlock},
      {"no start tag", "a1|x|/<TB5SYNCT>", "a1|x|/<TB5SYNCT>", RemoveSyncBlock},
      {"span below 20", "x/<TB5SYNCT>", "x/<TB5SYNCT>", RemoveSyncBlock},
      {"locators over 32000", "<TB5LOCAT>" + std::string(31980, 'x') + "/<TB5LOCAT>",
       "<TB5LOCAT>" + std::string(31980, 'x') + "/<TB5LOCAT>", RemoveLocatorBlock},
      {"sync at 64000", "a<TB5SYNCT>" + std::string(63979, 'x') + "/<TB5SYNCT>", "a", RemoveSyncBlock},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Write("song.mp3", c.before);
    c.remove(path);
    EXPECT_EQ(tb::testing::ReadBytes(path), c.after) << c.what;
  }
}

TEST_F(SyncBlockEdit, BlocksGoBeforeTheId3v1TagOrAtTheEnd) {
  tb::testing::TempFolder dir("tb_sync_block_place");
  const std::string block = "<TB5SYNCT>1|W\u00f6rld|/<TB5SYNCT>";
  const std::string stored = "<TB5SYNCT>1|W\xF6rld|/<TB5SYNCT>";
  struct Case {
    const char* what;
    std::string file;
    bool appendOnly;
    std::string want;
  };
  for (const Case& c : {Case{"before ID3v1", "audio" + kId3v1, false, "audio" + stored + kId3v1},
                        Case{"append only", "audio" + kId3v1, true, "audio" + kId3v1 + stored},
                        Case{"no ID3v1", "audio" + std::string(130, 'x'), false, "audio" + std::string(130, 'x') + stored},
                        Case{"shorter than a tag", "TAG", false, "TAG" + stored}}) {
    const std::string path = dir.Write("song.mp3", c.file);
    InsertBlockBeforeId3v1(path, block, c.appendOnly);
    EXPECT_EQ(tb::testing::ReadBytes(path), c.want) << c.what;
  }
  // What was placed reads back.
  const std::string path = dir.Write("song.mp3", "audio" + kId3v1);
  InsertBlockBeforeId3v1(path, "<TB5SYNCT>120|Hel|480|lo|/<TB5SYNCT>", false);
  ASSERT_TRUE(ReadSyncBlockFromFile(path));
  EXPECT_EQ(Lyrics().Syllable[2], "lo");
}

TEST_F(SyncBlockEdit, AppendedTextEndsEachCrWithLf) {
  tb::testing::TempFolder dir("tb_sync_block_append");
  std::string text = "one\rtwo";
  const std::string path = dir.Path("new.txt");
  AppendTextToFile(path, text);
  EXPECT_EQ(text, "one\r\ntwo") << "the caller's text changes too";
  EXPECT_EQ(tb::testing::ReadBytes(path).size(), 8u) << "one byte more than the text";
  std::string more = "\r";
  AppendTextToFile(path, more);
  EXPECT_EQ(tb::testing::ReadBytes(path), "one\r\ntwo\r\n");
  std::string any = "x";
  EXPECT_THROW(AppendTextToFile(dir.Path("missing/folder/file.txt"), any), std::system_error);
}

}  // namespace
}  // namespace tb
