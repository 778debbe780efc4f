// Writes the seed corpus of every harness (fuzz/corpus/<harness>/) from files the program's
// own writers make, and a few made byte by byte where a writer never makes such a file.
// Run by hand after a format changes: fuzz_make_seeds <corpus folder>; the seeds are committed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "app/single_instance.h"
#include "core/json_bag.h"
#include "core/named_paths.h"
#include "core/zip_archive.h"
#include "karaoke/id3v2_tag.h"
#include "karaoke/mp3_plus_tag.h"
#include "midi/smf_file_builder.h"
#include "midi/xf_chords.h"
#include "platform/archive/archive.h"
#include "platform/audio/wav_file.h"
#include "platform/dao/database.h"
#include "platform/os/special_folders.h"
#include "settings/companion_files.h"
#include "settings/debug_options.h"
#include "settings/default_settings.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "settings/quick_icons.h"
#include "settings/user_folders.h"
#include "songdb/database_window_options.h"
#include "songdb/sync/catalogue_data.h"
#include "songs/booking_list_files.h"
#include "sound/channel_banks.h"
#include "sound/piano/combi.h"
#include "sound/record_file.h"
#include "sound/sound_remap.h"
#include "sound/sound_tables.h"
#include "sound/user_sounds.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

fs::path g_corpus;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Seed(const std::string& harness, const std::string& name, const std::string& bytes) {
  const fs::path folder = g_corpus / harness;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Be(uint32_t v, int bytes) {
  std::string out;
  for (int s = 8 * (bytes - 1); s >= 0; s -= 8) out.push_back(static_cast<char>(v >> s));
  return out;
}
std::string Le(uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

// Standard MIDI Files -----------------------------------------------------------------

using tb::testing::FileBuilder;

std::string SongBytes(FileBuilder& song, const fs::path& scratch) {
  const fs::path path = scratch / "song.mid";
  song.Save(path.string());
  return ReadAll(path);
}

std::string XfChord(const std::string& name) {
  const uint32_t v = tb::EncodeXfChord(name);
  return std::string("\x43\x7B\x01", 3) + Le(v, 4);
}

std::string OwnSync(int kind, const std::string& text) {
  return std::string("\x00\x20\x24\x00", 4) + static_cast<char>(kind) + text + "\xF7";
}

void MidiSeeds(const fs::path& scratch) {
  std::vector<std::pair<std::string, std::string>> songs;
  {
    FileBuilder s(96);
    s.Track().Tempo(0, 500000).Meta(0, 0x58, "\x03\x02\x18\x08").Meta(0, 0x59, std::string("\xFE\x01", 2));
    s.Meta(0, 0x03, "Melody").Add(0, 0xC0, 5).Add(0, 0xB0, 7, 100);
    for (int i = 0; i < 8; ++i) s.Add(96 * i, 0x90, 60 + i, 90).Add(96 * i + 80, 0x80, 60 + i, 0);
    s.Add(800, 0xE0, 0, 64).Add(810, 0xD0, 40).Add(820, 0xA0, 60, 30);
    s.Meta(900, 0x06, "Chorus").Meta(960, 0x2F, "");
    songs.emplace_back("format0.mid", SongBytes(s, scratch));
  }
  {
    // A karaoke song: tempo changes, lyric lines with the break marks, chords as lyrics.
    FileBuilder s(480);
    s.Track().Tempo(0, 600000).Tempo(1920, 400000).Tempo(3840, 750000).Meta(0, 0x58, "\x04\x02\x18\x08");
    s.Meta(100, 0x06, "Intro").Meta(2000, 0x06, "Verse");
    s.Track();
    const char* words[] = {"\\Hel", "lo ", "%Am ", "my ", "friend/", "how ", "are ", "you\r",
                           "@T Title", "sing ", "a", "long\n", "la ", "la ", "la/", "%G7 ", "end"};
    int64_t t = 0;
    for (int line = 0; line < 3; ++line) {
      for (const char* w : words) s.Meta(t += 120, 0x05, w);
    }
    s.Track().Add(0, 0xC3, 52);
    for (int i = 0; i < 12; ++i) s.Add(240 * i, 0x93, 64 + i % 5, 80).Add(240 * i + 200, 0x83, 64 + i % 5, 0);
    s.Track().Add(0, 0xF0, 0, 0, "\x41\x10\x42\x12\x40\x00\x7F\x00\x41\xF7");
    s.Add(10, 0xF7, 0, 0, "\x01\x02\xF7").Add(20, 0xB9, 0, 0).Add(20, 0xC9, 25);
    for (int i = 0; i < 6; ++i) s.Add(100 * i, 0x99, 36 + i, 100).Add(100 * i + 50, 0x89, 36 + i, 0);
    songs.emplace_back("karaoke.kar", SongBytes(s, scratch));
  }
  {
    // Text-event lyrics and XF chords.
    FileBuilder s(192);
    s.Track().Tempo(0, 500000);
    int64_t t = 0;
    for (int i = 0; i < 12; ++i) s.Meta(t += 96, 0x01, i % 4 == 3 ? "word\r" : "word ");
    for (const char* c : {"C", "Am7", "F#m7b5/C#", "Bbmaj7", "G7sus4", "Ebdim"}) {
      s.Meta(t += 192, 0x7F, XfChord(c));
    }
    songs.emplace_back("text_xf.mid", SongBytes(s, scratch));
  }
  {
    // The program's own sync: SysEx lines, chords and the progress controller.
    FileBuilder s(480);
    s.Track();
    int64_t t = 0;
    for (int i = 0; i < 10; ++i) {
      s.Add(t += 10, 0xF0, 0, 0, OwnSync(4 + i % 4, "Line of words " + std::to_string(i)));
      s.Add(t += 10, 0xF0, 0, 0, OwnSync(1, i % 2 ? "Dm" : "G7"));
      s.Add(t += 10, 0xB0, 31, i == 0 ? 127 : 3 * i);
      s.Add(t += 10, 0xF0, 0, 0, OwnSync(8, ""));  // next line
    }
    songs.emplace_back("own_sync.mid", SongBytes(s, scratch));
  }
  // Made byte by byte: running status, SMPTE time, a foreign chunk, a cut track.
  const std::string header = "MThd" + Be(6, 4) + Be(1, 2) + Be(2, 2);
  const std::string running = std::string("\x00\x90\x3C\x40\x10\x3E\x40\x10\x3C\x00\x00\xFF\x2F\x00", 14);
  songs.emplace_back("running_status.mid", header + Be(240, 2) + "MTrk" + Be(running.size(), 4) + running +
                                               "XFIH" + Be(4, 4) + "abcd" + "MTrk" + Be(4, 4) + std::string("\x00\xFF\x2F\x00", 4));
  songs.emplace_back("smpte.mid", "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + std::string("\xE7\x28", 2) +
                                      "MTrk" + Be(running.size(), 4) + running);
  songs.emplace_back("cut_short.mid", header + Be(96, 2) + "MTrk" + Be(1000, 4) + running.substr(0, 9));
  for (const auto& [name, bytes] : songs) {
    for (const char* harness : {"midi_file", "smf_import", "midi_lyrics", "lyrics_kind"}) Seed(harness, name, bytes);
  }
}

// What reaches the MIDI engine as text or from a keyboard.
void MidiTextSeeds() {
  Seed("sysex_text", "reset_list.txt", "F0 41 10 42 12 40 00 7F 00 41 F7|F0 7E 7F 09 01 F7| f0 43 10 4c 0 0 7e 0 f7 ");
  Seed("sysex_text", "song_bytes.syx", "\xF0\x43\x10\x4C\x00\x00\x7E\x00\xF7"s);
  Seed("sysex_text", "drum_channel.txt", "F0 41 10 42 12 40 1A 15 02 0F F7");
  // Each message follows a byte whose low two bits give its length less one.
  Seed("midi_input", "keyboard.bin", std::string("\x02\x90\x3C\x64\x42\x80\x3C\x00\x01\xC0\x05\x82\xB0\x07\x7F"
                                                  "\xC2\xE0\x00\x40\x00\xF8\x02\x99\x24\x7F\x01\xD0\x30", 29));
  Seed("extracted_chords", "chords.txt", "0|C;480|Am|0.9;960| F#m7b5 ;1440|G7;");
  Seed("extracted_chords", "unnamed.txt", "0|C;480;");
}

// Archives --------------------------------------------------------------------------

tb::ZipBytes Bytes(const std::string& s) { return tb::ZipBytes(s.begin(), s.end()); }

std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& entries, int level, int utf8,
                  int zip64, const std::string& comment = {}) {
  tb::cZipArchive zip;
  for (const auto& [name, data] : entries) zip.AddFile(Bytes(data), name, name == "a.txt" ? "a note" : "");
  tb::ZipBytes out;
  zip.CompressArchive(&out, comment, level, utf8, zip64);
  return std::string(out.begin(), out.end());
}

void SetMethod(std::string& zip, uint16_t method) {
  for (size_t at = 0; (at = zip.find("PK\x03\x04", at)) != std::string::npos; at += 4) {
    zip.replace(at + 8, 2, Le(method, 2));
  }
  for (size_t at = 0; (at = zip.find("PK\x01\x02", at)) != std::string::npos; at += 4) {
    zip.replace(at + 10, 2, Le(method, 2));
  }
}

void ArchiveSeeds(const fs::path& scratch) {
  const std::string words = "la la la, the words of a song that repeat: la la la, la la la.\n";
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"a.txt", words + words + words}, {"song/", ""}, {"song/lyrics.lrc", "[00:01.00]la"},
      {"empty.bin", ""}, {"caf\xC3\xA9.mid", "MThd"}};
  std::vector<std::pair<std::string, std::string>> zips = {
      {"deflated.zip", ZipOf(entries, 6, -2, -2, "archive comment")},
      {"stored.zip", ZipOf(entries, 0, 0, -2)},
      {"zip64.zip", ZipOf({{"big.txt", words}}, 6, -1, -1)},
  };
  std::string other = ZipOf({{"packed.bz2", words}}, 0, -2, -2);
  SetMethod(other, 12);
  zips.emplace_back("bzip2_method.zip", other);
  for (auto [name, encryption] : {std::pair{"aes.zip", tb::archive::Encryption::Aes256},
                                  std::pair{"zipcrypto.zip", tb::archive::Encryption::ZipCrypto}}) {
    const fs::path source = scratch / "song.txt";
    std::ofstream(source) << words;
    const fs::path path = scratch / name;
    tb::archive::Archive archive;
    archive.Create(path.string(), "secret", encryption);
    archive.Add(source.string());
    archive.Write();
    zips.emplace_back(name, ReadAll(path));
  }
  for (const auto& [name, bytes] : zips) {
    Seed("zip_archive", name, bytes);
    Seed("libzip_archive", name, bytes);
  }
  // Sound bank packages: the head of a SoundFont as the member under both encryptions, and
  // one whose member is no SoundFont.
  const std::string soundFont = std::string("RIFF") + Le(28, 4) + "sfbkLIST" + Le(16, 4) + "INFOifil" + Le(4, 4) +
                                Le(2, 2) + Le(1, 2);
  for (auto [name, encryption, member] :
       {std::tuple{"zipcrypto.tsf2", tb::archive::Encryption::ZipCrypto, soundFont},
        std::tuple{"aes.tsf2", tb::archive::Encryption::Aes256, soundFont},
        std::tuple{"no_soundfont.tsf2", tb::archive::Encryption::ZipCrypto, words}}) {
    const fs::path source = scratch / "H_dataI.dat";
    std::ofstream(source, std::ios::binary) << member;
    const fs::path path = scratch / name;
    tb::archive::Archive archive;
    archive.Create(path.string(), "secret", encryption);
    archive.Add(source.string());
    archive.Write();
    Seed("sound_bank_package", name, ReadAll(path));
  }
}

