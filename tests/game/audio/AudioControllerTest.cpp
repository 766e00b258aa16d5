// The audio controller on the silent backend: per-sound pools that grow and are reused, the music
// player, the sound switch, clip lookups; and the real clip tables against the built sound files.
#include <fstream>

#include "audio/AudioController.h"
#include "audio/KetAudioSource.h"
#include "game/app/AppFixture.h"
#include "nw/audio/AudioPlayer.h"

namespace audiotest {
namespace {

namespace fs = std::filesystem;
using apptest::TempDir;
using nightwick::AudioController;
using nightwick::KetAudioSource;
using nightwick::MusicEnum;
using nightwick::SoundEnum;

// Appends the low `bytes` bytes of v, lowest first, which is the order RIFF files use whatever the
// host's own order. For example, 8000 is 0x1F40 and in four bytes becomes 40 1F 00 00.
void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

/// A silent mono 16-bit WAV of `seconds`.
void WriteWav(const fs::path& file, double seconds) {
  const uint32_t rate = 8000;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string s = "RIFF";
  // The RIFF size counts everything after its own field: 4 bytes of "WAVE", 24 of format chunk, 8
  // of data header, then two bytes per frame. A 0.5 s file has 4000 frames, so 8000 data bytes and
  // a size of 8036.
  Put(s, 36 + frames * 2, 4);
  s += "WAVEfmt ";
  // The format chunk is 16 bytes long: PCM, one channel, sample rate, bytes per second, bytes per
  // frame, bits per sample. The two derived values must agree with mono 16-bit, hence rate * 2 and
  // 2.
  Put(s, 16, 4);
  Put(s, 1, 2);
  Put(s, 1, 2);
  Put(s, rate, 4);
  Put(s, rate * 2, 4);
  Put(s, 2, 2);
  Put(s, 16, 2);
  s += "data";
  Put(s, frames * 2, 4);
  s.append(frames * 2, '\0');
  fs::create_directories(file.parent_path());
  // Binary mode keeps the platform from translating bytes that look like line ends, which would
  // make the sizes above wrong.
  std::ofstream(file, std::ios::binary) << s;
}

/// A controller over a small content folder: a 0.5 s click, a 1 s music and a 3 s music.
class AudioControllerTest : public ::testing::Test {
 protected:
  // The order matters: files come before the engine that reads them, component types are
  // registered before the templates that name them, and the audio module is added before the
  // controller is created. A failed ASSERT here keeps the test body from running with null
  // pointers.
  void SetUp() override {
    apptest::ForgetProcessState();
    WriteWav(dir.path / "audio/click.wav", 0.5);
    WriteWav(dir.path / "audio/short.wav", 1.0);
    WriteWav(dir.path / "audio/long.wav", 3.0);
    fs::create_directories(dir.path / "templates");
    std::ofstream(dir.path / "templates/Player.json")
        << R"({"name": "Player", "components": [{"type": "KetAudioSource"}]})";
    // The click sound is listed twice, and the second clip is never written to disk, so a lookup
    // that took the later entry would show up. Sounds missing from the table, such as
    // UI_PLAY_GAME_02, serve the tests for unknown ids.
    std::ofstream(dir.path / "templates/Controller.json") << R"({
      "name": "AudioController",
      "components": [{
        "type": "AudioController",
        "PredefinedAudioObject": "templates/Player",
        "SoundConfigs": [{"SoundId": "UI_DEFAULT_CLICK_01", "Clip": "audio/click.wav"},
                         {"SoundId": "UI_DEFAULT_CLICK_01", "Clip": "audio/ignored.wav"}],
        "MusicConfigs": [{"MusicId": "BGM_HOME_01", "Clip": "audio/short.wav"},
                         {"MusicId": "BGM_GAMEPLAY_02", "Clip": "audio/long.wav"}]
      }]})";
    nw::EngineConfig cfg;
    cfg.contentDir = cfg.assetDir = dir.path;
    engine = std::make_unique<nw::Engine>(cfg);
    nw::RegisterEngineComponents(engine->Registry());
    nightwick::RegisterGameComponents(engine->Registry());
    nw::AudioConfig ac;
    ac.backend = nw::AudioBackendKind::Silent;
    audio = &engine->AddModule(std::make_unique<nw::Audio>(*engine, ac));
    nw::GameObject* obj = engine->Instantiate(nw::TemplateRef{"templates/Controller"});
    ASSERT_NE(obj, nullptr);
    ctl = obj->GetComponent<AudioController>();
    ASSERT_EQ(AudioController::Instance(engine->GetWorld()), ctl);
  }
  // Process-wide state is dropped before and after the engine goes, so the next test cannot find
  // this world's controller. The raw pointers ctl and audio are dead once the engine is reset.
  void TearDown() override {
    apptest::ForgetProcessState();
    engine.reset();
    apptest::ForgetProcessState();
  }
  // Steps the engine at 60 frames a second. Adding 0.5 rounds to the nearest frame, so 0.7 s gives
  // 42 frames even if the product comes out slightly below 42.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine->Frame(1.0 / 60.0);
  }
  // The controller is asked afresh on every call, so a list fetched earlier does not follow later
  // changes to the pool.
  std::vector<KetAudioSource*> Clicks() const { return ctl->SoundPlayers(SoundEnum::UI_DEFAULT_CLICK_01); }

  TempDir dir;
  std::unique_ptr<nw::Engine> engine;
  nw::Audio* audio = nullptr;
  AudioController* ctl = nullptr;
};

