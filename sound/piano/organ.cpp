/*
 * Turns the organ panel's controls into part values of the current COMBI, entries of the channel
 * state and MIDI controllers for the parts' channels. Registrations go through SetDrawbarSlider
 * for each drawbar, while chorus, reverb, attack and release share SetOnParts. The channel state
 * is written under EngineMutex, which is released before anything is sent. Attack and release are
 * not written into the COMBI; volume, chorus and reverb are.
 */
#include "sound/piano/organ.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "midi/output_router.h"
#include "midi/song_model.h"
#include "sound/piano/combi_apply.h"

namespace tb {
namespace {

// Channels count from 1 in a COMBI and from 0 in the status byte, so channel 11 gives 0xBA. A part
// on no channel is skipped. The value is cut to a byte without a range check, so callers keep it
// within 0 to 127.
void SendController(int part, uint8_t controller, int value) {
  const uint8_t ch = CurrentCombi().Channel[part];
  if (ch < 1 || ch > 16) return;
  SendMidiShort(static_cast<uint8_t>(0xB0 + ch - 1), controller, static_cast<uint8_t>(value), true);
}

// Each value into the channel state of the part's channel, then its controller.
template <typename Field>
void SetOnParts(int from, int to, uint8_t controller, Field field, const std::vector<int>& values) {
  {
    // The lock covers just the state writes, in a block of its own, so that no message goes out
    // while the engine is held up. The vector is indexed by part number and must reach as far as
    // `to`.
    std::lock_guard lock(EngineMutex());
    for (int p = from; p <= to; ++p) {
      const uint8_t ch = CurrentCombi().Channel[p];
      if (ch >= 1 && ch <= 16) Channels().ChannelState[ch].*field = static_cast<uint8_t>(values[p]);
    }
  }
  for (int p = from; p <= to; ++p) SendController(p, controller, values[p]);
}

// The bank MSB picks one of two sounds and the transposition its pitch: 64 is as played, 52 an
// octave lower. Both functions below use the index as the type, so the order is part of the
// meaning.
constexpr struct { uint8_t msb, transpose; } kPercussionTypes[4] = {{2, 64}, {3, 64}, {2, 52}, {3, 52}};

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep
// references into it. A registration's number is its place plus one: a row put in the middle would
// renumber all the rows after it.
const std::vector<OrganRegistration>& FillOrganRegistrations() {
  static const std::vector<OrganRegistration> table = {
      {"Accompaniment Flute 8' I", {0, 0, 8, 4, 6, 0, 0, 0, 0}},
      {"Accompaniment Flute 8' II", {0, 0, 3, 2, 2, 0, 0, 0, 0}},
      {"Accompaniment Flute 8' III", {0, 0, 8, 6, 0, 0, 0, 0, 0}},
      {"Orchestral Flute 8'", {0, 0, 8, 3, 1, 0, 0, 0, 0}},
      {"Piccolo 2'", {0, 0, 0, 0, 0, 6, 0, 0, 3}},
      {"Stopped Flute 8'", {0, 0, 5, 0, 2, 0, 0, 0, 0}},
      {"Tibia 8'", {0, 0, 7, 0, 3, 0, 0, 0, 0}},
      {"Tibia 4'", {0, 0, 7, 0, 0, 0, 0, 3, 0}},
      {"Tibia (Theater) 16'", {8, 0, 8, 6, 0, 5, 0, 0, 4}},
      {"Wooden Open Flute 8'", {0, 0, 8, 8, 4, 0, 0, 0, 0}},
      {"Bassoon 16'", {4, 4, 7, 0, 0, 0, 0, 0, 0}},
      {"Clarinet 8'", {0, 0, 6, 0, 7, 0, 5, 4, 0}},
      {"English Horn 8'", {0, 0, 3, 6, 8, 2, 2, 1, 0}},
      {"Flugel Horn 8'", {0, 0, 5, 7, 7, 7, 5, 3, 0}},
      {"French Horn", {0, 0, 7, 6, 5, 4, 3, 2, 1}},
      {"Kinura 8'", {0, 0, 0, 1, 7, 2, 7, 8, 6}},
      {"Oboe 8'", {0, 0, 4, 7, 6, 4, 2, 1, 0}},
      {"Trombone 8'", {0, 1, 8, 7, 7, 7, 5, 3, 0}},
      {"Trumpet 8'", {0, 0, 6, 7, 8, 8, 6, 5, 0}},
      {"Tuba Sonora 8'", {0, 2, 7, 7, 8, 8, 6, 4, 0}},
      {"Vox Humana 8'", {0, 0, 4, 7, 2, 0, 1, 2, 3}},
      {"Accompaniment Diapason 8'", {0, 0, 8, 8, 7, 4, 2, 1, 0}},
      {"Chorus Diapason 8'", {0, 0, 8, 6, 8, 6, 3, 1, 0}},
      {"Diapason 8'", {0, 0, 7, 7, 8, 5, 3, 2, 1}},
      {"Echo Diapason 8'", {0, 0, 4, 4, 3, 4, 2, 1, 0}},
      {"Harmonic Diapason 16'", {8, 5, 8, 5, 2, 4, 1, 0, 0}},
      {"Harmonic Diapason 8'", {0, 0, 8, 8, 7, 7, 7, 6, 0}},
      {"Harmonic Diapason 4'", {0, 0, 0, 6, 0, 6, 0, 4, 5}},
      {"Horn Diapason 8'", {0, 0, 8, 8, 8, 7, 4, 8, 0}},
      {"Open Diapason 8'", {0, 1, 8, 8, 6, 6, 4, 3, 0}},
      {"Solo Diapason", {0, 1, 8, 8, 5, 5, 3, 3, 1}},
      {"Wood Diapason 8'", {0, 0, 7, 7, 5, 4, 3, 2, 1}},
      {"Cello 8'", {0, 0, 3, 5, 6, 4, 5, 3, 4}},
      {"Dulciana 8'", {0, 0, 7, 7, 7, 0, 0, 0, 0}},
      {"Gamba 8' I", {0, 0, 3, 4, 8, 4, 4, 4, 3}},
      {"Gemshorn 8'", {0, 0, 4, 7, 4, 1, 3, 2, 1}},
      {"Orchestral String 8'", {0, 0, 1, 4, 6, 4, 3, 2, 1}},
      {"Salicional 8'", {0, 0, 2, 4, 5, 3, 3, 2, 1}},
      {"Solo Viola 8'", {0, 0, 2, 4, 7, 4, 3, 4, 1}},
      {"Solo Violin 8'", {0, 0, 3, 6, 5, 4, 3, 2, 4}},
      {"Viola da Gamba 8'", {0, 0, 2, 4, 6, 5, 4, 3, 2}},
      {"Violina 4'", {0, 0, 0, 1, 0, 3, 0, 6, 4}},
      {"Violone 16", {2, 6, 3, 4, 3, 1, 0, 0, 0}},
  };
  return table;
}

std::optional<int> PercussionType(const Combi& c) {
  for (int t = 0; t < 4; ++t)
    if (c.BankMsb[9] == kPercussionTypes[t].msb && c.Transpose[9] == kPercussionTypes[t].transpose) return t;
  return std::nullopt;
}

// A type outside 0 to 3 changes nothing. Only the COMBI is written here; nothing is sent to the
// synth.
void SetPercussionType(Combi& c, int type) {
  if (type < 0 || type > 3) return;
  c.BankMsb[9] = kPercussionTypes[type].msb;
  c.Transpose[9] = kPercussionTypes[type].transpose;
}

int OrganPartReverb(int part, int reverb, int spread) {
  if (part >= 9) return reverb;
  // Part 4 has factor 1 and keeps the reverb at any spread. With reverb 100 and spread 15 the sine
  // is about 0.997: part 0 gets 100 * 0.003, rounded to 0, part 5 gets 125, and part 8 would get
  // 200 and is held at 127. A negative spread tilts the other way. Up to 15 the angle stays below
  // a quarter turn, so more spread always means more tilt.
  const float factor = 1.0f - static_cast<float>(4 - part) * 0.25f * std::sin(static_cast<float>(spread) / 10.0f);
  // Halves go to the even neighbour, as the default rounding mode does.
  return std::clamp(static_cast<int>(std::nearbyint(static_cast<float>(reverb) * factor)), 0, 127);
}

void SetDrawbarSlider(int i, int sliderValue) {
  if (i < 0 || i > 9) return;
  // The slider runs upside down: 0 is a drawbar fully out. Value 1 is position 7 and volume 35;
  // for the percussion, 36 gives 100 - 36 = 64. Values beyond the ends are held at the ends.
  const int volume = i < 9 ? DrawbarVolume(8 - std::clamp(sliderValue, 0, 8)) : 100 - std::clamp(sliderValue, 0, 100);
  {
    std::lock_guard lock(EngineMutex());
    const uint8_t ch = CurrentCombi().Channel[i];
    if (ch >= 1 && ch <= 16) Channels().ChannelState[ch].ChannelVolume = static_cast<uint8_t>(volume);
  }
  // SendPartVolume is told just the part, so the new volume has to be in place before the call.
  // The COMBI keeps it even when the part is on no channel.
  CurrentCombi().Volume[i] = static_cast<uint8_t>(volume);
  SendPartVolume(i);
}

void ApplyOrganRegistration(int r) {
  const auto& table = FillOrganRegistrations();
  if (r < 1 || r > static_cast<int>(table.size())) return;
  // The table holds positions and SetDrawbarSlider wants slider values, hence 8 minus the
  // position: a 7 becomes slider value 1, which ends as volume 35.
  for (int i = 0; i < 9; ++i) SetDrawbarSlider(i, 8 - table[r - 1].Drawbars[i]);
}

void SetOrganChorus(int value) {
  const std::vector<int> values(kCombiParts, value);
  // Controller 93 and the channel state are set for the ten organ parts, while the loop below
  // gives the COMBI the value in all its parts.
  SetOnParts(0, 9, 93, &ChannelEntry::ChorusSend, values);
  for (int p = 0; p < kCombiParts; ++p) CurrentCombi().Chorus[p] = static_cast<uint8_t>(value);
}

void SetOrganReverb(int value, int spread) {
  std::vector<int> values(kCombiParts);
  // From part 9 on the value is taken without the spread, so percussion and unused parts follow
  // the reverb control directly.
  for (int p = 0; p < kCombiParts; ++p) values[p] = OrganPartReverb(p, value, spread);
  SetOnParts(0, 9, 91, &ChannelEntry::ReverbSend, values);
  for (int p = 0; p < kCombiParts; ++p) CurrentCombi().Reverb[p] = static_cast<uint8_t>(values[p]);
}

// Nine values match parts 0 to 8; the percussion keeps its own attack.
void SetOrganAttack(int value) { SetOnParts(0, 8, 73, &ChannelEntry::AttackTime, std::vector<int>(9, value)); }

void SetOrganRelease(int value) { SetOnParts(0, 8, 72, &ChannelEntry::ReleaseTime, std::vector<int>(9, value)); }

}  // namespace tb
