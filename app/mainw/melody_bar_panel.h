#pragma once
#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

namespace tb {

class KarMonitor;
class MelodyBar;
class MidiSheetCtl;

// The melody area of the main window: the song's strip, drawn once per song and moved under
// its cursor by the refresh tick, and the running music sheet, on the bottom bar or under the
// status bar. The area cycles nothing, sheet, bar; the karaoke monitor keeps a copy of each.
class MelodyBarPanel : public QObject {
  Q_OBJECT
 public:
  // window: the bar and the sheet stand on it, between statusFrame and bottomFrame; the
  // scrolled strip runs beside listFrame. monitor: nullptr while it is not loaded.
  // placeChordBar: the chord bar placed again over whichever shows. audioPositionMs: the audio
  // song's position, which the refresh tick keeps.
  void Create(QWidget* window, QWidget* statusFrame, QWidget* bottomFrame, QWidget* listFrame,
              std::function<KarMonitor*()> monitor, std::function<void()> placeChordBar,
              const int32_t* audioPositionMs);
  void PrepareMelodyBar();
  void ScrollMelodyBar();
  void CycleMelodyBarMode();
  void Set_MelBarMode();
  void ShowMelodyBar(bool shown);
  bool MonitorMelodyBarShown() const;  // the monitor is shown and has a copy of the bar
  void MirrorOnMonitor();              // the bar's picture to that copy, when it has one
  void Move_MelodySheet();
  // The sheets where "MelodyBarMON" puts them shown, the other one hidden.
  void ShowMidiSheet();
  // Whether the bar shows, here or (AnyMelodyBarShown) also on the monitor; the height of the
  // bar, or else the sheet, that shows here (0: neither).
  bool MelodyBarShown() const;
  bool AnyMelodyBarShown() const;
  int ShownHeight() const;
  MelodyBar* MelodyBarPICALL = nullptr;
  int32_t MelodyBarPage = 0;  // the page shown while the strip turns pages
  // The running sheet, made hidden at its first need; MidiSheetCtl1 is null before. A sheet
  // made late reads the song and its settings as one kept in step since the start would.
  MidiSheetCtl& Sheet();
  void HideSheet();
  MidiSheetCtl* MidiSheetCtl1 = nullptr;

 private:
  // The bar's top by "PosMelodybar"; any other value leaves it where it stands.
  int MelodyBarTop() const;
  QWidget* window_ = nullptr;
  QWidget* statusFrame_ = nullptr;
  QWidget* bottomFrame_ = nullptr;
  QWidget* listFrame_ = nullptr;
  std::function<KarMonitor*()> monitor_;
  std::function<void()> placeChordBar_;
  const int32_t* audioPositionMs_ = nullptr;
};

}  // namespace tb
