// The multitrack load command: the main file of a folder of MP3 or WAV tracks, chosen in
// the file dialog, loads with the folder's other audio files as its tracks.
#include <exception>

#include "app/mainw/mainw.h"
#include "app/mainw/open_file_commands.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/interface_texts.h"
#include "songs/generic_loader.h"

namespace tb {

void OpenFileCommands::cmdLOADMULTIRACK_click() {
  const InterfaceTextTable& t = InterfaceTexts();
  DialogBox().QueryEx(&main_,
                        t.GetOr("multitrack_main_file",
                                "Choose the main file for the multitrack audio song.\r\n"
                                "The main file will be used for reading or storing lyrics and chords. "
                                "All the other mp3 or wav files contained in the same folder will be used as "
                                "multi audio tracks."),
                        t.GetOr("load_audio_multitrack", "Load Audio Multitrack"), DialogBox().OKOnly(), 0, false);
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowOpenDialog(&main_, "", "Audio MultitrackMain (*.mp3;*.wav)|*.mp3;*.wav");
  if (!path) return;
  try {
    LoadAudioMultitrack(*path);
  } catch (const std::exception&) {
    // The command ends without a word, as a cancelled dialog does.
  }
}

}  // namespace tb
