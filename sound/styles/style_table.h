#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// The built-in list of styles and metronomes, one text line each: name, file, time
// signature, group, slot, tempo, resolution, two flags and a small number, comma-separated.
constexpr int kStyleListLines = 1024;
using StyleListType = std::array<std::string, kStyleListLines>;
StyleListType& StyleList();
// Every line empty, then the built-in lines.
void FillStyleList();

struct StyleEntry {
  std::string Name;     // empty: a free slot
  std::string TimeSig;  // "n/d"
  std::string File;     // in the styles folder beside the program
  uint8_t SlotNo = 0;
  int32_t Tempo = 0;    // BPM
  int32_t Resolution = 0;
  bool Flag1 = false, Flag2 = false;
  int16_t Extra = 0;
};

constexpr int kStyleGroups = 16;
constexpr int kStyleSlots = 64;
constexpr int kStyleGroupButtons = 12;
using StyleTableType = std::array<std::array<StyleEntry, kStyleSlots>, kStyleGroups>;
StyleTableType& StyleTable();
// Fills the list and from it the table, each line at its own group and slot. True.
bool LoadStyleTable();
// The table from the list's lines as they stand; a line without its ten fields, or whose
// group or slot lies outside the table, is left out.
void ReadStyleList();

// The group buttons' captions: the drummer panel's and the style selector's.
const std::array<std::string, kStyleGroupButtons>& DrummerGroupCaptions();
const std::array<std::string, kStyleGroupButtons>& SelectorGroupCaptions();
// The full path of a style file in the styles folder beside the program.
std::string StyleFilePath(const std::string& file);
// The beats of a time signature's bar: the number before "/".
int TimeSigBeats(const std::string& timeSig);

}  // namespace tb
