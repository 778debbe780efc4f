// A song saved with a lyric sync: its SYLT frame replaced by ours, every other frame of a tag
// we can rewrite kept as it was, the audio and all after it untouched; and the removal of its
// Lyrics3 tag, which takes that tag alone, "LYRICSBEGIN" through its end marker.
#include <system_error>
#include <vector>

#include "audio/audio_song_state.h"
#include "core/named_paths.h"
#include "fuzz/fuzz_support.h"
#include "karaoke/id3v2_tag.h"
#include "karaoke/lyrics3_tag.h"
#include "karaoke/sylt_frame.h"
#include "karaoke/sylt_tag.h"
#include "midi/lyric_chord_state.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<tb::Id3v2Frame> NotSylt(const tb::Id3v2Tag& tag) {
  std::vector<tb::Id3v2Frame> kept;
  for (const tb::Id3v2Frame& f : tag.Frames)
    if (f.Id != "SYLT") kept.push_back(f);
  return kept;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string song = tb::fuzz::ScratchPath("song.mp3"), saved = tb::fuzz::ScratchPath("saved.mp3");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tb::Paths().TempFolderPath = tb::fuzz::ScratchFolder();
  tb::fuzz::WriteFile(song, bytes);
  const tb::Id3v2Tag before = tb::ReadId3v2Tag(song);
  const int64_t audio = tb::FindAudioStart(song);
  tb::AudioState().AudioFilePath = song;
  tb::KaraokeLyrics& k = tb::Lyrics();
  k.reset();
  k.Syllable[0] = "Hel";
  k.SyllableMs[0] = 10;
  k.Syllable[1] = "lo";
  k.SyllableMs[1] = 500;
  k.SyllableCount = 2;
  for (const bool removeOnly : {false, true}) {
    if (!tb::InsertSyltFrame(saved, removeOnly)) continue;
    const std::string out = Read(saved);
    TB_FUZZ_CHECK(audio >= 1 && EndsWith(out, bytes.substr(size_t(audio - 1))));
    const tb::Id3v2Tag after = tb::ReadId3v2Tag(saved);
    if (before.MajorVersion != 0 && before.Refusal.empty() && !NotSylt(before).empty()) {
      const std::vector<tb::Id3v2Frame> was = NotSylt(before), is = NotSylt(after);
      TB_FUZZ_CHECK(after.MajorVersion == before.MajorVersion && is.size() == was.size());
      for (size_t i = 0; i < was.size(); ++i) TB_FUZZ_CHECK(is[i].Id == was[i].Id && is[i].Data == was[i].Data);
    }
    const auto sylt = tb::ReadSyltFrame(saved);
    if (removeOnly) TB_FUZZ_CHECK(!sylt || after.MajorVersion == 0);
    else TB_FUZZ_CHECK(sylt && sylt->entries.size() >= 2 && sylt->entries[0].text == "Hel");
  }

  tb::fuzz::WriteFile(song, bytes);
  try {
    tb::RemoveLyrics3Tag(song);
  } catch (const std::system_error&) {
    return 0;
  }
  const std::string cut = Read(song);
  if (cut == bytes) return 0;
  const size_t from = bytes.find("LYRICSBEGIN"), gone = bytes.size() - cut.size();
  TB_FUZZ_CHECK(cut.size() < bytes.size() && from != std::string::npos);
  TB_FUZZ_CHECK(cut == bytes.substr(0, from) + bytes.substr(from + gone));
  const std::string span = bytes.substr(from, gone);
  TB_FUZZ_CHECK(EndsWith(span, "LYRICS200") || EndsWith(span, "LYRICSEND"));
  return 0;
}
