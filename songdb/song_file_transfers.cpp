#include "songdb/song_file_transfers.h"

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/song_files.h"

namespace tb::dbw {
namespace {

namespace fs = std::filesystem;

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

std::string Stem(const std::string& path) { return path.substr(0, path.size() - std::min<size_t>(path.size(), 4)); }

enum class Step { kDone, kFailed, kSkipped, kCancelled };
struct Tally {
  int done = 0, failed = 0;
};

// The walk, then settle (the files put on disk), then the records of the files done in one
// transaction, and the end: the selection emptied, the grid queried again. Files that did not
// settle count as failed and their records stay as they were. A step may instead store its
// row's new path itself (record, false when the row was not written), as a move does between
// placing the file and removing the old one; those rows are not written again.
using OneFile = std::function<Step(const std::string& file, const std::string& target, bool cdg,
                                   const std::function<bool()>& record)>;
void Transfer(DatabaseGrid& grid, const std::string& folder, bool update, const OneFile& one,
              const std::function<bool()>& settle, Tally& counts) {
  DatabaseGridModel& model = grid.Model();
  model.Redraw(false);
  std::vector<std::pair<int, dao::Value>> done;
  int recorded = 0;
  ForEachChosenRow(grid, [&](int r) {
    const std::string file = model.TextMatrix(r, kColFile);
    const std::string target = folder + "/" + GetFileNameFromPath(file, true);
    bool stored = false;
    const auto record = [&] { return stored = grid.WriteCells(kColFile, {{r, dao::Value(target)}}) > 0; };
    const Step step = one(file, target, model.TextMatrix(r, kColType) == "CDG", record);
    if (step == Step::kCancelled) return false;
    if (step == Step::kDone && stored) ++recorded;
    else if (step == Step::kDone) done.emplace_back(r, dao::Value(target));
    if (step == Step::kFailed) ++counts.failed;
    return true;
  });
  if (!settle()) {
    counts.failed += int(done.size());
    done.clear();
  }
  counts.done = int(done.size()) + recorded;
  if (update) grid.WriteCells(kColFile, done);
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
  VerifiedCopies copies;
  Transfer(grid, folder, update,
           [&](const std::string& file, const std::string& target, bool cdg, const std::function<bool()>&) {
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
             if (!copies.Copy(file, target)) return Step::kFailed;
             if (cdg) copyCDG(Stem(file), Stem(target), false);
             return Step::kDone;
           },
           [&] { return copies.Sync(); }, counts);
  DialogBox().QueryEx(owner,
                      DbText("Copy finished in") + folder + "\r\n" + std::to_string(counts.done) + " " +
                          DbText("copied") + ", " + std::to_string(counts.failed) + " " + DbText("failed"),
                      DbText("Info"), DialogBox().OKOnly(), 0, false);
}

void MoveSongFiles(DatabaseGrid& grid, const std::string& folder, bool update, void* owner) {
  if (folder.empty()) return;
  Tally counts;
  Transfer(grid, folder, update,
           [&](const std::string& file, const std::string& target, bool cdg, const std::function<bool()>& record) {
             // With update the record follows its file: the file is under both names while
             // its record changes, so the record always names a file that is there.
             bool moved = false;
             if (!update) {
               moved = MoveNoReplace(file, target);
             } else if (PlaceNoReplace(file, target)) {
               moved = record();
               // The name no record holds goes: the old one once the record names the new one,
               // else the new one. One that cannot go is a second name, never a loss.
               RemoveQuietly(moved ? file : target);
             }
             if (!moved) {
               emit grid.WaitShown(DbText("FAIL :") + file);
               return Step::kFailed;
             }
             if (cdg) copyCDG(Stem(file), Stem(target), true);
             emit grid.WaitShown(DbText("MOVE :") + target);
             return Step::kDone;
           },
           [] { return true; }, counts);
  DialogBox().QueryEx(owner,
                      std::to_string(counts.done) + " " + DbText("Files moved to") + folder + "\r\n" +
                          std::to_string(counts.failed) + " " + DbText("failed"),
                      DbText("Info"), DialogBox().OKOnly(), 0, false);
}

}  // namespace tb::dbw
