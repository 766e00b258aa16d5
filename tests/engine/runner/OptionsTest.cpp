/*
 * Runs made-up command lines through nw::ParseRunOptions and checks the options, the message and
 * the exit flag that come back. Parse builds the argument array, installs a small game hook that
 * understands --level, and returns everything in one Parsed. The tests then cover accepted values,
 * help and version output, and rejected input.
 */
#include <gtest/gtest.h>

#include "nw/runner/Runner.h"

namespace {

struct Parsed {
  bool ok;
  bool exitNow;
  nw::RunOptions opts;
  std::string message;
  // Stays -1 unless the hook stores a number, so an absent --level differs from a level of 0.
  int level = -1;
};

Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "demo-app");
  std::vector<char*> argv;
  // These pointers refer into the strings of args, so args must not change again before the parse
  // call ends.
  for (auto& a : args) argv.push_back(a.data());
  Parsed p{};
  nw::GameHooks hooks;
  hooks.identity = {"demo-app", "demo-data", "Demo"};
  hooks.version = "1.2.3";
  // Returns 0 for an option that is not the game's, 1 once it is handled, and -1 with error filled
  // in. For "--level", "3", value() yields "3" and level becomes 3.
  hooks.parseOption = [&p](std::string_view arg, const auto& value, std::string& error) {
    if (arg != "--level") return 0;
    auto v = value();
    if (!v) {
      error = "--level needs a number";
      return -1;
    }
    p.level = std::stoi(*v);
    return 1;
  };
  p.ok = nw::ParseRunOptions(static_cast<int>(argv.size()), argv.data(), hooks, p.opts, p.message, p.exitNow);
  return p;
}

}  // namespace

TEST(RunOptions, EngineAndGameOptions) {
  auto p = Parse({"--headless", "--frames", "60", "--seed", "42", "--screenshot", "59:shot.png",
                  "--screenshot", "0:a:b.png", "--input", "in.txt", "--data-dir", "/tmp/x", "--level", "3",
                  "--verbose", "--renderer", "software"});
  ASSERT_TRUE(p.ok) << p.message;
  EXPECT_TRUE(p.opts.headless);
  EXPECT_EQ(p.opts.frames, 60);
  EXPECT_EQ(p.opts.seed, 42u);
  ASSERT_EQ(p.opts.screenshots.size(), 2u);
  EXPECT_EQ(p.opts.screenshots[0], (std::pair<uint64_t, std::string>{59, "shot.png"}));
  EXPECT_EQ(p.opts.screenshots[1].second, "a:b.png");  // only the first colon splits
  EXPECT_EQ(p.opts.inputScript, "in.txt");
  EXPECT_EQ(p.opts.dataDir, "/tmp/x");
  EXPECT_EQ(p.level, 3);
  EXPECT_TRUE(p.opts.verbose);
  EXPECT_EQ(p.opts.renderer, "software");
  EXPECT_EQ(Parse({}).opts.renderer, "auto");
}

TEST(RunOptions, HelpVersionAndErrors) {
  auto help = Parse({"--help"});
  EXPECT_TRUE(help.ok && help.exitNow);
  EXPECT_NE(help.message.find("--headless"), std::string::npos);
  auto version = Parse({"--version"});
  EXPECT_EQ(version.message, "demo-app 1.2.3\n");
  struct Bad {
    std::vector<std::string> args;
    const char* mention;
  } bad[] = {{{"--frames"}, "needs a value"},
             {{"--frames", "-3"}, "whole number"},
             {{"--seed", "x"}, "whole number"},
             {{"--screenshot", "12"}, "FRAME:PATH"},
             {{"--screenshot", "x:y.png"}, "FRAME:PATH"},
             {{"--bogus"}, "unknown option '--bogus'"},
             {{"--renderer", "vulkan"}, "auto, software or gpu"},
             {{"--level"}, "--level needs a number"}};
  for (auto& b : bad) {
    // Each case gets its own parse, so one failure cannot affect the next.
    auto p = Parse(b.args);
    EXPECT_FALSE(p.ok) << b.args[0];
    EXPECT_NE(p.message.find(b.mention), std::string::npos) << p.message;
  }
}
