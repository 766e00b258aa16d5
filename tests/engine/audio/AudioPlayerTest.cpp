/*
 * Checks when audio players start, hold, end and stop, using short generated clips and a clock the
 * tests move by hand. A test gets a clip path from the fixture, makes a player for it, calls Play
 * and then advances time, comparing the time played with the clip's length. Most checks read
 * IsPlaying and IsPaused; the count of live voices shows whether the audio module has let go of
 * ended sounds. Advance steps sit clearly before or after a clip's end, so rounding cannot decide
 * a result.
 */
#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"

using namespace audiotest;

namespace {
// GoogleTest builds a new fixture for each test, so loaded clips, voices and pause state do not
// carry over.
struct Players : ::testing::Test {
  AudioFixture f;
};
}  // namespace

// With 0.3 s clips and b started 0.1 s late, the second step puts a at 0.35 s and b at 0.25 s; the
// third takes b to 0.35 s. Sharing one clip must not make the players share a voice.
TEST_F(Players, EffectsOverlap) {
  const auto clip = f.Clip("coin.wav", 0.3);
  auto* a = f.Player(clip);
  auto* b = f.Player(clip);
  a->Play();
  f.Advance(0.1);
  b->Play();
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_EQ(f.audio->LiveVoiceCount(), 2u);
  // Each ends after its own length.
  f.Advance(0.25);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  f.Advance(0.1);
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(f.audio->LiveVoiceCount(), 0u);
}

TEST_F(Players, AClipEndsAfterItsLengthUnlessItLoops) {
  auto* once = f.Player(f.Clip("jump.wav", 0.3));
  auto* loop = f.Player(f.Clip("hum.wav", 0.2), true);
  once->Play();
  loop->Play();
  EXPECT_NEAR(*f.audio->ClipLength("audio/jump.wav"), 0.3, 1e-3);
  f.Advance(0.25);
  EXPECT_TRUE(once->IsPlaying());
  f.Advance(0.1);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_FALSE(once->IsPaused());
  // The looping clip lasts 0.2 s, so by now it has come round more than ten times.
  f.Advance(2.0);
  EXPECT_TRUE(loop->IsPlaying());
  // Play again restarts from the beginning.
  once->Play();
  f.Advance(0.2);
  EXPECT_TRUE(once->IsPlaying());
  f.Advance(0.05);
  once->Play();
  f.Advance(0.2);
  EXPECT_TRUE(once->IsPlaying());  // 0.45 s after the first of these plays, 0.2 s into the restart
}

TEST_F(Players, PausingOnePlayerHoldsItsPlace) {
  auto* p = f.Player(f.Clip("a.wav", 0.3));
  auto* other = f.Player(f.Clip("b.wav", 0.3));
  p->Play();
  other->Play();
  f.Advance(0.1);
  p->Pause();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->IsPaused());
  f.Advance(1.0);  // paused time does not count
  EXPECT_TRUE(p->IsPaused());
  // Only p was held: the other clock ran on to 1.1 s, far beyond its 0.3 s clip.
  EXPECT_FALSE(other->IsPlaying());
  p->UnPause();
  EXPECT_TRUE(p->IsPlaying());
  f.Advance(0.15);
  EXPECT_TRUE(p->IsPlaying());  // 0.25 s played
  f.Advance(0.1);
  EXPECT_FALSE(p->IsPlaying());
  p->UnPause();  // nothing to resume once ended
  EXPECT_FALSE(p->IsPlaying());
}

// A player's own pause makes IsPlaying false, while the global pause leaves it true and only stops
// time. The two are kept apart, so `held` needs its own UnPause after the global one is lifted.
// `late` counts from the lifting: 0.25 s at its first check, 0.35 s at its last.
TEST_F(Players, TheGlobalPauseStopsEveryClock) {
  auto* p = f.Player(f.Clip("a.wav", 0.3));
  auto* held = f.Player(f.Clip("b.wav", 0.3));
  p->Play();
  held->Play();
  held->Pause();
  f.Advance(0.1);
  f.audio->SetPaused(true);
  auto* late = f.Player(f.Clip("c.wav", 0.3));
  late->Play();  // started during the pause: waits for it to end
  f.Advance(2.0);
  EXPECT_TRUE(p->IsPlaying());  // still playing, its clock stands still
  EXPECT_TRUE(late->IsPlaying());
  EXPECT_TRUE(held->IsPaused());
  f.audio->SetPaused(false);
  EXPECT_TRUE(held->IsPaused());  // lifting the global pause leaves a player's own pause
  f.Advance(0.15);
  EXPECT_TRUE(p->IsPlaying());
  f.Advance(0.1);
  EXPECT_FALSE(p->IsPlaying());  // 0.1 + 0.25 s played
  EXPECT_TRUE(late->IsPlaying());
  f.Advance(0.1);
  EXPECT_FALSE(late->IsPlaying());
  held->UnPause();
  f.Advance(0.15);
  EXPECT_TRUE(held->IsPlaying());
}

