#pragma once
// Observers of named events.
#include <memory>
#include <string>
#include <vector>

#include "framework/LumEvent.h"

namespace nightwick {

/// Receives the events it is registered for.
class ILumEventObserver {
 public:
  virtual ~ILumEventObserver() = default;
  /// Handles one event; false stops the delivery to the observers registered after this one.
  virtual bool OnEvent(ILumEvent& event) = 0;

  /// Expires when this observer is destroyed, so the center never calls an observer that is gone
  /// even if it forgot to unregister.
  std::weak_ptr<const void> LifeToken() const { return life_; }

 protected:
  ILumEventObserver() = default;
  // A copy is a different observer: it gets its own token and no registrations.
  ILumEventObserver(const ILumEventObserver&) : ILumEventObserver() {}
  ILumEventObserver& operator=(const ILumEventObserver&) { return *this; }

 private:
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

/// An observer that names the events it wants (registered all at once with RegisterEventObserverEx).
class ILumEventObserverEx : public ILumEventObserver {
 public:
  /// The event names this observer registers for; empty names are skipped.
  virtual std::vector<std::string> InterestedEvents() const = 0;
};

}  // namespace nightwick
