// The chord detector: TBC [-h] [-s] [-t] [-e mask] -qz514 (-o | -m) file
// prints the chords of a MIDI file as "position|name;" (-o) or
// "position|measure|part|name;" (-m) records.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/chord_analysis.h"

namespace {

int Usage() {
  std::fputs("usage: TBC [-h] [-s] [-t] [-e mask] -qz514 (-o | -m) file\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tb::tbc::DetectOptions options;
  bool outputChosen = false;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h") {
      options.TwoPerMeasure = true;
    } else if (arg == "-s") {
      options.Simplified = true;
    } else if (arg == "-t") {
      options.Ticks = true;
    } else if (arg.substr(0, 2) == "-e" && arg.size() > 2) {
      // The channel mask stands right after the switch: -e8 is channel 4.
      options.ExcludedChannels = static_cast<uint16_t>(std::strtoul(argv[i] + 2, nullptr, 10));
    } else if (arg == "-qz514") {
    } else if ((arg == "-o" || arg == "-m") && i + 1 < argc) {
      options.Detailed = arg == "-m";
      outputChosen = true;
      file = argv[++i];
    } else {
      return Usage();
    }
  }
  if (!outputChosen) return Usage();
  const auto song = tb::tbc::ReadSongNotes(file);
  if (!song) {
    std::fprintf(stderr, "TBC: cannot read %s\n", file.c_str());
    return 1;
  }
  const std::string records = tb::tbc::FormatRecords(tb::tbc::DetectChords(*song, options), options.Detailed);
  std::fwrite(records.data(), 1, records.size(), stdout);
  return 0;
}
