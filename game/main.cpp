// Nightwick: `nightwick save ...` runs the save tool; anything else runs the game.
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/RegisterGameComponents.h"
#include "data/GameIdentity.h"
#include "nw/core/Engine.h"
#include "nw/runner/Runner.h"
#include "tools/SaveTool.h"

namespace {

/// Reads "--level N" (N a whole number from 0) and "--debug-keys"; 1 taken, 0 not ours, -1 bad value.
int ParseGameOption(std::string_view arg, const std::function<std::optional<std::string>()>& value,
                    std::string& error, nightwick::LaunchOptions& options) {
  if (arg == "--debug-keys") {
    options.debugKeys = true;
    return 1;
  }
  if (arg != "--level") return 0;
  const auto text = value();
  int32_t n = -1;
  if (text) {
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
    if (ec != std::errc() || end != text->data() + text->size()) n = -1;
  }
  if (n < 0) {
    error = "--level expects a whole number >= 0, got '" + text.value_or("") + "'";
    return -1;
  }
  options.startLevel = n;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "save") {
    const std::vector<std::string> args(argv + 2, argv + argc);
    return nightwick::SaveTool::Run(args, argv[0], std::cout, std::cerr);
  }

  nightwick::LaunchOptions options;
  nw::GameHooks hooks;
  hooks.identity = nightwick::GameIdentity();
  hooks.version = NW_VERSION;
  hooks.registerComponents = nightwick::RegisterGameComponents;
  hooks.parseOption = [&options](std::string_view arg,
                                 const std::function<std::optional<std::string>()>& value,
                                 std::string& error) { return ParseGameOption(arg, value, error, options); };
  hooks.usage =
      "\nGame options:\n"
      "  --level N              start a run at level N right after start-up\n"
      "  --debug-keys           development keys in a run: F5 places a shadow at the hero, F6 removes\n"
      "                         the newest shadow, F7 switches the hero's invincibility\n"
      "\nSave tool:\n"
      "  nightwick save show | export FILE | import FILE [--data-dir DIR]   (nightwick save --help)\n";
  hooks.firstScene = "Home";
  hooks.onEngineReady = [&options](nw::Engine& engine, const nw::RunOptions&) {
    engine.AddModule(std::make_unique<nightwick::LaunchOptions>(options));
  };
  return nw::RunGame(argc, argv, hooks);
}