TEST_F(AudioControllerTest, ThreeQuickPlaysMakeThreePlayersAndALaterPlayReusesTheFirst) {
  // No frame runs between the three calls, so no player can become free and each call needs a new
  // one.
  for (int i = 0; i < 3; ++i) ctl->PlaySound(SoundEnum::UI_DEFAULT_CLICK_01, false);
  const auto players = Clicks();
  ASSERT_EQ(players.size(), 3u);
  for (KetAudioSource* p : players) {
    EXPECT_TRUE(p->IsPlaying());
    // Each player's object hangs directly below the controller's own object.
    EXPECT_EQ(&p->Object().Parent()->GetComponent<AudioController>()->Object(), &ctl->Object());
    EXPECT_EQ(p->TheAudioClip().path, "audio/click.wav") << "the first table entry wins";
  }
  // 0.7 s outlasts the 0.5 s click, so all three players are free again. The next play must take
  // the first of them and leave the second idle.
  Seconds(0.7);
  for (KetAudioSource* p : players) EXPECT_FALSE(p->IsPlaying());
  ctl->PlaySound(SoundEnum::UI_DEFAULT_CLICK_01, false);
  EXPECT_EQ(Clicks(), players) << "no new player while a free one exists";
  EXPECT_TRUE(players[0]->IsPlaying());
  EXPECT_FALSE(players[1]->IsPlaying());
}

TEST_F(AudioControllerTest, PoolsArePerSoundAndAPlayerDestroyedFromOutsideIsReplaced) {
  ctl->PlaySound(SoundEnum::UI_DEFAULT_CLICK_01, false);
  ctl->PlaySound(SoundEnum::UI_PLAY_GAME_02, false);  // no table entry: a player, but nothing heard
  EXPECT_EQ(Clicks().size(), 1u);
  ASSERT_EQ(ctl->SoundPlayers(SoundEnum::UI_PLAY_GAME_02).size(), 1u);
  EXPECT_FALSE(ctl->SoundPlayers(SoundEnum::UI_PLAY_GAME_02)[0]->IsPlaying());
  // The pool must notice the loss without a frame in between: the list is empty at once, and the
  // next play makes a new player instead of using a dead pointer.
  engine->GetWorld().Destroy(&Clicks()[0]->Object());
  EXPECT_TRUE(Clicks().empty());
  ctl->PlaySound(SoundEnum::UI_DEFAULT_CLICK_01, false);
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_TRUE(Clicks()[0]->IsPlaying());
}

