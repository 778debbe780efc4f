#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace tb {

// MP3 (quality 1 to 9) or WAV (0) of an audio file by the converter program tbconverter beside
// this one: the source copied into a work file of this run in the TMP folder of
// os::ProgramDataFolder(), the job written to "tbconverter.par" there, the converter started (no shell) and waited for, pumping events, at most
// two minutes or until StopRequested, when it is ended. The target is replaced, through a
// temporary beside it, only when the converter ended with status 0; true then. Otherwise the
// reason goes to error when given (no box: the caller may be a worker), and a converter that
// cannot start is told by a box when it is not.
bool ConvertAudioWithHelperApp(const std::string& source, const std::string& target, uint8_t quality,
                               const std::function<void()>& pump, std::string* error = nullptr);

}  // namespace tb
