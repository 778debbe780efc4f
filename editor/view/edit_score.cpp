// The song editor's score picture (a MIDI song's bar ruler over its staff, an audio song's
// waveform, a video song's time scale) and the score channel.
#include "editor/view/edit_score.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "controls/u_combo_box.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "editor/view/edit_locators.h"
#include "controls/placed_controls.h"
#include "karaoke/karaoke_services.h"
#include "midi/channel_commands.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/seek_chase.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "controls/midi_sheet_ctl.h"
#include "settings/program_settings.h"
#include "songs/song_player.h"
#include "video/video_transport.h"

namespace tb {
namespace {

constexpr int kRulerLeft = 64;          // x of a MIDI block's first beat
// A window is longer than the step, so neighbouring windows share 2 s: block 0 covers 0 to 10 s,
// block 1 covers 8 to 18 s. What lies just past a block's last step is in sight before the block
// changes.
constexpr int32_t kWindowStepMs = 8000;  // audio and video blocks
constexpr int32_t kWindowMs = 10000;
constexpr int kWaveHeight = 90;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ScorePicture::ScorePicture(QWidget* parent) : QWidget(parent) {}

// Replaces Canvas with a black image of the widget's present size. A QPainter on Canvas must
// therefore be opened after this call, as both ruler methods do.
void ScorePicture::Clear() {
  Canvas = QImage(size(), QImage::Format_RGB32);
  Canvas.fill(Qt::black);
  update();
}

void ScorePicture::resizeEvent(QResizeEvent*) { Clear(); }

// The position line is painted over the canvas and not into it, so moving it takes a new LineX and
// an update(), without drawing the block again.
void ScorePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Canvas);
  p.setPen(QColor(255, 255, 255));
  p.drawLine(LineX, 0, LineX, height());
}

EditScoreView::EditScoreView(Edit& edit, QWidget* frame, const EditHooks& hooks)
    : QObject(&edit), edit_(edit), hooks_(hooks) {
  PictureMetrica = new ScorePicture(frame);
  PictureMetrica->setGeometry(2, 14, 900, 141);
  WavePixelsPerMs = PictureMetrica->width() / double(kWindowMs);
  ComboTrack = new QComboBox(PictureMetrica);
  for (int n = 1; n <= 16; ++n) ComboTrack->addItem(QStringLiteral(" Track ") + QString::number(n));
  ComboTrack->setGeometry(PictureMetrica->width() - 24, 0, 20, 20);
  MidiSheetCtl1 = new MidiSheetCtl(PictureMetrica);
  MidiSheetCtl1->setGeometry(0, 56, PictureMetrica->width(), PictureMetrica->height() - 56);
  MidiSheetCtl1->hide();
  PictureMetrica->hide();
  PictureMetrica->installEventFilter(this);
  // activated comes from the user's choice and not from setCurrentIndex, which is why ShowForSong
  // calls CollectScoreNotes itself.
  connect(ComboTrack, &QComboBox::activated, this, [this] {
    hooks_.FocusMain();
    if (!edit_.Initialising()) CollectScoreNotes();
  });
  connect(MidiSheetCtl1, &MidiSheetCtl::SeekClicked, this, [](int32_t position) { SeekSong(position, false, false); });
  // A key change redraws the score, whose label shows the channel's key shift.
  connect(&midi::Events(), &midi::MidiEvents::ScoreRefreshRequested, this, &EditScoreView::REFRESH_SCORE);
}

// Turns the list index into a channel from 1 to 16; an index of -1, with nothing selected, gives
// channel 1. A hidden staff is not set up here, since Show does that when it brings the staff up.
void EditScoreView::CollectScoreNotes() {
  // The staff and the ruler name one channel: both settings carry it.
  const auto channel = uint8_t(std::clamp(ComboTrack->currentIndex(), 0, 15) + 1);
  Settings().shtrack = channel;
  Settings().SheetTracks[2] = channel;
  if (MidiSheetCtl1->isVisible()) InitSheet();
  REFRESH_SCORE();
}

void EditScoreView::InitSheet() {
  MidiSheetCtl1->Init_sheet(2);
  // The panel's chooser is the one that names the staff's channel.
  MidiSheetCtl1->ComboTrack->hide();
}

