#pragma once
#include <cstdint>
#include <string>

namespace tb {

// Reads the options file (Paths().OptionsFilePath) into Settings(): the base block, then
// every version block up to maxVersion. A missing or damaged file is recovered here: the
// blocks read completely keep their values, the rest takes its defaults; when not even the
// base block reads, the damaged file is kept as "tbopt.ini.bad", the defaults are written
// and the user is told once. Callers pass 9999 and false.
void LoadOptions(int32_t maxVersion, bool isRetry);

// Writes every row from Settings(), replacing the file atomically; clears SettingsChanged.
// Never reports anything: a failed write leaves the old file as it was.
void SaveOptions();

// The text SaveOptions writes: one value,"label" line per row, each ended by CR LF.
std::string FormatOptionsFile();

}  // namespace tb
