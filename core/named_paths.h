#pragma once
#include <string>

namespace tb {

// The program-wide named paths of the user folder tree. The start-up sets them once, before
// any other subsystem runs; everything else only reads them. No trailing "/".
struct NamedPaths {
  std::string DocumentsPath;
  std::string ExportedSongsPath;
  std::string ExportedAudioPath;
  std::string UserFolderPath;
  std::string HistoryFolderPath;
  std::string DatabaseFolderPath;
  std::string StoreFolderPath;
  std::string TempFolderPath;
  std::string MediaAndTextPath;

  std::string LanguageFilePath;
  std::string OptionsFilePath;
  std::string NotepadSettingsPath;
  std::string ChannelDevicesPath;
  std::string ChannelOutputsPath;
  std::string DatabaseOptionsPath;
  std::string SoundRemapPath;
  std::string HistoryTextPath;
  std::string HistoryListPath;
  std::string HistoryCsvPath;

  void reset() { *this = NamedPaths{}; }
};

NamedPaths& Paths();  // the one instance

}  // namespace tb
