// Nightwick: `nightwick save ...` runs the save tool; anything else runs the game.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/LaunchOptions.h"
#include "app/RegisterGameComponents.h"
#include "app/ReplayDriver.h"
#include "app/ReplayExport.h"
#include "data/GameIdentity.h"
#include "nw/core/Content.h"
#include "nw/core/Engine.h"
#include "nw/runner/Runner.h"
#include "services/RecordingLibrary.h"
#include "stage/LevelFile.h"
#include "tools/SaveTool.h"

namespace {

/// What the game's own options asked for.
struct GameOptions {
  // Filled by ParseGameOption and copied into a module once the engine is ready.
  nightwick::LaunchOptions launch;
  // The path as given, paired with its layout.
  std::optional<std::pair<std::string, nightwick::LevelLayout>>
      levelFile;                               ///< --level-file, read and checked
  // Its content is moved out when playback is set up, but the optional stays engaged, so main can
  // still ask whether a replay was requested.
  std::optional<nightwick::Recording> replay;  ///< --replay, read and checked
  std::string replayFile;
  // Set by main itself, not by an option; empty means no video is written.
  std::string exportTo;  ///< `replay export`: the video to write
};

constexpr const char* REPLAY_USAGE =
    "usage: nightwick replay export FILE OUT.webm [--data-dir DIR]\n"
    "  plays the recording FILE headless and writes it as a WebM video (VP8 and Vorbis) with its sound\n";

/// One line on how a playback ended.
std::string Describe(const nightwick::ReplayDriver::Outcome& o) {
  // snprintf cuts the line at 255 characters and still ends it with a zero, so a very long message
  // costs the score and position at the end, not memory.
  char text[256];
  std::snprintf(text, sizeof text, "replay: %s; %llu steps, score %d, hero at (%.4f, %.4f)",
                o.message.c_str(), static_cast<unsigned long long>(o.steps), o.state.score, o.state.heroX,
                o.state.heroY);
  return text;
}

/// Stages the game scene sets up (the "_SceneSetups" of its GameScene component), 0 when unknown.
size_t StageCount(nw::Content& content) {
  const nw::Json* scene =
      content.ReadJson(std::string("scenes/") + nightwick::GameScene::SceneName + ".json");
  // The type checks come before the indexing, so a missing or oddly shaped scene gives 0, which
  // callers read as "unknown" rather than as "no stages".
  if (!scene || !scene->is_object() || !scene->contains("objects") || !(*scene)["objects"].is_array())
    return 0;
  for (const nw::Json& object : (*scene)["objects"]) {
    // Malformed entries are skipped rather than ending the search, so a later object can still
    // supply the count.
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) continue;
    for (const nw::Json& c : object["components"])
      if (c.is_object() && c.value("type", "") == "GameScene" && c.contains("_SceneSetups") &&
          c["_SceneSetups"].is_array())
        return c["_SceneSetups"].size();
  }
  return 0;
}

/// Whether `level` plays one of `stages` stages (a level that does not would open an empty screen).
bool HasStage(int32_t level, size_t stages) {
  const int32_t index = nightwick::GameScene::ChooseStage(level, -1).sceneIndex;
  return index >= 0 && static_cast<size_t>(index) < stages;
}

/// The levels that have a stage, for messages: "0 to 7 and 100".
std::string LevelsWithAStage(size_t stages) {
  // Counts up while the next level has a stage and stops at the first gap or below
  // LEVEL_SPECIAL_BASE. If levels 0 to 7 pass and 8 fails, `last` ends at 7; if level 0 fails it
  // stays -1 and the text starts with "none".
  int32_t last = -1;
  while (last + 1 < nightwick::GameScene::LEVEL_SPECIAL_BASE && HasStage(last + 1, stages)) ++last;
  std::string out = last < 0 ? "none" : "0 to " + std::to_string(last);
  if (HasStage(nightwick::GameScene::XMAS_LEVEL, stages))
    out += " and " + std::to_string(nightwick::GameScene::XMAS_LEVEL);
  return out;
}

