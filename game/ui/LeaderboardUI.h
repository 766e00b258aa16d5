#pragma once
// The local leaderboards: a tab for all stages together and one per stage down the left, the chosen
// table on the right (rank, hero, score, date, best first). Rows the latest run placed are marked; an
// empty table says so. Keys and pads move between the tabs and the focused tab's table shows at once;
// a tap or click on a tab shows its table. The tables come from the game's leaderboard service.
#include <cstdint>
#include <string>
#include <vector>

#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/core/Math.h"
#include "ui/UIBase.h"

namespace nw {
class GameObject;
namespace ui {
class Button;
class Image;
class Selectable;
class Text;
}  // namespace ui
}  // namespace nw

namespace nightwick {

class Leaderboards;
struct LeaderboardEntry;

/// The leaderboard screen; see the top of this file.
class LeaderboardUI : public UIBase {
 public:
  /// The type name of the leaderboard screen.
  static constexpr const char* UI_TYPE = "UI_LEADERBOARD";
  /// The level of the tab that shows all stages together.
  static constexpr int32_t ALL_STAGES = -1;

  /// Serialized fields (after the screen's): "_CloseButton", "_Tabs", "_TabLevels", "_Rows", "_EmptyNote",
  /// "_TabSprite", "_TabChosenSprite", "_RowSprite", "_LatestRowSprite", "_RowColor", "_LatestRowColor".
  static void DescribeFields(nw::FieldTable<LeaderboardUI>& t);

  /// The board a tab shows: the best-score board for ALL_STAGES, else the level's.
  static std::string BoardOf(int32_t level);
  /// A row's date: the local day "YYYY-MM-DD" of Unix seconds `date`.
  static std::string DateText(int64_t date);

  /// Shows tab `index` (ignored when out of range).
  void ShowTab(size_t index);
  /// The tab shown.
  size_t Tab() const { return _tab; }
  /// Rows showing an entry now.
  size_t ShownRows() const { return _shownRows; }

  /// Keys and pads: the focused tab's table shows.
  void OnUpdate() override;

  nw::Handle<nw::ui::Button> _CloseButton;
  std::vector<nw::Handle<nw::ui::Button>> _Tabs;  ///< the tab buttons, top to bottom
  std::vector<int32_t> _TabLevels;                ///< each tab's level; ALL_STAGES for all stages
  /// The table's rows, best first; each holds "Rank", "Portrait" (Image), "Hero", "Score" and "Date".
  std::vector<nw::Handle<nw::GameObject>> _Rows;
  nw::Handle<nw::GameObject> _EmptyNote;  ///< shown instead of the rows when the table is empty
  std::string _TabSprite = "ui_option";
  std::string _TabChosenSprite = "ui_option_chosen";
  std::string _RowSprite = "ui_inset";
  std::string _LatestRowSprite = "ui_inset_gold";
  nw::Color _RowColor{1, 0.965f, 0.878f, 1};
  nw::Color _LatestRowColor{1, 0.82f, 0.3f, 1};

 protected:
  /// The close button and the tabs; the rows' widgets.
  void BindUIComponents() override;
  /// The shown tab's table, read again.
  void UpdateData() override;

 private:
  struct Row {
    nw::Handle<nw::GameObject> object;
    nw::Handle<nw::ui::Image> background;
    nw::Handle<nw::ui::Text> rank;
    nw::Handle<nw::ui::Image> portrait;
    nw::Handle<nw::ui::Text> hero;
    nw::Handle<nw::ui::Text> score;
    nw::Handle<nw::ui::Text> date;
  };
  const Leaderboards* tables() const;
  void showTable();
  void showRow(Row& row, size_t rank, const LeaderboardEntry* entry, bool latest);

  std::vector<Row> _rows;
  size_t _tab = 0;
  size_t _shownRows = 0;
  nw::Handle<nw::ui::Selectable> _lastFocus;
};

}  // namespace nightwick