TEST_F(Players, AudioCanStartPausedUntilTheGameLiftsIt) {
  // Built without an audio module, so that the test can add one whose config starts it paused.
  AudioFixture g(nw::AudioBackendKind::Silent, false);
  nw::AudioConfig cfg;
  cfg.backend = nw::AudioBackendKind::Silent;
  cfg.startPaused = true;
  auto& audio = g.engine->AddModule(std::make_unique<nw::Audio>(*g.engine, cfg));
  EXPECT_TRUE(audio.Paused());
  auto* p = g.Player(g.Clip("a.wav", 0.3));
  p->Play();
  // More than three times the clip's length passes, yet none of it may count until the pause is
  // lifted.
  g.Advance(1.0);
  EXPECT_TRUE(p->IsPlaying());
  audio.SetPaused(false);
  g.Advance(0.35);
  EXPECT_FALSE(p->IsPlaying());
}

TEST_F(Players, MissingOrBrokenClipsStaySilentAndWarnOnce) {
  LogCapture log;
  auto* missing = f.Player("audio/nothing-here.wav");
  missing->Play();
  missing->Play();
  EXPECT_FALSE(missing->IsPlaying());
  // Two plays, one warning: a failed load is not reported again on the next try.
  EXPECT_EQ(log.Count("nothing-here.wav"), 1u);

  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the player reads it.
  std::ofstream(f.dir.path / "audio" / "broken.wav") << "not a sound";
  auto* broken = f.Player("audio/broken.wav");
  broken->Play();
  EXPECT_FALSE(broken->IsPlaying());
  EXPECT_EQ(log.Count("broken.wav"), 1u);

  // A path leading out of the asset folder, like the empty one below, must leave the player not
  // playing.
  auto* escape = f.Player("../../etc/passwd");
  escape->Play();
  EXPECT_FALSE(escape->IsPlaying());
  auto* none = f.Player("");
  none->Play();
  EXPECT_FALSE(none->IsPlaying());
  f.Advance(0.1);  // and frames go on
}

TEST_F(Players, ClipsAreLoadedOncePerPath) {
  const auto clip = f.Clip("once.wav", 0.3);
  EXPECT_TRUE(f.audio->LoadClip(clip));
  fs::remove(f.dir.path / clip);  // later plays use what was loaded
  auto* p = f.Player(clip);
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
}

// _PlayOnEnable is set after the player was made, so the first start needs an explicit Play. From
// then on enabling the component or activating its object starts it again.
TEST_F(Players, DisablingDeactivatingOrDestroyingStops) {
  const auto clip = f.Clip("loop.wav", 0.2);
  auto* p = f.Player(clip, true);
  p->_PlayOnEnable = true;
  p->Play();
  p->SetEnabled(false);
  EXPECT_FALSE(p->IsPlaying());
  p->Play();  // a disabled player does not start
  EXPECT_FALSE(p->IsPlaying());
  p->SetEnabled(true);  // plays on enable
  EXPECT_TRUE(p->IsPlaying());
  p->Object().SetActive(false);
  EXPECT_FALSE(p->IsPlaying());
  p->Object().SetActive(true);
  EXPECT_TRUE(p->IsPlaying());
  f.engine->GetWorld().Destroy(&p->Object());
  // The voice goes with the object at once, before another frame runs. `p` dangles from here on
  // and must not be used.
  EXPECT_EQ(f.audio->LiveVoiceCount(), 0u);
  f.Advance(0.1);
}

