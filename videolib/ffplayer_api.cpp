/*
 * Offers the player to the host as plain C functions, each passing its call to the one renderer of
 * the process. An init binds FFmpeg and makes that renderer; until then, and after a shutdown,
 * setters do nothing and getters give neutral values. Pictures reach the windows by three ways:
 * the host's own draw calls, a redraw timer's ticks, or, with frame sync on, the renderer itself.
 * The timer and the renderer share one state object, so a shutdown has to take them down in order.
 */
#include "videolib/ffplayer_api.h"

#include <QTimer>
#include <algorithm>
#include <memory>

#include "videolib/ffmpeg_binding.h"
#include "videolib/ffplayer.h"
#include "videolib/frame_pipe.h"
#include "videolib/video_renderer.h"

namespace tffplayer {
namespace {

// The renderer exists only while initialised is true, so the functions below test the renderer
// pointer. The period, in ms, is kept apart from the timer and so outlives it.
struct Library {
  bool initialised = false;
  std::unique_ptr<TVideoRenderer> renderer;
  int redrawPeriod = 16;
  // Lives in the thread that started it, where its ticks are delivered.
  std::unique_ptr<QTimer> redrawTimer;
  // Turns away a tick that arrives while a draw of an earlier one is still running.
  bool inTimer = false;
};

Library& Lib() {
  static Library lib;
  return lib;
}

TVideoRenderer* R() { return Lib().renderer.get(); }

// The host passes 16-bit flags whose upper half is undefined.
bool Flag(int value) { return (value & 0xFF) != 0; }

// Paused counts as well as playing, so a frame that becomes ready during a pause is still drawn.
void AutoDrawTimerProc() {
  Library& lib = Lib();
  TVideoRenderer* r = R();
  if (lib.inTimer || !r || !r->NewFrameReady() || r->FrameSync()) return;
  if (r->State() != psPlaying && r->State() != psPaused) return;
  lib.inTimer = true;
  if (r->AutoDrawHwnd1) r->DrawFrame(r->Hwnd1(), r->Osd1);
  if (r->AutoDrawHwnd2) r->DrawFrame(r->Hwnd2(), r->Osd2);
  lib.inTimer = false;
}

// Assigning the new timer destroys a running one, which is how a changed period takes effect.
void StartRedrawTimer() {
  Library& lib = Lib();
  lib.redrawTimer = std::make_unique<QTimer>();
  lib.redrawTimer->setTimerType(Qt::PreciseTimer);
  QObject::connect(lib.redrawTimer.get(), &QTimer::timeout, AutoDrawTimerProc);
  lib.redrawTimer->start(lib.redrawPeriod);
}

QString FromAnsi(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

}  // namespace

// The period is reset even when the player is already initialised, but a running timer keeps its
// interval. A failed binding leaves nothing behind, so a later call may try again.
int InitPlayer(const std::string& ffmpegFolder) {
  Library& lib = Lib();
  lib.redrawPeriod = 16;
  if (lib.initialised) return 1;
  lib.initialised = LoadFFmpegLibraries(ffmpegFolder);
  if (!lib.initialised) return 0;
  lib.renderer = std::make_unique<TVideoRenderer>();
  return 1;
}

int RedrawTimerPeriod() { return Lib().redrawTimer ? Lib().redrawTimer->interval() : 0; }

}  // namespace tffplayer

using namespace tffplayer;

extern "C" {

int FFPlayer_Init() { return InitPlayer(OwnFFmpegFolder()); }

void FFPlayer_Shutdown() {
  Library& lib = Lib();
  // The timer goes first, so that no tick can meet a renderer being destroyed.
  lib.redrawTimer.reset();
  lib.renderer.reset();  // stops, paints black, ends the decoding thread
  lib.initialised = false;
}

// A 1 means only that the request was handed over: a missing file also gives 1, and the state then
// falls back to idle.
int FFPlayer_Load(const char* path, FFPlayerSink* hwnd1, FFPlayerSink* hwnd2, int autoplay) {
  if (!Lib().initialised || !R() || !path) return 0;
  R()->Load(path, hwnd1, hwnd2, autoplay != 0);
  return 1;
}

void FFPlayer_Stop() {
  if (R()) R()->Stop();
}
void FFPlayer_Pause() {
  if (R()) R()->Pause();
}
void FFPlayer_Resume() {
  if (R()) R()->ResumePlay();
}
void FFPlayer_Play() { FFPlayer_Resume(); }
void FFPlayer_SetHwnds(FFPlayerSink* hwnd1, FFPlayerSink* hwnd2) {
  if (R()) R()->SetHwnds(hwnd1, hwnd2);
}
void FFPlayer_Seek(double seconds) {
  if (R()) R()->Seek(seconds);
}
void FFPlayer_SetLoop(int loop) {
  if (R()) R()->SetLoop(loop != 0);
}
double FFPlayer_GetDuration() { return R() ? R()->Duration() : 0.0; }
double FFPlayer_GetPosition() { return R() ? R()->ReadPosition() : 0.0; }
// The state leaves as a bare number, so the renderer's values must equal the FFPLAYER_ constants.
int FFPlayer_GetState() { return R() ? R()->State() : 0; }
void FFPlayer_SetSpeed(double speed) {
  if (R()) R()->SetSpeed(std::clamp(speed, 0.25, 2.0));
}
double FFPlayer_GetSpeed() { return R() ? R()->Speed() : 1.0; }
void FFPlayer_ReAlign(int ms) {
  if (R()) R()->ReAlign(ms);
}
void FFPlayer_SetClock(FFPlayerClock* clock) {
  if (R()) R()->SetClock(clock);
}
void FFPlayer_SetTexts(const char* text1, const char* text2, const char* textOverlay, int top) {
  if (R()) R()->SetTexts(FromAnsi(text1), FromAnsi(text2), FromAnsi(textOverlay), top);
}
void FFPlayer_SetDrawQuality(int quality) {
  if (R()) R()->SetQuality(quality);
}
void FFPlayer_SetInternalResolution(int res) {
  if (R()) R()->SetResolution(res);
}
void FFPlayer_SetFont(const char* name, int size) {
  if (R()) R()->SetFont(FromAnsi(name), size);
}
void FFPlayer_SetColors(uint32_t color1, uint32_t color2, uint32_t colorOverlay, uint32_t colorShadow) {
  if (R()) R()->SetColors(color1, color2, colorOverlay, colorShadow);
}
void FFPlayer_SetKeepRatio(int keep) {
  if (R()) R()->KeepRatio = Flag(keep);
}
void FFPlayer_DrawFrame(FFPlayerSink* hwnd1, FFPlayerSink* hwnd2, int osd1, int osd2) {
  if (!R()) return;
  if (hwnd1) R()->DrawFrame(hwnd1, Flag(osd1));
  if (hwnd2) R()->DrawFrame(hwnd2, Flag(osd2));
}
int FFPlayer_IsNewFrame() { return R() && R()->NewFrameReady() ? 1 : 0; }
void FFPlayer_SetBgColor(uint32_t color) {
  if (R()) R()->BgColor = color;
}
void FFPlayer_SetBgAlpha(int alpha) {
  // Keeps the lowest byte: 256 becomes 0 and -1 becomes 255.
  if (R()) R()->BgAlpha = alpha & 0xFF;
}
void FFPlayer_CaptureNextFrame() {
  if (R()) R()->DoCaptureFrame = true;
}
const QImage* FFPlayer_GetCaptureBitmap() { return R() ? R()->GetCaptureBitmap() : nullptr; }

void FFPlayer_SetAutoDraw(int auto1, int auto2, int osd1, int osd2) {
  TVideoRenderer* r = R();
  if (!r) return;
  r->AutoDrawHwnd1 = Flag(auto1);
  r->AutoDrawHwnd2 = Flag(auto2);
  r->Osd1 = Flag(osd1);
  r->Osd2 = Flag(osd2);
  // Turning both windows off leaves the timer running; its ticks then draw nothing.
  if ((r->AutoDrawHwnd1 || r->AutoDrawHwnd2) && !Lib().redrawTimer) StartRedrawTimer();
}

void FFPlayer_SetMaxFps(int fps) {
  TVideoRenderer* r = R();
  if (!r) return;
  Library& lib = Lib();
  if (fps == 0) {
    lib.redrawTimer.reset();
    r->SetFrameSync(true);
    return;
  }
  // Whole milliseconds, rounded down: 24 fps gives 41, while 5 is raised to 10 and gives 100.
  lib.redrawPeriod = 1000 / std::clamp(fps, 10, 60);
  if (r->AutoDrawHwnd1 || r->AutoDrawHwnd2) StartRedrawTimer();
  r->SetFrameSync(false);
}

// Neither pipe call needs a renderer, so both also go through before an init.
intptr_t FFPlayer_PipeCreate(int width, int height) { return PipeCreate(width, height); }
void FFPlayer_PipeDestroy() { PipeDestroy(); }

}  // extern "C"
