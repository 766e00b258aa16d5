#include "nw/anim/Animation.h"
#include "nw/audio/AudioPlayer.h"
#include "nw/core/Engine.h"
#include "nw/physics/Physics.h"
#include "nw/render/Renderer.h"
#include "nw/ui/Ui.h"

namespace nw {

// The engine's one ordered registration function: modules in dependency order.
void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterRenderComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterAudioComponents(registry);
  RegisterAnimComponents(registry);
  RegisterUiComponents(registry);
}

}  // namespace nw
