// Every test executable runs headless and finds the source content and the built assets, however it is
// started (ctest, by hand, from an IDE). Values already in the environment win.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("NW_CONTENT_DIR", NW_TEST_CONTENT_DIR, 0);
    setenv("NW_ASSET_DIR", NW_TEST_ASSET_DIR, 0);
  }
} const kEnvironment;
}  // namespace
