#pragma once

struct sqlite3;

namespace tb::dao {

// How a connection waits for a file another connection holds: up to 3 s, a few milliseconds a
// step, as long as this process's own connections hold it (a commit, a reader's pass). A file
// another process holds (an exclusive lock, a long write transaction) is given up at once on
// the window's thread, so that the window tells it instead of hanging; a worker waits for it.
void WaitWhenBusy(sqlite3* db);

}  // namespace tb::dao
