#include "songdb/song_file_transfers.h"

#include <filesystem>
#include <functional>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/song_files.h"

namespace tb::dbw {
namespace {

namespace fs = std::filesystem;

std::string Stem(const std::string& path) { return path.substr(0, path.size() - std::min<size_t>(path.size(), 4)); }

enum class Step { kDone, kFailed, kSkipped, kCancelled };
struct Tally {
  int done = 0, failed = 0;
};

// The walk, its record updates and its end: the selection emptied, the grid queried again.
void Transfer(DatabaseGrid& grid, const std::string& folder, bool update,
              const std::function<Step(const std::string& file, const std::string& target, bool cdg)>& one,
              Tally& counts) {
  DatabaseGridModel& model = grid.Model();
  model.Redraw(false);
  ForEachChosenRow(grid, [&](int r) {
    const std::string file = model.TextMatrix(r, kColFile);
    const std::string target = folder + "/" + GetFileNameFromPath(file, true);
    const Step step = one(file, target, model.TextMatrix(r, kColType) == "CDG");
    if (step == Step::kCancelled) return false;
    if (step == Step::kDone) {
      ++counts.done;
      if (update) {
        model.SetRow(r);
        model.SetCol(kColFile);
        grid.AGGIORNACampo(dao::Value(target));
      }
    }
    if (step == Step::kFailed) ++counts.failed;
    return true;
  });
  EndChosenRun(grid);
}

}  // namespace

void copyCDG(const std::string& sourceStem, const std::string& targetStem, bool move) {
  const std::string from = sourceStem + ".cdg", to = targetStem + ".cdg";
  if (!FileExists(from)) return;
  if (move) MoveNoReplace(from, to);
  else CopyVerified(from, to);
}

void CopySongFiles(DatabaseGrid& grid, const std::string& folder, bool update, void* owner) {
  if (folder.empty()) return;
  Tally counts;
  Transfer(grid, folder, update,
           [&](const std::string& file, const std::string& target, bool cdg) {
             emit grid.WaitShown(DbText("COPY :") + file);
             std::error_code ec;
             if (!FileExists(file) || fs::equivalent(file, target, ec)) return Step::kFailed;
             if (fs::exists(target, ec)) {
               const int answer = DialogBox().QueryEx(
                   owner, DbText("File already exists, overwrite the file?") + "\r\n'" + target + "'\r\n" +
                              DbText("The file there goes to the trash."),
                   DbText("Warning!"), DialogBox().YesNoCancel(), 0, false);
               if (answer == 3) return Step::kCancelled;
               if (answer != 1) return Step::kSkipped;
               if (!MoveToTrash(target)) return Step::kFailed;
             }
             if (!CopyVerified(file, target)) return Step::kFailed;
             if (cdg) copyCDG(Stem(file), Stem(target), false);
             return Step::kDone;
           },
           counts);
  DialogBox().QueryEx(owner,
                      DbText("Copy finished in") + folder + "\r\n" + std::to_string(counts.done) + " " +
                          DbText("copied") + ", " + std::to_string(counts.failed) + " " + DbText("failed"),
                      DbText("Info"), DialogBox().OKOnly(), 0, false);
}

void MoveSongFiles(DatabaseGrid& grid, const std::string& folder, bool update, void* owner) {
  if (folder.empty()) return;
  Tally counts;
  Transfer(grid, folder, update,
           [&](const std::string& file, const std::string& target, bool cdg) {
             if (!MoveNoReplace(file, target)) {
               emit grid.WaitShown(DbText("FAIL :") + file);
               return Step::kFailed;
             }
             if (cdg) copyCDG(Stem(file), Stem(target), true);
             emit grid.WaitShown(DbText("MOVE :") + target);
             return Step::kDone;
           },
           counts);
  DialogBox().QueryEx(owner,
                      std::to_string(counts.done) + " " + DbText("Files moved to") + folder + "\r\n" +
                          std::to_string(counts.failed) + " " + DbText("failed"),
                      DbText("Info"), DialogBox().OKOnly(), 0, false);
}

}  // namespace tb::dbw
