#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// Shell folder numbers the program asks for.
constexpr int kCsidlDesktop = 0x00;
constexpr int kCsidlPersonal = 0x05;        // Documents
constexpr int kCsidlLocalAppData = 0x1C;
constexpr int kCsidlProfile = 0x28;         // home
constexpr int kCsidlProgramFilesX86 = 0x2A;

// The folder for a shell folder number; empty for a number without a folder here.
std::string GetSpecialFolderPath(int folderNumber);

// A 32-bit value kept in registry.ini of the USER folder, under "[root\key path]" as
// "name=value" (decimal or 0x hex); 0 when the key or the value is not there.
uint32_t ReadRegistryDword(std::string_view rootKey, std::string_view keyPath,
                           std::string_view valueName);

// Creation, last-write and last-access times as local "dd/mm/yyyy hh:mm:ss" texts. The
// creation time is the change time where the file system keeps no birth time. false, texts
// untouched, when the path is no readable file (a folder included).
bool GetFileTimes(std::string_view path, std::string& creation, std::string& lastWrite,
                  std::string& lastAccess);

double GetTotalMemoryGiB();  // rounded to 2 decimals; 0 below 1 GiB, from 1 TiB on or unknown
int GetProcessorCount();     // 0 when unknown
int GetCpuMhz();             // of the first processor; 0 when unknown
std::string GetCpuName();    // of the first processor; empty when unknown

// "1023 bytes", "1.5 KB", "12.25 MB", "15.89" (GiB, no unit), "" from 1 TiB on; rounded half
// to even, "." as decimal separator.
std::string FormatByteSize(uint64_t bytes);

}  // namespace tb
