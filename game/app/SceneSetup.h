#pragma once
// One stage of the game scene as set in the scene editor (its scenery, platform level and secret path,
// each a template), and what a run made from it.
// Content form: {"_Theme": "templates/stage/Theme0", "_Level": "templates/stage/Level0",
//                "_SecretPath": "templates/stage/SecretPath"}; every key is optional.
#include <cstdint>

#include "nw/core/Fields.h"
#include "nw/core/Handle.h"

namespace nw {
class Engine;
class GameObject;
}  // namespace nw

namespace nightwick {

class PlatformBuilder;
class SecretPath;
class StageControl;

/// The templates of one stage.
struct SceneSetup {
  nw::TemplateRef _Theme;       ///< parallax scenery (a StageControl root)
  nw::TemplateRef _Level;       ///< platform level (a PlatformBuilder root)
  nw::TemplateRef _SecretPath;  ///< secret path (a SecretPath root)
  bool operator==(const SceneSetup&) const = default;
};

/// The scenery, level and secret path a run made from a SceneSetup; each part is made once and
/// belongs to the scene (it goes with it).
class ActiveSceneSetup {
 public:
  /// Rows of the level a run shows at once.
  static constexpr int32_t SHOWN_ROWS = 5;

  /// Makes the parts not made yet from `setup` and activates them; the level then shows SHOWN_ROWS
  /// rows from its start row (a random row when its `_StartRow` is negative). A missing or broken
  /// template is logged and leaves its part empty.
  void Build(nw::Engine& engine, const SceneSetup& setup);

  /// The scenery's root object, or nullptr.
  nw::GameObject* ThemeObject() const;
  /// The level's root object, or nullptr.
  nw::GameObject* LevelObject() const;
  /// The secret path's root object, or nullptr.
  nw::GameObject* SecretPathObject() const;
  /// The scenery's parallax control, or nullptr.
  StageControl* Theme() const;
  /// The level's builder, or nullptr.
  PlatformBuilder* Level() const;
  /// The secret path, or nullptr.
  SecretPath* Path() const;

 private:
  nw::Handle<nw::GameObject> _theme;
  nw::Handle<nw::GameObject> _level;
  nw::Handle<nw::GameObject> _secretPath;
};

}  // namespace nightwick

/// Reads and writes SceneSetup records in content files.
template <>
struct nw::FieldCodec<nightwick::SceneSetup> : nw::BasicCodec<nightwick::SceneSetup> {
  static constexpr FieldKind kind = FieldKind::Custom;
  /// Reads {"_Theme", "_Level", "_SecretPath"} (template paths, each optional); other keys are refused.
  static void Read(nightwick::SceneSetup& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
      throw FieldError("expected {\"_Theme\", \"_Level\", \"_SecretPath\": template paths}");
    nightwick::SceneSetup s;
    for (auto it = j.begin(); it != j.end(); ++it) {
      TemplateRef* target = it.key() == "_Theme"        ? &s._Theme
                            : it.key() == "_Level"      ? &s._Level
                            : it.key() == "_SecretPath" ? &s._SecretPath
                                                        : nullptr;
      if (!target) throw FieldError("unknown member '" + it.key() + "'");
      try {
        FieldCodec<TemplateRef>::Read(*target, it.value(), ctx);
      } catch (const FieldError& e) {
        throw FieldError(it.key() + ": " + e.what());
      }
    }
    v = std::move(s);
  }
  /// Writes the record back in the form Read accepts.
  static Json Write(const nightwick::SceneSetup& v) {
    return Json{{"_Theme", v._Theme.path}, {"_Level", v._Level.path}, {"_SecretPath", v._SecretPath.path}};
  }
};
