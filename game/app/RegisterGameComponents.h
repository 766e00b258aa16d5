#pragma once
// The game's one ordered registration function; the runner calls it after the engine's.
namespace nw {
class ComponentRegistry;
}

namespace nightwick {

/// Registers every component type of the game with `registry`, in a fixed order.
void RegisterGameComponents(nw::ComponentRegistry& registry);

}  // namespace nightwick
