#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/synth/memory_soundfont.h"
#include "platform/synth/soundfont_presets.h"

namespace tb::audioctl {

// The program's packed sound bank (".tsf2"): a ZIP archive whose one member of the given name
// is a SoundFont 2 file, encrypted with the bank password; the archive's comment, when it has
// one, is the bank's version text.
struct SoundBankPackage {
  synth::SoundFontBytes soundFont;  // null when the package does not open
  std::string version;
  // What a read begun ahead also reads on its worker, for the bank's load: the hash of the
  // SoundFont's bytes and its preset names. Null names when not read ahead.
  size_t hash = 0;
  std::shared_ptr<const synth::PresetNames> presetNames;
};

// The member read whole into memory, within the extraction limits: no file is written. A
// file that is no such archive, a password that does not open the member, a missing member
// or one that is no SoundFont give no SoundFont.
// A read begun ahead on a worker is taken, waited for if need be, and read only once.
SoundBankPackage ReadSoundBankPackage(const std::string& path, const std::string& password,
                                      const std::string& member);

// A package's member: the archive, its password and the member's name.
struct SoundBankMember {
  std::string path, password, member;
};

// Begins the reads on workers, so that the later ReadSoundBankPackage of each finds the bank
// in memory, hashed and its preset names read, instead of doing that on the caller's thread.
// The caller only notes them: the workers are started off its thread.
void ReadSoundBankPackagesAhead(const std::vector<SoundBankMember>& members);

// True once no read begun ahead is still running: taking them then waits for nothing.
bool SoundBankReadsAheadDone();

}  // namespace tb::audioctl