TEST_F(AudioControllerTest, LoopingSoundsKeepTheirPlayerBusy) {
  ctl->PlaySound(SoundEnum::UI_DEFAULT_CLICK_01, true);
  // 1.2 s is more than two lengths of the click, so only a looping player can still be busy. The
  // second play therefore needs another player, and that one must not inherit the loop flag.
  Seconds(1.2);
  ASSERT_TRUE(Clicks()[0]->IsPlaying());
  EXPECT_TRUE(Clicks()[0]->Loop());
  ctl->PlaySound(SoundEnum::UI_DEFAULT_CLICK_01, false);
  EXPECT_EQ(Clicks().size(), 2u);
  EXPECT_FALSE(Clicks()[1]->Loop());
}

TEST_F(AudioControllerTest, SwitchOffSilencesNewSoundsAndMusicAndSwitchOnRestartsTheMusic) {
  ctl->PlayMusic(MusicEnum::BGM_GAMEPLAY_02, true, 0.75f);
  KetAudioSource* music = ctl->BGMSource();
  ASSERT_TRUE(music->IsPlaying());
  ctl->PlaySound(SoundEnum::UI_DEFAULT_CLICK_01, false);
  ctl->SetEnableSound(false);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(Clicks()[0]->IsPlaying()) << "effects already playing go on";

  // A request made while the switch is off is dropped, not remembered: the current music stays
  // BGM_GAMEPLAY_02, and that is what comes back when the switch goes on at the end.
  ctl->PlayMusic(MusicEnum::BGM_HOME_01, true, 0.75f);
  EXPECT_EQ(ctl->CurrentBGM(), MusicEnum::BGM_GAMEPLAY_02);
  EXPECT_FALSE(music->IsPlaying());
  // The wait lets the earlier click run out. Its player is then free for reuse, so the pool stays
  // at one, and any sound heard afterwards could only come from the new call.
  Seconds(0.7);
  ctl->PlaySound(SoundEnum::UI_DEFAULT_CLICK_01, false);
  EXPECT_EQ(Clicks().size(), 1u);
  EXPECT_FALSE(Clicks()[0]->IsPlaying());

  ctl->SetEnableSound(true);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->MusicId(), MusicEnum::BGM_GAMEPLAY_02);
}

TEST_F(AudioControllerTest, WritingTheSameSwitchValueNeitherRestartsNorStopsTheMusic) {
  ctl->PlayMusic(MusicEnum::BGM_HOME_01, false, 1.0f);  // 1 s, once
  KetAudioSource* music = ctl->BGMSource();
  // The music lasts 1 s. After 0.6 s the same value is written through both entry points, and
  // after another 0.6 s an undisturbed play has ended at 1.0 s, while a restart would run until
  // 1.6 s.
  Seconds(0.6);
  ctl->SetEnableSound(true);
  ctl->OnSoundOnUpdate(true);
  EXPECT_TRUE(music->IsPlaying());
  Seconds(0.6);
  EXPECT_FALSE(music->IsPlaying()) << "a restart would still be playing";
}

TEST_F(AudioControllerTest, MusicNoneStopsWhatPlayedAndPlaysNothing) {
  ctl->PlayMusic(MusicEnum::BGM_GAMEPLAY_02, true, 0.75f);
  // NONE is handled as a change of music and not ignored: the player stays, but with an empty
  // clip, and its voice is released, as the live voice count shows.
  ctl->PlayMusic(MusicEnum::NONE, true, 0.75f);
  EXPECT_EQ(ctl->CurrentBGM(), MusicEnum::NONE);
  EXPECT_TRUE(ctl->BGMSource()->TheAudioClip().IsEmpty());
  EXPECT_FALSE(ctl->BGMSource()->IsPlaying());
  EXPECT_EQ(audio->LiveVoiceCount(), 0u);
}

