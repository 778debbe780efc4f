#pragma once
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace tb {

class DataBaseF;

// The other roads into the import window. mainVisible: the main window shows, so that a
// single file imported in place takes the loaded song's settings.
// Opens the import window modally for a ready list (one path, or "MULTI" and NUL-separated
// paths); "Select at least one song." for a list of 3 characters or fewer.
void ImportFilesIntoDatabase(QWidget* owner, const std::string& fileList, bool skipSettings, bool mainVisible,
                             bool multitrack = false);
// One web video by its link, with the texts it is known by; "Select at least
// one song." for a link of 3 characters or fewer.
void ImportWebVideoIntoDatabase(QWidget* owner, const std::string& link, const std::string& title,
                                const std::string& artist, const std::string& author, const std::string& key);
// One multitrack audio song, chosen by its main file: a TMT row titled by its folder.
void ImportMultitrack(QWidget* owner, bool mainVisible);
// Every song of the booking list (path and three-letter type each) in one run.
void ImportF10IntoDatabase(QWidget* owner, const std::vector<std::pair<std::string, std::string>>& entries);
// The import window opened modeless, for the user to choose files; it closes itself.
DataBaseF* NormalImport(QWidget* owner, bool mainVisible);

}  // namespace tb
