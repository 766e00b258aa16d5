#include "app/SceneSetup.h"

#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "stage/PlatformBuilder.h"
#include "stage/SecretPath.h"
#include "stage/StageControl.h"

namespace nightwick {

namespace {

/// Makes `ref` into `made` unless something is there already, then activates it.
nw::GameObject* makeOnce(nw::Engine& engine, const nw::TemplateRef& ref, nw::Handle<nw::GameObject>& made) {
  if (!made && !ref.IsEmpty()) made = nw::Handle<nw::GameObject>(engine.Instantiate(ref));  // logs failures
  nw::GameObject* object = made.Get();
  if (object) object->SetActive(true);
  return object;
}

}  // namespace

void ActiveSceneSetup::Build(nw::Engine& engine, const SceneSetup& setup) {
  makeOnce(engine, setup._Theme, _theme);
  // The level builds its rows when it first becomes active, so it is activated before its window is set.
  makeOnce(engine, setup._Level, _level);
  if (PlatformBuilder* level = Level()) level->ShowRows(level->PickStartRow(engine.Rng()), SHOWN_ROWS);
  makeOnce(engine, setup._SecretPath, _secretPath);
}

nw::GameObject* ActiveSceneSetup::ThemeObject() const {
  return _theme.Get();
}

nw::GameObject* ActiveSceneSetup::LevelObject() const {
  return _level.Get();
}

nw::GameObject* ActiveSceneSetup::SecretPathObject() const {
  return _secretPath.Get();
}

StageControl* ActiveSceneSetup::Theme() const {
  const nw::GameObject* object = _theme.Get();
  return object ? object->GetComponent<StageControl>() : nullptr;
}

PlatformBuilder* ActiveSceneSetup::Level() const {
  const nw::GameObject* object = _level.Get();
  return object ? object->GetComponent<PlatformBuilder>() : nullptr;
}

SecretPath* ActiveSceneSetup::Path() const {
  const nw::GameObject* object = _secretPath.Get();
  return object ? object->GetComponent<SecretPath>() : nullptr;
}

}  // namespace nightwick