// Block numbers count from 0, so -1 matches no block and the next tick draws again. A hidden
// picture needs no mark, because Show sets it too.
void EditScoreView::REFRESH_SCORE() {
  if (PictureMetrica->isVisible()) WaveBlockDrawn = -1;
}

// The waiting text was drawn as a finished block. Without the reset it would stay until the song
// reached the next block.
void EditScoreView::WaveAnalysisDone() {
  WaveAnalysisPending = false;
  WaveBlockDrawn = -1;
}

void EditScoreView::Show(bool score) {
  PictureMetrica->setVisible(score);
  if (score) PictureMetrica->raise();
  if (score && PlayingSongKind() == kMidiSong) {
    MidiSheetCtl1->SetForEditMode();
    InitSheet();
    MidiSheetCtl1->show();
  } else {
    MidiSheetCtl1->hide();
  }
  WaveBlockDrawn = -1;
}

void EditScoreView::ShowInSoloMixer(bool strips) {
  PictureMetrica->setVisible(!strips);
  if (strips) MidiSheetCtl1->hide();
}

bool EditScoreView::Shown() const { return PictureMetrica->isVisible(); }

void EditScoreView::ShowForSong(SongKind kind) {
  ComboTrack->setVisible(kind == kMidiSong);
  if (kind == kMidiSong) {
    // The chooser is set before CollectScoreNotes, which reads the channel back from it. A stored
    // shtrack of 0 selects index 0 and is written back as 1.
    ComboTrack->setCurrentIndex(std::clamp<int>(Settings().shtrack, 1, 16) - 1);
    CollectScoreNotes();
  }
  WaveBlockDrawn = -1;
  ScoreScrollX = 0;
  // Zero means that no MIDI block has been scaled yet; RulerMidi leaves the position line alone
  // until it has a scale.
  ScoreTimePerPixel = 0;
  if (kind == kAudioSong) {
    PictureMetrica->Clear();
    // Set before the analysis starts, so that a WaveAnalysisDone arriving early is not
    // overwritten.
    WaveAnalysisPending = true;
    Viz3od().Waveform().Analyse(int16_t(AudioState().CurrentMainPlayer), 0);
  }
}

// The scale must follow the new width, since drawing and clicks both use it: a width of 1100 gives
// a picture of 1096 pixels and 0.1096 pixels per ms, so 10 s still fill it.
void EditScoreView::LayOut(int width) {
  PictureMetrica->resize(width - 4, PictureMetrica->height());
  WavePixelsPerMs = PictureMetrica->width() / double(kWindowMs);
  MidiSheetCtl1->resize(PictureMetrica->width(), MidiSheetCtl1->height());
  ComboTrack->move(PictureMetrica->width() - ComboTrack->width() - 4, 0);
}

bool EditScoreView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PictureMetrica && event->type() == QEvent::MouseButtonPress)
    return PictureMetrica_MouseDown(static_cast<QMouseEvent*>(event));
  return QObject::eventFilter(watched, event);
}

void EditScoreView::RefreshRulerStrip() {
  const SongKind kind = PlayingSongKind();
  if (kind == kMidiSong) RulerMidi();
  else if (kind == kAudioSong) RulerWindow(kind, AudioState().SongPositionMs);
  else if (kind == kVideoSong && Ui().VideoPositionMs >= 0) RulerWindow(kind, Ui().VideoPositionMs);
}

