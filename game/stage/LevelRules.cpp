/*
 * Checks that a level is playable whichever of its rows the shown window starts at. A window is
 * the ground plus the next rows, going on from the last row to the first, and columns wrap at the
 * side edges. Check collects the findings of the separate rule functions and Validate reduces them
 * to one message. For the reach rule, a WindowReach is built per window: it cuts the slots into
 * runs and follows jumps and drops from the hero's start until no new run turns up.
 */
#include "stage/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "stage/LevelLayout.h"
#include "stage/PlatformBuilder.h"

namespace nightwick {

namespace {

int32_t WrapColumn(int32_t c, int32_t width) {
  return ((c % width) + width) % width;
}

/// The level's cells, row 0 (the ground) first; columns wrap across the edges.
class Grid {
 public:
  // There is a ground row even when totalRows is not positive. Runs in rows outside the level are
  // skipped, and a run longer than the width is cut to one lap.
  explicit Grid(const LevelLayout& level)
      : width_(level.width),
        cells_(static_cast<size_t>(std::max(level.totalRows, 0) + 1),
               std::vector<bool>(static_cast<size_t>(width_))) {
    for (const PlatformRun& r : level.runs) {
      if (r.row < 0 || r.row > level.totalRows) continue;
      for (int32_t k = 0; k < r.length && k < width_; ++k)
        cells_[static_cast<size_t>(r.row)][static_cast<size_t>(WrapColumn(r.column + k, width_))] = true;
    }
  }
  // Only the column is wrapped; the row must lie in 0..totalRows.
  bool At(int32_t row, int32_t c) const {
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(WrapColumn(c, width_))];
  }

 private:
  int32_t width_;
  std::vector<std::vector<bool>> cells_;
};

/// The level row shown in `slot` of the window starting at `start` (slot 0 is the ground).
int32_t RowOfSlot(const LevelLayout& level, int32_t start, int32_t slot) {
  // With 10 rows and start 8, slots 1, 2 and 3 show rows 9, 10 and 1.
  return slot == 0 ? 0 : (start + slot - 1) % level.totalRows + 1;
}

/// A cell count from a position in cells, kept inside the int range.
int32_t CellOf(float v) {
  // floor rather than a plain cast, so -0.3 falls in cell -1 and not in cell 0.
  return static_cast<int32_t>(std::floor(std::clamp(v, -1e6f, 1e6f)));
}

bool Usable(const LevelLayout& level) {
  return level.width > 0 && level.totalRows > 0;
}

}  // namespace

int32_t LevelRules::ShownRows(const LevelLayout& level) {
  // Capped by the level's own rows, so a short level does not show a row twice in one window.
  return std::min(PlatformBuilder::SHOWN_ROWS, level.totalRows);
}

std::vector<std::string> LevelRules::GroundAndStartProblems(const LevelLayout& level) {
  std::vector<std::string> out;
  // The other rule functions return nothing for such a level, so this is where it gets reported.
  if (!Usable(level)) return {"the level has no cells"};
  const Grid grid(level);
  for (int32_t c = 0; c < level.width; ++c)
    if (!grid.At(0, c)) {
      out.push_back("the ground is open at cell " + std::to_string(c) + " (keep the bottom line full)");
      break;
    }
  if (!level.heroStart) {
    out.push_back("no hero start (a mark of type \"hero\" in the marks layer)");
  } else if (!(level.heroStart->x >= 0 && level.heroStart->x <= static_cast<float>(level.width) &&
               level.heroStart->y >= 0 && level.heroStart->y <= static_cast<float>(level.totalRows + 1))) {
    // The test above is a negated "inside", so a NaN coordinate ends up here too. A start up to
    // one row above the top row is accepted.
    out.push_back("the hero start is outside the map");
  }
  return out;
}

