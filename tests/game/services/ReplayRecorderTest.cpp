// The game's recorder over a stand-in run: a recording starts at the run's first step and ends at the
// 30-second limit of shown time (paused time not counted), goes on under the raised 1200-second limit when
// started again in the same run, keeps and saves what it recorded with its title, and drops it on Discard;
// a playback is not recorded, and Preview plays the kept recording.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/RecordingLibrary.h"
#include "services/ReplayRecorder.h"
#include "services/ReplayService.h"
#include "support/TempDir.h"

namespace {

using nightwick::Recording;
using nightwick::ReplayService;

/// A run that steps when told.
class FakeRun : public nightwick::ReplayRun {
 public:
  void Begin() {
    live = Recording();
    live.seed = ++number;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      live.steps.push_back({1, false});
      live.NoteState({static_cast<float>(live.steps.size()), 0, 0});
    }
  }
  const Recording* LiveRun() const override { return &live; }
  uint64_t LiveRunNumber() const override { return number; }
  double StepSeconds() const override { return 0.02; }
  bool Playing() const override { return playing; }
  bool Play(const Recording& r, std::string&) override {
    played = r.steps.size();
    return true;
  }
  std::shared_ptr<nw::Texture> CaptureThumbnail() override { return nullptr; }
  nw::LifeWatch Life() const override { return life.Watch(); }

  Recording live;
  uint64_t number = 0;
  bool playing = false;
  size_t played = 0;
  nw::LifeToken life;
};

class ReplayRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned =
        std::make_unique<nightwick::ReplayRecorder>(nightwick::RecordingLibrary(dir.path / "replays"));
    recorder = owned.get();
    recorder->Attach(run);
    replay.SetService(std::move(owned));
    run.Begin();
  }
  void TearDown() override { replay.SetService(nullptr); }
  /// What a run's start does.
  void StartRun() {
    replay.SetDefaultLength();
    replay.StartRecord();
  }

  nwtest::TempDir dir;
  FakeRun run;
  ReplayService& replay = ReplayService::Instance();
  nightwick::ReplayRecorder* recorder = nullptr;
};

TEST_F(ReplayRecorderTest, TheDefaultLimitEndsARecordingAfterThirtySecondsOfShownTime) {
  StartRun();
  ASSERT_TRUE(replay.IsRecording());
  run.Steps(500);
  replay.PauseRecord();
  EXPECT_TRUE(replay.IsPaused());
  run.Steps(300);  // paused: not shown, not counted
  replay.ResumeRecord();
  run.Steps(999);
  EXPECT_TRUE(replay.IsRecording()) << "1499 shown steps";
  run.Steps(200);
  EXPECT_FALSE(replay.IsRecording()) << "the limit was reached";
  EXPECT_FALSE(replay.IsPaused());
  ASSERT_NE(recorder->Kept(), nullptr) << "kept where the limit ended it";
  EXPECT_EQ(recorder->Kept()->steps.size(), 1800u) << "from the run's first step, paused steps included";
  EXPECT_EQ(recorder->Kept()->final.heroX, 1800.0f);
  EXPECT_FALSE(recorder->KeptFile().empty());
}

TEST_F(ReplayRecorderTest, StartedAgainUnderTheRaisedLimitTheSameRecordingGoesOn) {
  StartRun();
  run.Steps(1600);
  ASSERT_FALSE(replay.IsRecording());
  const auto file = recorder->KeptFile();
  replay.SetUnlimitedLength();  // the HUD's record toggle
  replay.StartRecord();         // play resumes
  ASSERT_TRUE(replay.IsRecording());
  run.Steps(1000);
  replay.SetTitle(9, false);
  replay.StopRecord();
  ASSERT_NE(recorder->Kept(), nullptr);
  EXPECT_EQ(recorder->Kept()->steps.size(), 2600u);
  EXPECT_EQ(recorder->KeptFile(), file) << "one recording, one file";
  std::string error;
  const auto saved = nightwick::RecordingLibrary::Load(file, error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->steps.size(), 2600u);
  EXPECT_EQ(std::get<int32_t>(saved->metadata.at("score")), 9) << "saved with its title";
  EXPECT_EQ(recorder->Library().Files().size(), 1u);

  replay.Preview();
  EXPECT_EQ(run.played, 2600u);
  replay.Discard();
  EXPECT_EQ(recorder->Kept(), nullptr);
  EXPECT_TRUE(recorder->Library().Files().empty()) << "discarded with its file";
  run.played = 0;
  replay.Preview();
  EXPECT_EQ(run.played, 0u) << "nothing kept, nothing to show";
}

TEST_F(ReplayRecorderTest, TheRaisedLimitIsTwentyMinutesAndANewRunStartsANewRecording) {
  replay.SetUnlimitedLength();
  replay.StartRecord();
  run.Steps(59999);
  EXPECT_TRUE(replay.IsRecording());
  run.Steps(1);
  EXPECT_FALSE(replay.IsRecording());
  EXPECT_EQ(recorder->Kept()->steps.size(), 60000u);

  run.Begin();
  StartRun();
  run.Steps(10);
  replay.StopRecord();
  EXPECT_EQ(recorder->Kept()->steps.size(), 10u);
  EXPECT_EQ(recorder->Library().Files().size(), 2u);
}

TEST_F(ReplayRecorderTest, APlaybackIsNotRecordedAndAGoneRunLeavesNothingToRecord) {
  run.playing = true;
  EXPECT_FALSE(replay.IsReady());
  replay.StartRecord();
  EXPECT_FALSE(replay.IsRecording());
  run.playing = false;
  EXPECT_TRUE(replay.IsReady());
  StartRun();
  run.Steps(5);
  run.life.End();  // the engine went
  EXPECT_FALSE(replay.IsRecording());
  EXPECT_FALSE(replay.IsReady());
  replay.StopRecord();
  EXPECT_EQ(recorder->Kept(), nullptr);
}

}  // namespace
