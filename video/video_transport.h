#pragma once
#include <cstdint>

namespace tb::video {

// The transport of a loaded video song: the picture on the engine the flags select, the
// sound on the audio player of the video (VideoState().videoSoundPlayer), held together by
// "Delayed" (ms the picture leads its sound) and by moving the picture to the sound after
// every jump. The waits of a start run on the UI thread's event loop.

// mode 0 starts picture and sound; -1 only the picture, looped.
void PlayVideo(int mode);
// force -1 stops even while a crossfade runs. The sound is stopped by the song's stop.
void StopVideo(int force);
void SeekVideo(int32_t positionMs);
void VideoFastForward();
void VideoRewind();
// Pause and resume of picture and sound together.
void PauseResumeVideo();
// The picture follows the sound's new tempo ratio.
void SetVideoTempo(float ratio);

// True when the video library draws the picture ("Tbffmode" on and the library ready).
bool LibraryEngineOn();
// A monitor shown while the library plays a video gets its picture at once, not only from
// the next load.
void GiveMonitorThePicture();

}  // namespace tb::video