// Finds the four-bar block under the position, draws it if it is not the one on the canvas, then
// moves the line. An early return before WaveBlockDrawn is set leaves the block to be tried again
// at the next tick.
void EditScoreView::RulerMidi() {
  const SongSnapshot m = ReadSongSnapshot();
  RulerBarsPerBlock = 4;
  if (RulerBeatsPerBar == 0) RulerBeatsPerBar = m.numerator;
  if (RulerBeatsPerBar == 0) return;
  const double position = m.position;
  // Counted in the meter of the block last drawn; the song's current meter is taken over only when
  // a block is drawn.
  const int32_t beats = RulerBeatsPerBar * RulerBarsPerBlock;
  const int32_t reached = FirstBeatFrom(position);
  // Past the beat table there is no block to work out, so picture and line stay as they are.
  if (reached >= kBeatTableSize) return;
  // The beat before the one reached is the one under way. In 4/4 with a beat every 500 ms,
  // position 8200 reaches beat 17, and (17 - 1) / 16 gives block 1. Before the first beat the
  // block is kept.
  if (reached > 0) RulerBlockNow = (reached - 1) / beats;
  if (RulerBlockNow != WaveBlockDrawn) {
    RulerBeatsPerBar = m.numerator;
    RulerBeatUnit = m.denominator;
    const int w = PictureMetrica->width();
    // r is the bar's length in whole notes: 0.75 for 3/4, 1 for 4/4. The max keeps a zero
    // denominator from dividing.
    const double bpm = m.bpm, r = double(RulerBeatsPerBar) / std::max<uint8_t>(RulerBeatUnit, 1);
    if (bpm <= 0 || w <= 0 || RulerBeatsPerBar == 0) return;
    const double ticksPerMs = m.msPerTick > 0 ? 1.0 / m.msPerTick : 1;
    // Song time per pixel, in ticks or in ms. With a ms time base, 120 BPM, 4/4 and 1096 pixels,
    // 10 * 1 * 1 * 1000 / 1096 is 9.12, rounded up to 10 ms; a block of 8000 ms then takes 800
    // pixels.
    ScoreTimePerPixel = !m.msTimeBase ? 1200 / bpm * ticksPerMs * RulerBarsPerBlock / 4.3 * r * 1000 / w
                                      : std::ceil(std::floor(1200 / bpm) * RulerBarsPerBlock / 4.0 * r * 1000 / w);
    if (ScoreTimePerPixel <= 0) return;
    // Computed anew because the meter may have changed just above.
    const int32_t beatsNow = RulerBarsPerBlock * RulerBeatsPerBar;
    const auto first = size_t(std::min<int64_t>(int64_t(RulerBlockNow) * beatsNow, kBeatTableSize - 1));
    // The block's beats and the one after it; a block past the table's end keeps its last beat.
    const std::vector<int32_t> table = BeatTimes(int64_t(first), beatsNow + 1);
    // The block's first beat in pixels from the song's start. The beats, the line and the click
    // all subtract or add this same value, so they agree on where a time lies.
    ScoreScrollX = int32_t(std::nearbyint(table[0] / ScoreTimePerPixel));
    WaveBlockDrawn = RulerBlockNow;
    PictureMetrica->Clear();
    QPainter p(&PictureMetrica->Canvas);
    p.setFont(PictureMetrica->font());
    const int channel = std::clamp<int>(Settings().shtrack, 1, 16);
    const int shift = ReadChannel(channel).keyShift;
    QString label = QStringLiteral("Tr:") + QString::number(channel);
    if (shift > 0) label += QStringLiteral(" (+") + QString::number(shift) + QLatin1Char(')');
    else if (shift < 0) label += QStringLiteral(" (") + QString::number(shift) + QLatin1Char(')');
    p.setPen(Qt::red);
    p.drawText(2, 40 + p.fontMetrics().ascent(), label);
    // Puts the block's first beat at kRulerLeft. Beats past the end of the table fall on its last
    // entry.
    auto x = [&](size_t beat) {
      return int(std::nearbyint(table[std::min(beat, table.size() - 1)] / ScoreTimePerPixel + kRulerLeft - ScoreScrollX));
    };
    for (int32_t c = 0; c < beatsNow; ++c) {
      const int bx = x(size_t(c));
      if (c % RulerBeatsPerBar != 0) {
        p.setPen(QColor(126, 6, 6));
        p.drawLine(bx, 2, bx, 22);
      } else {
        p.setPen(Qt::red);
        p.drawLine(bx, 2, bx, 34);
        p.setPen(Qt::green);
        // Bars count from 0: beat 4 of block 1 in 4/4 is 4 / 4 + 1 * 4, bar 5.
        p.drawText(bx - 6, p.fontMetrics().ascent(),
                   QString::number(c / RulerBeatsPerBar + WaveBlockDrawn * RulerBarsPerBlock));
      }
    }
    p.setPen(Qt::red);
    // The closing line stands on the first beat of the next block, which is why one beat more than
    // the block holds was fetched.
    const int end = x(size_t(beatsNow));
    p.drawLine(end, 2, end, 34);
  }
  if (ScoreTimePerPixel > 0)
    PictureMetrica->LineX = int(std::nearbyint(position / ScoreTimePerPixel - ScoreScrollX + kRulerLeft));
  PictureMetrica->update();
}

