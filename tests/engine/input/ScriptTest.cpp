/*
 * Plays input scripts, lines of text that each name a frame and an event, through the Input module
 * and checks what comes out. Good scripts run for a few engine frames while a component or an
 * event listener records what arrives; the records are then compared with the frames the script
 * named. Bad scripts go through a table of cases that checks the message and that the script
 * loaded earlier survives. The last tests cover loading from disk and who gets to report an error.
 */
#include <filesystem>
#include <fstream>

#include "InputFixture.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/core/World.h"
#include "support/TempDir.h"

using namespace inputtest;

namespace {

// Notes, every frame update, what the input looked like to game code.
class Watcher : public nw::Component {
 public:
  // Each entry is the frame number and a note: "3 touch 1 0 100,200" means that in frame 3 finger
  // 1 had phase value 0 at 100,200.
  std::vector<std::string> log;
  void OnUpdate() override {
    const auto& in = *GetEngine().Get<nw::Input>();
    const uint64_t f = GetTime().FrameCount();
    // Notes of one frame are stored in the order of the checks below, so moving a check changes
    // the lists that tests expect.
    auto note = [&](const std::string& s) { log.push_back(std::to_string(f) + " " + s); };
    if (in.KeyPressed(SDL_SCANCODE_SPACE)) note("space pressed");
    if (in.KeyReleased(SDL_SCANCODE_SPACE)) note("space released");
    if (in.KeyPressed(SDL_SCANCODE_A)) note("A pressed");
    if (in.KeyReleased(SDL_SCANCODE_A)) note("A released");
    // A resting finger is left out, or it would add a note in every frame it stays down. The phase
    // is written as its enum value, so reordering TouchPhase breaks the expected strings.
    for (const auto& t : in.Touches())
      if (t.phase != nw::TouchPhase::Stationary)
        note("touch " + std::to_string(t.fingerId) + " " + std::to_string(static_cast<int>(t.phase)) + " " +
             std::to_string(static_cast<int>(t.position.x)) + "," +
             std::to_string(static_cast<int>(t.position.y)));
    if (in.Pads().Jump().pressed) note("jump");
    // to_string gives six decimals, so "-0.500000" is cut to "-0.5". A positive 0.5 would come out
    // as "0.50".
    if (in.Pads().Horizontal() != 0) note("h " + std::to_string(in.Pads().Horizontal()).substr(0, 4));
    if (in.MouseButton().pressed)
      note("click " + std::to_string(static_cast<int>(in.MousePosition().x)) + "," +
           std::to_string(static_cast<int>(in.MousePosition().y)));
  }
};

}  // namespace

// The frame count starts at 0, so the ten frames below run script frames 0 to 9.
TEST_F(InputTest, ScriptedEventsReachComponentsOnTheFrameTheyName) {
  auto* w = engine->GetWorld().CreateObject("W")->AddComponent<Watcher>();
  std::string error;
  // The tap names only its start and length: pressed in frame 3 and held for 2 frames, it is
  // released in frame 5. The touch up gives no position, so the finger ends where it last was, at
  // 150,200. A pad line may leave out the pad number, as the one for frame 6 does.
  ASSERT_TRUE(input->LoadScriptText(R"(# a short run
0 key down Space
2 key up Space      # comments may follow an event
3 key tap A 2
3 touch down 1 100 200
4 touch move 1 150 200
6 touch up 1
6 pad down south
7 pad 1 axis leftx -0.5
8 mouse down 568 320
)",
                                    &error))
      << error;
  for (int i = 0; i < 10; ++i) engine->Frame(1.0 / 60);
  // Frame 5 has no touch note because the finger rests there. The stick keeps its value until
  // another event changes it, so "h -0.5" repeats in frames 7, 8 and 9, while presses and clicks
  // show once.
  EXPECT_EQ(w->log, (std::vector<std::string>{"0 space pressed", "2 space released", "3 A pressed",
                                              "3 touch 1 0 100,200", "4 touch 1 1 150,200", "5 A released",
                                              "6 touch 1 3 150,200", "6 jump", "7 h -0.5", "8 h -0.5",
                                              "8 click 568,320", "9 h -0.5"}));
  EXPECT_EQ(input->PendingScriptEvents(), 0u);
}

// The first two frames play script frames 0 and 1. The cancelled finger is still listed in frame
// 1, so game code can see how it ended, and the quit for frame 2 is the one event still pending
// until the third Frame().
TEST_F(InputTest, ScriptCancelledTouchAndQuit) {
  std::vector<Uint32> seen;
  input->AddEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
  ASSERT_TRUE(input->LoadScriptText("0 touch down 2 10 10\n1 touch cancel 2\n2 quit\n"));
  Frame();
  Frame();
  ASSERT_EQ(input->TouchCount(), 1u);
  EXPECT_EQ(input->Touches()[0].phase, nw::TouchPhase::Cancelled);
  EXPECT_EQ(input->PendingScriptEvents(), 1u);
  Frame();
  EXPECT_EQ(seen.back(), static_cast<Uint32>(SDL_QUIT));
}

