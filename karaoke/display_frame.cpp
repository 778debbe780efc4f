/*
 * Drives the karaoke display: a tick brings lyrics and chords up to the event being heard, then
 * hands the drawing to the renderer of the chosen mode. KaraokeDisplayTick steps MIDI events under
 * the engine mutex and draws after releasing it, the main window through DrawMainKaraoke. KarFrame
 * carries the state between steps, such as face name, text positions, colour index and last
 * stepped event. The font functions change one shared surface, so after FitKaraokeLine a renderer
 * calls SetKaraokeFontScale to get the normal size back. Changing the main mode or font size marks
 * the slots and clears the area for a full repaint.
 */
#include "karaoke/display_frame.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/ui_state.h"
#include "karaoke/chord_tracker.h"
#include "karaoke/font_families.h"
#include "karaoke/area_layout.h"
#include "karaoke/audio_lyric_playback.h"
#include "karaoke/classic_renderer.h"
#include "karaoke/four_line_renderer.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/karaoke_step.h"
#include "karaoke/line_by_line_renderer.h"
#include "karaoke/lyric_model.h"
#include "karaoke/music_stand_renderer.h"
#include "karaoke/scrolling_karaoke.h"
#include "karaoke/six_line_music_stand_renderer.h"
#include "karaoke/two_line_top_renderer.h"
#include "karaoke/video_lyric_strip.h"
#include "audio/audio_song_state.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/display_tables.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The synth is heard the output's latency after the sequencer plays a note: lyrics and
// chords follow what is heard. The display tick shows an event half a tick late on average,
// so that much less is waited. A port's instrument or a recording: shown when played.
double MidiHeardDelayMs() {
  if (!Settings().SoundFonts || RunFlags().VideoCaptureRunning.load()) return 0;
  const int32_t latency = Viz3od().OutputLatencyMs();
  // A latency of 60 ms with a 40 ms tick gives 60 - 20 = 40. A latency of 10 ms gives -10, which
  // HeardMidiEvent takes as no delay.
  return latency <= 0 ? 0 : latency - LedTimerIntervalFor(Settings().Fps).value_or(100) / 2.0;
}

struct Caption {
  std::string_view slot;
  std::string_view english;
};

// The index is the mode number given to KaraokeModeCaption, so entries cannot be reordered without
// changing which mode a caption names.
constexpr std::array<Caption, 10> kMainModes{{
    {"tamboro_classic", "Tamboro Classic"},
    {"modern_style_4_lines", "Modern Style - 4 lines"},
    {"music_stand_mode", "Music stand mode"},
    {"music_stand_with_chords", "Music stand with chords"},
    {"no_karaoke", "No Karaoke"},
    {"music_stand_mode_6_lines", "Music stand mode 6 lines"},
    {"2_lines_at_the_top_musician", "2 Lines at the top (Musician mode)"},
    {"scrolling_multi_line_karaoke", "Scrolling multi-line karaoke"},
    {"2_lines_at_the_top_karaoke", "2 Lines at the top (Karaoke mode)"},
    {"line_by_line_6_rows", "Line by line (6 rows)"},
}};

// Monitor modes count from 1: MonitorModeCaption(1) reads entry 0, and 0 or 8 gives an empty text.
constexpr std::array<Caption, 7> kMonitorModes{{
    {"scrolling_multi_line_karaoke", "Scrolling multi-line karaoke"},
    {"tamboro_classic", "Tamboro Classic"},
    {"modern_style_4_lines", "Modern Style - 4 lines"},
    {"music_stand_4_1", "Music stand 4 + 1"},
    {"karaoke_zoom_mode", "Karaoke Zoom mode"},
    {"no_karaoke", "No Karaoke"},
    {"line_by_line_5_rows", "Line by Line (5 rows)"},
}};

constexpr std::array<Caption, 6> kTextStyles{{
    {"simple_text", "Simple text"},
    {"with_shadow", "With shadow"},
    {"outlined_text", "Outlined text"},
    {"medium_border_text", "Medium border text"},
    {"very_edged_text", "Very edged text"},
    {"heavy_border_text", "Heavy border text"},
}};

// A language that lacks the text keeps the English wording.
std::string Text(const Caption& c) { return InterfaceTexts().GetOr(c.slot, c.english); }

struct FontStep {
  int points;
  uint8_t rows;
  int32_t markerHeight;
};
constexpr std::array<FontStep, 3> kFontSteps{{{18, 11, 14}, {26, 9, 20}, {36, 7, 24}}};

