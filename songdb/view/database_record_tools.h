#pragma once
#include <cstdint>
#include <string>

#include "songdb/view/database_part.h"

namespace tb {

class DataBaseW;

// What the database window's tool buttons and the grid's pop-up menu do to the chosen records:
// delete them, copy, move and find their files, clean up and split their texts, fill fields from
// their folders, copy them into lists, look for orphans and doubles, and write the video-link
// files.
class DatabaseRecordTools : public DatabaseWindowPart {
 public:
  explicit DatabaseRecordTools(DataBaseW& window);

  // Deleting records, and removing their files.
  void Command2_Click();
  void DELETE_fromDB();
  void REMOVE_fromDB();
  void CommandSvuota_Click();
  // Copying and moving the chosen records' song files into a folder the user picks.
  void COPYFILE();
  void FileMove();
  // The song files' names as the chosen records' titles; the button asks first.
  void UsaNomeComeTitolo();
  void CmdUseName_Click();
  // The title tools' clean-ups of the chosen records' texts, by mode 0 to 9.
  void TitleToUppercase(uint8_t mode);
  // Title and artist split (order 0 artist first, 1 title first) or merged, one value into
  // one field of the chosen records, the folder's name as author (0) or artist (1).
  void SplitFields(uint8_t order);
  void MergeFields(uint8_t order);
  void MultiAggiornaCampo(const std::string& value, const std::string& field);
  void getFolderInfo(int32_t target);
  // The current row's song file shown in the file manager; the window goes to the task bar.
  void Open_inexplorer();
  // The tool window's orphan check over the grid's records.
  void CommandOrph_Click();
  // The duplicate finder, shown without modality above the window.
  void CmdDuplicati_Click();
  // Copies the chosen records into targetList, or with 0 each into its own list.
  void DUPLICA(int32_t targetList);
  // Looks for the missing files of the chosen records in a folder tree, by field 0 File,
  // 1 Media, 2 TextFile, after a question.
  void RestoreAndScanFiles(int16_t field);
  // Reads the chosen records' song files again and completes the records, after a question.
  void CHECK_FILE();
  // The video-link files of the chosen records, and the start point of the current one.
  std::string save_ytb_to(const std::string& folder, bool silent, int32_t row);
  void setYTBStartPoint();
};

}  // namespace tb
