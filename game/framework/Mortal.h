#pragma once
// Something on an object that dies its own way (with an animation, events, drops) rather than simply
// being removed. Utilities that end objects after a time ask for it, so they need not know what
// actors are.

namespace nightwick {

/// Implemented by components whose object must end through their own death.
class Mortal {
 public:
  /// Starts the death; the implementer removes its object when the death is over.
  virtual void Dead() = 0;

 protected:
  ~Mortal() = default;
};

}  // namespace nightwick
