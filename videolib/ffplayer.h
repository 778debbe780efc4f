#pragma once
// The video library's interface: one video file at a time, decoded on the library's own thread
// and drawn into the host's windows. The host binds these functions at run time.
#include <cstdint>

class QImage;

#pragma GCC visibility push(default)
extern "C" {

// A host window as the library sees it: the host owns it and keeps it alive while the library
// may draw into it. present is called on the host's UI thread or on the decoding thread, with
// the library's lock held: it must not call back into the library.
#define FFPLAYER_SINK_MAGIC 0x53464654u
struct FFPlayerSink {
  uint32_t magic;  // FFPLAYER_SINK_MAGIC; anything else is not a window
  void* host;
  // The client area in pixels.
  void (*clientSize)(FFPlayerSink* sink, int* width, int* height);
  // picture (Format_RGB32, width x height) goes at (x, y) of the client area; a null picture
  // paints the whole client area black. The host may keep the picture (an implicitly shared
  // QImage that the library never writes into again) rather than copy it.
  void (*present)(FFPlayerSink* sink, const QImage* picture, int x, int y, int width, int height);
};

// The clock of the sound the picture is shown against, kept by the host: positionMs gives the
// position of the song heard at this moment, in ms, or a negative value while no sound is
// heard. Called on the decoding thread and the host's UI thread, also with the library's lock
// held: it must not call back into the library.
struct FFPlayerClock {
  void* host;
  double (*positionMs)(FFPlayerClock* clock);
};

// The player's state as FFPlayer_GetState reports it.
enum { FFPLAYER_IDLE = 0, FFPLAYER_PLAYING = 1, FFPLAYER_PAUSED = 2, FFPLAYER_STOPPED = 3 };

// Colours are 0x00BBGGRR; flags other than autoplay and loop count by their lowest byte.
int FFPlayer_Init();
void FFPlayer_Shutdown();
int FFPlayer_Load(const char* path, FFPlayerSink* hwnd1, FFPlayerSink* hwnd2, int autoplay);
void FFPlayer_Stop();
void FFPlayer_Pause();
void FFPlayer_Resume();
void FFPlayer_Play();
void FFPlayer_SetHwnds(FFPlayerSink* hwnd1, FFPlayerSink* hwnd2);
void FFPlayer_Seek(double seconds);
void FFPlayer_SetLoop(int loop);
double FFPlayer_GetDuration();
double FFPlayer_GetPosition();
int FFPlayer_GetState();
void FFPlayer_SetSpeed(double speed);
double FFPlayer_GetSpeed();
void FFPlayer_ReAlign(int ms);
// While the clock is heard each frame is shown when the clock reaches its time, late ones are
// dropped, and a realignment shifts the picture against the clock; null, or a clock that is
// not heard, paces the frames by the library's own clock. The host keeps the clock alive
// until it is replaced or the library is shut down.
void FFPlayer_SetClock(FFPlayerClock* clock);
void FFPlayer_SetTexts(const char* text1, const char* text2, const char* textOverlay, int top);
void FFPlayer_SetDrawQuality(int quality);
void FFPlayer_SetInternalResolution(int res);
void FFPlayer_SetFont(const char* name, int size);
void FFPlayer_SetColors(uint32_t color1, uint32_t color2, uint32_t colorOverlay, uint32_t colorShadow);
void FFPlayer_SetKeepRatio(int keep);
void FFPlayer_DrawFrame(FFPlayerSink* hwnd1, FFPlayerSink* hwnd2, int osd1, int osd2);
int FFPlayer_IsNewFrame();
void FFPlayer_SetBgColor(uint32_t color);
void FFPlayer_SetBgAlpha(int alpha);
void FFPlayer_CaptureNextFrame();
// Owned by the library; valid until the next capture request is served.
const QImage* FFPlayer_GetCaptureBitmap();
void FFPlayer_SetAutoDraw(int auto1, int auto2, int osd1, int osd2);
void FFPlayer_SetMaxFps(int fps);
// The FIFO "ffplayer_frames" in the runtime folder: a positive handle, -1 on failure.
intptr_t FFPlayer_PipeCreate(int width, int height);
void FFPlayer_PipeDestroy();

}  // extern "C"
#pragma GCC visibility pop
