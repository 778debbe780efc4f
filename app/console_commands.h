#pragma once
#include <string>
#include <vector>

namespace tb {

// What the developer console's command loop needs of its window.
class ConsoleIo {
 public:
  virtual ~ConsoleIo() = default;
  // The input box: the typed text, or the empty text for Cancel.
  virtual std::string Ask(const std::string& prompt, const std::string& title, const std::string& answer) = 0;
  virtual void Show(const std::string& text) = 0;  // a message with an OK button
  virtual std::string LogText() = 0;                // the console's log box
  virtual void SetLogText(const std::string& text) = 0;
  virtual void StopMonitor() = 0;                   // the monitor tick stops rewriting the log
};

// A program started by "shell": the words as a shell splits them (blanks, quotes and
// backslashes), the first looked up on the PATH. No shell ever reads the line.
std::vector<std::string> SplitCommandWords(const std::string& line);
// Starts the words as a program without waiting for it: its process id, 0 when it cannot start.
int StartCommandWords(const std::vector<std::string>& words);

// ConsoleCommandLoop: asks for a command word and runs it until "exit" or an empty answer.
// A command that fails ends the loop.
void ConsoleCommandLoop(ConsoleIo& io);

}  // namespace tb
