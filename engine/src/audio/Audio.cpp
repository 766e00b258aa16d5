/*
 * Plays sound clips as voices on top of a backend. Play finds or loads the clip, starts it on the
 * backend and records the returned token in a slot, whose VoiceId goes to the caller. Later calls
 * turn that id back into a voice through Live and do nothing when it is no longer live. Pause,
 * mute and volume are kept here per voice and for the whole module, and only their combined result
 * reaches the backend. BeginFrame frees the slots of voices that have ended.
 */
#include "nw/audio/Audio.h"

#include "audio/Backend.h"
#include "nw/core/Log.h"
#include "nw/core/Math.h"

namespace nw {

Audio::Audio(Engine& engine, AudioConfig config)
    : engine_(engine), config_(config), paused_(config.startPaused) {
  // Auto picks silence only for a headless engine. An explicit choice of another backend tries the
  // mixer even there.
  const bool silent = config_.backend == AudioBackendKind::Silent ||
                      (config_.backend == AudioBackendKind::Auto && engine_.Headless());
  if (!silent) {
    std::string error;
    backend_ = audio::MakeMixerBackend(config_.frequency, config_.channels, error);
    if (!backend_) Log::Warning("audio: {0}; playing silently", error);
  }
  // Covers both a chosen silent backend and a mixer that failed to open, so the other methods use
  // backend_ without a null check.
  if (!backend_) backend_ = audio::MakeSilentBackend();
  Log::Info("audio: {0} backend", backend_->Name());
}

Audio::~Audio() {
  // Voices and clips go before the device they belong to.
  StopAll();
  clips_.clear();
  backend_.reset();
}

bool Audio::IsSilent() const {
  return backend_->Silent();
}

const char* Audio::BackendName() const {
  return backend_->Name();
}

double Audio::Now() const {
  return engine_.GetTime().RealtimeSinceStartup();
}

// The cache entry is made before loading, so a failed path keeps a null clip and later calls
// return null without touching the file again. The map owns the clip; callers only borrow it.
audio::BackendClip* Audio::FindOrLoad(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second.data.get();
  Clip& clip = clips_[path];  // a failure is remembered too, so it is reported once
  std::string error;
  if (path.empty()) {
    error = "no clip given";
  } else if (auto file = engine_.GetContent().AssetFile(path)) {
    clip.data = backend_->Open(*file, error);
  } else {
    error = "'" + path + "' is not a plain relative asset path";
  }
  if (!clip.data) Log::Warning("audio: cannot load clip '{0}': {1}", path, error);
  return clip.data.get();
}

bool Audio::LoadClip(const std::string& path) {
  return FindOrLoad(path) != nullptr;
}

// Empty both when the clip cannot be loaded and when the backend does not know its length.
std::optional<double> Audio::ClipLength(const std::string& path) {
  auto* clip = FindOrLoad(path);
  return clip ? clip->Length() : std::nullopt;
}

Audio::Voice* Audio::Live(VoiceId id) {
  return const_cast<Voice*>(static_cast<const Audio*>(this)->Live(id));
}

const Audio::Voice* Audio::Live(VoiceId id) const {
  return voiceSlots_.IsLive(id) ? &voices_[id.index] : nullptr;
}

// Either mute wins over any volume. The voice's volume is clamped here and stays as given in its
// settings: 3 counts as 1, and 0.5 under a master volume of 0.5 gives 0.25.
float Audio::Gain(const Voice& v) const {
  if (muted_ || v.settings.muted) return 0;
  return Clamp01(v.settings.volume) * masterVolume_;
}

VoiceId Audio::Play(const std::string& path, const PlaySettings& settings) {
  audio::BackendClip* clip = FindOrLoad(path);
  if (!clip) return {};
  // Comes after the load, so a clip that cannot be loaded leaves the current music running. A
  // failure in Start below comes too late for that.
  if (settings.music) Stop(music_);  // one music at a time
  // Gain needs a Voice, but no slot is taken until the backend has accepted the sound, so a failed
  // start leaves nothing to undo.
  Voice probe;
  probe.settings = settings;
  std::string error;
  const uint64_t token =
      backend_->Start(*clip, settings.music, settings.loop, Gain(probe), paused_, Now(), error);
  if (!token) {
    Log::Warning("audio: cannot play '{0}': {1}", path, error);
    return {};
  }
  const VoiceId id = voiceSlots_.Acquire();
  // Voices are indexed by slot, so the list grows with the slot table before the new index is
  // used.
  if (id.index >= voices_.size()) voices_.resize(voiceSlots_.SlotCount());
  Voice& v = voices_[id.index];
  v.id = id;
  v.live = true;
  v.token = token;
  v.clip = clip;
  v.settings = settings;
  // A reused slot may still hold the previous voice's flag. The module-wide pause is separate and
  // already went to Start.
  v.paused = false;
  v.path = path;
  if (settings.music) music_ = id;
  return id;
}

void Audio::ForEachVoice(const std::function<void(const VoiceView&)>& visit) const {
  for (const Voice& v : voices_)
    if (v.live) visit({v.id, v.path, Gain(v), v.settings.loop, v.settings.music, v.paused || paused_});
}

void Audio::Release(Voice& v) {
  voiceSlots_.Release(v.id);
  v.live = false;
  v.token = 0;
  v.clip = nullptr;
}

// The backend is stopped first, because Release clears the token. Ids that are no longer live are
// ignored.
void Audio::Stop(VoiceId id) {
  Voice* v = Live(id);
  if (!v) return;
  backend_->Stop(v->token);
  if (id == music_) music_ = {};
  Release(*v);
}

// A voice is held when either flag is set, so resuming one voice during a module-wide pause only
// records its own flag.
void Audio::ApplyPause(Voice& v) {
  backend_->SetPaused(v.token, v.paused || paused_, Now());
}

void Audio::SetVoicePaused(VoiceId id, bool paused) {
  Voice* v = Live(id);
  if (!v || !backend_->Active(v->token, Now()) || v->paused == paused) return;
  v->paused = paused;
  ApplyPause(*v);
}

void Audio::SetVoiceVolume(VoiceId id, float volume, bool muted) {
  Voice* v = Live(id);
  if (!v) return;
  v->settings.volume = volume;
  v->settings.muted = muted;
  backend_->SetGain(v->token, Gain(*v));
}

// Looks at the voice's own flag only: a voice held by SetPaused still counts as playing.
bool Audio::IsPlaying(VoiceId id) const {
  const Voice* v = Live(id);
  return v && !v->paused && backend_->Active(v->token, Now());
}

bool Audio::IsPaused(VoiceId id) const {
  const Voice* v = Live(id);
  return v && v->paused && backend_->Active(v->token, Now());
}

// Includes paused voices, but not those that have ended and still wait for BeginFrame.
size_t Audio::LiveVoiceCount() const {
  size_t n = 0;
  for (const Voice& v : voices_)
    if (v.live && backend_->Active(v.token, Now())) ++n;
  return n;
}

void Audio::StopAll() {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].live) Stop(voices_[i].id);
}

// Leaves each voice's own flag as it is, so voices paused one by one stay paused when the module
// resumes.
void Audio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (Voice& v : voices_)
    if (v.live) ApplyPause(v);
}

void Audio::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  for (Voice& v : voices_)
    if (v.live) backend_->SetGain(v.token, Gain(v));
}

void Audio::SetMasterVolume(float volume) {
  masterVolume_ = Clamp01(volume);
  for (Voice& v : voices_)
    if (v.live) backend_->SetGain(v.token, Gain(v));
}

// Until this runs, a voice that has ended keeps its slot, though IsPlaying already returns false
// for it.
void Audio::BeginFrame(Engine&) {
  const double now = Now();
  // Stop frees a slot and leaves the list where it is, so the walk keeps its bounds.
  for (Voice& v : voices_)
    if (v.live && !backend_->Active(v.token, now)) Stop(v.id);
}

}  // namespace nw