bool LowerPanelShown() {
  const UiState& h = Ui();
  return h.EditViewShown || h.MediaExplorerShown || h.DrummerPanelShown || h.DjPanelShown;
}

void MarkAllSlots() { Lyrics().SlotRedraw.fill(true); }

void HideMarker() { KarFrame().circleText.Visible = false; }

void SetDxFont() {
  const KaraokeSurface& s = MainKaraokeSurface();
  emit karaoke::Events().SetDxFontRequested(s.WindowFontFace(), static_cast<int>(s.WindowFontPoints()),
                                            s.WindowFontBold(), s.WindowFontItalic());
}

void ApplyFontStep(const FontStep& step) {
  ProgramSettings& o = Settings();
  if (o.BallBnc) HideMarker();
  // SetDxFont reads the font back from the surface, so the new size has to be set there first.
  MainKaraokeSurface().SetWindowFontPoints(step.points);
  o.FontSizeMain = static_cast<uint8_t>(step.points);
  SetDxFont();
  MarkAllSlots();
  ClearKaraokeArea();
  LayoutKaraokeLines(step.rows);
  if (o.BallBnc) HideMarker();
}

QFont FittedFont(double cellHeight, double averageWidth) {
  const ProgramSettings& o = Settings();
  // The face comes from KarFrame, not from the settings, so a fitted font follows the console face
  // that ResetKaraokeScreen may have chosen.
  return CreateKaraokeFont(KarFrame().KaraokeFaceName, RoundHalfEven(cellHeight), RoundHalfEven(averageWidth),
                           o.Mbld, o.Mitlc, false);
}

}  // namespace

KaraokeFrameState& KarFrame() {
  static KaraokeFrameState frame;
  return frame;
}
const ProgramStateReset kKarFrameReset("KarFrame", [] { KarFrame().reset(); });

// Ties go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

std::string KaraokeModeCaption(int mode) {
  if (mode < 0 || mode >= static_cast<int>(kMainModes.size())) return {};
  return Text(kMainModes[mode]);
}

std::string MonitorModeCaption(int mode) {
  if (mode < 1 || mode > static_cast<int>(kMonitorModes.size())) return {};
  return Text(kMonitorModes[mode - 1]);
}

std::string TextStyleCaption(int style) {
  if (style < 0 || style >= static_cast<int>(kTextStyles.size())) return {};
  return Text(kTextStyles[style]);
}

// target 0 steps the main window's mode and -1 the external monitor's; other values do nothing.
// Both wrap round after the line-by-line mode.
void CycleKaraokeMode(int16_t target) {
  ProgramSettings& o = Settings();
  const UiState& h = Ui();
  karaoke::KaraokeEvents& ev = karaoke::Events();
  if (target == 0) {
    if (o.ModalitaKaraoke >= kLineByLineMode) {
      o.ModalitaKaraoke = kClassicMode;
    } else {
      ++o.ModalitaKaraoke;
    }
    ResetKaraokeScreen();
    // The replacement comes before the notification, so the caption names the mode finally set.
    if (h.DxViewUnusable && o.ModalitaKaraoke == kScrollingKaraokeMode) o.ModalitaKaraoke = kTwoLinesKaraokeMode;
    emit midi::Events().NotificationShown(KaraokeModeCaption(o.ModalitaKaraoke));
    if (o.ModalitaKaraoke == kMusicStandChordsMode) emit ev.GenerateChordLinesRequested();
    if (o.ModalitaKaraoke == kNoKaraokeMode) HideMarker();
    if (o.ModalitaKaraoke == kScrollingKaraokeMode && o.TabletPosMode != 2) emit ev.ShowTabletButtonRequested();
  } else if (target == -1) {
    if (o.KaraokeMonitorMode >= kMonitorLineByLineMode) {
      o.KaraokeMonitorMode = kMonitorScrollingMode;
    } else {
      ++o.KaraokeMonitorMode;
    }
    // When scrolling cannot be used, the wrap from the last monitor mode goes straight on to
    // classic.
    if (o.KaraokeMonitorMode == kMonitorScrollingMode && (o.AnimatedKaraokeOneOff || h.DxViewUnusable)) {
      o.KaraokeMonitorMode = kMonitorClassicMode;
    }
    emit midi::Events().SetKarMonitorBackgroundRequested(false);
    emit midi::Events().NotificationShown("EXT :" + MonitorModeCaption(o.KaraokeMonitorMode));
    if (o.KaraokeMonitorMode == kMonitorZoomMode || o.KaraokeMonitorMode == kMonitorNoKaraokeMode) {
      emit ev.HideMonitorSingMarkerRequested();
    }
  }
}

