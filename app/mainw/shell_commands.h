#pragma once
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace tb {

class Mainw;
class Stems_Form;

// The window's commands beside the song road: the support box, the AI audio processor and the
// start of another program.
class ShellCommands {
 public:
  explicit ShellCommands(Mainw& main) : main_(main) {}
  // The support box.
  void CmdHelp_Click();
  // Stops the song and shows the AI audio processor window, not modal; it unloads itself.
  void OpenAiAudioProcessor();
  QPointer<Stems_Form> StemsWindow;
  // Starts a program with its arguments, not through a shell, on its own; StartProgram does it
  // instead when a test has set it.
  void Start(const std::string& program, const std::vector<std::string>& arguments);
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> StartProgram;

 private:
  Mainw& main_;
};

}  // namespace tb