// Audio and video blocks start every 8 s, so the line runs over the first four fifths of the
// picture and then jumps back to the left edge: 15900 ms is still block 1, 16000 ms is block 2 at
// x 0.
void EditScoreView::RulerWindow(SongKind kind, int32_t position) {
  RulerBlockNow = position / kWindowStepMs;
  if (RulerBlockNow != WaveBlockDrawn) {
    WaveBlockDrawn = RulerBlockNow;
    PictureMetrica->Clear();
    QPainter p(&PictureMetrica->Canvas);
    p.setFont(PictureMetrica->font());
    const int32_t start = RulerBlockNow * kWindowStepMs, end = start + kWindowMs;
    const auto at = [&](int32_t t) { return int(std::nearbyint(WavePixelsPerMs * (t - start))); };
    const int ascent = p.fontMetrics().ascent();
    if (kind == kVideoSong) {
      p.setPen(Qt::yellow);
      // One label a second for the block's own 8 s; block 2 shows 16 to 23. The 8 here must match
      // kWindowStepMs.
      for (int i = 0; i <= 7; ++i)
        p.drawText(at(start + i * 1000), 95 + ascent,
                   Q(FormatTimeString(i + RulerBlockNow * 8, false, false)));
    } else if (WaveAnalysisPending) {
      p.setPen(Qt::white);
      p.drawText(5, 5 + ascent, QStringLiteral("Extracting Waveform ... Please wait"));
    } else {
      const int w = PictureMetrica->width();
      const std::vector<float> peaks =
          Viz3od().Waveform().RangePeaks(int16_t(AudioState().CurrentMainPlayer), start, end, w);
      p.setPen(QColor(0, 200, 90));
      for (size_t c = 0; c < peaks.size(); ++c) {
        // Peaks are cut at 1, so the wave stays within 45 pixels of its middle line and clear of
        // the chords and syllable marks below it. A peak of 0.5 gives 22.5, rounded to 23.
        const int h = int(std::lround(std::min(peaks[c], 1.0f) * (kWaveHeight / 2)));
        p.drawLine(int(c), kWaveHeight / 2 - h, int(c), kWaveHeight / 2 + h);
      }
      // The end is excluded: an entry at 18000 ms is missing from block 1 and appears in block 2,
      // while one at 17000 ms is drawn in both.
      const auto inWindow = [start, end](int32_t t) { return t >= start && t < end; };
      p.setPen(Qt::yellow);
      for (const TimedEntry& chord : ChordsIn(inWindow)) p.drawText(at(chord.time), 95 + ascent, Q(chord.text));
      p.setPen(Qt::green);
      for (const TimedEntry& syllable : SyllablesIn(0, inWindow)) {
        if (!syllable.text.empty()) p.drawText(at(syllable.time), 110 + ascent, QStringLiteral("^"));
      }
    }
  }
  PictureMetrica->LineX = int(std::nearbyint(WavePixelsPerMs * (position - RulerBlockNow * kWindowStepMs)));
  PictureMetrica->update();
}

// Turns x back into a time with the scale and offset of the drawn block, the reverse of how the
// line is placed. With 10 ms a pixel and a scroll of 800, a MIDI click at x 64 seeks to 8000. At
// 0.1 pixels per ms, x 400 in audio block 1 gives 4000 + 8000 = 12000 ms.
bool EditScoreView::PictureMetrica_MouseDown(QMouseEvent* event) {
  const SongKind kind = PlayingSongKind();
  const double x = event->position().x();
  if (event->button() == Qt::LeftButton) {
    if (kind == kMidiSong) {
      SeekSong(int32_t(std::nearbyint(ScoreTimePerPixel * ScoreScrollX + ScoreTimePerPixel * (x - kRulerLeft))), false,
               false);
    } else if ((kind == kAudioSong || kind == kVideoSong) && WavePixelsPerMs > 0) {
      const auto t = int32_t(std::nearbyint(x / WavePixelsPerMs + RulerBlockNow * kWindowStepMs));
      if (kind == kAudioSong) SeekAudioSong(t, false);
      else video::SeekVideo(t);
    }
  } else if (event->button() == Qt::RightButton && !SongEditor().VisualMixerLayoutOn) {
    edit_.LocatorFrame().RecordMarkerFromMenu();
  }
  // Each press on the picture counts as handled, whichever button it was, so the widget's own
  // handling does not see it.
  return true;
}

}  // namespace tb
