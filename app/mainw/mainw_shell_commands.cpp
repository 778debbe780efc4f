// Commands of the main window beside the song road.

#include "app/mainw/mainw.h"
#include "app/mainw/shell_commands.h"
#include "core/waiting_view.h"
#include "platform/os/open_url.h"
#include "midi/play_stop.h"
#include "remote/view/stems_form.h"
#include "core/shell_state.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "settings/program_settings.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

// The pieces are joined with no separator, so each one carries its own line breaks and their order
// is the layout of the box. With SynthEdition set the second line ends in "True".
std::string SupportBoxText() {
  std::string text = "Tamboro PRO ";
  for (const std::string& line :
       {std::string(kProgramVersion), std::string("\r\nVivod Plugin :"),
        std::string(Shell().SynthEdition ? "True" : "False"),
        std::string("\r\nMac OSX version\r\nPowered by Wine\r\n\r\n"),
        InterfaceTexts().GetOr("visit_our_website_for_support", "Visit our website for support:")}) {
    text += line;
  }
  return text;
}

}  // namespace

// StartProgram, when set, takes the call in place of the real launch and gets program and
// arguments apart.
void ShellCommands::Start(const std::string& program, const std::vector<std::string>& arguments) {
  if (StartProgram) {
    StartProgram(program, arguments);
    return;
  }
  // StartDetachedProgram takes a single list, so the program goes in first and its arguments
  // follow in order.
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  os::StartDetachedProgram(argv);
}

// Only the answer 1, Yes, opens the support page; No, Esc or a box that could not be shown do
// nothing.
void ShellCommands::CmdHelp_Click() {
  if (DialogBox().QueryEx(&main_, SupportBoxText(), InterfaceTexts().GetOr("support", "Support"),
                          DialogBox().YesNo(), 0, false) == 1) {
    OpenUrl(Settings().OnlineAddresses.SupportPage);
  }
}

void ShellCommands::OpenAiAudioProcessor() {
  ShowWaiting(InterfaceTexts().GetOr("please_wait", "Please wait..."), "Tamboro IA interface connection...", 0, false);
  StopSong();
  // Built at the first command and kept, so later commands show the same window again.
  if (!StemsWindow) StemsWindow = new Stems_Form(&main_);
  StemsWindow->show();
  // show() does not bring forward a window that is already visible; raise() does.
  StemsWindow->raise();
  ShowWaiting("", "", -1, false);
}

}  // namespace tb
