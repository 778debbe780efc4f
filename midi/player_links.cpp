/*
 * Keeps one registration slot for each link interface of the player, which the setters fill and
 * the getters read. Setters take plain pointers and getters return references, so a registered
 * object has to live until another one or nullptr takes its place.
 */
#include "midi/player_links.h"

#include "core/link_slot.h"

namespace tb {
namespace {

LinkSlot<PlayerWindowLink> gWindow;
LinkSlot<KaraokeDisplayLink> gKaraoke;
LinkSlot<AudioPlayerLink> gAudio;
LinkSlot<VideoLink> gVideo;
LinkSlot<CurrentSongLink> gSong;

}  // namespace

void SetPlayerWindowLink(PlayerWindowLink* link) { gWindow.Set(link); }
void SetKaraokeDisplayLink(KaraokeDisplayLink* link) { gKaraoke.Set(link); }
void SetAudioPlayerLink(AudioPlayerLink* link) { gAudio.Set(link); }
void SetVideoLink(VideoLink* link) { gVideo.Set(link); }
void SetCurrentSongLink(CurrentSongLink* link) { gSong.Set(link); }
PlayerWindowLink& PlayerWindow() { return gWindow.Get(); }
KaraokeDisplayLink& KaraokeDisplay() { return gKaraoke.Get(); }
AudioPlayerLink& AudioPlayer() { return gAudio.Get(); }
VideoLink& Video() { return gVideo.Get(); }
CurrentSongLink& CurrentSong() { return gSong.Get(); }

}  // namespace tb