std::vector<std::string> LevelRules::SpawnProblems(const LevelLayout& level) {
  std::vector<std::string> out;
  if (!Usable(level)) return out;
  const int32_t shownRows = ShownRows(level);
  static const std::pair<const char*, int> kNeeded[] = {{"coin", 2}, {"treasure", 1}, {"shadow_killer", 1}};
  for (const LevelMark& m : level.spawns)
    if (std::none_of(std::begin(kNeeded), std::end(kNeeded),
                     [&](const auto& n) { return m.group == n.first; })) {
      out.push_back("a spawn point of the unknown group '" + m.group.substr(0, 40) +
                    "' (coin, treasure or shadow_killer)");
      return out;
    }
  for (int32_t start = 0; start < level.totalRows; ++start) {
    std::map<std::string, int> count;
    for (const LevelMark& m : level.spawns) {
      // The inverse of RowOfSlot: with 10 rows and start 8, row 1 gives (1 - 1 - 8 + 10) % 10 = 2,
      // which is slot 3. Ground points count in every window.
      const bool shown = m.row == 0 || (m.row - 1 - start + level.totalRows) % level.totalRows < shownRows;
      if (shown) ++count[m.group];
    }
    for (const auto& [group, needed] : kNeeded)
      if (count[group] < needed) {
        out.push_back("window " + std::to_string(start) + " has " + std::to_string(count[group]) + " " +
                      group + " point" + (count[group] == 1 ? "" : "s") + ", it needs " +
                      std::to_string(needed));
      }
  }
  return out;
}

std::vector<std::string> LevelRules::RowProblems(const LevelLayout& level) {
  std::vector<std::string> out;
  if (!Usable(level)) return out;
  const Grid grid(level);
  for (int32_t row = 1; row <= level.totalRows; ++row) {
    bool anyGap = false;
    for (int32_t c = 0; c < level.width; ++c) {
      if (grid.At(row, c)) continue;
      anyGap = true;
      // Neighbours wrap, so an open cell 0 between filled cells 11 and 1 of a 12-cell row is
      // reported as well.
      if (level.width > 1 && grid.At(row, c - 1) && grid.At(row, c + 1))
        out.push_back("row " + std::to_string(row) + " has a gap of one cell at column " + std::to_string(c) +
                      " (the hero cannot jump up through it)");
    }
    if (!anyGap) out.push_back("row " + std::to_string(row) + " is closed from side to side");
  }
  return out;
}

std::vector<std::string> LevelRules::ReachProblems(const LevelLayout& level) {
  std::vector<std::string> out;
  if (!Usable(level) || !level.heroStart) return out;
  for (int32_t start = 0; start < level.totalRows; ++start) {
    // Reach depends on which rows are neighbours, so it is worked out afresh for each start.
    const WindowReach window(level, start);
    const auto reached = window.Reachable(*level.heroStart);
    for (int32_t slot = 0; slot < window.Slots(); ++slot)
      for (const auto& run : window.Runs(slot))
        if (!reached.count(run))
          out.push_back("window " + std::to_string(start) + ": the platform at column " +
                        std::to_string(run.first) + " of row " +
                        std::to_string(RowOfSlot(level, start, slot)) + " cannot be reached");
  }
  return out;
}

std::vector<std::string> LevelRules::StartHeadroomProblems(const LevelLayout& level) {
  std::vector<std::string> out;
  if (!Usable(level) || !level.heroStart) return out;
  const Grid grid(level);
  // The cells of a row the hero's body covers at its start.
  const float cellWidth = level.cellWidth.value_or(0.5f) > 0 ? level.cellWidth.value_or(0.5f) : 0.5f;
  // Converts world units to cells; an unset or non-positive cell width has been replaced by 0.5,
  // so the division holds.
  const float half = HERO_HALF_WIDTH / cellWidth;
  const int32_t first = CellOf(level.heroStart->x - half), last = CellOf(level.heroStart->x + half);
  std::vector<int32_t> cols;
  // The size limit keeps a column from being listed twice when the body is wider than the level.
  for (int32_t c = first; c <= last && static_cast<int32_t>(cols.size()) < level.width; ++c)
    cols.push_back(WrapColumn(c, level.width));
  const int32_t shownRows = ShownRows(level);
  for (int32_t start = 0; start < level.totalRows; ++start) {
    auto blocked = [&](int32_t slot) {
      return std::any_of(cols.begin(), cols.end(),
                         [&](int32_t c) { return grid.At(RowOfSlot(level, start, slot), c); });
    };
    // The hero falls from its start slot to the first slot with a platform under its body.
    // Starting at height 3.4 with slots 3 and 2 empty there and slot 1 filled, it lands on 1; the
    // ground ends the fall in any case.
    int32_t land = std::clamp(CellOf(level.heroStart->y), 0, shownRows);
    while (land > 0 && !blocked(land)) --land;
    for (int32_t slot = land + 1; slot <= std::min(land + HEADROOM_ROWS, shownRows); ++slot)
      if (blocked(slot))
        out.push_back("window " + std::to_string(start) + ": lands on slot " + std::to_string(land) +
                      " under a platform in slot " + std::to_string(slot));
  }
  return out;
}

