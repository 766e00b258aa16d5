#pragma once
// Observers of named events.
#include <string>
#include <vector>

#include "framework/LumEvent.h"
#include "nw/core/LifeToken.h"

namespace nightwick {

/// Receives the events it is registered for.
class ILumEventObserver {
 public:
  virtual ~ILumEventObserver() = default;
  /// Handles one event; false stops the delivery to the observers registered after this one.
  virtual bool OnEvent(ILumEvent& event) = 0;

  /// Ends when this observer is destroyed, so the center never calls an observer that is gone even if
  /// it forgot to unregister.
  nw::LifeWatch Life() const { return life_.Watch(); }

 protected:
  ILumEventObserver() = default;
  // A copy is a different observer: it gets its own life and no registrations.
  ILumEventObserver(const ILumEventObserver&) = default;
  ILumEventObserver& operator=(const ILumEventObserver&) = default;

 private:
  nw::LifeToken life_;
};

/// An observer that names the events it wants (registered all at once with RegisterEventObserverEx).
class ILumEventObserverEx : public ILumEventObserver {
 public:
  /// The event names this observer registers for; empty names are skipped.
  virtual std::vector<std::string> InterestedEvents() const = 0;
};

}  // namespace nightwick