void ResetKaraokeScreen() {
  const ProgramSettings& o = Settings();
  MarkAllSlots();
  HideMarker();
  if (o.ModalitaKaraoke != kScrollingKaraokeMode && Ui().DxViewStarted) {
    emit karaoke::Events().HideDxViewRequested();
  }
  // Lucida Console is fixed-pitch, which keeps a chord row in step with the columns of its lyric
  // line. A lower panel asks for it too, because DrawMainKaraoke then puts the two-line drawing in
  // place of the modes other than scrolling and none.
  const bool console = o.ModalitaKaraoke == kMusicStandChordsMode ||
                       o.ModalitaKaraoke == kTwoLinesMusicianMode ||
                       (LowerPanelShown() && o.ModalitaKaraoke != kTwoLinesKaraokeMode);
  KarFrame().KaraokeFaceName = console ? "Lucida Console" : o.KaraokeFont;
  ClearKaraokeArea();
}

void SetKaraokeFontStep() {
  KaraokeFrameState& f = KarFrame();
  // A stored step above 2 uses the last entry instead of reading past the table.
  const FontStep& step = kFontSteps[std::min<int>(Settings().KaraokeFontStep, 2)];
  ApplyFontStep(step);
  f.circleText.height = f.circleText.width = step.markerHeight;
  const uint8_t mode = Settings().ModalitaKaraoke;
  if (Chords().HasChords &&
      (mode == kMusicStandChordsMode || mode == kTwoLinesMusicianMode || Ui().EditViewShown)) {
    emit karaoke::Events().GenerateChordLinesRequested();
  }
}

void NextKaraokeFontStep() {
  uint8_t& step = Settings().KaraokeFontStep;
  step = step > 1 ? 0 : step + 1;
  SetKaraokeFontStep();
}

void ApplyKaraokeFontSize() {
  if (!Ui().MainWindowLoaded) return;
  const int size = Settings().FontSizeMain;
  MainKaraokeSurface().SetWindowFontPoints(size);
  SetDxFont();
  MarkAllSlots();
  ClearKaraokeArea();
  // The size need not be one of kFontSteps here, so the row count goes by range: 22 gives 11 rows,
  // 23 gives 9 and 49 gives 7.
  LayoutKaraokeLines(size <= 22 ? 11 : size <= 48 ? 9 : 7);
}

void ApplyKaraokeWindowFont() {
  const ProgramSettings& o = Settings();
  KaraokeSurface& s = MainKaraokeSurface();
  s.SetWindowFont(o.KaraokeFont, o.FontSizeMain, o.Mbld, o.Mitlc);
  s.SetBackColor(o.BGcl);
}

// Sets the size for a line that needs no fitting and undoes what FitKaraokeLine left behind. With
// modestfont 1 the window font is resized, with 2 the fitted font is replaced (size 20 at scale 1
// asks for height 30 and average width 15), and with other values nothing changes.
void SetKaraokeFontScale(bool recreate, float scale) {
  const ProgramSettings& o = Settings();
  KaraokeSurface& s = MainKaraokeSurface();
  switch (o.modestfont) {
    case 1:
      s.SetWindowFontPoints(o.FontSizeMain * scale);
      break;
    case 2:
      s.SelectFittedFont(std::nullopt);
      if (recreate) {
        s.SelectFittedFont(FittedFont(o.FontSizeMain * scale * 1.5, o.FontSizeMain * scale * 0.75));
      } else {
        s.SetWindowFontPoints(o.FontSizeMain * scale);
      }
      break;
    default:
      break;
  }
}

