#pragma once
// The rules a level keeps (docs/levels.md), checked whenever a level is loaded and by the tests of the
// game's own maps. Each check answers the problems it finds, one line each; an empty answer passes.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "nw/core/Math.h"

namespace nightwick {

struct LevelLayout;

/// Checks of a level against the rules of docs/levels.md.
class LevelRules {
 public:
  /// Half the hero's collider, in world units (templates/actors/Hero.json).
  static constexpr float HERO_HALF_WIDTH = 0.14f;
  /// Rows the double jump rises through: the hero's start needs them open above it.
  static constexpr int32_t HEADROOM_ROWS = 2;
  /// Cells from a platform's end within which an opening above it must be.
  static constexpr int32_t OPENING_REACH = 2;

  /// Every rule; each line starts with the rule it breaks ("headroom: window 3: ...").
  static std::vector<std::string> Check(const LevelLayout& level);
  /// True when the level keeps every rule; otherwise false with the first problem (and how many more).
  static bool Validate(const LevelLayout& level, std::string* error = nullptr);

  /// A full ground, and a hero start inside the map.
  static std::vector<std::string> GroundAndStartProblems(const LevelLayout& level);
  /// In every window at least two coin points, one treasure and one shadow-killer point (ground points
  /// count for every window), and no points of other groups.
  static std::vector<std::string> SpawnProblems(const LevelLayout& level);
  /// Rows closed from side to side, and gaps of a single cell.
  static std::vector<std::string> RowProblems(const LevelLayout& level);
  /// Platforms of a window the hero cannot reach from its start.
  static std::vector<std::string> ReachProblems(const LevelLayout& level);
  /// Windows in which the platform the hero lands on from its start has a platform over the hero in
  /// the HEADROOM_ROWS rows above it.
  static std::vector<std::string> StartHeadroomProblems(const LevelLayout& level);
  /// Platforms with no two open cells in the row above over one of their first or last OPENING_REACH
  /// cells.
  static std::vector<std::string> OpeningProblems(const LevelLayout& level);

  /// Rows one window shows: five, or all of a shorter level.
  static int32_t ShownRows(const LevelLayout& level);
};

/// Platforms of one window (slot 0 = the ground, slots 1.. the shown rows) as cyclic runs of cells, and
/// which of them the hero can reach: a jump through an opening two cells wide onto the platform beside
/// it, one row up (a single jump) or two (the double jump), and falling off a platform's end.
class WindowReach {
 public:
  WindowReach(const LevelLayout& level, int32_t start);
  struct Run {
    int32_t slot, first, length;
    bool operator<(const Run& o) const { return slot != o.slot ? slot < o.slot : first < o.first; }
  };
  /// The runs of a slot, across the edges.
  const std::vector<Run>& Runs(int32_t slot) const { return runs_[static_cast<size_t>(slot)]; }
  /// Slots of the window (the ground and the shown rows).
  int32_t Slots() const { return static_cast<int32_t>(cells_.size()); }
  /// The runs the hero reaches from where it lands when it starts at (column, height) cells.
  std::set<Run> Reachable(nw::Vec2 heroStart) const;

 private:
  bool At(int32_t slot, int32_t c) const;
  int32_t Wrap(int32_t c) const;
  bool Covers(const Run& r, int32_t c) const;
  std::vector<Run> Next(const Run& a) const;
  std::vector<Run> MakeRuns(int32_t slot) const;

  int32_t width_;
  std::vector<std::vector<bool>> cells_;
  std::vector<std::vector<Run>> runs_;
};

}  // namespace nightwick
