#pragma once
// What the replay recorder needs from the running game, which only the layers above can give: the run
// being played now (its seed, level, hero and the input of every step so far), playing a recording back
// in the engine, and a picture of the screen.
#include <cstdint>
#include <memory>
#include <string>

#include "nw/core/LifeToken.h"
#include "services/Recording.h"

namespace nw {
class Texture;
}

namespace nightwick {

/// See the top of this file; the game's ReplayDriver implements it.
class ReplayRun {
 public:
  virtual ~ReplayRun() = default;
  /// The run being played now, every step since it began, or nullptr (between runs, in a playback).
  virtual const Recording* LiveRun() const = 0;
  /// Counts the runs begun, so a recording started in one run never continues into the next.
  virtual uint64_t LiveRunNumber() const = 0;
  /// Seconds of one physics step.
  virtual double StepSeconds() const = 0;
  /// Whether a recording is being played back now.
  virtual bool Playing() const = 0;
  /// Starts playing `recording` back in the engine; false with the reason in `error`.
  virtual bool Play(const Recording& recording, std::string& error) = 0;
  /// The screen as a texture, or nullptr.
  virtual std::shared_ptr<nw::Texture> CaptureThumbnail() = 0;
  /// Reads as ended once the implementation is gone.
  virtual nw::LifeWatch Life() const = 0;
};

}  // namespace nightwick
