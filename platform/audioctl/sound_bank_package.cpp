#include "platform/audioctl/sound_bank_package.h"

#include <memory>

#include "platform/archive/archive.h"

namespace tb::audioctl {

SoundBankPackage ReadSoundBankPackage(const std::string& path, const std::string& password,
                                      const std::string& member) {
  SoundBankPackage package;
  archive::Archive zip;
  // Without a password an encrypted member does not open: the bank is only ever encrypted.
  if (password.empty() || !zip.Open(path, password)) return package;
  auto bytes = std::make_shared<std::string>();
  if (zip.ReadEntry(member, password, bytes.get()) != 0 || !synth::LooksLikeSoundFont(*bytes)) return package;
  package.soundFont = std::move(bytes);
  package.version = zip.Comment();
  return package;
}

}  // namespace tb::audioctl
