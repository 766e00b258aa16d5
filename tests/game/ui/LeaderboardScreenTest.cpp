// The leaderboard screen on the home scene: opened from the home screen's button, the tables of the
// local service by tab (all stages first), the latest run's rows marked, an empty table saying so, the
// keys moving between tabs, and the button hidden where no leaderboard service exists.
#include <SDL.h>

#include "UiFixture.h"
#include "nw/input/Input.h"
#include "nw/ui/Image.h"
#include "nw/ui/Text.h"
#include "services/AppleGameCenter.h"
#include "ui/HomeUI.h"
#include "ui/LeaderboardUI.h"

namespace uitest {
namespace {

using nightwick::AppleGameCenter;
using nightwick::LeaderboardUI;

class LeaderboardScreen : public UiFixture {
 protected:
  LeaderboardUI* Board() const { return Screen<LeaderboardUI>(); }
  nw::ui::Text* RowText(size_t row, const char* name) const {
    nw::GameObject* cell = Board()->_Rows[row]->FindChild(name);
    return cell ? cell->GetComponent<nw::ui::Text>() : nullptr;
  }
  std::string Cell(size_t row, const char* name) const {
    const nw::ui::Text* text = RowText(row, name);
    return text ? text->GetText() : "<none>";
  }
  bool RowShown(size_t row) const { return Board()->_Rows[row]->ActiveSelf(); }
  bool Marked(size_t row) const {
    return Board()->_Rows[row]->GetComponent<nw::ui::Image>()->SpriteName() == Board()->_LatestRowSprite;
  }
  void OpenFromHome() {
    Screen<nightwick::HomeUI>()->_GameCenterButton->Click();
    Settle();
  }
  void Tap(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    input->Inject(e);
    Frames(1);
    e.type = SDL_KEYUP;
    input->Inject(e);
    Frames(1);
  }
};

TEST_F(LeaderboardScreen, ShowsEachTablesRunsBestFirstWithTheLatestRunMarked) {
  AppleGameCenter::ReportRun(0, 12, {3, 1700000000});
  AppleGameCenter::ReportRun(3, 40, {1, 1700000500});
  AppleGameCenter::ReportRun(0, 25, {99, 1700001000});  // a hero the catalogue does not know
  OpenFromHome();
  LeaderboardUI* board = Board();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->IsShown());
  ASSERT_EQ(board->_TabLevels.front(), LeaderboardUI::ALL_STAGES);

  // All stages: the three runs.
  EXPECT_EQ(board->Tab(), 0u);
  EXPECT_EQ(board->ShownRows(), 3u);
  EXPECT_FALSE(board->_EmptyNote->ActiveSelf());
  EXPECT_EQ(Cell(0, "Score"), "40");
  EXPECT_EQ(Cell(0, "Hero"), "Moth");
  EXPECT_EQ(Cell(0, "Rank"), "1");
  EXPECT_EQ(Cell(0, "Date"), LeaderboardUI::DateText(1700000500));
  EXPECT_EQ(Cell(1, "Score"), "25");
  EXPECT_EQ(Cell(1, "Hero"), "?");
  EXPECT_EQ(Cell(2, "Score"), "12");
  EXPECT_EQ(Cell(2, "Hero"), "Knight");
  EXPECT_FALSE(RowShown(3));
  EXPECT_FALSE(Marked(0));
  EXPECT_TRUE(Marked(1));
  EXPECT_FALSE(Marked(2));

  // Level 0's tab: its two runs; level 1's: empty, and it says so.
  const auto tabOf = [&](int32_t level) {
    for (size_t i = 0; i < board->_TabLevels.size(); ++i)
      if (board->_TabLevels[i] == level) return i;
    return board->_TabLevels.size();
  };
  board->_Tabs[tabOf(0)]->Click();
  EXPECT_EQ(board->ShownRows(), 2u);
  EXPECT_EQ(Cell(0, "Score"), "25");
  EXPECT_TRUE(Marked(0));
  board->_Tabs[tabOf(1)]->Click();
  EXPECT_EQ(board->ShownRows(), 0u);
  EXPECT_TRUE(board->_EmptyNote->ActiveSelf());
  EXPECT_FALSE(RowShown(0));
  board->_Tabs[tabOf(3)]->Click();
  EXPECT_EQ(Cell(0, "Score"), "40");
  EXPECT_FALSE(Marked(0));

  // Escape closes it like the other pop-ups.
  Tap(SDL_SCANCODE_ESCAPE);
  Settle();
  EXPECT_FALSE(board->CanvasObject()->ActiveSelf());
}

TEST_F(LeaderboardScreen, KeysMoveDownTheTabsAndTheFocusedTabsTableShows) {
  AppleGameCenter::ReportRun(0, 9, {0, 1700000000});
  OpenFromHome();
  LeaderboardUI* board = Board();
  EXPECT_EQ(board->Tab(), 0u);
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(board->Tab(), 1u);
  EXPECT_EQ(board->_TabLevels[1], 0);
  EXPECT_EQ(board->ShownRows(), 1u);
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(board->Tab(), 2u);
  EXPECT_EQ(board->ShownRows(), 0u);
  Tap(SDL_SCANCODE_UP);
  Tap(SDL_SCANCODE_UP);
  EXPECT_EQ(board->Tab(), 0u);
}

TEST_F(LeaderboardScreen, AFreshPlayerSeesEmptyTablesAndNoServiceMeansNoButton) {
  OpenFromHome();
  EXPECT_EQ(Board()->ShownRows(), 0u);
  EXPECT_TRUE(Board()->_EmptyNote->ActiveSelf());
  Board()->Hide(false, nullptr);

  AppleGameCenter::SetService(nullptr);
  nightwick::HomeUI* home = Screen<nightwick::HomeUI>();
  home->Hide(false, nullptr);
  home->Show(false, nullptr);
  EXPECT_FALSE(home->_GameCenterButton->Object().ActiveSelf());
  AppleGameCenter::ShowLeaderBoardUI();
  Settle();
  EXPECT_FALSE(Board()->CanvasObject()->ActiveSelf());
}

}  // namespace
}  // namespace uitest