// Starting a music player stops the one already playing, whether it was marked through the field
// or the setter. No time is advanced here, so a player that stops was stopped by the other and did
// not run out.
TEST_F(Players, OneMusicAtATime) {
  auto* home = f.Player(f.Clip("home.wav", 5), true);
  auto* boss = f.Player(f.Clip("boss.wav", 5), true);
  auto* sfx = f.Player(f.Clip("hit.wav", 1));
  home->_IsMusic = true;
  boss->SetIsMusic(true);
  home->Play();
  sfx->Play();
  EXPECT_TRUE(home->IsPlaying());
  boss->Play();
  EXPECT_FALSE(home->IsPlaying());
  EXPECT_TRUE(boss->IsPlaying());
  EXPECT_TRUE(sfx->IsPlaying());  // effects are not music
  home->Play();
  EXPECT_FALSE(boss->IsPlaying());
  EXPECT_TRUE(home->IsPlaying());
}

TEST_F(Players, ChangingTheClipStopsAndVolumeChangesKeepPlaying) {
  auto* p = f.Player(f.Clip("a.wav", 1));
  p->Play();
  p->SetVolume(0.25f);
  p->SetMute(true);
  f.audio->SetMuted(true);
  f.audio->SetMasterVolume(0.5f);
  EXPECT_TRUE(p->IsPlaying());  // muting is not stopping
  p->SetClip(p->Clip());
  EXPECT_TRUE(p->IsPlaying());  // the same clip again changes nothing
  // A different path stops the player and does not start the new clip: that takes the Play below.
  p->SetClip({f.Clip("b.wav", 1)});
  EXPECT_FALSE(p->IsPlaying());
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
}

TEST_F(Players, FieldsLoadFromContentAndPlayOnEnable) {
  // The file has to exist before the object enters the world, because _PlayOnEnable starts it
  // there without a Play call.
  f.Clip("theme.wav", 0.5);
  const nw::Json objects = nw::Json::parse(R"([{"name": "Music", "components": [{"type": "AudioPlayer",
      "_Clip": "audio/theme.wav", "_Loop": true, "_Volume": 0.75, "_Mute": true, "_PlayOnEnable": true,
      "_IsMusic": true}]}])");
  std::vector<nw::GameObject*> roots;
  std::string error;
  ASSERT_TRUE(f.engine->Loader().BuildObjects("test", objects, roots, error)) << error;
  ASSERT_EQ(roots.size(), 1u);
  f.engine->GetWorld().Adopt(roots[0]);
  auto* p = roots[0]->GetComponent<nw::AudioPlayer>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->_Clip.path, "audio/theme.wav");
  EXPECT_TRUE(p->_Loop);
  EXPECT_FLOAT_EQ(p->_Volume, 0.75f);
  EXPECT_TRUE(p->_Mute);
  EXPECT_TRUE(p->_IsMusic);
  EXPECT_TRUE(p->IsPlaying());
  // Twice the clip's 0.5 s, so only the loaded _Loop value can keep it playing.
  f.Advance(1.0);
  EXPECT_TRUE(p->IsPlaying());  // loops
  const auto* type = f.engine->Registry().Find("AudioPlayer");
  ASSERT_TRUE(type);
  for (const char* field : {"_Clip", "_Loop", "_Volume", "_Mute", "_PlayOnEnable", "_IsMusic"})
    EXPECT_TRUE(type->FindField(field)) << field;
}

// With no audio module the player's calls must do nothing and return, including a Stop with
// nothing started.
TEST(PlayersWithoutAudio, StaySilent) {
  AudioFixture f(nw::AudioBackendKind::Silent, false);
  auto* p = f.Player(f.Clip("a.wav", 0.3));
  p->Play();
  p->Pause();
  p->UnPause();
  p->SetVolume(0.5f);
  EXPECT_FALSE(p->IsPlaying());
  p->Stop();
}

TEST(AudioVoices, OldIdsNeverReachNewVoices) {
  AudioFixture f;
  const auto clip = f.Clip("a.wav", 0.2);
  const nw::VoiceId first = f.audio->Play(clip, {});
  ASSERT_TRUE(first);
  f.Advance(0.3);  // ends, and its slot is freed
  const nw::VoiceId second = f.audio->Play(clip, {});
  // The slot must really be reused, or the checks below would prove nothing. With equal indexes,
  // something else in the id has to tell the old voice from the new.
  EXPECT_EQ(second.index, first.index);
  EXPECT_FALSE(f.audio->IsPlaying(first));
  f.audio->Stop(first);  // stale: must not stop the new voice
  EXPECT_TRUE(f.audio->IsPlaying(second));
}
