#pragma once
#include <string>

namespace tb {

// Sets every named path of the user folder tree (Paths()) from the Documents folder.
void SetNamedPaths(const std::string& documentsPath);

// The history file names are built from the date and time at the moment of the call.
std::string HistoryFileStem();

// Creates every missing folder of the tree, root first. False when a folder could not be
// made; the start-up then ends the program.
bool CreateDocumentFolders();

// Writes HISTORY/_README_LEGGIMI.txt when it is missing; an existing one is never rewritten.
void WriteReadmeDisclaimer();

// Deletes the temporary work files at exit; reports nothing and never fails.
void DeleteTempWorkFiles();

}  // namespace tb
