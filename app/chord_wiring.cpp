#include "app/chord_wiring.h"

#include <QObject>


#include "karaoke/chord_lines.h"
#include "karaoke/chord_notation.h"
#include "karaoke/chord_tracker.h"
#include "karaoke/chord_transposition.h"
#include "karaoke/karaoke_events.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"

namespace tb {

void WireChordRequests() {
  static QObject context;
  static bool wired = false;
  if (wired) return;
  wired = true;
  midi::MidiEvents& m = midi::Events();
  QObject::connect(&m, &midi::MidiEvents::DetectItalianChordNotationRequested, &context, &DetectFileChordNotation);
  QObject::connect(&m, &midi::MidiEvents::NormalizeChordNotationRequested, &context,
                   [](bool) { NormalizeChordNotation(); });
  QObject::connect(&m, &midi::MidiEvents::ChordListTransposeRequested, &context,
                   [](int step) { TransposeChordList(step); });
  QObject::connect(&m, &midi::MidiEvents::MapChordsToLyricLinesRequested, &context, &MapChordsToLyricLines);
  QObject::connect(&m, &midi::MidiEvents::ChordTrackingRequested, &context,
                   [](int32_t position, bool update) { TrackChordsAtEvent(position, update); });
  QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::GenerateChordLinesRequested, &context,
                   &GenerateChordLines);
}

}  // namespace tb
