// The open-file command: a song chosen in the file dialog loads by its ending, outside the
// database and with nothing booked after it.
#include "app/mainw/mainw.h"
#include "app/mainw/open_file_commands.h"
#include "core/file_dialogs.h"
#include "core/interface_texts.h"
#include "songs/generic_loader.h"

namespace tb {

// Builds pairs parted by bars: the text shown in the dialog, then the patterns it matches. In
// "File MP3 (*.mp3)|*.mp3|" the part in brackets is only shown, and the part after the bar does
// the filtering. A new ending therefore goes into both halves, into the supported files entry at
// the top, and into the list in CmdLOADFILE_Click, which is kept separately.
std::string OpenFileCommands::LoadFileFilter() {
  const InterfaceTextTable& t = InterfaceTexts();
  // The translated texts fall back to the English ones given here. Each + has a string object on
  // its left, and the neighbouring literals without a + are joined by the compiler.
  return t.GetOr("supported_files", "Supported files") +
         " (*.mid;*.kar;*.mp3;*.wma;*.cdg;*.wav;*.mpg;*.avi;*.flv;*.mp4;*.wmv;*.txt;*.rtf;*.pdf;*.bmp;*.jpg;*.gif;"
         "*.ytb;*.zip;*.tmt)|*.mid;*.midi;*.kar;*.mp3;*.wma;*.cdg;*.wav;*.mpg;*.avi;*.flv;*.mp4;*.wmv;*.txt;*.rtf;"
         "*.pdf;*.bmp;*.jpg;*.gif;*.ytb;*.zip;*.tmt|" +
         t.GetOr("midi_sequence", "Midi Sequence") + " (*.mid;*.kar)|*.mid;*.midi;*.kar|" +
         t.GetOr("supported_image_files", "Supported image files") + " (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|" +
         "File AUDIO (*.mp3;*.cdg;*.wav;*.wma)|*.mp3;*.cdg;*.wav;*.wma|"
         "File VIDEO (*.mpg;*.avi;*.flv;*.mp4)|*.mpg;*.avi;*.flv;*.mp4;*.wmv|"
         "File MP3 (*.mp3)|*.mp3|"
         "File CDG (*.cdg)|*.cdg|"
         "File WAVE (*.wav)|*.wav|"
         "File AVI (*.avi)|*.avi|"
         "File MPG (*.mpg)|*.mpg|"
         "File FLV (*.flv)|*.flv|"
         "File MP4 (*.mp4)|*.mp4|"
         "File ZIP-CDG (*.zip)|*.zip|"
         "File TMT MULTITRACK (*.tmt)|*.tmt|"
         "File WindowsMediaVideo (*.wmv)|*.wmv|"
         "File TEXT (*.txt)|*.txt|"
         "File RTF (*.rtf)|*.rtf|"
         "File PDF (*.pdf)|*.pdf|"
         "File BITMAP(*.bmp)|*.bmp|"
         "File JOINT PHOTOGRAPHIC EXPERTS GROUP (*.jpg)|*.jpg|"
         "File GRAPHIC INTERCHANGE FORMAT (*.gif)|*.gif|"
         "File YouTube (*.ytb)|*.ytb|";
}

void OpenFileCommands::CmdLOADFILE_Click() {
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(&main_, "", LoadFileFilter());
  // A cancelled dialog and an empty path both end the command before anything is loaded.
  if (!path || path->empty()) return;
  // These endings are written in capitals and without a dot, unlike the filter's patterns.
  LoadOutsideFile(*path, {"MP3", "WMA", "CDG", "WAV", "MID", "KAR", "MPG", "AVI", "MP4", "FLV", "WMV", "TXT", "RTF",
                          "PDF", "BMP", "JPG", "GIF", "YTB", "ZIP", "TMT"});
}

}  // namespace tb
