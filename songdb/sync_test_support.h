#pragma once
// For tests only.
#include <string>
#include <vector>

#include "songdb/sync_save.h"

namespace tb::testing {

// Keeps the songs a sync save loads again ("audio PATH", "video PATH"); the registered
// loaders for as long as it lives.
class ReloadLog : public SyncSongLoader {
 public:
  void LoadAudioSong(const std::string& path) override { loads.push_back("audio " + path); }
  void LoadVideoSong(const std::string& path) override { loads.push_back("video " + path); }
  std::vector<std::string> loads;

 private:
  InterfaceSlot<SyncSongLoader>::Scoped registration_{SyncSongLoaderSlot, this};
};

}  // namespace tb::testing
