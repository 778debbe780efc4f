/*
 * Carries out the load, store, import and export commands for COMBI files, on top of the record
 * code and ApplyCombi. Values edited on the panel live partly in the channel state, so
 * StorePanelToCombi has to collect them before a COMBI is stored or exported alone.
 */
#include "sound/piano/combi_files.h"

#include <mutex>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "midi/song_model.h"
#include "platform/os/files.h"
#include "platform/os/special_folders.h"
#include "sound/piano/combi.h"
#include "sound/piano/combi_apply.h"
#include "sound/sound_events.h"

namespace tb {
namespace {

// Hands the result through, so a caller can report and return in one expression.
bool Reported(bool written) {
  if (!written) {
    const auto& t = InterfaceTexts();
    DialogBox().Query(t.GetOr("bank_not_saved", "Bank not saved"), DialogBox().OKOnly(),
                      t.GetOr("error_title", "Error!"), 0);
  }
  return written;
}

// Names are padded to 32 characters; the padding is dropped here, and a name of blanks only gives
// an empty string.
std::string TrimmedName(const Combi& c) {
  const size_t end = c.Name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : c.Name.substr(0, end + 1);
}

}  // namespace

std::string DefaultCombiBankPath() { return os::ProgramDataFolder() + "/defcombi.dcbt"; }

bool LoadDefaultCombiBank() {
  const std::string own = DefaultCombiBankPath();
  const bool ok = LoadCOMBIBANK(FileExists(own) ? own : os::ProgramFolder() + "/res/defcombi.dcbt", false);
  // Runs after a failed load too, so slot 0 then replaces the reset COMBI. Nothing is sent to the
  // synth here.
  CurrentCombi() = CombiBank()[0];
  return ok;
}

void StorePanelToCombi() {
  Combi& c = CurrentCombi();
  std::lock_guard lock(EngineMutex());
  for (int p = 0; p < 16; ++p) {
    // Channel numbers index ChannelState, so a part outside 1-16 is skipped and keeps its values.
    // Parts sharing a channel all receive the same ones.
    if (c.Channel[p] < 1 || c.Channel[p] > 16) continue;
    const ChannelEntry& e = Channels().ChannelState[c.Channel[p]];
    c.Pan[p] = e.ChannelPan;
    c.Reverb[p] = e.ReverbSend;
    c.Chorus[p] = e.ChorusSend;
    c.Resonance[p] = e.Timbre;
    c.Cutoff[p] = e.Cutoff;
    c.Attack[p] = e.AttackTime;
    c.Release[p] = e.ReleaseTime;
    c.Portamento[p] = e.PortamentoTime;
  }
}

bool StoreCombi(const std::string& name) {
  SetCombiName(CurrentCombi(), name);
  StorePanelToCombi();
  // Name and panel values must be in CurrentCombi before this copy. The slot in memory stays
  // changed even if the write fails.
  CombiBank()[CurrentCombiNumber()] = CurrentCombi();
  return Reported(WriteCombiFile(DefaultCombiBankPath(), false));
}

std::string CombiFolder() { return Paths().UserFolderPath + "/DP_CombiBank"; }

std::string ProposedCombiExportPath(bool single) {
  if (!single) return CombiFolder();
  return CombiFolder() + "/" + SanitizeFileName(TrimmedName(CurrentCombi()));
}

bool ExportCombiFile(const std::string& path, bool single) {
  if (single) {
    // Only CurrentCombi is renamed; its slot in the bank keeps the old name.
    SetCombiName(CurrentCombi(), GetFileNameFromPath(path, false));
    StorePanelToCombi();
    emit sound::Events().CombiApplied();  // the panel shows the new name
  }
  return Reported(WriteCombiFile(path, single));
}

bool ImportCombiFile(const std::string& path, bool single) {
  if (single) {
    const bool read = LoadCOMBIBANK(path, true);
    ApplyCombi();  // what was read, or the reset COMBI a failed read leaves
    return read;
  }
  // Loaded first so that a failed import leaves the default bank in memory.
  LoadDefaultCombiBank();
  const bool read = LoadCOMBIBANK(path, false);
  // Applies slot 0 whether or not the read succeeded, which also replaces the COMBI a failure has
  // reset.
  COMBI_CHANGE(0);
  // The default bank is replaced only by a file that read well.
  return read && Reported(os::CopyFileAtomic(path, DefaultCombiBankPath()));
}

}  // namespace tb
