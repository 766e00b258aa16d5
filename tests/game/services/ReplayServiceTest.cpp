// The replay facade: without a recorder every query is false and every request does nothing (nothing
// logged, no callback); with one, requests reach it in the run's order, a start only when it is ready, the
// two length limits, and the title SetTitle writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "nw/core/Log.h"
#include "services/ReplayService.h"

namespace {

using nightwick::ReplayMetadata;
using nightwick::ReplayService;

/// Writes down every call.
class TracingRecorder : public nightwick::IReplayService {
 public:
  // Keeps a reference to the test's vector, so that vector must outlive the recorder. The facade
  // is a singleton that would hold the recorder past the end of a test, which is why the tests
  // take it out with SetService(nullptr) while the vector still exists.
  explicit TracingRecorder(std::vector<std::string>& trace) : trace_(trace) {}
  bool Init() override { return note("Init"), true; }
  void StartRecord() override { note("StartRecord"); }
  void StopRecord() override { note("StopRecord"); }
  void PauseRecord() override { note("PauseRecord"); }
  void ResumeRecord() override { note("ResumeRecord"); }
  void Preview() override { note("Preview"); }
  void Discard() override { note("Discard"); }
  void Share() override { note("Share"); }
  // The trace gets only the call's name; the values are read from the stored copy.
  void SetMetadata(const ReplayMetadata& m) override {
    metadata = m;
    note("SetMetadata");
  }
  void SetMaxLengthSeconds(int32_t s) override { note("SetMaxLengthSeconds " + std::to_string(s)); }
  bool IsSupported() const override { return true; }
  bool IsReady() const override { return ready; }
  // Recording and paused both answer true at once, so a test can tell the recorder's answers from
  // the false the facade gives without one.
  bool IsRecording() const override { return true; }
  bool IsPaused() const override { return true; }
  void ShowService() override { note("ShowService"); }
  // Calls back before returning, so a caller may capture its own locals by reference.
  void TakeThumbnail(ThumbnailCallback callback) override {
    note("TakeThumbnail");
    callback(nullptr, true);
  }
  bool ready = true;
  ReplayMetadata metadata;

 private:
  void note(const std::string& s) { trace_.push_back(s); }
  std::vector<std::string>& trace_;
};

/// Keeps the log lines written while it lives.
struct LogLines {
  LogLines() {
    nw::Log::SetEnabled(true);
    // The sink captures this object, so it has to be swapped out before the object dies, as the
    // destructor does. Each line is copied, since a string_view doesn't own its text.
    old = nw::Log::SetSink([this](nw::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogLines() { nw::Log::SetSink(old); }
  nw::Log::Sink old;
  std::vector<std::string> lines;
};

/// Every request of a whole run, in the run's order.
void WholeRun(ReplayService& r) {
  r.InitService();
  r.SetDefaultLength();
  r.StartRecord();
  r.PauseRecord();
  r.SetUnlimitedLength();
  r.ResumeRecord();
  r.SetTitle(42, true);
  r.StopRecord();
  r.Preview();
  r.Discard();
  r.Share();
  r.ShowService();
  // Adds nothing to the trace: the 13 requests here give the 12 entries the test with a recorder
  // expects.
  r.SetThumbnailTargetTexture(nullptr);
}

TEST(ReplayServiceTest, WithoutARecorderEveryQueryIsFalseAndEveryRequestDoesNothing) {
  ReplayService& replay = ReplayService::Instance();
  replay.SetService(nullptr);
  LogLines log;
  EXPECT_TRUE(replay.Init()) << "the facade itself is always usable";
  WholeRun(replay);
  bool called = false;
  replay.TakeThumbnail([&called](std::shared_ptr<nw::Texture>, bool) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(replay.IsSupported());
  EXPECT_FALSE(replay.IsReady());
  EXPECT_FALSE(replay.IsRecording());
  EXPECT_FALSE(replay.IsPaused());
  // The message is evaluated only when the check fails, so front() isn't called on an empty
  // vector.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(ReplayServiceTest, WithARecorderRequestsReachItInOrderAndStartWaitsUntilItIsReady) {
  std::vector<std::string> trace;
  auto owned = std::make_unique<TracingRecorder>(trace);
  // Taken before the move, which leaves owned empty; valid as long as the facade keeps the
  // recorder.
  TracingRecorder* recorder = owned.get();
  ReplayService& replay = ReplayService::Instance();
  replay.SetService(std::move(owned));
  LogLines log;
  WholeRun(replay);
  // The unlimited length reaches the recorder as 1200 seconds, 20 minutes, against 30 seconds by
  // default.
  const std::vector<std::string> expected = {"Init",
                                             "SetMaxLengthSeconds 30",
                                             "StartRecord",
                                             "PauseRecord",
                                             "SetMaxLengthSeconds 1200",
                                             "ResumeRecord",
                                             "SetMetadata",
                                             "StopRecord",
                                             "Preview",
                                             "Discard",
                                             "Share",
                                             "ShowService"};
  EXPECT_EQ(trace, expected);
  EXPECT_TRUE(replay.IsSupported() && replay.IsReady() && replay.IsRecording() && replay.IsPaused());

  // Emptied so that a start that got through would be its only entry.
  trace.clear();
  recorder->ready = false;
  replay.StartRecord();
  EXPECT_TRUE(trace.empty()) << "no start while the recorder is not ready";

  bool taken = false;
  replay.TakeThumbnail([&taken](std::shared_ptr<nw::Texture>, bool ok) { taken = ok; });
  EXPECT_TRUE(taken);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "Take Thumbnail"), log.lines.end());
  replay.SetService(nullptr);
}

TEST(ReplayServiceTest, TheTitleNamesTheGameTheScoreTodayInTheShortDateFormatAndANewRecord) {
  std::vector<std::string> trace;
  auto owned = std::make_unique<TracingRecorder>(trace);
  TracingRecorder* recorder = owned.get();
  ReplayService& replay = ReplayService::Instance();
  replay.SetService(std::move(owned));
  LogLines log;

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[64];
  // strftime returns the number of characters written without the terminator, or 0 when the text
  // doesn't fit and the buffer's content is unspecified. Ending the string at that index works in
  // both cases, and the index stays below 64.
  today[std::strftime(today, sizeof today, "%x", &local)] = '\0';

  replay.SetTitle(120, true);
  const ReplayMetadata& m = recorder->metadata;
  EXPECT_EQ(std::get<std::string>(m.at("gamename")), ReplayService::GAME_NAME);
  // std::get throws if the entry holds another type, so this also checks that the score is stored
  // as an integer, not as text.
  EXPECT_EQ(std::get<int32_t>(m.at("score")), 120);
  EXPECT_EQ(std::get<std::string>(m.at("date")), today);
  EXPECT_EQ(std::get<std::string>(m.at("newrecord")), "My New Record: ");
  EXPECT_EQ(m.size(), 4u);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), std::string("Replay: date = ") + today),
            log.lines.end());

  replay.SetTitle(7, false);
  EXPECT_EQ(std::get<int32_t>(recorder->metadata.at("score")), 7);
  // at() throws on an absent key, so newrecord has to be written for an ordinary score too.
  EXPECT_EQ(std::get<std::string>(recorder->metadata.at("newrecord")), "");
  replay.SetService(nullptr);
}

}  // namespace
