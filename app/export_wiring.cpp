/*
 * Offers the MIDI export its services from other engines and connects two song database requests
 * to their handlers. An analysis request goes to one shared analyser, whose result returns through
 * ApplyAnalysis to the booked song. The service, the analyser and the connections are function
 * statics, so they outlive the call and a second call connects nothing twice.
 */
#include "app/export_wiring.h"

#include <QObject>

#include "editor/locator_store.h"
#include "karaoke/chord_names.h"
#include "karaoke/lyric_event_rebuild.h"
#include "midi/booked_song_analysis.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "settings/display_tables.h"
#include "songdb/booked_song.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/songdb_events.h"
#include "sound/user_sounds.h"

namespace tb {
namespace {

class EngineExportServices : public ExportServices {
 public:
  // The tb:: prefix matters: without it the method would call itself.
  void RebuildLyricEvents() override { tb::RebuildLyricEvents(); }
  void RebuildChordAndTextEvents() override { tb::RebuildChordAndTextEvents(); }
  std::string ChordNameToEnglish(const std::string& name) override { return tb::ChordNameToEnglish(name); }
  int UserSoundProgram(int n, bool drumKit) override {
    const UserSoundTables& t = UserSounds();
    // User sounds count from 1; a number outside the table gives program 0 instead of reading past
    // it.
    if (n < 1 || n > kUserSoundCount) return 0;
    return drumKit ? t.Kits[static_cast<size_t>(n)].BaseKit : t.Sounds[static_cast<size_t>(n)].Program;
  }
};

// The analysis of a booking that is still the booked song: its key where the row gave
// none, its markers where the row gave no locators.
void ApplyAnalysis(const MidiFileAnalysis& a) {
  // Another song may have been booked by the time the result arrives; the path test keeps this key
  // and these markers off it.
  if (!a.read || NextSongSlot().File != a.path) return;
  BookedSongInfo& b = BookedSong();
  if (a.keyFound && (b.KeyText.empty() || b.KeyText == "-")) {
    b.KeyText = KeySignatureNames().Name(a.keySharps, a.keyMinor);
    emit midi::Events().CaptionChanged(midi::Caption::Key2, b.KeyText);
  }
  if (!a.importMarkers || CurrentSongSettings().LocatorsLoaded) return;
  // With three markers, entries 1 to 3 are written and 4 to 10 stay as they were.
  for (int n = 1; n <= 10 && n <= a.markerCount; ++n) {
    SongLocator& l = Locators().Next[static_cast<size_t>(n)];
    l.Position = a.markers[static_cast<size_t>(n)].position;
    l.Name = a.markers[static_cast<size_t>(n)].name;
  }
  emit songdb::Events().SecondLocatorRowRefreshRequested();
}

}  // namespace

void WireExportServices() {
  static EngineExportServices services;
  ExportServicesSlot.Set(&services);
  static BookedSongAnalyser analyser(ApplyAnalysis);
  static QObject context;
  static const bool connected = QObject::connect(
      &songdb::Events(), &songdb::SongDbEvents::MidiFileAnalysisRequested, &context,
      [](const std::string& path, bool takeMarkers) {
        analyser.AnalyseMidiFile(path, takeMarkers && !ReadSongSnapshot().linkedMidi);
      });
  static const bool locatorsConnected = QObject::connect(
      &songdb::Events(), &songdb::SongDbEvents::LocatorsSaveRequested, &context, [] { SaveLocatorsToDatabase(); });
  (void)connected;
  (void)locatorsConnected;
}

}  // namespace tb
