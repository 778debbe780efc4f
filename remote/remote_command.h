#pragma once
// What a remote control client sends: short text commands, one per line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands.h"

namespace tb::remote {

enum class RemoteCommandKind {
  None,  // not a command: ignored
  Door,  // a command of the program, handed to its door
  Chat,          // text: the chat line as plain text
  SendListPages, // number: 1..43, or 99 for the list names
  OpenList,      // number: 1..43
  LoadEntry,     // number: the entry of the song list shown
  BookEntry,
};

struct RemoteCommand {
  RemoteCommandKind kind = RemoteCommandKind::None;
  Command door{CommandName::Stop};  // with Door
  long number = 0;
  std::string text;  // UTF-8
};

// The longest chat line kept; the rest of a longer one is dropped.
inline constexpr size_t kMaxChatChars = 512;

// One command line as it came (ANSI bytes, no line feed). A number that cannot be read, and
// a list number out of range, give None.
RemoteCommand ParseRemoteCommand(std::string_view line);

// Only a master connection may do more than chat.
bool GrantAllows(int grant, RemoteCommandKind kind);

// Cuts what a client sends into lines at LF. A partial line waits for the rest, but no
// longer than kMaxLineBytes: a client that goes beyond it, or beyond kMaxArrivalBytes in one
// arrival, is to be closed.
class RemoteLineReader {
 public:
  static constexpr size_t kMaxLineBytes = 4096;
  static constexpr size_t kMaxArrivalBytes = 64 * 1024;

  // False when the client went over a bound; lines gets every complete line.
  bool Feed(std::string_view arrival, std::vector<std::string>& lines);
  bool HasPartial() const { return !partial_.empty(); }
  // Clients that send one command per write without a line feed: once nothing more came for
  // a moment, the waiting text is taken as the line.
  std::string TakePartial();

 private:
  std::string partial_;
};

}  // namespace tb::remote
