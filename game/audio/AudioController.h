#pragma once
// All music and sound effects go through the one audio controller. Music plays on one dedicated
// player; each sound effect plays on a pool kept per sound identifier (so a sound can overlap itself),
// which grows to the largest number of that sound playing at once and is never shrunk. Every player is
// a copy of the player template, made a child of the controller. The sound switch silences everything
// new. One controller lives for the whole process; a copy placed in a later scene removes itself.
#include <map>
#include <string>
#include <vector>

#include "audio/ClipConfig.h"
#include "audio/SoundEnum.h"
#include "framework/LumEventObserver.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class World;
}

namespace nightwick {

class KetAudioSource;

/// The game's audio controller; see the top of this file.
class AudioController : public nw::Component, public ILumEventObserverEx {
 public:
  /// Template of every player: an object with a KetAudioSource (one is added when it has none).
  nw::TemplateRef PredefinedAudioObject;
  /// The music clip table.
  std::vector<MusicConfig> MusicConfigs;
  /// The sound clip table.
  std::vector<SoundConfig> SoundConfigs;

  /// Serialized fields: "PredefinedAudioObject", "MusicConfigs", "SoundConfigs".
  static void DescribeFields(nw::FieldTable<AudioController>& t);

  /// The controller of the running world, or nullptr.
  static AudioController* Instance(nw::World& world);

  /// Keeps the first controller (surviving scene loads), takes the sound switch from the settings and
  /// makes the music player; a later copy removes itself.
  void OnCreate() override;
  /// Listens to the sound setting while enabled ("Event.GameConfig.Enable.Sound" switches the sound,
  /// "Event.GameConfig.Music.Volume" sets the playing music's volume).
  void OnEnable() override;
  /// Stops listening.
  void OnDisable() override;
  /// The sound setting's event.
  std::vector<std::string> InterestedEvents() const override;
  /// The sound setting's event sets the sound switch (OnSoundOnUpdate).
  bool OnEvent(ILumEvent& event) override;
  /// Does nothing (kept for callers that initialise every service).
  void Init() {}

  /// The music last started.
  MusicEnum CurrentBGM() const { return _currentBGM; }
  /// The sound switch.
  bool EnableSound() const { return _enableSound; }
  /// Switching on restarts the music player's last music from the beginning; switching off stops it
  /// (sound effects already playing go on). Writing the current value changes nothing.
  void SetEnableSound(bool enable);
  /// The same as SetEnableSound.
  void OnSoundOnUpdate(bool enable) { SetEnableSound(enable); }

  /// Plays a sound effect on a free player of its pool (a new one when all are busy) at the effects
  /// volume of the settings; nothing while the switch is off.
  void PlaySound(SoundEnum sound, bool loop = false);
  /// Starts a music on the music player at `volumn` (0..1) scaled by the music volume of the settings
  /// (which it follows while playing); nothing (CurrentBGM unchanged) while the switch is off.
  void PlayMusic(MusicEnum music, bool loop, float volumn);
  /// Stops the music player.
  void StopMuisc();
  /// Pauses (true) or resumes (false) the music player.
  void PauseMusic(bool pause);
  /// Pauses all audio output of the application at once.
  void Pause();
  /// Resumes all audio output.
  void Resume();

  /// The sound's clip: the first table entry with that id; none for NONE or a missing entry.
  nw::AssetRef GetAudioClip(SoundEnum soundId) const;
  /// The music's clip: the first table entry with that id; none for NONE or a missing entry.
  nw::AssetRef GetAudioClip(MusicEnum musicId) const;

  /// The music player (nullptr before creation or when it was destroyed).
  KetAudioSource* BGMSource() const;
  /// The live players of a sound, in creation order.
  std::vector<KetAudioSource*> SoundPlayers(SoundEnum sound) const;

 private:
  /// A new player under the controller, or nullptr when the template cannot be built.
  KetAudioSource* makePlayer();
  /// Makes the music player if it is missing.
  KetAudioSource* musicPlayer();
  /// The settings' volumes as factors 0..1.
  static float musicScale();
  static float effectsScale();

  nw::Handle<KetAudioSource> _BGMSource;
  MusicEnum _currentBGM = MusicEnum::NONE;
  std::map<SoundEnum, std::vector<nw::Handle<KetAudioSource>>> soundSources;
  bool _enableSound = true;
  float _musicVolume = 1;  // the volume the music was asked for, before the setting's scale
};

}  // namespace nightwick
