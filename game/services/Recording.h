#pragma once
// A recorded run: what it needs to be played again in the engine (the random seed, the level and hero it
// started with, the pad input of every physics step and the revives the player chose) and what tells a
// faithful playback from a wrong one (a checksum of the hero's position and the score every few steps, the
// final state, and the game version and content hash it was made with). Read from and written to a small
// binary file; the reader takes any bytes and refuses, naming the file and the limit, whatever is damaged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/IReplayService.h"

namespace nightwick {

/// See the top of this file.
struct Recording {
  /// Bumped whenever the file layout or the meaning of its input changes.
  static constexpr uint16_t FORMAT_VERSION = 1;
  /// A checksum is kept after every this many steps (and after the last one).
  static constexpr uint32_t CHECK_EVERY = 25;
  /// Largest file the reader takes.
  static constexpr size_t MAX_FILE_BYTES = size_t{4} << 20;
  /// Most steps a recording may hold (two hours of play at 50 steps a second).
  static constexpr uint32_t MAX_STEPS = 360000;
  /// Most revives a recording may hold (a run allows one; the room is for later rules).
  static constexpr uint32_t MAX_REVIVES = 16;
  /// Most metadata entries, and the longest key and text.
  static constexpr size_t MAX_METADATA = 16;
  static constexpr size_t MAX_KEY_BYTES = 32;
  static constexpr size_t MAX_TEXT_BYTES = 256;
  /// Most frames between two steps (an hour at 60 frames a second: a long pause).
  static constexpr uint32_t MAX_FRAMES_BETWEEN = 216000;

  /// The pad input of one step, and how the frames fell around it.
  struct Step {
    int8_t move = 0;    ///< -1, 0 or +1
    bool jump = false;  ///< the jump input held
    uint32_t frames =
        1;  ///< frames begun since the step before (0: the same frame; from the run's start for the first)
    bool operator==(const Step&) const = default;
  };
  /// A revive the player took before step `step` (the number of steps run when it was chosen).
  struct Revive {
    uint32_t step = 0;
    bool byMoney = false;
    bool operator==(const Revive&) const = default;
  };
  /// What a step left behind: the hero's position and the score.
  struct State {
    float heroX = 0;
    float heroY = 0;
    int32_t score = 0;
    bool operator==(const State&) const = default;
    /// A 32-bit digest of the state (exact: the bits of the floats).
    uint32_t Checksum() const;
  };

  std::string gameVersion;   ///< the game's version when it was recorded
  uint64_t contentHash = 0;  ///< digest of the content it was recorded with
  uint64_t seed = 0;         ///< the run's random seed
  int32_t level = 0;         ///< the level played
  int32_t hero = 0;          ///< the hero in battle
  std::vector<Step> steps;   ///< the pad input, one per physics step
  std::vector<Revive> revives;
  std::vector<uint32_t> checksums;  ///< State::Checksum after step CHECK_EVERY * (i + 1)
  State final;                      ///< the state after the last step
  ReplayMetadata metadata;          ///< the title (see ReplayService::SetTitle)
  /// The state after every step, kept while a run is recorded (so a recording cut at any step knows its
  /// final state); not written to the file.
  std::vector<State> states;

  /// Seconds of play at `stepSeconds` a step.
  double Seconds(double stepSeconds = 0.02) const { return steps.size() * stepSeconds; }
  /// Adds the state after a step: keeps it, its checksum when one is due and the final state.
  void NoteState(const State& state);

  /// The file's bytes.
  std::string Encode() const;
  /// Reads `bytes`; nullopt with the reason, starting with `name`, in `error`.
  static std::optional<Recording> Decode(std::string_view bytes, std::string_view name, std::string& error);
  /// Why this recording cannot be played by a game of `version` with content `hash`; empty when it can.
  std::string Mismatch(std::string_view version, uint64_t hash) const;
};

/// 64-bit FNV-1a, continued from `h`.
uint64_t Fnv1a64(std::string_view bytes, uint64_t h = 0xcbf29ce484222325ull);

}  // namespace nightwick
