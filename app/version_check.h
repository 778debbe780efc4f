#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

inline constexpr int32_t kBuildNumber = 16013;

// What the vendor's version page publishes, as the check reads it.
struct VersionReply {
  int32_t PublishedBuild = 0;              // at position 62 of the whole reply, 5 characters
  std::array<int32_t, 4> ProductNumbers{};  // after the first CR, positions 5, 16, 27 and 38
  std::string Reply;                        // the whole reply, for its sections
};
VersionReply ParseVersionReply(std::string_view reply);

// A number as the pages write it: read from the start of the field, blanks skipped, up to
// the first character that cannot continue it; 0 when there is none.
int32_t ReadPageNumber(std::string_view field);

// The text of the offer for a published build, and the page Yes opens (empty for none).
struct VersionOffer {
  std::string Message;
  std::string Link;
};
VersionOffer BuildVersionOffer(const VersionReply& reply, int32_t published, const std::string& language);

// Asks the version page whether a newer build exists and offers it; Yes opens the page and
// ends the program without a further question.
void CheckForNewVersion(bool quietWhenCurrent, int32_t simulatedVersion, bool quietWhenNewer);

// Whether this build may still use the online AI services; an unreachable page says yes.
bool IsAiServiceCompatible();

}  // namespace tb