// JSON, WAV, texts -----------------------------------------------------------------

void JsonSeeds() {
  Seed("json_bag", "object.json",
       R"({"name":"Song \"one\"","tempo":120,"ratio":-0.75,"big":12345678901234567890,)"
       R"("tiny":1.5e-300,"on":true,"off":false,"none":null,"list":[1,2,[3,{"k":"v"}]],)"
       R"("text":"tab\there \u00e9 \ud83c\udfb5 \/ \\ \b\f\n\r"})");
  Seed("json_bag", "array.json", "[ 0, -0, 0.1, 1E3, 79228162514264337593543950335, \"\", [], {} ]\r\n");
  Seed("json_bag", "decimals.json", "[-.5, 3.14159265358979323846264338327950288, 1e-28, -79228162514264337593543950335]");
}

void WavSeeds(const fs::path& scratch) {
  std::vector<float> tone(64);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(i % 16) / 8.0f - 1.0f;
  for (auto [name, channels, floats] : {std::tuple{"pcm16_stereo.wav", 2, false}, std::tuple{"float_mono.wav", 1, true}}) {
    const std::string path = (scratch / name).string();
    tb::audio::WavWriter w;
    w.Open(path, 44100, channels, floats);
    w.Write(tone.data(), tone.size() / channels);
    w.Close();
    Seed("wav_file", name, ReadAll(path));
  }
  // 8, 24 and 32-bit integers and the extensible header, with an odd chunk before the data.
  auto wav = [](uint16_t format, uint16_t bits, bool extensible) {
    std::string fmt = Le(extensible ? 0xFFFE : format, 2) + Le(1, 2) + Le(8000, 4) + Le(8000 * bits / 8, 4) +
                      Le(bits / 8, 2) + Le(bits, 2);
    if (extensible) fmt += Le(22, 2) + Le(bits, 2) + Le(4, 4) + Le(format, 2) + std::string(14, '\x01');
    const std::string data(6 * bits / 8, '\x40');
    const std::string body = "WAVEfmt " + Le(fmt.size(), 4) + fmt + "LIST" + Le(3, 4) + "abc" + '\0' +
                             "data" + Le(data.size(), 4) + data;
    return "RIFF" + Le(body.size(), 4) + body;
  };
  Seed("wav_file", "pcm8.wav", wav(1, 8, false));
  Seed("wav_file", "pcm24.wav", wav(1, 24, false));
  Seed("wav_file", "pcm32_extensible.wav", wav(1, 32, true));
}

