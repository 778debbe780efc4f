#pragma once
#include <string>
#include <string_view>

namespace tb::archive {

// Turns a name read from an archive into a relative path that cannot leave the folder it is
// extracted to: "\" and "/" both separate folders, each part loses the characters a file name
// must not hold (controls, " < > | : * ? \ /), "." and ".." parts become "_", and a leading
// "/" becomes "_". A trailing "/" (a folder entry) is kept.
std::string CleanEntryName(std::string_view name);

// True when writing `relative` below `folder` stays inside `folder`: no part of the relative
// path is "..", it is not absolute, and no folder on the way that already exists is a
// symbolic link (which could point anywhere). The last part may be a link: files are renamed
// into place, which replaces the link instead of following it.
bool StaysInsideFolder(const std::string& folder, std::string_view relative);

}  // namespace tb::archive
