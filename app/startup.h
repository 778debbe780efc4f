#pragma once
#include <string>

namespace tb {

// The steps of the start-up that need no window; the loading window runs them in order.

// The process's command line as the program sees it: the arguments after its name joined
// by blanks.
std::string JoinCommandLine(int argc, char** argv);

// What every start sets once its application exists, before the first window: the names the
// desktop knows it by, that no closed window ends it, the heap's thresholds for the start,
// the engines' interfaces and devices, the key tracker.
void SetUpApplication();

// Once the start's passing buffers are freed and trimmed: a large freed block stays in the
// heap for the next of its size (a video's frames), as glibc keeps them once it has adjusted
// itself, instead of each being mapped and faulted in anew.
void KeepFreedBlocksForReuse();

// A person sits at a display: questions and the first-run list wait for an answer. Without
// one (the offscreen platform of tests and CI) nothing waits.
bool PersonAtDisplay();

// The named paths from the Documents folder and the user folder tree. False when the tree
// cannot be made: the program then ends.
bool PrepareUserFolders();

// Files a run cut short was rewriting: the old files stand, the half-written copies go,
// wherever they were written; the folders this run writes temporaries in are noted for the
// next start. Before anything of this run writes, once the user folders are there.
void SweepInterruptedRewrites();

// The disclaimer, the debug options, the options and the drum note map.
void ReadOptions();

// The interface pictures, the chord names and the other tables the windows draw from.
void LoadPicturesAndTables();

}  // namespace tb