void FitKaraokeLine(int32_t textWidth, int32_t availWidth, uint8_t pos, float scale, const std::string& text) {
  const ProgramSettings& o = Settings();
  KaraokeSurface& s = MainKaraokeSurface();
  KaraokeFrameState& f = KarFrame();
  int32_t offset = 0;
  if (o.modestfont == 1 && textWidth > 0 && availWidth > 0) {
    // A text of 800 px in 400 px gives ratio 2, so size 20 drops to 10. Rounding down errs towards
    // a narrower line.
    const float ratio = static_cast<float>(textWidth) / static_cast<float>(availWidth);
    s.SetWindowFontPoints(std::floor(o.FontSizeMain * scale / ratio));
  } else if (o.modestfont == 2) {
    const double height = o.FontSizeMain * scale * 1.5;
    // keep is true so that measuring does not disturb the AltColorIndex of the line being drawn.
    const std::string plain = StripAltColorMarker(text, true);
    if (text.empty()) {
      const double ratio = textWidth > 0 ? static_cast<double>(availWidth) / textWidth : 1.0;
      s.SelectFittedFont(FittedFont(height, std::max(8.0, ratio * AverageCharWidth()) / 1.3));
    } else {
      const int32_t measured = s.MeasureTextWidth(plain);
      // With size 20, scale 1, 640 px of room and a measured 800 px, the average width is 20 * 600
      // / 800 * 0.75 = 11.25, floored to 11; the unfitted width would be 15.
      if (availWidth < measured && measured > 0) {
        // Same height, narrower characters, about 20 px to spare on each side.
        const float condensed = static_cast<float>(o.FontSizeMain) * static_cast<float>(availWidth - 40) /
                                static_cast<float>(measured) * scale * 0.75f;
        s.SelectFittedFont(CreateKaraokeFont(f.KaraokeFaceName, RoundHalfEven(height),
                                             std::max(1, static_cast<int>(std::floor(condensed))), o.Mbld,
                                             o.Mitlc, false));
      }
    }
    // Measured again because the font may just have changed; half of the room left over centres
    // the line.
    offset = (availWidth - s.MeasureTextWidth(plain)) / 2;
  }
  // Unless modestfont is 2, offset is still 0 and the line starts at the left edge of the area.
  if (pos < f.KaraokeLinePos.size()) f.KaraokeLinePos[pos].x = f.AreaLeft + offset;
}

float AverageCharWidth() {
  static const std::string kSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ";
  // 53 is the length of the sample: 26 capitals, 26 small letters and a space.
  return static_cast<float>(MainKaraokeSurface().MeasureTextWidth(kSample)) / 53.0f;
}

void SelectKaraokeFont() {
  const ProgramSettings& o = Settings();
  if (o.karAntls) return;
  KaraokeSurface& s = MainKaraokeSurface();
  QFont font = FontForFace(KarFrame().KaraokeFaceName);
  // Points become pixels at 96 per inch: 18 points give 24 px, and 26 give 34 after truncation.
  font.setPixelSize(std::max(1, static_cast<int>(s.WindowFontPoints() * 96 / 72)));
  font.setBold(o.Mbld);
  font.setItalic(o.Mitlc);
  font.setKerning(false);
  font.setStyleStrategy(QFont::NoAntialias);
  s.SelectRendererFont(font);
}

void ReleaseKaraokeFont() {
  if (Settings().karAntls) return;
  MainKaraokeSurface().SelectRendererFont(std::nullopt);
}

int32_t TextExtentWidth(const KaraokeSurface& dc, const std::string& text) { return dc.TextExtentWidth(text); }

void DrawOutlinedText(KaraokeSurface& target, const std::string& text, float x, float y, int32_t colour) {
  target.SetForeColor(colour);
  int r = 0, step = 0;
  switch (Settings().kStyle) {
    case 2: r = 1, step = 2; break;
    case 3: r = 1, step = 3; break;
    case 4: r = 2, step = 2; break;
    case 5: r = 2, step = 4; break;
    default: break;
  }
  const QString shown = DisplayText(text);
  // Paints the text on a grid round (x, y). Style 2 uses offsets -2, 0 and 2, which makes 9
  // copies; style 5 uses -8 to 8 in steps of 4, 25 copies. The grid includes the centre, so the
  // caller has to draw the text proper afterwards.
  for (int i = -r; i <= r; ++i) {
    for (int j = -r; j <= r; ++j) {
      target.TextOut(RoundHalfEven(x + step * i), RoundHalfEven(y + step * j), shown);
    }
  }
}

// keep refers to AltColorIndex, not to the marker, which is cut off either way. With keep false
// "&Hello" returns "Hello" and sets the index to 1, and a line without the marker sets it to 0.
std::string StripAltColorMarker(const std::string& text, bool keep) {
  const bool alternate = !text.empty() && text[0] == '&';
  if (!keep) KarFrame().AltColorIndex = alternate ? 1 : 0;
  return alternate ? text.substr(1) : text;
}

void RedrawKaraokeRect(const KaraokeRect& rect) { MainKaraokeSurface().RedrawRect(rect); }

void ClearKaraokeArea() {
  if (Ui().DxViewVisible) return;
  const KaraokeSurface& s = MainKaraokeSurface();
  RedrawKaraokeRect({0, 10, s.Width(), s.Height() - 10});
}