void TextSeeds() {
  Seed("language_file", "sample.lang",
       "# interface texts\r\n"
       "info_title=\"Info\"\r\n"
       "first_start=\"First start\"\r\n"
       "about=\"{ApplicationName} \\\"16\\\"\\r\\nline two\\ttab \\\\ end\"\r\n"
       "\r\n"
       "accents=\"caf\xC3\xA9 \xE2\x82\xAC\"   \r\n");
  Seed("language_file", "bom_lf.lang", "\xEF\xBB\xBF" "a=\"1\"\nb=\"2\"\n#c=\"3\"\n");
  for (const char* chord : {"C", "Am7", "F#m7b5/C#", "Bbmaj7", "G7sus4", "Ebdim7", "Dm6/F"}) {
    Seed("xf_chords", std::string("name_") + chord[0] + std::to_string(std::string(chord).size()), chord);
    Seed("xf_chords", std::string("bytes_") + chord[0] + std::to_string(std::string(chord).size()),
         Le(tb::EncodeXfChord(chord), 4));
  }
}

void OtherTextSeeds() {
  Seed("lyrics_kind", "sync_block.mp3", "ID3\x03\x00\x00\x00\x00\x00\x10 audio <TB5SYNCT>0,la</TB5SYNCT>"s);
  Seed("lyrics_kind", "sylt.mp3", "ID3\x03\x00SYLT\x00\x00\x00\x20 frame"s);
  Seed("lyrics_kind", "lyrics3.mp3", "\xFF\xFB audio LYRICSBEGININD00002\r\nLYR00030[00:01]la la la la la la la la la la la la la000095LYRICS200TAG");
  // Lyrics3 v2 and CHORDS blocks in front of an ID3v1 tag, as a tagger leaves them.
  const std::string id3v1 = "TAG" + std::string(125, '\0');
  const std::string lyrics = "[00:05]First line\r\n[00:09]Second [00:10]line\r\n[01:02.50]Third";
  Seed("mp3_tail_blocks", "lyrics3_id3v1.mp3",
       "\xFF\xFB audio LYRICSBEGININD0000211LYR" + std::string("00071") + lyrics + "000099LYRICS200" + id3v1);
  Seed("mp3_tail_blocks", "lyrics3_run_together.mp3",
       "\xFF\xFB LYRICSBEGIN[00:01]one two three[00:04]four five six[00:07]seven eight000070LYRICS200");
  Seed("mp3_tail_blocks", "chords.mp3",
       "\xFF\xFB CHORDSBEGIN00010[00:10.50]Am\r\n[00:12.00]F#m7b5/C#\r\n[00:14.00]G000050CHORDS200" + id3v1);
  Seed("mp3_tail_blocks", "both_and_ape.mp3",
       "\xFF\xFB LYRICSBEGIN[00:01]la la la la\r\n[00:03]lo lo lo\r\n000040LYRICS200"
       "CHORDSBEGIN[00:01.00]C\r\n[00:02.xx]D\r\n000030CHORDS200APETAGEX\xD0\x07\0\0"s + id3v1);
  // Multitrack headers: the main track's name as the save code pads it, NUL-filled, short.
  std::string header(6597, ' ');
  header.replace(0, 9, "Song Name");
  header.replace(1024, 12, "  lead.mp3  ");
  Seed("tmt_header", "padded.h", header);
  std::string nulFilled(1279, '\0');
  nulFilled.replace(1024, 10, "b\xE9ss.wav");
  Seed("tmt_header", "nul_filled.h", nulFilled);
  Seed("tmt_header", "short.h", std::string(1030, 'x'));
  // A whole record as we write it: locators, the mask of tracks 0, 2 and 15, lyrics.
  std::string whole(6597, '\0');
  whole.replace(0, 255, std::string(255, ' ').replace(0, 4, "Blue"));
  whole.replace(1024, 255, std::string(255, ' ').replace(0, 8, "Lead.mp3"));
  whole.replace(5869, 16, "Verse           ");
  whole.replace(6029, 4, "\xDC\x05\0\0"s);
  whole.replace(6069, 4, "\x05\x80\0\0"s);
  whole.replace(6085, 2, "\xFF\xFF");
  Seed("tmt_header", "whole.h", whole);
  Seed("text_decoding", "mixed.txt", "caf\xC3\xA9 caf\xE9 \xEF\xBB\xBF\x80\x81 &amp; &eacute; &#65; &#x42; &bogus; http://host:8080/a b?q=1");
  Seed("text_decoding", "bom.txt", "\xEF\xBB\xBFtext \xF0\x9F\x8E\xB5 \xED\xA0\x80 \xC0\xAF");
  Seed("registry_file", "registry.ini",
       "[HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0]\r\n~MHz=2904\r\nMask = 0xFFFFFFFF\r\n"
       "[hkey_current_user\\software\\tamboro]\na=12\n");
  Seed("user_dirs", "user-dirs.dirs",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n"
       "XDG_MUSIC_DIR=\"/srv/music/\"\n  XDG_MUSIC_DIR=\"relative\"\n");
  Seed("locator_attachments", "0.locimg", "\"/home/user/sheet.pdf\",\"x\",2\r\n\"lyrics, part two.txt\",, -1\r\n\"\",\"\",abc\r\n");
  Seed("locator_attachments", "quoted.locimg",
       "\"/pictures/a \"\"quoted\"\" name, with a comma.jpg\",\"\",3,0,0\r\n\"\",\"\",\"\",0,0\r\n"
       "\"/texts/plain.txt\",\"\",-6,0,0\r\n\"no end quote, 4,0,0\r\n");
  Seed("rtf_reader", "styled.rtf",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\pard\\qc\\fs32{\\b Verse}"
       "\\par\\pard\\cf1 Caf\\'e9 \\u8364?\\line next\\tab end\\par}\n");
  Seed("rtf_reader", "destinations.rtf",
       "{\\rtf1{\\*\\generator x;}{\\info{\\title t}}{\\pict\\pngblip 89504e47}{\\field{\\*\\fldinst HYPERLINK}"
       "{\\fldrslt link}}\\uc2\\u-3913??\\~\\_\\{\\}\\\\ text}\n");
}

// Settings files -----------------------------------------------------------------------

