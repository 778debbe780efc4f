#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tb {

// The channel editor's sliders of one MIDI channel, in the page's order.
enum class ChannelSlider {
  Volume, Pan, Reverb, Chorus, Delay, Key, Timbre, Cutoff, Attack, Release, Decay, Mod, ModRate, Dyn
};

// The value a slider's double click sets; none for reverb and chorus.
std::optional<int> ChannelSliderDefault(ChannelSlider s);
// A slider moved to v on channel c (1..16): the channel's field written under EngineMutex()
// and its message sent after. The volume slider is a percent of "BaseMidiVol"; the key first
// ends the notes of the old shift. A channel outside 1..16 changes nothing. UI thread.
void ChannelSliderScroll(int c, ChannelSlider s, int v);
// Key lock: the song's transposition no longer moves the channel, or moves it again.
void ToggleChannelKeyLock(int c);
// The channel's MFX preset (0..24) chosen and locked against the song's automatic choice.
void ChooseChannelMfx(int c, int preset);
// The output channel k (1..16), or the channel's own number for 0 ("Default").
void ChooseChannelOutput(int c, int k);

// The sound typed into the entry frame (each value 0..127): bank select MSB and LSB, then the
// program change, sent on c; with store the channel's program and banks become them and its
// program is locked against the song's own changes.
void SendEnteredSound(int c, int program, int bankMsb, int bankLsb, bool store);
// The test note of the sound choice on channel c: note 66 at velocity 120, or its end.
void SendSoundTestNote(int c, bool on);
// A number box's text as the value it may hold: its leading number, 0 without one, held to
// lo..hi.
int EntryBoxValue(const std::string& text, int lo, int hi);

// What the panel shows of one MIDI channel, read at once under EngineMutex().
struct ChannelPanelValues {
  int volumePercent = 0;  // Int(100 / b x fader): the volume slider and its label
  int midiVolume = 0;     // the song's volume at that percent, at most 127
  int pan = 64, reverb = 0, chorus = 0, delay = 0, keyShift = 0;
  int timbre = 64, cutoff = 64, attack = 64, release = 64, decay = 64, mod = 64, modRate = 64, dyn = 64;
  bool muted = false, noTranspose = false;
  int mfx = 0;
  int program = 0, bankMsb = 0, bankLsb = 0;
  int outputChannel = 1;
};
ChannelPanelValues ReadChannelPanelValues(int c);

// The kind label: "Multitrack", "USER KIT", "Drum Kit" or "Normal Channel".
std::string ChannelKindText(int c, int program, bool multitrack);
// "Empty" past program 254, else program, " , ", bank MSB, " ," and bank LSB run together;
// the program counted from 1 when pcFrom1.
std::string SoundInfoText(int program, int bankMsb, int bankLsb, bool pcFrom1);
// The volume labels' fore colour (0xRRGGBB) for a volume percent: warmer as it passes 119, 130, 140.
uint32_t VolumeWarningColour(int percent);
// One refresh tick of channel c's activity: down by 10 (below 11 to 0), held at no less than
// 20 while a note sounds and the song is not paused. Returns the meter's value.
int TickChannelActivity(int c);

// The 25 entries of the MFX list, index = preset.
extern const char* const kChannelMfxNames[25];

}  // namespace tb
