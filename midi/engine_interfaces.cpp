#include "midi/engine_interfaces.h"

namespace tb {

InterfaceSlot<MidiRecorder> MidiRecorderSlot("MidiRecorder");
InterfaceSlot<SynthCalls> SynthCallsSlot("SynthCalls");
InterfaceSlot<ChannelSounds> ChannelSoundsSlot("ChannelSounds");
InterfaceSlot<LocatorCommands> LocatorCommandsSlot("LocatorCommands");
InterfaceSlot<StyleTimer> StyleTimerSlot("StyleTimer");
InterfaceSlot<CurrentSongFacts> CurrentSongFactsSlot("CurrentSongFacts");
InterfaceSlot<DigitalPiano> DigitalPianoSlot("DigitalPiano");
InterfaceSlot<KaraokeTexts> KaraokeTextsSlot("KaraokeTexts");

}  // namespace tb