void SettingsSeeds(const fs::path& scratch) {
  const fs::path docs = scratch / "docs", program = scratch / "program";
  fs::create_directories(docs);
  fs::create_directories(program);
  tb::SetNamedPaths(docs.string());
  tb::CreateDocumentFolders();
  tb::os::SetProgramFolder(program.string());

  tb::Settings().reset();
  tb::SetDefaultOptions(0);
  tb::SaveOptions();
  const std::string options = ReadAll(tb::Paths().OptionsFilePath);
  for (const char* harness : {"options_file", "options_check"}) {
    Seed(harness, "defaults.ini", options);
    Seed(harness, "base_block_only.ini", options.substr(0, options.size() / 3));
  }
  Seed("options_check", "song_start.txt", "F0 41 10 42 12 40 00 7F 00 41 F7\r\nf0 7e 7f 09 01 f7\r\n");

  tb::CompanionSettings& c = tb::Companion();
  for (int ch = 1; ch <= 16; ++ch) {
    c.OutputPort[ch] = static_cast<uint8_t>(ch % 4);
    c.OutputChannel[ch] = static_cast<uint8_t>(17 - ch);
    c.ProgramLock[ch] = ch % 3 == 0;
    c.BankMSB[ch] = static_cast<uint8_t>(ch);
    c.Program[ch] = ch * 7;
  }
  c.VolumeLock = c.DrumPartsLock = true;
  c.SliderEq = {-5, 0, 12};
  c.CheckDrum[2] = true;
  c.SliderCHGain = -3;
  tb::SaveChannelDevices();
  tb::SaveChannelOutputs();
  tb::SaveLockStates();
  tb::SaveChannelLocks();
  Seed("companion_files", "mdevices.ini", ReadAll(tb::Paths().ChannelDevicesPath));
  Seed("companion_files", "chouts.ini", ReadAll(tb::Paths().ChannelOutputsPath));
  Seed("companion_files", "othlock.ini", ReadAll(tb::OtherLocksPath()));
  Seed("companion_files", "chnlock.ini", ReadAll(tb::ChannelLocksPath()));

  // The harness puts its own seal line before the input too: the switches alone are a seed.
  tb::Settings().SyncSignatureOff = true;
  tb::SaveDebugOptions();
  Seed("debug_options", "sealed.opt", ReadAll(tb::DebugOptionsPath()));
  Seed("debug_options", "switches.opt", "#TRUE#\r\n#FALSE#\r\n");

  tb::SetDefaultQuickIcons();
  tb::QuickIconTable()[3].argument = "/home/user/Documents/TamboroPro/songs/caf\xC3\xA9.mid";
  tb::QuickIconTable()[15].argument = "last";
  tb::SaveQuickIcons();
  Seed("quick_icons", "quickcfg.qic", ReadAll(tb::QuickIconsPath()));

  std::string name;
  tb::dbw::DBOpzioniDefault(name);
  tb::DbWindowOptions().ExplorerFolder = "/home/user/Music";
  tb::dbw::DBSalvaOpzioni();
  Seed("database_window_options", "dbopt.ini", ReadAll(tb::Paths().DatabaseOptionsPath));
}

}  // namespace

// What the program reads of its own instances, of the vendor and of its database ----------

void ProgramSeeds() {
  Seed("copy_data", "command_line.bin", tb::EncodeCopyData({3, 255, "\"/home/user/songs/caf\xC3\xA9 song.kar\" /list 5"}));
  Seed("copy_data", "empty_then_more.bin", tb::EncodeCopyData({1, 2, ""}) + "left over");
  Seed("copy_data", "too_long.bin", Le(3, 4) + Le(255, 4) + Le(0xFFFFFFFF, 4) + "x");
  // The version page: the published build at position 62, the product numbers after the
  // first CR, then the news of each step.
  const std::string page = std::string(61, '.') + "17000...\r" + "abcd   101xxxxx000202yyyyy303   zzzzz   404" +
                           "\r#NE1 one ahead\r#NE2 two ahead\r#NE3 three ahead\r#NI1 uno\r#NI2 due\r#NI3 tre\r";
  Seed("version_reply", "newer.txt", page);
  Seed("version_reply", "free_update.txt", std::string(61, ' ') + "16500\r");
  Seed("version_reply", "step_three.txt", std::string(61, '0') + "19999\r    7");
  // Two doubles, the flags (MIDI, tempo chosen, volume stored), transposition and volume,
  // then the fields.
  auto row = [](double chosen, double own, int flags, int32_t transpose, int32_t volume,
                const std::vector<std::string>& fields) {
    std::string bytes(reinterpret_cast<const char*>(&chosen), 8);
    bytes.append(reinterpret_cast<const char*>(&own), 8);
    bytes += char(flags);
    bytes += Le(uint32_t(transpose), 4) + Le(uint32_t(volume), 4);
    for (const std::string& f : fields) bytes += f + '\0';
    return bytes;
  };
  Seed("song_settings", "midi.bin", row(132, 120, 7, -3, 90, {"\x64\x50\xFF\x01", "\x01\x05\xFE", "\x02\x03",
        "\x40", "\x28", "\xFF\x10", "3,10,x,17", "/home/user/sheet.PDF", ""}));
  Seed("song_settings", "audio_text.bin", row(95, 0, 2, 2, 0, {"", "", "", "", "", "", "", "cover.png",
        "/home/user/words \xF0\x9F\x8E\xB5.txt"}));
  // The start and the window as 32-bit numbers, the text, a NUL, the file.
  Seed("text_in_file", "chord_mark.bin", Le(1, 4) + Le(0, 4) + "<TB5CHORD>" + '\0' + "MThd....<TB5CHORD>0,C");
  Seed("text_in_file", "windows_1252.bin", Le(3, 4) + Le(40, 4) + "caf\xC3\xA9" + '\0' + "caf\xE9 caf\xE9 caf\xE9");
}

// Booking lists as their writer makes them, and one of the older six-field form.
void BookingListSeeds() {
  const std::vector<tb::FileEntry> entries = {
      {"Song", "/home/u/Music/Song.kar", "KAR", 12, true, "The Band", 0, 0},
      {"Odd path", "/m/say \"hi\"\r\nline, two.mp3", "mp3", 0, false, "note", 10, -3},
      {"Short", "/m/x.tx", "tx", -7, false, "", 0, 11}};
  Seed("booking_list_file", "current.f10list", tb::F10ListText(entries));
  Seed("booking_list_file", "empty.f10list", "");
  Seed("booking_list_file", "older.f10list",
       "0,\"\",#FALSE#,\"One\",\"/s/one.mid\",\"MID\"\r\n7,\"x\",#TRUE#,\"Two\",\"/s/two.kar\",\"KAR\"\r\n");
}

// Sound files ------------------------------------------------------------------------

