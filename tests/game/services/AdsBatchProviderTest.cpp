// The batch provider's fan-out per list, its readiness queries and the one answer of a video request.
#include "services/AdsBatchProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace nightwick {
namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

/// A provider that writes what it is asked into a shared log and keeps its video callback.
class FakeProvider : public AdsProvider {
 public:
  // The log is shared by pointer, so several providers append to one list and the order between
  // them can be compared as well.
  FakeProvider(std::string name, Log log) : name_(std::move(name)), log_(std::move(log)) {}
  void Init() override { note("Init"); }
  void ShowBanner() override { note("ShowBanner"); }
  void RemoveBanner() override { note("RemoveBanner"); }
  // The question itself is logged, which lets a test see how far the batch went through its list
  // before it stopped asking.
  bool IsInterstitialReady() override {
    note("IsInterstitialReady");
    return interstitialReady;
  }
  void LoadInterstitial() override { note("LoadInterstitial"); }
  void ShowInterstitial() override { note("ShowInterstitial"); }
  bool IsVideoReady(const std::string& id) override {
    note("IsVideoReady " + id);
    return videoReady;
  }
  void LoadVideoAds() override { note("LoadVideoAds"); }
  // The callback is kept, not called, so the test decides when the provider answers, with what,
  // and how many times.
  void ShowVideoAds(const std::string& id, std::function<void(bool)> done) override {
    note("ShowVideoAds " + id);
    callback = std::move(done);
  }
  void DebugView(const std::string& id) override { note("DebugView " + id); }

  bool interstitialReady = false;
  bool videoReady = false;
  std::function<void(bool)> callback;

 private:
  // Entries are the provider's name, a dot and the request, so provider a asked for a banner
  // writes "a.ShowBanner".
  void note(const std::string& what) { log_->push_back(name_ + "." + what); }
  std::string name_;
  Log log_;
};

class AdsBatchProviderTest : public ::testing::Test {
 protected:
  // Providers made here write to the fixture's one log. The fixture is built anew for each test,
  // so that log starts empty.
  std::shared_ptr<FakeProvider> Make(const std::string& name) {
    return std::make_shared<FakeProvider>(name, log);
  }
  Log log = std::make_shared<std::vector<std::string>>();
  AdsBatchProvider batch;
};

