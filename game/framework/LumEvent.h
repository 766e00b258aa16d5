#pragma once
// The event seen by observers and command handlers: a dotted name and a boxed body.
#include <string>
#include <utility>

#include "framework/LumBox.h"

namespace nightwick {

/// An event or command request as observers and handlers see it.
class ILumEvent {
 public:
  virtual ~ILumEvent() = default;
  /// The event or command name ("Event.Hero.Dead", "Command.Game.PlayGame").
  virtual const std::string& Name() const = 0;
  /// The body (empty when the event carries none).
  virtual const LumBox& Body() const = 0;
  /// Replaces the body.
  virtual void SetBody(LumBox body) = 0;
};

/// The concrete event record.
class LumEvent : public ILumEvent {
 public:
  /// An event with a name and no body.
  explicit LumEvent(std::string name) : _name(std::move(name)) {}
  /// An event with a name and a body.
  LumEvent(std::string name, LumBox body) : _name(std::move(name)), _body(std::move(body)) {}
  /// An event named "#temp#" that only carries a body.
  static LumEvent TempEvent(LumBox body) { return LumEvent(TEMP_NAME, std::move(body)); }

  const std::string& Name() const override { return _name; }
  const LumBox& Body() const override { return _body; }
  void SetBody(LumBox body) override { _body = std::move(body); }

  /// Name of events built by TempEvent.
  static constexpr const char* TEMP_NAME = "#temp#";

 private:
  std::string _name;
  LumBox _body;
};

}  // namespace nightwick
