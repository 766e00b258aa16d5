#pragma once
// Paths that come from content or saved files and are joined onto a folder of ours.
#include <string_view>

namespace nw {

/// A non-empty relative path that cannot leave the folder it is joined to: no root, no drive, no "..".
bool IsPlainRelativePath(std::string_view path);

}  // namespace nw
