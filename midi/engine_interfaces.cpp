/*
 * Defines the slot objects that the header declares extern, each labelled with its interface's
 * name; the engine's accessors, such as Synth(), reach the registered implementations through
 * them.
 */
#include "midi/engine_interfaces.h"

namespace tb {

InterfaceSlot<MidiRecorder> MidiRecorderSlot("MidiRecorder");
InterfaceSlot<SynthCalls> SynthCallsSlot("SynthCalls");
InterfaceSlot<ChannelSounds> ChannelSoundsSlot("ChannelSounds");
InterfaceSlot<LocatorCommands> LocatorCommandsSlot("LocatorCommands");
InterfaceSlot<CurrentSongFacts> CurrentSongFactsSlot("CurrentSongFacts");
InterfaceSlot<KaraokeTexts> KaraokeTextsSlot("KaraokeTexts");
InterfaceSlot<ExportServices> ExportServicesSlot("ExportServices");
InterfaceSlot<StyleBarLines> StyleBarLinesSlot("StyleBarLines");

}  // namespace tb