/// Reads "--level N" (N a level with a stage), "--level-file PATH" (a Tiled map that keeps the level
/// rules) and "--debug-keys"; 1 taken, 0 not ours, -1 bad value.
int ParseGameOption(std::string_view arg, const std::function<std::optional<std::string>()>& value,
                    std::string& error, GameOptions& options, nw::Content& content) {
  if (arg == "--debug-keys") {
    options.launch.debugKeys = true;
    return 1;
  }
  if (arg == "--replay") {
    const auto path = value();
    if (!path || path->empty()) {
      error = "--replay needs the path of a recording";
      return -1;
    }
    std::string why;
    // Loaded while the options are parsed, so an unreadable recording is reported as a bad option.
    // A repeated --replay replaces the earlier recording.
    options.replay = nightwick::RecordingLibrary::Load(*path, why);
    if (!options.replay) {
      error = "--replay " + why;
      return -1;
    }
    // A recording is accepted only when Mismatch, given this build's version and the hash of the
    // content folder, returns an empty text; otherwise that text becomes the reason shown.
    const std::string mismatch =
        options.replay->Mismatch(NW_VERSION, nightwick::HashContentFolder(content.ContentDir()));
    if (!mismatch.empty()) {
      error = "--replay " + *path + ": cannot be played: " + mismatch;
      return -1;
    }
    options.replayFile = *path;
    return 1;
  }
  if (arg == "--level-file") {
    const auto path = value();
    if (!path || path->empty()) {
      error = "--level-file needs the path of a Tiled map (JSON)";
      return -1;
    }
    nightwick::LevelLayout layout;
    std::string why;
    // Read and checked here too, so a map that breaks the rules is refused with its reason before
    // any level starts.
    if (!nightwick::LevelFile::Read(*path, layout, why)) {
      error = "--level-file " + why;
      return -1;
    }
    options.levelFile.emplace(*path, std::move(layout));
    return 1;
  }
  if (arg != "--level") return 0;
  const auto text = value();
  // Stays -1 when the value is missing, so that case falls into the same error as a malformed
  // number.
  int32_t n = -1;
  if (text) {
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
    // The whole text must be consumed: "12" gives 12, while "12a" stops early and "99999999999"
    // overflows, and both become -1. "-3" parses, but the range check below refuses it.
    if (ec != std::errc() || end != text->data() + text->size()) n = -1;
  }
  if (n < 0) {
    // At most 40 characters of the value are quoted, which keeps the message short.
    error = "--level expects a whole number >= 0, got '" + text.value_or("").substr(0, 40) + "'";
    return -1;
  }
  // With a stage count of 0 the scene could not be read, so the level is accepted unchecked
  // instead of every level being refused.
  if (const size_t stages = StageCount(content); stages > 0 && !HasStage(n, stages)) {
    error = "--level " + std::to_string(n) + ": no such level (levels " + LevelsWithAStage(stages) +
            " have a stage)";
    return -1;
  }
  options.launch.startLevel = n;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before any game set-up, so the save tool runs without the engine. Its arguments start
  // after the word "save"; with nothing there the list is empty.
  if (argc > 1 && std::string(argv[1]) == "save") {
    const std::vector<std::string> args(argv + 2, argv + argc);
    return nightwick::SaveTool::Run(args, argv[0], std::cout, std::cerr);
  }

  GameOptions options;
  // `nightwick replay export FILE OUT` is a headless `--replay FILE` that writes what it shows.
  std::vector<std::string> replayArgs;
  // Holds pointers into the strings of replayArgs, so both vectors must live until RunGame returns
  // and replayArgs must not change once this is filled.
  std::vector<char*> replayArgv;
  if (argc > 1 && std::string(argv[1]) == "replay") {
    // Five entries are the least that works: program, "replay", "export", FILE and OUT.
    if (argc < 5 || std::string(argv[2]) != "export") {
      std::cerr << REPLAY_USAGE;
      // Asking for help is a success (0); any other incomplete command is a usage error (2).
      return argc > 2 && (std::string(argv[2]) == "--help" || std::string(argv[2]) == "-h") ? 0 : 2;
    }
    options.exportTo = argv[4];
    // Rewrites the command for the ordinary option parser: "nightwick replay export A B --data-dir
    // D" becomes "nightwick --headless --replay A --data-dir D", and argc goes from 7 to 6. OUT
    // stays behind in exportTo.
    replayArgs = {argv[0], "--headless", "--replay", argv[3]};
    for (int i = 5; i < argc; ++i) replayArgs.emplace_back(argv[i]);
    for (std::string& a : replayArgs) replayArgv.push_back(a.data());
    // Keeps the convention that argv[argc] is null; the terminator is not counted in argc.
    replayArgv.push_back(nullptr);
    argc = static_cast<int>(replayArgs.size());
    argv = replayArgv.data();
  }
  nw::GameHooks hooks;
  hooks.identity = nightwick::GameIdentity();
  // The content the runner will find, for the checks of --level.
  nw::Content content = nw::Content::Discover(argc > 0 ? argv[0] : "", hooks.identity.dataFolder);
  hooks.version = NW_VERSION;
  hooks.registerComponents = nightwick::RegisterGameComponents;
  // Captures by reference: options and content are locals of main and outlive the RunGame call
  // that uses the hook.
  hooks.parseOption = [&options, &content](std::string_view arg,
                                           const std::function<std::optional<std::string>()>& value,
                                           std::string& error) {
    return ParseGameOption(arg, value, error, options, content);
  };
  hooks.usage =
      "\nGame options:\n"
      "  --level N              start a run at level N right after start-up\n"
      "  --level-file PATH      play the Tiled map at PATH (JSON) as the level (at level N, or 0)\n"
      "  --replay FILE          play a recorded run (kept in the data folder's replays/) and quit;\n"
      "                         stops with a message where the run goes otherwise than recorded\n"
      "  --debug-keys           development keys in a run: F5 places a shadow at the hero, F6 removes\n"
      "                         the newest shadow, F7 switches the hero's invincibility; everywhere\n"
      "                         F8 shows the frame rate, touch and accelerometer overlay, F9 draws 500\n"
      "                         sprites for a second\n"
      "\nReplays:\n"
      "  nightwick replay export FILE OUT.webm [--data-dir DIR]   write a recording as a video\n"
      "\nSave tool:\n"
      "  nightwick save show | export FILE | import FILE [--data-dir DIR]   (nightwick save --help)\n";
  hooks.firstScene = "Home";
  // Stays empty until the playback reports its end, which lets the exit code tell an unfinished
  // replay from a finished one.
  std::optional<nightwick::ReplayDriver::Outcome> replayed;
  hooks.onEngineReady = [&options, &replayed](nw::Engine& engine, const nw::RunOptions&) {
    nightwick::ReplayDriver& replays = nightwick::ReplayDriver::Install(engine, NW_VERSION);
    if (options.replay) {
      replays.PlayOnStart(std::move(*options.replay));
      // The engine takes ownership of the exporter; this plain pointer is only for the end
      // listener and is null when no export was asked for.
      nightwick::ReplayExport* video =
          options.exportTo.empty()
              ? nullptr
              : &engine.AddModule(std::make_unique<nightwick::ReplayExport>(engine, options.exportTo));
      // Runs when the playback ends, whether or not it matched. The outcome is stored before the
      // video is finished, because a failed export changes the stored copy.
      replays.SetEndListener(
          [&replayed, &engine, &options, video](const nightwick::ReplayDriver::Outcome& outcome) {
            std::cout << Describe(outcome) << std::endl;
            replayed = outcome;
            std::string error;
            if (video && !video->Finish(error)) {
              std::cerr << "nightwick: replay export " << options.exportTo << ": " << error << std::endl;
              // A video that could not be written counts as a failed replay, so the process exits
              // with 1 even if the run itself matched.
              replayed->matched = false;
            } else if (video) {
              std::printf("replay export: wrote %s (%.2f s)\n", options.exportTo.c_str(), video->Seconds());
            }
            // Reached on success and failure alike, so a headless replay does not keep running
            // after its end.
            engine.Quit();
          });
    }
    // A copy, so the default level set below does not alter the parsed options.
    nightwick::LaunchOptions launch = options.launch;
    if (options.levelFile) {
      // A level file needs a run to appear in, so level 0 is started unless --level chose another.
      if (!launch.startLevel) launch.startLevel = 0;
      engine.AddModule(std::make_unique<nightwick::LevelFile>(options.levelFile->first,
                                                              std::move(options.levelFile->second)));
    }
    engine.AddModule(std::make_unique<nightwick::LaunchOptions>(launch));
  };
  const int code = nw::RunGame(argc, argv, hooks);
  // Turns a clean engine exit into 1 when the replay diverged, its export failed, or the game was
  // closed before the playback ended. A non-zero code from the runner is passed on unchanged.
  if (code == 0 && options.replay && (!replayed || !replayed->matched)) return 1;
  return code;
}
