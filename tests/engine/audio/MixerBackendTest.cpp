// The SDL_mixer backend on SDL's dummy driver (no sound card is needed), and its fall-back.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AudioTestUtil.h"
#include "support/ScopedEnv.h"

using namespace audiotest;
using nwtest::ScopedEnv;

// Takes one effect and one music track through the same calls. _IsMusic is set before Play(), so
// the second player starts as music.
TEST(MixerBackend, PlaysPausesAndStopsOnTheDummyDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioFixture f(nw::AudioBackendKind::Mixer);
  if (f.audio->IsSilent()) GTEST_SKIP() << "SDL's dummy audio driver could not be opened here";
  EXPECT_STREQ(f.audio->BackendName(), "SDL_mixer");
  auto* sfx = f.Player(f.Clip("long.wav", 5), true);
  auto* music = f.Player(f.Clip("music.wav", 5), true);
  music->_IsMusic = true;
  sfx->Play();
  music->Play();
  EXPECT_TRUE(sfx->IsPlaying());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(*f.audio->ClipLength("audio/long.wav"), 5, 1e-3);
  sfx->Pause();
  music->Pause();
  EXPECT_TRUE(sfx->IsPaused());
  EXPECT_TRUE(music->IsPaused());
  sfx->UnPause();
  music->UnPause();
  f.audio->SetPaused(true);
  f.audio->SetMuted(true);
  // Pausing the whole module is not the same as pausing a player: the player still reports that it
  // is playing.
  EXPECT_TRUE(sfx->IsPlaying());
  f.audio->SetPaused(false);
  sfx->Stop();
  EXPECT_FALSE(sfx->IsPlaying());
  auto* missing = f.Player("audio/none.ogg");
  missing->Play();
  // A clip that cannot be found leaves its player stopped, and the music that is already running
  // must not be disturbed by it.
  EXPECT_FALSE(missing->IsPlaying());
  f.Advance(0.05);
  EXPECT_TRUE(music->IsPlaying());
}

namespace {
// How many of this process's open files are under `dir`.
int OpenFilesUnder(const std::filesystem::path& dir) {
  // On Linux each entry of /proc/self/fd is a link to an open file. If the folder cannot be
  // listed, the error code leaves the loop empty and the count at 0.
  int n = 0;
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const auto target = std::filesystem::read_symlink(fd.path(), ec);
    // rfind from position 0 matches only at the start, which makes it a prefix test. A descriptor
    // whose link cannot be read is skipped.
    if (!ec && target.string().rfind(dir.string(), 0) == 0) ++n;
  }
  return n;
}
}  // namespace

TEST(MixerBackend, OnlyThePlayingTrackKeepsItsFileOpen) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioFixture f(nw::AudioBackendKind::Mixer);
  if (f.audio->IsSilent()) GTEST_SKIP() << "SDL's dummy audio driver could not be opened here";
  // The links in /proc name resolved paths, so a temporary folder reached through a symbolic link
  // would otherwise match nothing.
  const auto dir = std::filesystem::canonical(f.dir.path);
  std::vector<nw::AudioPlayer*> tracks;
  for (int i = 0; i < 3; ++i) {
    tracks.push_back(f.Player(f.Clip("track" + std::to_string(i) + ".wav", 2), true));
    tracks.back()->_IsMusic = true;
  }
  // No track is stopped between turns, so each Play() has to close the file of the track before
  // it. The second round starts with the first track taking over from the last one, and opens
  // files that were closed before.
  for (int round = 0; round < 2; ++round)
    for (auto* track : tracks) {
      track->Play();
      EXPECT_TRUE(track->IsPlaying());
      EXPECT_EQ(OpenFilesUnder(dir), 1) << "while " << track->_Clip.path << " plays";
    }
  tracks.back()->Stop();
  tracks.front()->Play();  // a track played before opens again and plays from its start
  EXPECT_TRUE(tracks.front()->IsPlaying());
  EXPECT_FALSE(tracks.back()->IsPlaying());
  EXPECT_EQ(OpenFilesUnder(dir), 1);
}

TEST(MixerBackend, FallsBackToSilentWithoutADevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "nw-no-such-driver");
  // The backend is chosen while the fixture is built, so the capture has to exist before it to see
  // the warning.
  LogCapture log;
  AudioFixture f(nw::AudioBackendKind::Mixer);
  EXPECT_TRUE(f.audio->IsSilent());
  EXPECT_EQ(log.Count("playing silently"), 1u);
  auto* p = f.Player(f.Clip("a.wav", 0.3));
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  // The silent backend follows the engine's clock: 35 frames of 0.01 s pass the end of the 0.3 s
  // clip without any real waiting.
  f.Advance(0.35);
  EXPECT_FALSE(p->IsPlaying());
}

// The fixture sets headless in the engine's configuration, and that is what Auto goes by here.
TEST(AudioBackendChoice, HeadlessEnginesAreSilentByDefault) {
  AudioFixture f(nw::AudioBackendKind::Auto);
  EXPECT_TRUE(f.audio->IsSilent());
}

TEST(MixerBackend, MixesInFloatSoTheLimiterSeesWhatPassesFullScale) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioFixture f(nw::AudioBackendKind::Mixer);
  if (f.audio->IsSilent()) GTEST_SKIP() << "SDL's dummy audio driver could not be opened here";
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
  // Float samples can go beyond 1.0 when voices add up. An integer format would clip the sum
  // before the limiter could turn it down.
  EXPECT_EQ(format, AUDIO_F32SYS);
}