std::vector<std::string> LevelRules::OpeningProblems(const LevelLayout& level) {
  std::vector<std::string> out;
  if (!Usable(level)) return out;
  const Grid grid(level);
  const int32_t w = level.width;
  for (int32_t row = 1; row <= level.totalRows; ++row) {
    const int32_t above = row % level.totalRows + 1;  // after the last row a window goes on with the first
    auto open = [&](int32_t c) { return !grid.At(above, c); };
    int32_t gap = 0;
    while (gap < w && grid.At(row, gap)) ++gap;
    if (gap == w) continue;  // a closed row is a row problem already
    // Starting just after an open cell keeps a run across the side edge whole. With cell 5 open,
    // cells 10, 11, 0 and 1 are met as one run of four, not as two.
    for (int32_t i = 1; i <= w;) {
      const int32_t first = WrapColumn(gap + i, w);
      if (!grid.At(row, first)) {
        ++i;
        continue;
      }
      int32_t n = 0;
      while (n < w && grid.At(row, first + n)) ++n;
      bool found = false;
      for (int32_t k = 0; k < n && !found; ++k) {
        // Skips cells that are far from both ends. If OPENING_REACH were 3, a run of 10 cells
        // would be tested at offsets 0-2 and 7-9.
        if (k >= OPENING_REACH && n - 1 - k >= OPENING_REACH) continue;
        const int32_t c = first + k;
        // One open cell above is not enough; a direct neighbour must be open too.
        found = open(c) && (open(c - 1) || open(c + 1));
      }
      if (!found)
        out.push_back("row " + std::to_string(row) + ": the platform at column " + std::to_string(first) +
                      " (" + std::to_string(n) + " cells) has no opening above its ends");
      i += n;
    }
  }
  return out;
}

std::vector<std::string> LevelRules::Check(const LevelLayout& level) {
  std::vector<std::string> out;
  auto add = [&](const char* rule, const std::vector<std::string>& lines) {
    for (const auto& l : lines) out.push_back(std::string(rule) + ": " + l);
  };
  // The order of these calls decides which problem Validate puts in its message.
  add("ground and start", GroundAndStartProblems(level));
  if (!Usable(level)) return out;
  add("spawn points", SpawnProblems(level));
  add("rows", RowProblems(level));
  add("reach", ReachProblems(level));
  add("headroom", StartHeadroomProblems(level));
  add("openings", OpeningProblems(level));
  return out;
}

bool LevelRules::Validate(const LevelLayout& level, std::string* error) {
  const std::vector<std::string> problems = Check(level);
  if (problems.empty()) return true;
  if (error) {
    *error = problems.front();
    // Three problems give the first one followed by "(and 2 more)".
    if (problems.size() > 1) *error += " (and " + std::to_string(problems.size() - 1) + " more)";
  }
  return false;
}

// The width is at least 1 so that Wrap never divides by zero, even for a level without cells.
WindowReach::WindowReach(const LevelLayout& level, int32_t start) : width_(std::max(level.width, 1)) {
  const int32_t shownRows = LevelRules::ShownRows(level);
  const Grid grid(level);
  for (int32_t k = 0; k <= shownRows; ++k) {
    const int32_t row = RowOfSlot(level, start, k);
    std::vector<bool> cells(static_cast<size_t>(width_));
    for (int32_t c = 0; c < level.width; ++c) cells[static_cast<size_t>(c)] = grid.At(row, c);
    cells_.push_back(std::move(cells));
  }
  // MakeRuns reads cells_, so the cells must be stored before this.
  for (int32_t k = 0; k <= shownRows; ++k) runs_.push_back(MakeRuns(k));
}