TEST_F(AdsBatchProviderTest, EachRequestGoesToItsListAsTheRuleSays) {
  // The three lists overlap on purpose of the check: a is in banner and interstitial, b in banner
  // and video, c in interstitial and video, so a request sent to the wrong list names a wrong
  // provider.
  auto a = Make("a"), b = Make("b"), c = Make("c");
  batch.AddBannerProvider(a);
  batch.AddBannerProvider(b);
  batch.AddInterstitialProvider(a);
  batch.AddInterstitialProvider(c);
  batch.AddVideoProvider(b);
  batch.AddVideoProvider(c);
  a->interstitialReady = true;  // c is not ready
  c->videoReady = true;         // b is not ready

  struct Case {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> asked;
  };
  // Init walks the banner, interstitial and video lists in that order and does not skip repeats,
  // so each provider, being in two lists, is started twice. Showing asks each provider for
  // readiness just before its own turn: a is asked and shown before c is asked.
  const std::vector<Case> cases = {
      {"Init", [&] { batch.Init(); }, {"a.Init", "b.Init", "a.Init", "c.Init", "b.Init", "c.Init"}},
      {"ShowBanner: the first banner provider", [&] { batch.ShowBanner(); }, {"a.ShowBanner"}},
      {"RemoveBanner: the first banner provider", [&] { batch.RemoveBanner(); }, {"a.RemoveBanner"}},
      {"LoadInterstitial: all",
       [&] { batch.LoadInterstitial(); },
       {"a.LoadInterstitial", "c.LoadInterstitial"}},
      {"IsInterstitialReady stops at the first ready",
       [&] { EXPECT_TRUE(batch.IsInterstitialReady()); },
       {"a.IsInterstitialReady"}},
      {"ShowInterstitial: the ready ones",
       [&] { batch.ShowInterstitial(); },
       {"a.IsInterstitialReady", "a.ShowInterstitial", "c.IsInterstitialReady"}},
      {"IsVideoReady asks on to the first ready",
       [&] { EXPECT_TRUE(batch.IsVideoReady("x")); },
       {"b.IsVideoReady x", "c.IsVideoReady x"}},
      {"LoadVideoAds: all", [&] { batch.LoadVideoAds(); }, {"b.LoadVideoAds", "c.LoadVideoAds"}},
      {"ShowVideoAds: the ready ones",
       [&] { batch.ShowVideoAds("x", nullptr); },
       {"b.IsVideoReady x", "c.IsVideoReady x", "c.ShowVideoAds x"}},
      {"DebugView: every video provider", [&] { batch.DebugView("x"); }, {"b.DebugView x", "c.DebugView x"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // The vector is emptied in place because the providers hold the same pointer; giving the
    // fixture a new one would leave them writing to the old.
    log->clear();
    each.call();
    // The whole list is compared, so an extra question or a changed order fails as surely as a
    // request that never came.
    EXPECT_EQ(*log, each.asked);
  }
  EXPECT_TRUE(batch.Inited());
}

TEST_F(AdsBatchProviderTest, EmptyListsAnswerFalseAndShowNothing) {
  batch.Init();
  batch.ShowBanner();
  batch.RemoveBanner();
  EXPECT_FALSE(batch.IsInterstitialReady());
  EXPECT_FALSE(batch.IsVideoReady(""));
  int calls = 0;
  // With no provider to show anything the callback is dropped, not answered with false, so a
  // caller cannot count on hearing back.
  batch.ShowVideoAds("", [&](bool) { ++calls; });
  EXPECT_EQ(calls, 0) << "nothing showed, so nothing answers";
}

TEST_F(AdsBatchProviderTest, TwoReadyInterstitialsBothShow) {
  auto a = Make("a"), b = Make("b");
  a->interstitialReady = b->interstitialReady = true;
  batch.AddInterstitialProvider(a);
  batch.AddInterstitialProvider(b);
  batch.ShowInterstitial();
  // Counting skips over the readiness questions, which land in the same log between the two shows.
  EXPECT_EQ(std::count(log->begin(), log->end(), "a.ShowInterstitial"), 1);
  EXPECT_EQ(std::count(log->begin(), log->end(), "b.ShowInterstitial"), 1);
}

// The caller hears once, after every provider that showed has answered; true when any saw a full view.
TEST_F(AdsBatchProviderTest, AVideoShownByTwoAnswersOnceAfterBoth) {
  struct Case {
    bool first, second, expected;
  };
  for (const Case& c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, true},
                        Case{false, false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.first << " " << c.second);
    // Each case gets its own batch; a shared one would still list the providers of the case
    // before.
    AdsBatchProvider two;
    auto a = Make("a"), b = Make("b");
    a->videoReady = b->videoReady = true;
    two.AddVideoProvider(a);
    two.AddVideoProvider(b);
    // Answers are collected in a list, so a second call to the caller would show as an extra
    // element and not just overwrite the first.
    std::vector<bool> answers;
    two.ShowVideoAds("id", [&](bool complete) { answers.push_back(complete); });
    // Both must have been asked to show before either answers. Calling an empty std::function
    // would throw.
    ASSERT_TRUE(a->callback && b->callback);
    a->callback(c.first);
    EXPECT_TRUE(answers.empty()) << "waits for the second";
    // The repeat carries the opposite value, so it must neither stand in for the second provider
    // nor change the first answer. In the last case a says false, then true, b says false, and the
    // result is still false.
    a->callback(!c.first);  // a provider answering twice counts once
    EXPECT_TRUE(answers.empty());
    b->callback(c.second);
    // By now the caller has been answered; this late true may not add a second answer or turn a
    // false into true.
    b->callback(true);
    EXPECT_EQ(answers, std::vector<bool>{c.expected});
  }
}

}  // namespace
}  // namespace nightwick
