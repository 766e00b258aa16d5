#pragma once
// Knowing whether an owner is still alive without keeping it alive. An owner holds a LifeToken; anything
// that calls back into the owner later (a signal's listener, an event observer, a callback left with
// another module) keeps a LifeWatch and asks it first, so a forgotten unregistration skips the call
// instead of touching freed memory.
#include <memory>

namespace nw {

class LifeToken;

/// A weak view of a LifeToken. A default watch watches nothing and reads as ended.
class LifeWatch {
 public:
  LifeWatch() = default;
  /// The owner's token still lives.
  bool Alive() const { return !life_.expired(); }
  /// Both watch the same token (two empty watches count as the same).
  bool SameOwner(const LifeWatch& other) const {
    return !life_.owner_before(other.life_) && !other.life_.owner_before(life_);
  }

 private:
  friend class LifeToken;
  explicit LifeWatch(std::weak_ptr<const void> life) : life_(std::move(life)) {}
  std::weak_ptr<const void> life_;
};

/// Held by an owner; its watches read as ended once it is destroyed or End() is called. A copy is a
/// different owner: it gets a life of its own, and assigning keeps the target's.
class LifeToken {
 public:
  LifeToken() : life_(std::make_shared<const char>(0)) {}
  LifeToken(const LifeToken&) : LifeToken() {}
  LifeToken& operator=(const LifeToken&) { return *this; }
  ~LifeToken() = default;

  /// A watch on this owner.
  LifeWatch Watch() const { return LifeWatch(life_); }
  /// Ends the owner's life now (e.g. first thing in a destructor whose callbacks other modules still
  /// hold); every watch reads as ended from here on.
  void End() { life_.reset(); }

 private:
  std::shared_ptr<const char> life_;
};

}  // namespace nw