void DrawMainKaraoke() {
  const uint8_t mode = Settings().ModalitaKaraoke;
  // A lower panel overrides the chosen mode, so even the six-line music stand is drawn by the
  // two-line renderer.
  if (LowerPanelShown()) {
    if (mode == kNoKaraokeMode) {
      DrawKaraokeNoLyrics();
    } else if (mode == kScrollingKaraokeMode) {
      DrawKaraokeScrolling();
    } else {
      DrawKaraokeTwoLinesTop(mode == kTwoLinesKaraokeMode);
    }
    return;
  }
  switch (mode) {
    case kClassicMode: DrawKaraokeClassic(); break;
    case kModernFourLinesMode: DrawKaraokeModern4Lines(); break;
    case kMusicStandMode: case kMusicStandChordsMode: DrawKaraokeMusicStand(); break;
    case kNoKaraokeMode: DrawKaraokeNoLyrics(); break;
    case kMusicStandSixLinesMode: DrawKaraokeMusicStand6(); break;
    case kTwoLinesMusicianMode: DrawKaraokeTwoLinesTop(false); break;
    case kScrollingKaraokeMode: DrawKaraokeScrolling(); break;
    case kTwoLinesKaraokeMode: DrawKaraokeTwoLinesTop(true); break;
    case kLineByLineMode: DrawKaraokeLineByLine(); break;
    default: break;
  }
}

// Walks back from the last event sent to the last one already heard. At position 1000 with a 40 ms
// delay and 0.5 units per ms, 980 is heard: of events at 970, 985 and 1000 the one at 970 is
// returned. The walk stops at stepped, so the delay alone cannot move the display backwards.
int32_t HeardMidiEvent(const SongModel& song, int32_t sent, int32_t stepped, double delayMs) {
  if (delayMs <= 0 || sent <= stepped) return sent;
  const double heard = song.SongPosition - delayMs * song.UnitsPerMs;
  int32_t i = sent;
  while (i > stepped && song.SongEventList[i].EventTime > heard) --i;
  return i;
}

void KaraokeDisplayTick() {
  const UiState& h = Ui();
  const ProgramSettings& o = Settings();
  karaoke::KaraokeEvents& w = karaoke::Events();
  try {
    SongKind kind = kNoSong;
    const double heardDelayMs = MidiHeardDelayMs();
    {
      // The lock ends before any drawing, and if a step throws it is released before the handler
      // runs.
      std::lock_guard lock(EngineMutex());
      kind = Song().SongKind;
      if (kind == kMidiSong && !h.HasCdg) {
        KaraokeFrameState& f = KarFrame();
        const int32_t sent = std::min(Song().PlayIndex, kEventSlots - 1);
        const int32_t current = HeardMidiEvent(Song(), sent, f.LastSteppedEvent, heardDelayMs);
        // A late tick catches up event by event: from 10 to 14 it steps 11, 12, 13 and 14. After a
        // jump back the loop does not run and LastSteppedEvent drops to the new event.
        for (int32_t i = f.LastSteppedEvent + 1; i <= current; ++i) {
          int32_t at = i;
          KaraokeStepEvent(at, false);
        }
        f.LastSteppedEvent = current;
      }
    }
    if (kind == kAudioSong || kind == kVideoSong) {
      const int32_t ms = kind == kAudioSong ? AudioState().SongPositionMs : int32_t{h.VideoPositionMs};
      // With HasCdg set the lyrics of an audio song are not advanced, but its chords are still
      // followed.
      if (Lyrics().SyllablesTimed && (kind == kVideoSong || !h.HasCdg)) AdvanceAudioLyrics(ms);
      if (Chords().HasChords) TrackChordsAtEvent(ms, false);
      if (kind == kVideoSong) {
        if (Lyrics().SyllablesTimed || Chords().HasChords) DrawVideoLyricStrip(h.KarMonitorOpen);
        return;
      }
    }
    if (kind != kMidiSong && kind != kAudioSong) return;
    const bool linkedVideo = SongFacts().LinkedVideo();
    if (h.KarMonitorOpen && !linkedVideo) emit w.DrawMonitorRequested(o.KaraokeMonitorMode);
    if (linkedVideo) DrawVideoLyricStrip(h.KarMonitorOpen);
    if (kind == kMidiSong && h.SongbookMode) DrawKaraokeNoLyrics();
    // With a linked video the main window's lyrics are drawn just when onlyEXTvideo is set.
    if (!linkedVideo || o.onlyEXTvideo) DrawMainKaraoke();
  } catch (...) {
    // A failing renderer ends the tick; the next one starts afresh.
    ReleaseKaraokeFont();
    emit w.ReleaseMonitorFontRequested();
  }
}

}  // namespace tb