void SoundSeeds(const fs::path& scratch) {
  tb::SoundRemapTable& t = tb::SoundRemap();
  t.Reset();
  t.SetInstrument(0, {5, 0, 40, 2});
  t.SetInstrument(1, {5, 0, 130, 0});  // a user sound
  t.SetDrum(0, {16, 0, 25, 1});
  t.SetDrum(3, {8, 0, 255, 4});  // no replacement
  const std::string remap = (scratch / "sremap.ini").string();
  tb::SaveSoundRemap(remap);
  Seed("sound_remap", "sremap.ini", ReadAll(remap));
  Seed("sound_remap", "short.tmap", ReadAll(remap).substr(0, 300));
  t.Reset();

  // Two user sounds, then the same bytes read as kits: the first kit with its pans, the
  // second with none.
  std::vector<tb::SoundRecord> sounds(2 * 129, tb::SoundRecord{});
  tb::PutRecordName(sounds[0], "Warm pad");
  sounds[0][32] = 89;
  for (int i = 33; i < 43; ++i) sounds[0][i] = static_cast<uint8_t>(i);
  tb::PutRecordName(sounds[1], "Strings");
  sounds[1][32] = 48;
  for (int n = 0; n < 128; ++n) {
    sounds[2 + n] = {static_cast<uint8_t>(n), 100, 64, 64, 64, 0, 0, static_cast<uint8_t>(n % 128)};
  }
  const std::string user = (scratch / "user.usr").string();
  tb::WriteSoundRecords(user, sounds);
  Seed("user_sounds", "sounds_and_kits", ReadAll(user));
  Seed("user_sounds", "one_record", ReadAll(user).substr(0, 128));
  // The record reader's input: the count asked for (two bytes), then the file.
  Seed("sound_records", "sounds_and_kits", Le(300, 2) + ReadAll(user));
  Seed("sound_records", "cut_last_record", Le(3, 2) + ReadAll(user).substr(0, 300));
  Seed("sound_records", "empty_file", Le(5, 2));

  // A voice list with a drum kit, a sound, an extra pack's sound and an emptied name, kept to
  // its first records: every record goes through the same code, and a seed of the whole table
  // would make every run's input that long. Then cut right after its last data byte.
  tb::SoundTables().reset();
  tb::SoundTables().ExtraSounds[0][1] = {"Kit Var", 0, 2, 0};
  tb::SoundTables().ExtraSounds[0][2] = {"Celesta 2", 8, 1, 0};
  tb::SoundTables().ExtraSounds[0][3] = {"Glock Bright", 9, 64, 3};
  tb::SoundTables().ExtraSounds[0][4] = {"", 127, 5, 0};
  const std::string voices = (scratch / "voices.tbvl").string();
  tb::SaveExtraSounds(voices);
  Seed("voice_list", "first_records.tbvl", ReadAll(voices).substr(0, 4 * 128));
  Seed("voice_list", "cut.tbvl", ReadAll(voices).substr(0, 3 * 128 + 27));
  tb::SoundTables().reset();

  // Bank files: channels forced on MSB, LSB or both, a use value of 1 and bytes above 127.
  tb::ChannelBankSelection() = {};
  tb::ChannelBankSelection()[1] = {-1, 0, 8, 0};
  tb::ChannelBankSelection()[10] = {-1, -1, 127, 3};
  tb::ChannelBankSelection()[16] = {1, 0, 200, 255};
  const std::string bank = (scratch / "bank.pbk").string();
  tb::SaveChannelBankFile(bank);
  Seed("channel_bank_file", "Bank.tbk", ReadAll(bank));
  Seed("channel_bank_file", "three_channels.pbk", ReadAll(bank).substr(0, 3 * 128 - 100));
  tb::ChannelBankSelection() = {};

  // A user kit with edited notes, one with no pans, and one cut a byte short.
  tb::UserDrumKitRecord kit = tb::DefaultUserDrumKit(1);
  kit.Name = "Rock";
  kit.BaseKit = 16;
  kit.Notes[36] = {38, 120, 70, 60, 50, 10, 20, 30, 1, 2};
  tb::UserSounds().Kits[1] = kit;
  const std::string udk = (scratch / "rock.udk").string();
  tb::ExportUserDrumKit(1, udk);
  Seed("user_drum_kit", "rock.udk", ReadAll(udk));
  Seed("user_drum_kit", "short.udk", ReadAll(udk).substr(0, 128 * 128));
  for (auto& note : kit.Notes) note.Pan = 0;
  tb::UserSounds().Kits[1] = kit;
  tb::ExportUserDrumKit(1, udk);
  Seed("user_drum_kit", "no_pans.udk", ReadAll(udk));
  tb::UserSounds() = tb::UserSoundTables{};
}