bool WindowReach::At(int32_t slot, int32_t c) const {
  return cells_[static_cast<size_t>(slot)][static_cast<size_t>(Wrap(c))];
}

int32_t WindowReach::Wrap(int32_t c) const {
  return WrapColumn(c, width_);
}

bool WindowReach::Covers(const Run& r, int32_t c) const {
  // Measures the wrapped distance from the run's first cell. In 12 cells, a run of 4 from column
  // 10 covers column 1 (distance 3) but not column 2 (distance 4).
  return Wrap(c - r.first) < r.length;
}

std::vector<WindowReach::Run> WindowReach::MakeRuns(int32_t slot) const {
  const auto& cells = cells_[static_cast<size_t>(slot)];
  std::vector<Run> out;
  // A full row has no empty cell, so the search below would run past the end; it becomes one run
  // from column 0.
  if (std::all_of(cells.begin(), cells.end(), [](bool b) { return b; })) return {{slot, 0, width_}};
  int32_t start = 0;
  while (cells[static_cast<size_t>(start)]) ++start;  // an empty cell: no run crosses it
  for (int32_t i = 1; i <= width_;) {
    const int32_t c = (start + i) % width_;
    if (!At(slot, c)) {
      ++i;
      continue;
    }
    int32_t n = 0;
    while (n < width_ && At(slot, c + n)) ++n;
    out.push_back({slot, c, n});
    i += n;
  }
  return out;
}

std::set<WindowReach::Run> WindowReach::Reachable(nw::Vec2 heroStart) const {
  std::set<Run> seen;
  std::vector<Run> todo;
  const int32_t col = CellOf(heroStart.x);
  // Goes down from the start's slot and stops at the first one with a run below the hero. The cell
  // to the left counts too, as a hero at x 5.0 stands across cells 4 and 5.
  for (int32_t k = std::min(CellOf(heroStart.y), Slots() - 1); k >= 0 && todo.empty(); --k)
    for (const Run& r : Runs(k))
      if (Covers(r, col) || Covers(r, col - 1)) todo.push_back(r);
  seen.insert(todo.begin(), todo.end());
  // Only runs new to seen are queued, so each is expanded once and the loop ends although jumps
  // and drops can lead in circles.
  while (!todo.empty()) {
    const Run a = todo.back();
    todo.pop_back();
    for (const Run& b : Next(a))
      if (seen.insert(b).second) todo.push_back(b);
  }
  return seen;
}

std::vector<WindowReach::Run> WindowReach::Next(const Run& a) const {
  std::vector<Run> out;
  // A jump gains at most two slots.
  for (int32_t up = 1; up <= 2 && a.slot + up < Slots(); ++up) {
    const int32_t top = a.slot + up;
    for (const Run& b : Runs(top))
      for (int32_t side : {-1, 1}) {
        // The opening beside b: its first cell (where the hero jumps from) and the one beyond.
        const int32_t edge = side < 0 ? b.first - 1 : b.first + b.length;
        const int32_t beyond = edge + side;
        // The hero jumps from a, so a must lie under the edge cell. For b at columns 4-6 in slot 2
        // and a in slot 0, the left side needs a under column 3, and columns 3 and 2 open in slots
        // 1 and 2.
        bool open = Covers(a, edge);
        for (int32_t s = a.slot + 1; s <= top && open; ++s) open = !At(s, edge) && !At(s, beyond);
        if (open) {
          out.push_back(b);
          // One usable side is enough, and stopping here lists b once.
          break;
        }
      }
  }
  // Stepping off either end drops the hero down that column: a run at columns 4-6 is left at 3 or
  // 7. The first run met below catches the hero, so deeper ones are not reached by this drop.
  for (int32_t col : {a.first - 1, a.first + a.length})
    for (int32_t k = a.slot - 1; k >= 0; --k) {
      const auto& runs = Runs(k);
      auto hit = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return Covers(r, col); });
      if (hit != runs.end()) {
        out.push_back(*hit);
        break;
      }
    }
  return out;
}

}  // namespace nightwick
