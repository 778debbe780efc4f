#pragma once
#include <cstdint>
#include <string>

namespace tb {

// A time for the labels: seconds, or milliseconds with inMs. "mm:ss"; with inMs "m:ss:fff";
// with withHours "hhhm:ss" ("01h2:05"), with inMs too followed by ":fff". Minutes past the
// hours drop out.
std::string FormatTimeString(int32_t value, bool inMs, bool withHours);

}  // namespace tb