TEST_F(AudioControllerTest, MusicPlaysOnTheOneMusicStreamAndPausesAndStops) {
  ctl->PlayMusic(MusicEnum::BGM_HOME_01, true, 0.75f);
  KetAudioSource* music = ctl->BGMSource();
  // The second music replaces the first on the same player. The volume must come from this call,
  // 0.5 and not 0.75, and a single live voice shows that the first music was not left running.
  ctl->PlayMusic(MusicEnum::BGM_GAMEPLAY_02, true, 0.5f);
  EXPECT_EQ(ctl->BGMSource(), music) << "one player for all music";
  EXPECT_TRUE(music->IsMusic());
  auto* player = music->Object().GetComponent<nw::AudioPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->_IsMusic);
  EXPECT_FLOAT_EQ(player->_Volume, 0.5f);
  EXPECT_TRUE(player->_Loop);
  EXPECT_EQ(audio->LiveVoiceCount(), 1u);
  // Pausing can be undone and the music goes on, whereas stopping gives up the voice, so the live
  // count falls to zero.
  ctl->PauseMusic(true);
  EXPECT_FALSE(music->IsPlaying());
  ctl->PauseMusic(false);
  EXPECT_TRUE(music->IsPlaying());
  ctl->StopMuisc();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(audio->LiveVoiceCount(), 0u);
}

TEST_F(AudioControllerTest, PauseAndResumeHoldAllOutput) {
  // Unlike PauseMusic, this pair acts on the whole audio module, so sound effects are held as
  // well.
  ctl->Pause();
  EXPECT_TRUE(audio->Paused());
  ctl->Resume();
  EXPECT_FALSE(audio->Paused());
}

