#include "platform/audioctl/sound_bank_package.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/archive/archive.h"
#include "platform/archive/zipcrypto_member.h"
#include "platform/os/machine.h"

namespace tb::audioctl {
namespace {

SoundBankPackage ReadNow(const std::string& path, const std::string& password, const std::string& member) {
  SoundBankPackage package;
  // Without a password an encrypted member does not open: the bank is only ever encrypted.
  if (password.empty()) return package;
  auto bytes = std::make_shared<std::string>();
  std::string comment;
  // Our own banks take the reader without libzip; only another kind of package maps it.
  switch (archive::ReadZipCryptoMember(path, member, password, bytes.get(), &comment)) {
    case archive::MemberRead::kRead: break;
    case archive::MemberRead::kFailed: return package;
    case archive::MemberRead::kNotHandled: {
      archive::Archive zip;
      if (!zip.Open(path, password) || zip.ReadEntry(member, password, bytes.get()) != 0) return package;
      comment = zip.Comment();
      break;
    }
  }
  if (!synth::LooksLikeSoundFont(*bytes)) return package;
  package.soundFont = std::move(bytes);
  package.version = std::move(comment);
  return package;
}

using Key = std::tuple<std::string, std::string, std::string>;
std::mutex& AheadMutex() {
  static std::mutex m;
  return m;
}
std::map<Key, std::future<SoundBankPackage>>& AheadReads() {
  static std::map<Key, std::future<SoundBankPackage>> reads;
  return reads;
}
// Banks packed from one SoundFont, known by size and hash of its bytes, share one read of its
// preset names: the readers take turns, and those after the first find it done. Made before
// main, these outlive the readers, which the program's end waits for.
std::mutex gPresetNamesTurn;
std::map<std::pair<size_t, size_t>, std::weak_ptr<const synth::PresetNames>> gPresetNamesRead;

std::shared_ptr<const synth::PresetNames> PresetNamesOnce(const synth::SoundFontBytes& soundFont, size_t hash) {
  std::lock_guard lock(gPresetNamesTurn);
  std::weak_ptr<const synth::PresetNames>& known = gPresetNamesRead[{soundFont->size(), hash}];
  std::shared_ptr<const synth::PresetNames> names = known.lock();
  if (!names) {
    names = std::make_shared<const synth::PresetNames>(synth::ReadSoundFontPresets(soundFont));
    known = names;
  }
  return names;
}

// The threads that start the readers; the program's end waits for them and their readers.
std::vector<std::future<void>>& Launchers() {
  static std::vector<std::future<void>> launchers;
  return launchers;
}

}  // namespace

void ReadSoundBankPackagesAhead(const std::vector<SoundBankMember>& members) {
  std::vector<std::packaged_task<SoundBankPackage()>> reads;
  std::lock_guard lock(AheadMutex());
  for (const SoundBankMember& m : members) {
    auto& read = AheadReads()[{m.path, m.password, m.member}];
    if (read.valid()) continue;
    reads.emplace_back([m] {
      SoundBankPackage package = ReadNow(m.path, m.password, m.member);
      if (package.soundFont) {
        package.hash = std::hash<std::string>{}(*package.soundFont);
        package.presetNames = PresetNamesOnce(package.soundFont, package.hash);
      }
      return package;
    });
    read = reads.back().get_future();
  }
  if (reads.empty()) return;
  std::erase_if(Launchers(), [](const std::future<void>& launcher) {
    return launcher.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // A thread started while others fault in the banks they unpack waits for them, for
  // milliseconds: one launcher starts the readers, and the caller starts the launcher only.
  // The readers, ahead of the synth's start, leave the processors to the windows first.
  Launchers().push_back(std::async(std::launch::async, [reads = std::move(reads)]() mutable {
    os::RunBehindOtherWork();
    std::vector<std::thread> readers;
    for (auto& read : reads) readers.emplace_back(std::move(read));
    for (std::thread& reader : readers) reader.join();
  }));
}

bool SoundBankReadsAheadDone() {
  std::lock_guard lock(AheadMutex());
  return std::all_of(AheadReads().begin(), AheadReads().end(), [](const auto& read) {
    return read.second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
}

SoundBankPackage ReadSoundBankPackage(const std::string& path, const std::string& password,
                                      const std::string& member) {
  std::future<SoundBankPackage> ahead;
  {
    std::lock_guard lock(AheadMutex());
    auto read = AheadReads().find({path, password, member});
    if (read != AheadReads().end()) {
      ahead = std::move(read->second);
      AheadReads().erase(read);
    }
  }
  return ahead.valid() ? ahead.get() : ReadNow(path, password, member);
}

}  // namespace tb::audioctl
