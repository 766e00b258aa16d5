#pragma once
// The clip tables of the audio controller: which built sound file each identifier plays.
#include "audio/SoundEnum.h"
#include "nw/core/Fields.h"

namespace nightwick {

/// One entry of the sound table.
struct SoundConfig {
  SoundEnum SoundId = SoundEnum::NONE;  ///< the identifier
  nw::AssetRef Clip;                    ///< the clip, e.g. "audio/sfx/ui_default_click_01.wav"
  bool operator==(const SoundConfig&) const = default;
};

/// One entry of the music table.
struct MusicConfig {
  MusicEnum MusicId = MusicEnum::NONE;  ///< the identifier
  nw::AssetRef Clip;                    ///< the clip, e.g. "audio/music/bgm_home_01.wav"
  bool operator==(const MusicConfig&) const = default;
};

namespace detail {
/// Reads {"<idKey>": member name, "Clip": asset path} into an id and a clip.
template <class E>
void ReadClipEntry(const nw::Json& j, const char* idKey, E& id, nw::AssetRef& clip, nw::LoadContext& ctx) {
  if (!j.is_object()) throw nw::FieldError(std::string("expected {\"") + idKey + "\": name, \"Clip\": path}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != idKey && it.key() != "Clip") throw nw::FieldError("unknown member '" + it.key() + "'");
  try {
    if (auto it = j.find(idKey); it != j.end()) nw::FieldCodec<E>::Read(id, *it, ctx);
    if (auto it = j.find("Clip"); it != j.end()) nw::FieldCodec<nw::AssetRef>::Read(clip, *it, ctx);
  } catch (const nw::FieldError& e) {
    throw nw::FieldError(std::string(idKey) + "/Clip: " + e.what());
  }
}
}  // namespace detail

}  // namespace nightwick

namespace nw {

/// Sound table entries in content: {"SoundId": "UI_DEFAULT_CLICK_01", "Clip": "audio/sfx/....wav"}.
template <>
struct FieldCodec<nightwick::SoundConfig> : BasicCodec<nightwick::SoundConfig> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::SoundConfig& v, const Json& j, LoadContext& ctx) {
    nightwick::SoundConfig c;
    nightwick::detail::ReadClipEntry(j, "SoundId", c.SoundId, c.Clip, ctx);
    v = std::move(c);
  }
  static Json Write(const nightwick::SoundConfig& v) {
    return Json{{"SoundId", FieldCodec<nightwick::SoundEnum>::Write(v.SoundId)}, {"Clip", v.Clip.path}};
  }
};

/// Music table entries in content: {"MusicId": "BGM_HOME_01", "Clip": "audio/music/....wav"}.
template <>
struct FieldCodec<nightwick::MusicConfig> : BasicCodec<nightwick::MusicConfig> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::MusicConfig& v, const Json& j, LoadContext& ctx) {
    nightwick::MusicConfig c;
    nightwick::detail::ReadClipEntry(j, "MusicId", c.MusicId, c.Clip, ctx);
    v = std::move(c);
  }
  static Json Write(const nightwick::MusicConfig& v) {
    return Json{{"MusicId", FieldCodec<nightwick::MusicEnum>::Write(v.MusicId)}, {"Clip", v.Clip.path}};
  }
};

}  // namespace nw
