#pragma once
// Who the program is. The engine has no name of its own: everything it names after the program (the
// data folder, an install's share folder, the window, screenshots, messages) comes from here, and the
// game gives it through GameHooks.
#include <string>

namespace nw {

struct AppIdentity {
  /// The program's name in messages, --help and screenshot file names ("mygame").
  std::string name;
  /// One folder name: the saves under the user's data home and an install's <prefix>/share/<folder>.
  std::string dataFolder;
  /// The window's title (the name when empty).
  std::string windowTitle;
};

}  // namespace nw