struct BadScript {
  std::string text;
  const char* message;  // expected in the error, after "test.txt:"
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScript. It prints the message and not the text, which can hold raw control bytes.
void PrintTo(const BadScript& c, std::ostream* os) {
  *os << c.message;
}

class ScriptErrors : public InputTest, public ::testing::WithParamInterface<BadScript> {};

// A good script with one event is loaded first, so that the count at the end shows whether the
// failed load replaced or cleared it. The message is matched as a part of the error, since some
// cases give only its beginning.
TEST_P(ScriptErrors, NameTheFileAndLine) {
  std::string error;
  ASSERT_TRUE(input->LoadScriptText("0 key down A\n"));
  EXPECT_FALSE(input->LoadScriptText(GetParam().text, &error, "test.txt"));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(input->PendingScriptEvents(), 1u);  // the script loaded before stays
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        BadScript{"0 key down Spcae\n", "test.txt:1: unknown key name 'Spcae'"},
        BadScript{"# c\n\n0 key down A\nx key up A\n", "test.txt:4: expected a frame number"},
        BadScript{"-1 key down A\n", "test.txt:1: expected a frame number"},
        BadScript{"5 key down A\n3 key up A\n", "test.txt:2: frame 3 comes before frame 5"},
        BadScript{"0 keyboard down A\n", "test.txt:1: unknown device 'keyboard'"},
        BadScript{"0 key press A\n", "test.txt:1: unknown key action 'press'"},
        BadScript{"0 key down\n", "test.txt:1: usage"},
        BadScript{"0 key tap A 0\n", "test.txt:1: expected a number of frames"},
        BadScript{"0 touch down 1 100\n", "test.txt:1: usage"},
        BadScript{"0 touch down 1 2000 10\n", "test.txt:1: position 2000 10 lies outside"},
        BadScript{"0 touch move 1 10 10\n", "test.txt:1: finger 1 is not down"},
        BadScript{"0 touch down 1 5 5\n1 touch down 1 5 5\n", "test.txt:2: finger 1 is already down"},
        BadScript{"0 pad down z\n", "test.txt:1: unknown controller button 'z'"},
        BadScript{"0 pad axis leftx 1.5\n", "test.txt:1: axis value must be a number from -1 to 1"},
        BadScript{"0 pad axis sideways 0\n", "test.txt:1: unknown controller axis"},
        BadScript{"0 mouse move 10 abc\n", "test.txt:1: expected a position"},
        BadScript{"0 quit now\n", "test.txt:1: quit takes nothing more"},
        // A binary file's bytes are never echoed raw to the terminal.
        BadScript{std::string("0 key down \x1b[2J\x01\xff\n"),
                  "test.txt:1: unknown key name '\\x1b[2J\\x01\\xff'"},
        BadScript{"\x7f\x45LF\x02\x01\n",
                  "test.txt:1: expected a frame number from 0 to 68719476736, found '\\x7fELF\\x02\\x01'"},
        BadScript{"0 key tap " + std::string(100, 'Q') + "\n",
                  "unknown key name 'QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ...'"},
        // Frame numbers that would wrap.
        BadScript{"99999999999999999999 key tap A\n", "test.txt:1: expected a frame number"},
        BadScript{"68719476735 key tap A 2\n", "test.txt:1: the tap ends after the last frame"}));

TEST_F(InputTest, ScriptFilesAreReadAndAMissingOneIsNamed) {
  const nwtest::TempDir temp;
  const auto file = temp.path / "script.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadScript() reads it.
  std::ofstream(file) << "1 key down Left\n";
  ASSERT_TRUE(input->LoadScript(file));
  // This plays frame 0, for which the script has nothing; the key goes down in the next one.
  Frame();
  EXPECT_FALSE(input->KeyHeld(SDL_SCANCODE_LEFT));
  Frame();
  EXPECT_TRUE(input->KeyPressed(SDL_SCANCODE_LEFT));
  std::filesystem::remove(file);
  std::string error;
  EXPECT_FALSE(input->LoadScript(file, &error));
  EXPECT_NE(error.find("script.txt"), std::string::npos);
  // A folder read as a file is empty: it used to load as a script that does nothing.
  EXPECT_FALSE(input->LoadScript(temp.path, &error));
  EXPECT_NE(error.find("a folder, not an input script"), std::string::npos) << error;
}

// A caller that takes the message reports it; the module logs it only for callers that do not, so a
// bad script is reported once.
TEST_F(InputTest, AScriptErrorIsReportedOnce) {
  std::vector<std::string> logged;
  const auto previous = nw::Log::SetSink([&](nw::LogLevel, std::string_view t) { logged.emplace_back(t); });
  const bool wasEnabled = nw::Log::Enabled();
  // With logging off, the empty list checked below would prove nothing.
  nw::Log::SetEnabled(true);
  std::string error;
  EXPECT_FALSE(input->LoadScriptText("0 key down Spcae\n", &error, "run.txt"));
  EXPECT_EQ(error, "run.txt:1: unknown key name 'Spcae'");
  EXPECT_TRUE(logged.empty());
  // The same bad script without an error string: now the log is the only place the message can go.
  EXPECT_FALSE(input->LoadScriptText("0 key down Spcae\n", nullptr, "run.txt"));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("run.txt:1: unknown key name 'Spcae'"), std::string::npos) << logged[0];
  nw::Log::SetSink(previous);
  nw::Log::SetEnabled(wasEnabled);
}