// One row of the table below: the loop flag beforehand, the argument given to Play, and the flag
// expected afterwards. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct LoopCase {
  std::string name;
  bool before;
  int arg;
  bool after;
};
class PlayLoopArgument : public AudioControllerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PlayLoopArgument, ZeroTurnsLoopingOffPositiveOnNegativeKeepsIt) {
  KetAudioSource* music = ctl->BGMSource();
  // The id supplies a clip, so Play has something to start. The argument acts as a switch and not
  // as a repeat count: 5 gives the same result as 1, and -1 leaves the flag as it was.
  music->SetMusicId(MusicEnum::BGM_HOME_01);
  music->SetLoop(GetParam().before);
  music->Play(GetParam().arg);
  EXPECT_EQ(music->Loop(), GetParam().after);
  // The flag is held in two places, the source and the engine's player beneath it, and both must
  // agree after Play.
  EXPECT_EQ(music->Object().GetComponent<nw::AudioPlayer>()->_Loop, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayLoopArgument,
                         ::testing::Values(LoopCase{"OnThenZero", true, 0, false},
                                           LoopCase{"OffThenOne", false, 1, true},
                                           LoopCase{"OffThenFive", false, 5, true},
                                           LoopCase{"OnThenKeep", true, -1, true},
                                           LoopCase{"OffThenKeep", false, -1, false}),
                         [](const auto& p) { return p.param.name; });

TEST_F(AudioControllerTest, IdsSwitchClipsOnlyWhenTheyChange) {
  KetAudioSource* music = ctl->BGMSource();
  music->SetMusicId(MusicEnum::BGM_HOME_01);
  EXPECT_EQ(music->TheAudioClip().path, "audio/short.wav");
  // Setting a different clip by hand makes a repeated lookup visible: if the unchanged id were
  // looked up again, the path would return to audio/short.wav.
  music->SetTheAudioClip(nw::AssetRef{"audio/long.wav"});
  music->SetMusicId(MusicEnum::BGM_HOME_01);  // unchanged id: the clip stays
  EXPECT_EQ(music->TheAudioClip().path, "audio/long.wav");
  EXPECT_EQ(music->SoundId(), SoundEnum::NONE);
  EXPECT_TRUE(music->IsMusic());
  EXPECT_FALSE(music->IsSound());
  // Both NONE and an id without a table entry give an empty clip, so callers can ask for any id
  // and test the result.
  EXPECT_TRUE(ctl->GetAudioClip(SoundEnum::NONE).IsEmpty());
  EXPECT_TRUE(ctl->GetAudioClip(MusicEnum::BGM_GAMEPLAY_07).IsEmpty());
}

// ---- The game's own tables ----

TEST(ClipTables, EverySoundAndMusicIdPlaysItsBuiltFile) {
  const fs::path manifestFile = apptest::AssetDir() / "audio/manifest.json";
  std::ifstream in(manifestFile);
  ASSERT_TRUE(in) << manifestFile << " is missing: build the nw_assets target first";
  const nw::Json manifest = nw::Json::parse(in);

  nw::EngineConfig cfg;
  cfg.contentDir = apptest::ContentDir();
  cfg.assetDir = apptest::AssetDir();
  nw::Engine engine(cfg);
  nw::RegisterEngineComponents(engine.Registry());
  nightwick::RegisterGameComponents(engine.Registry());
  nw::GameObject* obj = engine.Instantiate(nw::TemplateRef{"templates/app/AudioController"});
  ASSERT_NE(obj, nullptr);
  // No audio module is added in this test, since it only reads the controller's tables and nothing
  // is played.
  const AudioController* c = obj->GetComponent<AudioController>();
  // Every member, so a sound added to the enum but not to the table or the sources fails here.
  size_t sounds = 0;
  for (const auto& [name, sound] : nightwick::EnumEntries(SoundEnum{})) {
    if (sound == SoundEnum::NONE) continue;
    ++sounds;
    // The manifest is keyed by the id's number written as text, so a member whose value changes no
    // longer matches its built file. The name check below catches two members that have swapped
    // numbers.
    const auto& entry = manifest["sounds"][std::to_string(static_cast<int32_t>(sound))];
    ASSERT_TRUE(entry.is_object()) << name << " has no built file";
    EXPECT_EQ(entry["name"], std::string(name));
    EXPECT_EQ(c->GetAudioClip(sound).path, entry["file"].get<std::string>()) << nightwick::SoundName(sound);
    EXPECT_TRUE(engine.GetContent().AssetFile(c->GetAudioClip(sound).path)) << nightwick::SoundName(sound);
  }
  for (int id = 1; id <= 9; ++id) {
    const auto music = static_cast<MusicEnum>(id);
    const auto& entry = manifest["music"][std::to_string(id)];
    EXPECT_EQ(entry["name"], nightwick::MusicName(music));
    EXPECT_EQ(c->GetAudioClip(music).path, entry["file"].get<std::string>()) << nightwick::MusicName(music);
  }
  // Every id was found above, so equal sizes leave no room for duplicate or leftover rows in the
  // table, and likewise in the manifest.
  EXPECT_EQ(c->SoundConfigs.size(), sounds);
  EXPECT_EQ(manifest["sounds"].size(), sounds) << "a built sound no member names";
  EXPECT_EQ(c->MusicConfigs.size(), 9u);
  // There is no fixture here to clean up, so the controller is forgotten by hand before the local
  // engine destroys it. Otherwise a later test could be handed a dead pointer.
  nightwick::SingletonComponent<AudioController>::Forget();
}

// ---- The home scene ----

class HomeMusicTest : public apptest::AppFixture {};

TEST_F(HomeMusicTest, HomeSceneLoadsWithoutErrorsAndPlaysTheHomeMusic) {
  std::vector<std::string> problems;
  // The sink writes into a local vector by reference, so the previous sink has to be put back
  // before the test ends. It is installed before the engine is made, so warnings from loading are
  // collected too.
  auto previous = nw::Log::SetSink([&](nw::LogLevel level, std::string_view text) {
    if (level >= nw::LogLevel::Warning) problems.emplace_back(text);
  });
  MakeEngine();
  StartGame();
  nw::Log::SetEnabled(true);  // start-up switched it off; keep listening for the first frames
  Frames(3);
  nw::Log::SetSink(previous);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  ASSERT_NE(AudioCtl(), nullptr);
  EXPECT_EQ(AudioCtl()->CurrentBGM(), MusicEnum::BGM_HOME_01);
  ASSERT_NE(AudioCtl()->BGMSource(), nullptr);
  EXPECT_TRUE(AudioCtl()->BGMSource()->IsPlaying()) << "is audio/music/bgm_home_01.wav built?";
  EXPECT_TRUE(AudioCtl()->BGMSource()->Loop());
  EXPECT_FLOAT_EQ(AudioCtl()->BGMSource()->Object().GetComponent<nw::AudioPlayer>()->_Volume, 0.75f);
  EXPECT_EQ(SceneType(), "Home");
}

}  // namespace
}  // namespace audiotest
