/*
 * Plays numbered players through one shared output stream. A set-up creates the players, registers
 * each as a source of the stream and has an event thread open the device; that thread then polls
 * the players and reports to the listener. Calls that switch or query the output first pass
 * AwaitOutput, because the open may still be running. The SoundFont synth serves players 13 and 14
 * by attaching its renderer to them as a generator. Exclusive devices take over the same stream
 * and give it back at their last stop. Closing joins the event thread before the players are
 * freed.
 */
#include "platform/audioctl/audio_control.h"

#include <unistd.h>
#include "platform/synth/fluid_library.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "platform/archive/archive.h"
#include "platform/archive/safe_paths.h"
#include "platform/audioctl/sound_bank_package.h"
#include "platform/midifile/midi_file.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"
#include "platform/os/temporary_files.h"

namespace tb::audioctl {
namespace {

// A new folder that only this user may enter, under a name nobody can know ahead: in the
// program's data folder, where the program keeps its work files, else in the system's
// temporary folder when that is not writable. One of our temporaries: a kill leaves nothing
// the next start does not sweep. fd -1 when neither takes it.
os::TemporaryFile MakePrivateFolder() {
  std::error_code ec;
  for (const std::string& base : {os::ProgramDataFolder(), std::filesystem::temp_directory_path(ec).string()}) {
    // With an error code, temp_directory_path returns an empty path on failure instead of
    // throwing, so an unknown folder ends up here and is skipped.
    if (base.empty()) continue;
    os::TemporaryFile folder = os::CreateTemporaryFolder(base, "zip-audio");
    if (folder.fd >= 0) return folder;
  }
  return {};
}

// The buffer setting, ms, as the output latency asked of the device.
int LatencyFrames(int32_t ms) { return int(int64_t(std::max(1, ms)) * audio::kEngineRate / 1000); }

// The order matters: the library is called only when the file is readable and BoundFluid has
// answered true.
bool IsSoundFontFile(const std::string& path) {
  return path.size() > 2 && ::access(path.c_str(), R_OK) == 0 && synth::BoundFluid() &&
         synth::Fluid().fluid_is_soundfont(path.c_str());
}

// The devices of a kind as the sound server listed them within the last second: the many
// calls of one set-up, or of one device list being filled, ask the server once, where each
// listing is a connection and a round trip of its own.
struct DeviceListing {
  // The moment the listing was asked for, not when it came back, so a slow listing is already
  // partly aged on arrival.
  std::chrono::steady_clock::time_point at;
  std::vector<audio::OutputDevice> devices;
};
// Never destroyed: a control that lives to the program's exit closes after them.
std::mutex& ListingLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::map<audio::OutputKind, DeviceListing>& Listings() {
  static auto* listings = new std::map<audio::OutputKind, DeviceListing>;
  return *listings;
}

std::vector<audio::OutputDevice> RecentDevices(audio::OutputKind kind) {
  // Read before the lock on purpose to the effect that waiting does not age the result: if one
  // thread lists from 0 to 3 s and another asks at 0.5 s, the second finds an age of 0.5 s and
  // takes the same listing.
  const auto now = std::chrono::steady_clock::now();
  // Held during the listing itself, so callers arriving meanwhile wait for that answer instead of
  // asking the server again. The copy returned is also made under it.
  std::lock_guard lock(ListingLock());
  auto found = Listings().find(kind);
  if (found == Listings().end() || now - found->second.at > std::chrono::seconds(1)) {
    found = Listings().insert_or_assign(kind, DeviceListing{now, audio::ListOutputDevices(kind)}).first;
  }
  return found->second.devices;
}

void ForgetListedDevices() {
  std::lock_guard lock(ListingLock());
  Listings().clear();
}

// The players' output: the desktop's sound server, the plain ALSA devices without one, JACK
// for ASIO.
audio::OutputKind PlayersOutputKind(int driverKind) {
  if (driverKind == kAsioDriver) return audio::OutputKind::Jack;
  // Decided anew on each call from a listing about a second old at most, so the answer can change
  // when the sound server comes or goes.
  return RecentDevices(audio::OutputKind::PulseAudio).empty() ? audio::OutputKind::Alsa : audio::OutputKind::PulseAudio;
}

// Kept in a static because the future of std::async blocks when destroyed: held in a local, it
// would make ListPlayersDevicesAhead wait for the listing it is meant to run aside. At the
// program's exit its destructor waits for a listing still under way.
std::future<void>& ListingAhead() {
  static std::future<void> ahead;
  return ahead;
}

}  // namespace

// ---- the device sub-objects ---------------------------------------------------------

int AudioDevices::Count() { return int(owner_.CurrentDevices().size()); }

// JACK gives every player the first output pair of the stream.
int16_t AudioDevices::OutputNumber(int16_t) { return 0; }

int16_t AudioDevices::OutputChannels(int16_t device) {
  const auto list = owner_.CurrentDevices();
  return device >= 0 && device < int(list.size()) ? int16_t(list[device].channels) : 0;
}

std::string AudioDevices::ChannelName(int16_t device, int16_t channel) {
  // A device out of range has 0 channels, so this one test refuses bad devices too. Channel 0 is
  // named "Out 1".
  if (channel < 0 || channel >= OutputChannels(device)) return {};
  return "Out " + std::to_string(channel + 1);
}

void AudioDevices::SetPlayerChannel(int16_t player, int16_t channel) {
  // Remembered for AsioChannel; OutputNumber goes on answering 0 whatever is set here.
  if (owner_.Valid(player)) owner_.asioChannels_[player] = channel;
}

bool AudioDevices::HasSeparateChannels(int16_t device) {
  const auto list = owner_.CurrentDevices();
  return owner_.driverKind_ == kAsioDriver && device >= 0 && device < int(list.size()) &&
         list[device].channels > 2;
}

void ExclusiveDevices::Count(int32_t, int16_t* count) {
  *count = int16_t(audio::ListOutputDevices(audio::OutputKind::AlsaExclusive).size());
}

std::string ExclusiveDevices::Name(int16_t index, int32_t) {
  // Listed afresh on each call rather than through RecentDevices, so an index is checked against
  // the devices present now.
  const auto list = audio::ListOutputDevices(audio::OutputKind::AlsaExclusive);
  return index >= 0 && index < int(list.size()) ? list[index].name : std::string();
}

// Returns 0 when the device has taken over the stream, -184 when the stream's error text says it
// is busy, and -1 for other failures or when the null output is forced. There is one stream, so
// the players move to this device together.
int32_t ExclusiveDevices::Start(int16_t index, int32_t, int32_t, int32_t, int32_t bufferMs, int32_t) {
  // The shared output's open comes first, or it would take the stream back.
  owner_.AwaitOutput();
  if (owner_.forceNull_) return -1;
  if (!owner_.stream_->OpenDevice(audio::OutputKind::AlsaExclusive, index, LatencyFrames(bufferMs))) {
    const std::string& why = owner_.stream_->LastError();
    const bool busy = why.find("busy") != std::string::npos || why.find("Busy") != std::string::npos;
    return busy ? -184 : -1;
  }
  // A device started twice is entered twice, and Stop removes one entry at a time.
  started_.push_back(index);
  return 0;
}

// An index that was not started is ignored. The shared output is reopened only when the last entry
// has gone, so stopping one of two started devices leaves the stream as it is.
void ExclusiveDevices::Stop(int16_t index, int32_t, int32_t) {
  auto it = std::find(started_.begin(), started_.end(), int(index));
  if (it == started_.end()) return;
  started_.erase(it);
  owner_.AwaitOutput();
  if (started_.empty()) owner_.OpenOutput(owner_.outputDevice_);
}

bool ExclusiveDevices::IsStarted(int index) const {
  return std::find(started_.begin(), started_.end(), index) != started_.end();
}

void LevelMeters::Attach(int16_t player, intptr_t window) { owner_.AttachMeter(player, window); }

// ---- the SoundFont synth ---------------------------------------------------------------

SoundFontSynth::~SoundFontSynth() {
  for (int i = 0; i < 2; ++i) {
    // A background start may still be using the renderer, which must outlive it; ClosePlayer then
    // takes the renderer away from the player before the slots are destroyed.
    Settle(slots_[i]);
    if (slots_[i].renderer) ClosePlayer(int16_t(13 + i));
  }
}

// Player 13 has slot 0 and player 14 slot 1. Other numbers give null, which the callers have to
// test.
SoundFontSynth::Slot* SoundFontSynth::SlotOf(int player) {
  return player == 13 || player == 14 ? &slots_[player - 13] : nullptr;
}

// Returns a new handle, or 0 when the package yields no SoundFont. The bank keeps where the font
// came from, its size, hash and preset names, but not the font: Unpacked reads the package again
// when a renderer starts.
int32_t SoundFontSynth::LoadBank(const std::string& path, const std::string& password, const std::string& member,
                                 int32_t) {
  const SoundBankPackage package = ReadSoundBankPackage(path, password, member);
  if (!package.soundFont) return 0;
  const int32_t h = nextHandle_++;
  // The package's hash is taken only when it comes with preset names; otherwise the font's bytes
  // are hashed here.
  const size_t hash = package.presetNames ? package.hash : std::hash<std::string>{}(*package.soundFont);
  Bank bank{{path, password, member}, package.soundFont->size(), hash, h,
            package.version.empty() ? "1" : package.version, nullptr};
  // Equal size and hash count as the same font. The copy takes over the earlier bank's `first`: if
  // 5 and then 8 and 9 hold one font, all three have first 5, and SourcesOf loads it once. Banks
  // without a member are passed over, as LoadSoundFont gives them size and hash 0.
  for (const auto& [handle, known] : banks_)
    if (!known.source.member.empty() && known.size == bank.size && known.hash == bank.hash) {
      bank.first = known.first;
      bank.names = known.names;
      break;
    }
  // Names shared by a known copy come first, then those in the package; parsing the font is the
  // last resort.
  if (!bank.names) bank.names = package.presetNames;
  if (!bank.names) bank.names = std::make_shared<const synth::PresetNames>(synth::ReadSoundFontPresets(package.soundFont));
  banks_[h] = std::move(bank);
  return h;
}

int32_t SoundFontSynth::LoadSoundFont(const std::string& path) {
  if (!IsSoundFontFile(path)) return 0;
  const int32_t h = nextHandle_++;
  // No names are read yet: the null pointer makes PresetName read them at the first question.
  banks_[h] = Bank{{path, "", ""}, 0, 0, h, "1", nullptr};
  return h;
}

// Replaces the whole list with one bank and loads it at once on the calling thread, where
// AttachBank and DetachBank change just the list and leave the sound alone until ApplyBanks or the
// next start.
void SoundFontSynth::SetSoundFont(int16_t player, int32_t handle) {
  if (Slot* s = SlotOf(player)) {
    s->list.assign(1, handle);
    Rebuild(player);
  }
}

std::string SoundFontSynth::BankVersion(int32_t handle, int32_t) {
  auto b = banks_.find(handle);
  return b == banks_.end() ? std::string() : b->second.version;
}

void SoundFontSynth::AttachBank(int16_t player, int32_t handle, int32_t, int32_t) {
  Slot* s = SlotOf(player);
  // Unknown handles and banks already attached are ignored, so the list holds no handle twice
  // through this path.
  if (s && banks_.count(handle) && std::find(s->list.begin(), s->list.end(), handle) == s->list.end())
    s->list.push_back(handle);
}

void SoundFontSynth::ApplyBanks(int16_t player) {
  Slot* s = SlotOf(player);
  if (!s) return;
  if (s->open) {
    // An open player must hear the new list now, so the load happens here and the caller waits for
    // it.
    Rebuild(player);
    return;
  }
  // The banks load when the player is next wanted; the ones loaded before go now.
  Settle(*s);
  // With this false, the next Prepare or Open loads the new list instead of taking the old one as
  // ready. Settling comes first because a background start would otherwise still be working on the
  // renderer stopped below.
  s->started.store(false);
  if (s->renderer) s->renderer->Stop();
}

// Starts the renderer in the background so that a later Open finds it loaded. A slot already
// started, or with a start not yet settled, is left alone, so repeated calls cost nothing.
void SoundFontSynth::Prepare(int16_t player) {
  Slot* s = SlotOf(player);
  if (!s || s->started.load() || s->starting.valid()) return;
  if (!s->renderer) s->renderer = std::make_unique<synth::FluidRenderer>();
  float volume = 100;
  // Collected on the calling thread: the task gets its own copy and touches neither the banks nor
  // the slot's list, which may change while it reads the files.
  std::vector<BankSource> sources = SourcesOf(*s, &volume);
  // The task holds a bare pointer to the renderer, so the slot has to keep that renderer until
  // Settle has waited for the task.
  s->starting = std::async(std::launch::async, [r = s->renderer.get(), sources = std::move(sources), volume] {
    r->StartSources(Unpacked(sources), 64);
    r->SetMasterGain(volume / 100.0f);
  });
}

// Waits for a background start and takes its result over; an exception thrown in the task comes
// out here. `started` is set here and not by the task, so a finished start does not count until
// someone settles it. get() leaves the future invalid, which makes a second call return at once.
void SoundFontSynth::Settle(Slot& s) {
  if (!s.starting.valid()) return;
  s.starting.get();
  s.started.store(s.renderer->IsStarted());
}

void SoundFontSynth::DetachBank(int16_t player, int32_t handle) {
  if (Slot* s = SlotOf(player)) s->list.erase(std::remove(s->list.begin(), s->list.end(), handle), s->list.end());
}

// The volume is remembered for later starts and applied now to each slot that lists the bank. The
// gain belongs to the renderer, so it acts on the slot's other banks as well: 50 gives a gain of
// 0.5, and 250 is held at 2.0.
void SoundFontSynth::SetBankVolume(int32_t handle, float volume) {
  volumes_[handle] = volume;
  for (auto& s : slots_) {
    // Otherwise the background start could finish later and put its older gain over this one.
    Settle(s);
    if (s.renderer && std::find(s.list.begin(), s.list.end(), handle) != s.list.end())
      s.renderer->SetMasterGain(std::clamp(volume, 0.0f, 200.0f) / 100.0f);
  }
}

std::vector<SoundFontSynth::BankSource> SoundFontSynth::SourcesOf(const Slot& s, float* volume) {
  // The list comes first in load order reversed: the first bank attached wins, as the list
  // is searched from its start.
  std::vector<BankSource> sources;
  std::vector<int32_t> firsts;
  // Walked from the end: a list of 1, 2, 3 gives the sources 3, 2, 1. Handles no longer known are
  // skipped.
  for (auto it = s.list.rbegin(); it != s.list.rend(); ++it) {
    auto b = banks_.find(*it);
    if (b == banks_.end()) continue;
    const Bank& bank = b->second;
    // Two tests are needed. Each LoadSoundFont call makes a bank that is its own `first`, so two
    // handles of one plain file are found by path; copies out of packages are found by `first`.
    const bool twice = std::any_of(sources.begin(), sources.end(), [&](const BankSource& f) {
                         return bank.source.member.empty() && f.member.empty() && f.path == bank.source.path;
                       }) ||
                       std::find(firsts.begin(), firsts.end(), bank.first) != firsts.end();
    if (!twice) {
      sources.push_back(bank.source);
      firsts.push_back(bank.first);
    }
    // Overwritten on the way to the front, so the volume left is that of the earliest attached
    // bank that has one. With none set, the caller's starting value stays.
    if (volumes_.count(*it)) *volume = volumes_[*it];
  }
  return sources;
}

// Plain files are passed on by path and package members as the font read out of them. A package
// that no longer yields its font is left out, and the other banks still load.
std::vector<synth::SoundFontSource> SoundFontSynth::Unpacked(const std::vector<BankSource>& sources) {
  std::vector<synth::SoundFontSource> fonts;
  for (const BankSource& source : sources) {
    if (source.member.empty()) {
      fonts.push_back({source.path, nullptr});
    } else if (SoundBankPackage package = ReadSoundBankPackage(source.path, source.password, source.member);
               package.soundFont) {
      fonts.push_back({source.path, std::move(package.soundFont)});
    }
  }
  return fonts;
}

// Reloads the slot's banks into its renderer on the calling thread and leaves `started` telling
// whether that worked.
void SoundFontSynth::Rebuild(int player) {
  Slot* s = SlotOf(player);
  if (!s) return;
  Settle(*s);
  AudioPlayer* p = owner_.Player(player);
  const bool wasOpen = s->open && p && p->HasGenerator();
  // The stream may be mixing from this renderer right now. It is detached first, then the running
  // mix is waited for; in the other order a new mix could pick the renderer up again after the
  // wait.
  if (wasOpen) {
    p->AttachGenerator(nullptr);
    owner_.stream_->WaitForMixEnd();
  }
  // PlayMessage drops messages from here until the renderer has its banks again.
  s->started.store(false);
  if (!s->renderer) s->renderer = std::make_unique<synth::FluidRenderer>();
  float volume = 100;
  s->renderer->StartSources(Unpacked(SourcesOf(*s, &volume)), 64);
  s->renderer->SetMasterGain(volume / 100.0f);
  s->started.store(s->renderer->IsStarted());
  if (wasOpen) p->AttachGenerator(s->renderer.get());
}

// Returns 0 when the player now sounds the synth and 1 when there is no such slot or player or the
// banks did not start.
int32_t SoundFontSynth::Open(int16_t player, int32_t, int32_t, int32_t mono, int32_t) {
  Slot* s = SlotOf(player);
  AudioPlayer* p = owner_.Player(player);
  if (!s || !p) return 1;
  Settle(*s);
  if (!s->started.load()) {
    // Keeps Rebuild from attaching the renderer itself; that is done below, once the start is
    // known to have worked and the mono setting is in place.
    s->open = false;
    Rebuild(player);
  }
  if (!s->started.load()) return 1;
  p->SetMono(mono != 0);
  p->AttachGenerator(s->renderer.get());
  s->open = true;
  return 0;
}

// Takes the renderer off the player but leaves it started, so the next Open attaches it without
// loading the banks again.
void SoundFontSynth::ClosePlayer(int16_t player) {
  Slot* s = SlotOf(player);
  if (!s || !s->open) return;
  if (AudioPlayer* p = owner_.Player(player)) p->AttachGenerator(nullptr);
  // After this the mix has let go of the renderer, and a caller may rebuild or destroy it.
  owner_.stream_->WaitForMixEnd();
  s->open = false;
}

void SoundFontSynth::PlayMessage(int16_t player, const uint8_t* message, int32_t length, int32_t,
                                 int64_t dueNs) {
  Slot* s = SlotOf(player);
  // The acquire load pairs with the stores in Settle and Rebuild: a thread that sees true also
  // sees the renderer set up before it. Messages sent earlier are dropped, not queued.
  if (s && s->started.load(std::memory_order_acquire) && message && length > 0)
    s->renderer->SendMidi(message, size_t(length), dueNs);
}

std::string SoundFontSynth::PresetName(int32_t handle, int32_t preset, int32_t bank) {
  auto b = banks_.find(handle);
  if (b == banks_.end()) return {};
  // The callers ask for every preset of every bank in turn: each bank is read once.
  Bank& known = b->second;
  if (!known.names) {
    // Shared by path, so several handles of one file read it once. Banks made by LoadBank have
    // their names already and do not get here.
    auto& names = fileNames_[known.source.path];
    if (!names) names = std::make_shared<const synth::PresetNames>(synth::ReadSoundFontPresets(known.source.path));
    known.names = names;
  }
  // The key is bank first and preset second, the reverse of the parameters.
  auto name = known.names->find({bank, preset});
  return name == known.names->end() ? std::string() : name->second;
}

bool SoundFontSynth::IsOpen(int player) const {
  return (player == 13 || player == 14) && slots_[player - 13].open;
}

// ---- the control ------------------------------------------------------------------------

AudioControl::AudioControl(audio::AudioStream* stream, const AudioSubObjects& given)
    : stream_(stream ? stream : &audio::MainOutput()),
      devices_(given.devices ? given.devices : &ownDevices_),
      exclusive_(given.exclusive ? given.exclusive : &ownExclusive_),
      meters_(given.meters ? given.meters : &ownMeters_),
      soundFonts_(given.soundFonts ? given.soundFonts : &ownSoundFonts_) {
  for (auto& w : meterWindows_) w.store(0);
  seekStep_.fill(3000);
  gainValue_.fill(100);
}

// Also joins the event thread, without which destroying its std::thread member would end the
// program.
AudioControl::~AudioControl() { CloseAll(); }

bool AudioControl::OnNullOutput() {
  // The stream's kind is settled only once the pending open has finished.
  AwaitOutput();
  return stream_->Kind() == audio::OutputKind::Null;
}

audio::OutputKind AudioControl::CurrentOutputKind() const {
  // The players always start on the desktop's output (JACK for ASIO); exclusive-mode devices
  // take the stream over only when the exclusive object starts them.
  return PlayersOutputKind(driverKind_);
}

void ListPlayersDevicesAhead(bool asio) {
  // A listing still under way is waited for as its future is replaced.
  ListingAhead() = std::async(std::launch::async, [asio] {
    // Choosing the kind already lists PulseAudio for the standard driver. The call after it then
    // finds that listing in the store, or makes the ALSA or JACK one the set-up will want.
    const audio::OutputKind kind = PlayersOutputKind(asio ? kAsioDriver : kStandardDriver);
    RecentDevices(kind);
  });
}

std::vector<audio::OutputDevice> AudioControl::CurrentDevices() const {
  // The forced null output has no devices, so device numbers are out of range there and names come
  // back empty.
  if (forceNull_) return {};
  return RecentDevices(CurrentOutputKind());
}

AudioPlayer* AudioControl::Player(int player) { return Valid(player) ? players_[player].get() : nullptr; }

int AudioControl::PlayerDevice(int player) const { return Valid(player) ? playerDevices_[player] : -1; }
intptr_t AudioControl::MeterWindow(int player) const { return Valid(player) ? meterWindows_[player].load() : 0; }
int AudioControl::AsioChannel(int player) const { return Valid(player) ? asioChannels_[player] : 0; }
bool AudioControl::GainSwitch(int player) const { return Valid(player) && gainSwitch_[player]; }

void AudioControl::AttachMeter(int player, intptr_t window) {
  if (Valid(player)) meterWindows_[player].store(window);
}

void AudioControl::PrepareDevices(int16_t, intptr_t, int16_t out1, int16_t, int16_t, int16_t) {
  // Only noted: the device is opened by the next OpenOutput that is given this number.
  outputDevice_ = out1;
}

void AudioControl::Initialise(int16_t players, intptr_t, int16_t out1, int16_t, int16_t, int16_t) {
  // First of all, since it joins the event thread and takes the former players off the stream
  // before their array is filled anew.
  CloseAll();
  // At least one player exists after a set-up, even when 0 or a negative number is asked for.
  playerCount_ = std::clamp<int>(players, 1, kMaxPlayers);
  for (int p = 0; p < playerCount_; ++p) {
    players_[p] = std::make_unique<AudioPlayer>();
    playerDevices_[p] = out1;
    meterWindows_[p].store(0);
    asioChannels_[p] = 0;
    gainSwitch_[p] = false;
    gainValue_[p] = 100;
    seekStep_[p] = 3000;
    // The stream gets a bare pointer, so CloseAll has to remove the source before it frees the
    // player.
    stream_->AddSource(players_[p].get());
  }
  outputDevice_ = out1;
  stream_->SetDeviceLostHandler([this](const std::string& why) {
    Tell([&](AudioControlEvents& e) { e.DeviceMessage(why); });
  });
  // The null clock needs no server: it runs at once.
  if (forceNull_) OpenOutput(out1);
  // Without a device number the event thread opens nothing and starts polling at once; with one,
  // it opens the device first.
  StartEvents(forceNull_ ? std::nullopt : std::optional<int>(out1));
}

// Runs on the event thread during a set-up and on the caller's thread after a render or an
// exclusive stop. It must not call AwaitOutput, because on the event thread it would wait for
// itself.
bool AudioControl::OpenOutput(int device) {
  if (forceNull_) {
    stream_->OpenNull(512);
    return true;
  }
  // The driver kind and the buffer setting are read here, so a change to either takes effect at
  // the next open. A negative device number opens index 0.
  const bool opened =
      stream_->OpenDevice(CurrentOutputKind(), std::max(device, 0), LatencyFrames(bufferSetting_));
  lastError_.store(opened ? 0 : kNoDeviceError);
  return opened;
}

// Blocks until the event thread has tried to open the device, whether or not it succeeded, and
// returns at once when no open is pending.
void AudioControl::AwaitOutput() {
  std::unique_lock lock(outputLock_);
  outputKnown_.wait(lock, [this] { return !outputPending_; });
}

void AudioControl::CloseAll() {
  export_.Cancel();
  // EventLoop reads the players without a lock, so it has to have ended before they are freed. The
  // join also waits for an open still under way.
  StopEvents();
  waveforms_.StopAll();
  // The control's own synth: a fake's is gone by the time the control's destructor closes.
  ownSoundFonts_.ClosePlayer(13);
  // The synth finds its player through the control, so it lets go while the players still exist.
  ownSoundFonts_.ClosePlayer(14);
  for (int p = 0; p < playerCount_; ++p) {
    if (!players_[p]) continue;
    // Off the stream first, so that no later mix reads a player being closed and freed.
    stream_->RemoveSource(players_[p].get());
    players_[p]->Close();
    players_[p].reset();
  }
  // A listing made before the first set-up is still its own; a set-up after a close lists
  // the devices afresh.
  if (playerCount_ > 0) ForgetListedDevices();
  playerCount_ = 0;
}

void AudioControl::SetBufferSetting(int32_t value) { bufferSetting_ = std::max(1, value); }

void AudioControl::SetDriverKind(int32_t kind) {
  // An unknown kind becomes the standard driver.
  driverKind_ = (kind == kAsioDriver || kind == kExclusiveDriver) ? kind : kStandardDriver;
}

int32_t AudioControl::DriverKindOf(int16_t device) {
  // The standard driver's answer needs no device list.
  if (driverKind_ == kStandardDriver) return kStandardDriver;
  // A device that is not in the present list gets 0 instead of a driver kind.
  return device >= 0 && device < int(CurrentDevices().size()) ? driverKind_ : 0;
}

void AudioControl::RoutePlayer(int16_t player, int16_t device) {
  // Recorded for PlayerDevice; the stream is not reopened here.
  if (Valid(player)) playerDevices_[player] = device;
}

int16_t AudioControl::DeviceCount() { return int16_t(CurrentDevices().size()); }

std::string AudioControl::DeviceName(int16_t device) {
  const auto list = CurrentDevices();
  return device >= 0 && device < int(list.size()) ? list[device].name : std::string();
}

// Kept for Latency to give back. The opens in this code take their latency from the buffer setting
// instead.
void AudioControl::SetLatency(int16_t ms) { latency_ = ms; }
int16_t AudioControl::Latency() { return latency_; }

int32_t AudioControl::OutputLatencyMs() {
  AwaitOutput();
  const int frames = stream_->ReportedLatencyFrames();
  // Half the rate is added to round to the nearest millisecond: at 48000 Hz, 1000 frames are 20.83
  // ms and give 21. A negative frame count comes back as -1.
  return frames < 0 ? -1 : int32_t((int64_t(frames) * 1000 + audio::kEngineRate / 2) / audio::kEngineRate);
}

int32_t AudioControl::Load(int16_t player, const std::string& path) {
  if (!Valid(player)) return kLoadFailed;
  // Cleared before anything can fail, so a refused file leaves no earlier MIDI path behind.
  midiFiles_[player].clear();
  // "MThd" opens a standard MIDI file. Such a file is recognised by content, not by its extension,
  // and is not given to the audio player: it is parsed here as a check, and its path is
  // remembered.
  if (os::InputFile(path).Read(0, 4) == "MThd") {
    MidiFileControl file;
    file.FileName = path;
    if (!file.ReadFile() || file.TicksPerQuarter <= 0) return kLoadFailed;
    midiFiles_[player] = path;
    return 0;
  }
  return players_[player]->Load(path) ? 0 : kLoadFailed;
}

int32_t AudioControl::LoadFast(int16_t player, const std::string& path) { return Load(player, path); }

int32_t AudioControl::LoadRouted(int16_t player, const std::string& path, int32_t) {
  if (!Valid(player)) return kLoadFailed;
  return players_[player]->Load(path, true) ? 0 : kLoadFailed;
}

int32_t AudioControl::LoadZipEntry(int16_t player, const std::string& zip, const std::string& password,
                                   const std::string& entry, int32_t) {
  if (!Valid(player)) return kLoadFailed;
  archive::Archive a;
  if (!a.Open(zip, password)) return kLoadFailed;
  // Made after the archive has opened, so the returns above leave nothing to clean up.
  const os::TemporaryFile folder = MakePrivateFolder();
  if (folder.fd < 0) return kLoadFailed;
  int32_t result = kLoadFailed;
  if (a.Extract(entry, password, folder.path) == 0) {
    // The path is built with the cleaned entry name, which has to agree with the name Extract
    // wrote under.
    result = Load(player, folder.path + "/" + archive::CleanEntryName(entry));
  }
  // The player holds the file open from its load on: the extracted copy can go at once.
  std::error_code ec;
  // The error code keeps a failed removal from throwing; the load's result stands either way.
  std::filesystem::remove_all(folder.path, ec);
  ::close(folder.fd);
  return result;
}

int32_t AudioControl::LoadZipEntryFast(int16_t player, const std::string& zip, const std::string& password,
                                       const std::string& entry, int32_t zero) {
  return LoadZipEntry(player, zip, password, entry, zero);
}

int32_t AudioControl::OpenStream(int16_t player, const std::string& url) {
  if (!Valid(player)) return kLoadFailed;
  return players_[player]->OpenStream(url) ? 0 : kLoadFailed;
}

void AudioControl::ClosePlayer(int16_t player) {
  if (!Valid(player)) return;
  midiFiles_[player].clear();
  players_[player]->Close();
}

int32_t AudioControl::LoadInBackground(int16_t player, const std::string& path) {
  if (!Valid(player)) return kLoadFailed;
  // The 0 below means the load was accepted, not that it worked. Its end is reported later through
  // LoadEnded by the event thread.
  players_[player]->LoadInBackground(path);
  return 0;
}

int32_t AudioControl::Length(int16_t player) {
  if (!Valid(player)) return 0;
  // After LoadInBackground the length is known only once the file has been opened, so this call
  // may block.
  players_[player]->WaitOpened();
  return int32_t(players_[player]->LengthMs());
}

int32_t AudioControl::SampleRate(int16_t player) {
  if (!Valid(player)) return 0;
  players_[player]->WaitOpened();
  return players_[player]->SourceRate();
}

void AudioControl::SetFrequency(int16_t player, int32_t hz) {
  if (!Valid(player)) return;
  const int source = players_[player]->SourceRate();
  // Expressed as a change from the source rate: 22050 Hz on a 44100 Hz file is -50, and 44100 is
  // 0. With no source rate known yet the call does nothing.
  if (source > 0 && hz > 0) players_[player]->SetRatePercent(float(hz) * 100.0f / float(source) - 100.0f);
}

void AudioControl::Play(int16_t player) {
  if (Valid(player)) players_[player]->Play(false);
}
void AudioControl::PlayLooped(int16_t player) {
  if (Valid(player)) players_[player]->Play(true);
}
void AudioControl::Pause(int16_t player) {
  if (Valid(player)) players_[player]->Pause();
}
void AudioControl::Resume(int16_t player) {
  if (Valid(player)) players_[player]->Resume();
}
void AudioControl::Stop(int16_t player) {
  if (Valid(player)) players_[player]->Stop();
}
void AudioControl::Seek(int16_t player, int32_t ms) {
  if (Valid(player)) players_[player]->Seek(ms);
}
int32_t AudioControl::Status(int16_t player) { return Valid(player) ? players_[player]->Status() : 0; }
int32_t AudioControl::Position(int16_t player) {
  return Valid(player) ? int32_t(players_[player]->PositionMs()) : 0;
}

std::string AudioControl::PositionText(int16_t player, int32_t, int32_t) {
  const int32_t ms = Position(player);
  char buf[32];
  // Minutes do not roll over into hours: 3725000 ms reads 62:05.
  std::snprintf(buf, sizeof buf, "%02d:%02d", ms / 60000, (ms / 1000) % 60);
  return buf;
}

int32_t AudioControl::PositionPercent(int16_t player) {
  const int32_t len = Length(player);
  // Multiplied in 64 bits, since a position past about six hours times 100 no longer fits 32. A
  // length of 0 or less gives 0 and avoids the division.
  return len > 0 ? std::clamp(int32_t(int64_t(Position(player)) * 100 / len), 0, 100) : 0;
}

void AudioControl::FastForward(int16_t player) {
  if (Valid(player)) players_[player]->Seek(players_[player]->PositionMs() + int64_t(seekStep_[player]));
}
void AudioControl::Rewind(int16_t player) {
  // The target is passed on as computed: from 2000 ms with the default step of 3000, Seek is given
  // -1000.
  if (Valid(player)) players_[player]->Seek(players_[player]->PositionMs() - int64_t(seekStep_[player]));
}
void AudioControl::SetSeekStep(int16_t player, float ms) {
  if (Valid(player)) seekStep_[player] = std::max(0.0f, ms);
}

// Both results are optional, and the second is set to 0. A threshold of 328 is handed on as about
// 0.01 of full scale.
void AudioControl::FindLeadingSilence(int16_t player, int32_t threshold, int32_t, int32_t* endMs,
                                      int32_t* ignored) {
  if (ignored) *ignored = 0;
  if (!endMs) return;
  // The threshold is a sample value of the 16-bit scale; the search covers a minute.
  *endMs = Valid(player) ? int32_t(players_[player]->FindLeadingSilence(60000, float(threshold) / 32768.0f)) : 0;
}

void AudioControl::SetTempo(int16_t player, float percent) {
  if (Valid(player)) players_[player]->SetTempoPercent(std::clamp(percent, -90.0f, 300.0f));
}
void AudioControl::SetRate(int16_t player, float percent) {
  // By the scale used in SetFrequency, -90 is a tenth of the source rate and 300 is four times it.
  if (Valid(player)) players_[player]->SetRatePercent(std::clamp(percent, -90.0f, 300.0f));
}
float AudioControl::TempoReading(int16_t player) { return Valid(player) ? players_[player]->TempoPercent() : 0; }
void AudioControl::SetPitch(int16_t player, float semitones) {
  if (Valid(player)) players_[player]->SetPitchSemitones(std::clamp(semitones, -24.0f, 24.0f));
}
void AudioControl::SetSemitones(int16_t player, int16_t semitones) { SetPitch(player, float(semitones)); }

void AudioControl::SetVolume(int16_t player, float level, int32_t) {
  if (Valid(player)) players_[player]->SetVolume(std::max(0.0f, level));
}
void AudioControl::SetVolumeSafeMode(int16_t player, float level, int32_t zero) { SetVolume(player, level, zero); }
float AudioControl::VolumeOf(int16_t player, int32_t) { return Valid(player) ? players_[player]->Volume() : 0; }

void AudioControl::SetGain(int16_t player, float value, int32_t) {
  if (!Valid(player)) return;
  // Stored even while the switch is off, so SetGainSwitch can apply it later.
  gainValue_[player] = std::max(0.0f, value);
  // The gain acts only on players whose gain switch is on.
  if (gainSwitch_[player]) players_[player]->SetGain(gainValue_[player]);
}

void AudioControl::SetGainSwitch(int16_t player, int32_t on) {
  if (!Valid(player)) return;
  gainSwitch_[player] = on != 0;
  // Off means 100, not the stored value: a gain of 150 set while off is heard only after the
  // switch goes on, and it survives being switched off again.
  players_[player]->SetGain(gainSwitch_[player] ? gainValue_[player] : 100.0f);
}

float AudioControl::BalanceOf(int16_t player) { return Valid(player) ? players_[player]->Balance() : 0; }
void AudioControl::SetBalance(int16_t player, float value) {
  if (Valid(player)) players_[player]->SetBalance(std::clamp(value, -50.0f, 50.0f));
}

void AudioControl::SetAutoFade(int16_t player, int32_t direction, int32_t ms, int32_t, int32_t) {
  if (!Valid(player)) return;
  // Only 1 means a fade-in; any other direction sets the fade-out. Negative times become 0.
  if (direction == 1)
    players_[player]->SetFadeIn(std::max(0, ms));
  else
    players_[player]->SetFadeOut(std::max(0, ms));
}

void AudioControl::SetStartFade(int16_t player, int32_t ms) {
  if (Valid(player)) players_[player]->SetFadeIn(std::max(0, ms));
}

// Reads the fade-out alone, turning milliseconds into seconds: 2500 gives 2.5.
float AudioControl::FadeValue(int16_t player, int32_t) {
  return Valid(player) ? static_cast<float>(players_[player]->FadeOut()) / 1000.0f : 0.0f;
}

void AudioControl::SetFadeValue(int16_t player, float seconds, int32_t) {
  // Not a number or below 0 is no fade.
  if (Valid(player)) players_[player]->SetFadeOut(seconds > 0 ? static_cast<int>(std::lround(seconds * 1000.0f)) : 0);
}

void AudioControl::SwitchEffect(int16_t player, int32_t effect, int32_t enable) {
  if (Valid(player)) players_[player]->Effects().SetEnabled(effect, enable != 0);
}

void AudioControl::SetEffectParams(int16_t player, int32_t effect, const void* record) {
  if (Valid(player)) players_[player]->Effects().SetParams(effect, record);
}

void AudioControl::VocalRemoverOn(int16_t player, float level, int32_t, int32_t) {
  // A level of 0 or below has the same effect as VocalRemoverOff.
  if (Valid(player)) players_[player]->Effects().SetVocalRemover(std::clamp(level, 0.0f, 100.0f));
}

void AudioControl::VocalRemoverOff(int16_t player) {
  if (Valid(player)) players_[player]->Effects().SetVocalRemover(0);
}

void AudioControl::AddEqBand(int16_t player, float frequency, float width, float gain) {
  if (Valid(player)) players_[player]->Effects().AddEqBand(frequency, width, gain);
}

void AudioControl::RemoveEqBand(int16_t player, float frequency) {
  if (Valid(player)) players_[player]->Effects().RemoveEqBand(frequency);
}

// Turns the stream from the device to a file, renders the asked length while the caller waits,
// then goes back to the device. True only when both the rendering and the closing of the file
// succeeded.
bool AudioControl::RenderToFile(const std::string& path, int64_t ms, const std::function<void()>& start,
                                const std::function<void(int)>& progress) {
  // Also waits for a pending open, which could otherwise take the stream back from the file.
  const bool hadDevice = !OnNullOutput();
  if (!stream_->OpenFile(path)) return false;
  // Called with the file open but nothing rendered yet, so players started here are in the file
  // from its first frame.
  if (start) start();
  // A negative length renders nothing; at 48000 Hz, 1500 ms are 72000 frames.
  const uint64_t frames = uint64_t(std::max<int64_t>(ms, 0)) * audio::kEngineRate / 1000;
  int last = -1;
  const bool ok = stream_->RenderFrames(frames, [&](uint64_t done, uint64_t total) {
    const int pct = total ? int(done * 100 / total) : 100;
    // Reported only when the whole percentage changes. `last` starts at -1 so that 0 is reported
    // as well.
    if (progress && pct != last) progress(pct);
    last = pct;
  });
  // Closed in a statement of its own, so a failed rendering does not skip it.
  const bool closed = stream_->CloseFile();
  if (hadDevice) OpenOutput(outputDevice_);
  return ok && closed;
}

void AudioControl::StartEvents(std::optional<int> device) {
  StopEvents();
  // The last StopEvents left this true, and the new loop would end at once.
  eventStop_.store(false);
  {
    std::lock_guard lock(outputLock_);
    // Set before the thread exists, so an AwaitOutput right after the set-up already waits.
    outputPending_ = device.has_value();
  }
  // The sound server may keep its caller waiting: the window's thread goes on meanwhile, and
  // the players are mixed from the moment the device plays.
  eventThread_ = std::thread([this, device] {
    if (device) {
      const bool opened = OpenOutput(*device);
      {
        std::lock_guard lock(outputLock_);
        // Changed under the lock that the waiters test it under, so none can miss the notification
        // that follows.
        outputPending_ = false;
      }
      outputKnown_.notify_all();
      // Told after the waiters have been released, so the listener's handling does not hold them
      // up.
      if (!opened) Tell([](AudioControlEvents& e) { e.OutputMissing(); });
    }
    EventLoop();
  });
}

void AudioControl::SetEvents(AudioControlEvents* events) {
  std::lock_guard lock(eventsLock_);
  events_ = events;
}

void AudioControl::StopEvents() {
  if (eventThread_.joinable()) {
    eventStop_.store(true);
    // Waits for an open still running or for the current pass of the loop. It must not run on the
    // event thread, which cannot join itself.
    eventThread_.join();
  }
}

// Polls the players until StopEvents. The player array needs no lock or null test here: Initialise
// fills it before the thread starts, and CloseAll joins the thread before emptying it.
void AudioControl::EventLoop() {
  int tick = 0;
  while (!eventStop_.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // Levels go out on every second pass, about every 50 ms, while the other events are looked for
    // on each pass of about 25 ms.
    const bool meters = (++tick % 2) == 0;
    for (int p = 0; p < playerCount_; ++p) {
      AudioPlayer* player = players_[p].get();
      if (player->TakeLoadEnded()) Tell([p](AudioControlEvents& e) { e.LoadEnded(p); });
      if (player->TakeEnded()) Tell([p](AudioControlEvents& e) { e.PlayerEnded(p); });
      if (player->TakeEndMark()) Tell([p](AudioControlEvents& e) { e.EndMarkReached(p); });
      std::string refusal;
      if (player->TakeReverseRefusal(&refusal)) Tell([&](AudioControlEvents& e) { e.ReverseRefused(p, refusal); });
      // Read once per pass, as AttachMeter may change it from another thread; 0 means no meter,
      // and the levels are then not taken.
      const intptr_t window = meterWindows_[p].load();
      if (meters && window) {
        float l, r;
        player->TakeLevels(&l, &r);
        Tell([&](AudioControlEvents& e) { e.LevelMeter(p, window, l, r); });
      }
    }
  }
}

}  // namespace tb::audioctl