// A SoundFont of the given presets (name, preset, bank), the smallest whole file: every
// list ends with its terminal record and the sample data is silence.
std::string RiffChunk(const std::string& id, const std::string& data) {
  return id + Le(uint32_t(data.size()), 4) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
std::string SoundFont(const std::vector<std::tuple<std::string, int, int>>& presets) {
  auto fixed = [](std::string name, size_t n) { return name.append(n - name.size(), '\0'); };
  std::string phdr, pbag;
  uint16_t bag = 0;
  for (const auto& [name, preset, bank] : presets) {
    phdr += fixed(name, 20) + Le(preset, 2) + Le(bank, 2) + Le(bag++, 2) + std::string(12, '\0');
    pbag += std::string(4, '\0');
  }
  phdr += fixed("EOP", 20) + Le(0, 4) + Le(bag, 2) + std::string(12, '\0');
  pbag += std::string(4, '\0');
  const std::string pdta = "pdta" + RiffChunk("phdr", phdr) + RiffChunk("pbag", pbag) +
                           RiffChunk("pmod", std::string(10, '\0')) + RiffChunk("pgen", std::string(4, '\0')) +
                           RiffChunk("inst", fixed("EOI", 20) + Le(0, 2)) + RiffChunk("ibag", std::string(4, '\0')) +
                           RiffChunk("imod", std::string(10, '\0')) + RiffChunk("igen", std::string(4, '\0')) +
                           RiffChunk("shdr", fixed("EOS", 20) + std::string(26, '\0'));
  const std::string info = "INFO" + RiffChunk("ifil", Le(2, 2) + Le(1, 2)) + RiffChunk("isng", fixed("EMU8000", 8)) +
                           RiffChunk("INAM", fixed("Seed bank", 10));
  const std::string sdta = "sdta" + RiffChunk("smpl", std::string(92, '\0'));
  return RiffChunk("RIFF", "sfbk" + RiffChunk("LIST", info) + RiffChunk("LIST", sdta) + RiffChunk("LIST", pdta));
}

void SoundFontSeeds() {
  Seed("soundfont_presets", "piano_and_kit.sf2", SoundFont({{"Seed Piano", 0, 0}, {"Seed Kit", 0, 128}}));
  Seed("soundfont_presets", "banked.sf2",
       SoundFont({{"Bright Piano Var 20c", 1, 8}, {"Strings", 48, 1}, {"Pads", 88, 64}}));
}

// Song events files and sync blocks, made byte by byte.
void SongTextSeeds() {
  Seed("song_events_file", "three.tevn",
       "61500,3,0,0,0,-2,\"\"\r\n70000,5,1,2,255,7,\"/songs/pic.jpg\"\r\n-5,9,80,100,0,0,\"a,b\"\r\n");
  Seed("song_events_file", "multiline.tevn",
       "10,12,0,0,0,0,\"first\r\nsecond\"\r\n20,12,0,0,0,0,\"say \"hi\"\"\r\n");
  Seed("song_events_file", "empty.tevn", "");
  Seed("side_sync_file", "song.mp3.ttx",
       "<TB5SYNCT>10|Hel|20|\nlo|30|ve|40|\r\nend|/<TB5SYNCT>\r\n<TB5CHORD>0||15|%Am|3000|C\n|/<TB5CHORD>");
  Seed("side_sync_file", "tagged.mp3",
       std::string("ID3\x03\x00", 5) + "audio<TB5CHORD>0||/<TB5CHORD>TAG" + std::string(125, '\0'));
  Seed("sync_block_lines", "tagged.mp3",
       std::string("ID3\x03\x00", 5) + "audio<TB5SYNCT>10|Hel|20|\rlo|30|ve|40|\r\nend|/<TB5SYNCT>TAG" +
           std::string(125, '\0'));
  Seed("sync_block_lines", "untimed.mp3",
       "\xFF\xFB\x90" + std::string(65, '\0') + "<TB5SYNCT>0|One|0|two\n|0|three|/<TB5SYNCT>");
  Seed("locator_blocks", "song.mp3",
       "\xFF\xFB audio <TB5LOCAT>1000|Intro|2500.5|Verse|0||x|Ref\xE9|/<TB5LOCAT>TAG" + std::string(125, '\0'));
  std::string twelve = "<TB5LOCAT>";
  for (int k = 1; k <= 12; ++k) twelve += std::to_string(k * 100) + "|L" + std::to_string(k) + "|";
  Seed("locator_blocks", "twelve.mp3", twelve + "/<TB5LOCAT>");
}

// Song databases as the program makes them: its whole schema with two songs, and a file of
// one small table (few pages, so the fuzzer reaches into them).
void DatabaseSeeds(const fs::path& scratch, const std::string& schema) {
  const fs::path full = scratch / "songs.tdb", small = scratch / "small.tdb";
  {
    auto db = tb::dao::Database::Create(full.string());
    db->ExecuteScript(schema);
    db->ExecuteScript(
        "INSERT INTO Songs (SongList, Title, Interpreter, File, Type, Karaoke, Tempo) VALUES "
        "(1, 'First', 'Singer', '/songs/first.mid', 'MID', '*F*', 120), (2, 'Zweite \xC3\xA9', '', '/s/2.kar', 'KAR', '', 0)");
    auto one = tb::dao::Database::Create(small.string());
    one->ExecuteScript("CREATE TABLE Songs (ID INTEGER PRIMARY KEY, Title TEXT(255) COLLATE TBFOLD, Extra1 BLOB(4));"
                       "INSERT INTO Songs (Title, Extra1) VALUES ('a', x'01020304'), (NULL, NULL);"
                       "CREATE INDEX SongsTitle ON Songs (Title)");
  }
  Seed("song_database", "schema.tdb", ReadAll(full));
  Seed("song_database", "small.tdb", ReadAll(small));
}

// The report's template: quoted fields over lines, and bare ones with blanks.
void ReportTemplateSeeds() {
  Seed("report_template", "page.tpl",
       "\"<html><head><title>Songs</title></head>\",\r\n\"<body><b><div><table border=1>\"\r\n");
  Seed("report_template", "bare_fields.tpl", "<html>, <body> ,\"quoted, with comma\"tail\n\t<table>");
}

// The PDF renderer's answers to a page count: Ghostscript's number, and an error.
void PdfAnswerSeeds() {
  Seed("pdf_handoff", "count", "3\n");
  Seed("pdf_handoff", "spaced_count", "  12 \r\n");
  Seed("pdf_handoff", "error", "Error: /undefined in runpdfbegin\n");
}

// A multitrack header's fields as the harness takes them: the mask of tracks not transposed,
// ten locator positions, then the texts, each ended by a NUL.
// Songs as a tagger leaves them, for the sync save: titles, a cover and an older SYLT frame in
// front (versions 3 and 4), chords and a Lyrics3 tag behind, an ID3v1 tag last.
void SyltSaveSeeds() {
  const std::string audio = "\xFF\xFB\x90\x64" + std::string(200, '\x55');
  const std::string id3v1 = "TAG" + std::string(125, 'v');
  const std::string lyrics3 = "LYRICSBEGININD0000211LYR00017[00:01]la la la\r\n000046LYRICS200";
  for (const uint8_t version : {uint8_t(3), uint8_t(4)}) {
    tb::Id3v2Tag tag = tb::NewId3v2Tag();
    tag.MajorVersion = version;
    tb::SetId3v2TextFrame(tag, "TIT2", "Title");
    const std::string sylt = "\0eng\x02\x01\0old\0\0\0\0\x05"s;
    tag.Frames.push_back({"SYLT", int32_t(sylt.size()), 0, sylt});
    const std::string apic = "\0image/png\0\x03\0\x89PNG"s;
    tag.Frames.push_back({"APIC", int32_t(apic.size()), 0, apic});
    Seed("sylt_save", "tagged_v" + std::to_string(version) + ".mp3",
         tb::Id3v2TagBytes(tag, 16) + audio + "<TB5CHORD>1|C|/<TB5CHORD>" + lyrics3 + id3v1);
  }
  Seed("sylt_save", "lyrics3_v1_then_chords.mp3",
       audio + "LYRICSBEGIN[00:01]la la LYRICSENDCHORDSBEGIN[00:01.00]C\r\n000030CHORDS200" + id3v1);
  Seed("sylt_save", "untagged.mp3", audio);
}

void MultitrackHeaderSeeds() {
  auto header = [](int32_t mask, std::vector<int32_t> positions, std::vector<std::string> texts) {
    positions.resize(10);
    std::string out = Le(uint32_t(mask), 4);
    for (int32_t p : positions) out += Le(uint32_t(p), 4);
    for (const std::string& t : texts) out += t + '\0';
    return out;
  };
  Seed("multitrack_header", "whole.bin",
       header(5, {1500, 3000}, {"Title  ", "Singer ", "Author", "Am", "cover.jpg  ", "lyrics.txt", "Verse", "Chorus"}));
  Seed("multitrack_header", "absent_fields.bin", header(-1, {}, {std::string(3, '\0'), "", "", "", "   "}));
}

// Set-list rows as the harness takes them: the slot, the second text, the two tempos, the
// seven search texts, then rows of nine values, each its storage class and its bytes.
void SetListRowSeeds() {
  auto text = [](const std::string& t) { return '\3' + t + '\0'; };
  auto number = [](int64_t v) { return '\1' + Le(uint32_t(v), 4) + Le(uint32_t(uint64_t(v) >> 32), 4); };
  auto song = [&](int list, const std::string& title, const std::string& type) {
    return number(list) + text(title) + text("Singer") + text("Author") + text("/songs/" + title + "." + type) +
           text(type) + text("*F*") + number(120) + text("Pop");
  };
  const std::string noSearch(7, '\0');
  Seed("set_list_rows", "whole_database.bin",
       std::string("\x2B\x01\x00\x00", 4) + noSearch + song(1, "First", "MID") + song(2, "Second", "KAR") + song(1, "", "MP3"));
  Seed("set_list_rows", "list_one_searched.bin",
       std::string("\x01\x03\x64\x7F", 4) + "Sing" + '\0' + '\0' + "%Fir" + '\0' + '\0' + "'MID','KAR'" + '\0' +
           "Pop" + '\0' + "*F*" + '\0' + song(1, "First", "MID") + song(1, "Firstly", "KAR"));
  Seed("set_list_rows", "odd_storage.bin",
       std::string("\x2B\x06\x00\x00", 4) + noSearch + text("1") + "\4\xFF\xFE" + '\0' + "\2" + std::string(8, '\x3F') +
           std::string(1, '\0') + "\4\xC3" + '\0' + number(int64_t(1) << 40) + text("fast") + std::string(3, '\0'));
}

// The piano's COMBI files and the style player's style files ----------------------------

void PianoAndStyleSeeds(const std::string& scratch) {
  // The first byte picks a single COMBI (odd) or a bank (even).
  for (tb::Combi& c : tb::CombiBank()) tb::ResetCombiLayout(c, 1);
  tb::ResetCombiLayout(tb::CombiBank()[1], 2);
  tb::SetCombiName(tb::CombiBank()[1], "Organ");
  const std::string bank = (fs::path(scratch) / "bank.cbt").string();
  tb::WriteCombiFile(bank, false);
  Seed("combi_bank", "bank.cbt", "\0"s + ReadAll(bank));
  tb::CurrentCombi() = tb::CombiBank()[1];
  const std::string single = (fs::path(scratch) / "organ.cbs").string();
  tb::WriteCombiFile(single, true);
  Seed("combi_bank", "organ.cbs", "\1"s + ReadAll(single));
  std::string old(216, '\0');
  old.replace(0, 9, "Old combi");
  for (int p = 0; p < 4; ++p) old[120 + p] = static_cast<char>(p + 1);
  Seed("combi_bank", "old_single.cbs", "\1"s + old);
  std::string oldBank;
  for (int i = 0; i < 128; ++i) oldBank += old;
  Seed("combi_bank", "old_bank.cbt", "\0"s + oldBank);
  // A bar of a style with every section, the percussion layer and the kit; one of two tracks.
  FileBuilder style(96);
  style.Track().Meta(0, 0x58, {6, 3, 24, 8}).Add(0, 0xC0, 16);
  for (int ch : {0, 1, 4, 6, 8, 10}) style.Add(0, 0x90 + ch, 36 + ch, 100).Add(24, 0x80 + ch, 36 + ch, 0);
  style.Meta(287, 0x2F, "");
  const std::string path = (fs::path(scratch) / "style.tsty").string();
  style.Save(path);
  Seed("style_file", "six_eight.tsty", "\0"s + ReadAll(path));
  Seed("style_file", "six_eight_skip.tsty", "\1"s + ReadAll(path));
  FileBuilder two(480);
  two.Track().Add(0, 0x90, 36, 100).Meta(10, 0x2F, "");
  two.Track().Add(0, 0x91, 36, 100).Meta(10, 0x2F, "");
  two.Save(path);
  Seed("style_file", "two_tracks.tsty", "\0"s + ReadAll(path));
}

// The import's MP3 reader: tags our writers make and a few made by hand (version 2.2,
// unsynchronisation, a footer), each in front of two MPEG frames, and the blocks of the end.
void Mp3TagSeeds(const fs::path& scratch) {
  const std::string frame = "\xFF\xFB\x90\x00"s + std::string(413, '\0');
  const std::string audio = frame + frame;
  auto tagOf = [](uint8_t version) {
    tb::Id3v2Tag tag = tb::NewId3v2Tag();
    tag.MajorVersion = version;
    for (const auto& [id, text] : {std::pair{"TIT2", "Caf\xC3\xA9"}, {"TPE1", "Band"}, {"TCOM", "Writer"},
                                   {"TCON", "(13)"}, {"TKEY", "Am"}, {"TBPM", "120"}})
      tb::SetId3v2TextFrame(tag, id, text);
    return tag;
  };
  auto syncsafe = [](size_t v) { return std::string{char(v >> 21 & 127), char(v >> 14 & 127), char(v >> 7 & 127), char(v & 127)}; };
  auto handTag = [&](char version, char flags, const std::string& body) { return "ID3"s + version + '\0' + flags + syncsafe(body.size()) + body; };
  const std::string v1 = "TAG" + ("Old Song"s + std::string(22, ' ')) + ("Singer"s + std::string(24, '\0')) + std::string(64, '\0') + '\x0D';
  Seed("mp3_file_tags", "v23.mp3", tb::Id3v2TagBytes(tagOf(3), 64) + audio);
  Seed("mp3_file_tags", "v24_utf8.mp3", tb::Id3v2TagBytes(tagOf(4), 0) + audio);
  tb::Id3v2Tag sylt = tagOf(3);
  sylt.Frames.push_back({"SYLT", 17, 0, "\0eng\2\1\0la\0\0\0\0\x10\0\0\0"s});
  Seed("mp3_file_tags", "sylt.mp3", tb::Id3v2TagBytes(sylt, 16) + audio);
  Seed("mp3_file_tags", "v22.mp3", handTag('\2', '\0', "TT2\0\0\4\0Old" "TP1\0\0\5\0Band" "TCO\0\0\3\0(1"s) + audio);
  Seed("mp3_file_tags", "unsynchronised.mp3", handTag('\3', '\x80', "TIT2\0\0\0\5\0\0\0a\xFF\0b" "TPE1\0\0\0\3\0\0\0Un"s) + audio);
  Seed("mp3_file_tags", "footer_extended.mp3",
       handTag('\4', '\x50', "\0\0\0\6\1\0TIT2\0\0\0\5\0\0\3Foot"s) + "3DI\4\0\x10\0\0\0\x15"s + audio);
  Seed("mp3_file_tags", "utf16.mp3", handTag('\3', '\0', "TIT2\0\0\0\x0B\0\0\1\xFF\xFE" "a\0\xE9\0=\xD8\0\xDE"s) + audio);
  Seed("mp3_file_tags", "id3v1_lyrics3.mp3",
       audio + "LYRICSBEGININD0000211LYR00036[00:01]la la la la la la la la la la000065LYRICS200" + v1);
  Seed("mp3_file_tags", "own_block.mp3", tb::Id3v2TagBytes(tagOf(3), 0) + audio + "<TB5SYNCT>0|la|/<TB5SYNCT>" + v1);
  // Covers past the first read, whose bodies the reader steps over: first in a version-3 tag,
  // last in a version-4 one.
  std::string cover = "\0image/jpeg\0\3\0\xFF\xD8\xFF\xE0"s;
  for (uint32_t x = 1; cover.size() < 17000; x = x * 1103515245 + 12345) cover += char(x >> 16);
  const std::string size = {char(cover.size() >> 24), char(cover.size() >> 16), char(cover.size() >> 8), char(cover.size())};
  Seed("mp3_file_tags", "cover_first.mp3", handTag('\3', '\0', "APIC" + size + "\0\0"s + cover + "TIT2\0\0\0\5\0\0\0Over"s) + audio);
  Seed("mp3_file_tags", "cover_last.mp3",
       handTag('\4', '\0', "TIT2\0\0\0\5\0\0\0Over"s + "APIC" + syncsafe(cover.size()) + "\0\0"s + cover + std::string(100, '\0')) + audio);
  const std::string second = (scratch / "second.mp3").string();
  std::ofstream(second, std::ios::binary) << audio;
  const std::vector<uint8_t> plus = tb::BuildMp3PlusTag(second);
  Seed("mp3_file_tags", "mp3_plus.mp3", std::string(plus.begin(), plus.end()) + audio);
}

// The readers that take another harness's files with a head of their own: the import's file
// kinds, the playlist import's MIDI song, the medley's part song. Run after those seeds.
void ImportAndSyncSeeds(const fs::path& scratch) {
  auto corpus = [](const char* harness, const char* name) { return ReadAll(g_corpus / harness / name); };
  const std::string midi = corpus("smf_import", "format0.mid"), kar = corpus("smf_import", "karaoke.kar");
  Seed("file_info", "midi.bin", "\0"s + midi);
  Seed("file_info", "karaoke_external.bin", "\x81"s + kar);
  Seed("file_info", "tagged_mp3.bin", "\2"s + corpus("mp3_tags_open", "tagged.mp3"));
  Seed("file_info", "quick_mp3.bin", "\x42"s + corpus("mp3_tags_open", "tagged.mp3"));
  Seed("file_info", "wave.bin", "\3"s + corpus("wav_file", "pcm16_stereo.wav"));
  Seed("file_info", "wma_named_wave.bin", "\4"s + corpus("mp3_tags_open", "wave.wav"));
  Seed("file_info", "multitrack.bin", "\5"s + corpus("tmt_extract", "song.tmt"));
  Seed("file_info", "hostile_multitrack.bin", "\5"s + corpus("tmt_extract", "hostile.tmt"));
  const std::string playlist = "player\rversion\r\"Title A\";\"song.mid\";3;5;0;1.1;-2;100\r\nB;song.mid;4;65535;0;1e30;9;-50\r"
                               "Gone;missing.mid;5;0;0;1;0;100\r";
  Seed("playlist_import", "two_of_three.bin", playlist + '\0' + midi);
  Seed("playlist_import", "karaoke.bin", "p\rv\rK;song.mid;1;0;0;0.5;0;127\r"s + '\0' + kar);
  Seed("playlist_import", "not_midi.bin", playlist + '\0' + "MThd");
  // The medley's parts: the count and mode, each part's start and end, then the song.
  const std::string sync = "RIFF----WAVEdata<TB5SYNCT>0||1000|a|11000|b|30000|c|60000|d|60001|e|/<TB5SYNCT>";
  Seed("medley_sync", "two_parts.bin", "\1"s + Le(0, 4) + Le(30000, 4) + Le(10000, 4) + Le(60001, 4) + sync);
  Seed("medley_sync", "long_parts.bin", "\2"s + Le(0, 4) + Le(0x7FFFFFF0, 4) + Le(5, 4) + Le(0x7FFFFFFF, 4) + Le(0, 4) +
                                            Le(0xFFFFFFFF, 4) + sync);
  Seed("medley_sync", "chords.bin", "\x80"s + Le(1000, 4) + Le(60000, 4) + "RIFF----WAVEdata<TB5CHORD>1000|C|30000|Am|/<TB5CHORD>");
  // Linked files of a downloaded events file: as a Windows and a Linux station wrote them.
  Seed("store_event_names", "windows_and_linux.tevn",
       "5000,5,0,0,0,0,\"C:\\Users\\sing\\Pictures\\stage one.jpg\"\r\n8000,8,100,0,0,0,\"/home/sing/samples/a,b.wav\"\r\n"
       "9000,8,100,0,0,0,\"..\\..\\etc\\passwd\"\r\n");
  Seed("store_event_names", "bare_and_dotted.tevn",
       "1000,5,0,0,0,0,\"pic.jpg\"\r\n2000,8,0,0,0,0,\"/x/../y.wav\"\r\n3000,5,0,0,0,0,\"/a/./b.jpg\"\r\n"
       "4000,8,0,0,0,0,\"d:\\\\s.wav\"\r\n");
  Seed("store_event_names", "cut.tevn", "5000,5,0,0,0,0,\"/pics/multi\r\nline.jpg\"\r\n6000,5,0,0,0,0,\"/");
  // The catalogue's database: the order, the typed title, artist and artist ID, then the file.
  const std::string mdb = (scratch / "catalog.mdb").string();
  tb::RebuildCatalogue(mdb, {{1, "Singer", 3, "singer", 10, "First song", 5, "first", "song.kar|KAR|1||"},
                             {2, "Band \xC3\xA9", 1, "band", 11, "Zweite [live]", 2, "two", ""}});
  const std::string file = ReadAll(mdb);
  Seed("catalogue_database", "all.bin", std::string(4, '\0') + file);
  Seed("catalogue_database", "title_and_artist.bin", "\x82" "First\0Sing\0\0"s + file);
  Seed("catalogue_database", "artist_id.bin", "\x01\0\0" "2\0"s + file);
  Seed("catalogue_database", "cut.bin", std::string(4, '\0') + file.substr(0, file.size() / 2));
  // The sample pads' rows: the bank, then Bank, Chan, Vol and Perc, each its class and bytes.
  auto number = [](int v) { return "\1"s + Le(uint32_t(v), 2); };
  auto text = [](const std::string& t) { return "\3"s + t + '\0'; };
  Seed("sample_pads", "bank_three.bin", "\3"s + number(3) + number(1) + number(201) + text("/pads/horn.wav") +
                                            number(3) + number(10) + number(37) + text("/pads/l'\xC3\xA9t\xC3\xA9.jpg") +
                                            number(4) + number(1) + number(100) + text("/pads/other.wav"));
  Seed("sample_pads", "odd_rows.bin", "\3"s + number(3) + number(0) + number(100) + text("/pads/zero.wav") + number(3) +
                                          number(11) + text("loud") + "\4\xFF\xFE\0"s + text("3") + "\2" +
                                          std::string(8, '\x40') + number(-1) + number(3) + number(2) + number(255) +
                                          std::string(1, '\0') + number(3) + number(2) + number(50) + text("/b.wav"));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  g_corpus = argv[1];
  // Read before the settings seeds move the program folder.
  const std::string schema = ReadAll(tb::os::ProgramFolder() + "/res/db/schema.sql");
  std::string scratch = (fs::temp_directory_path() / "tb_seeds_XXXXXX").string();
  if (!::mkdtemp(scratch.data())) return 1;
  MidiSeeds(scratch);
  MidiTextSeeds();
  OtherTextSeeds();
  ArchiveSeeds(scratch);
  JsonSeeds();
  WavSeeds(scratch);
  TextSeeds();
  SettingsSeeds(scratch);
  BookingListSeeds();
  SoundSeeds(scratch);
  PianoAndStyleSeeds(scratch);
  SongTextSeeds();
  ProgramSeeds();
  DatabaseSeeds(scratch, schema);
  SoundFontSeeds();
  ReportTemplateSeeds();
  PdfAnswerSeeds();
  MultitrackHeaderSeeds();
  SyltSaveSeeds();
  SetListRowSeeds();
  ImportAndSyncSeeds(scratch);
  Mp3TagSeeds(scratch);
  fs::remove_all(scratch);
  return 0;
}
