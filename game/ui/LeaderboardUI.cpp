/*
 * Fills a fixed set of row widgets from the score table of the chosen tab. BindUIComponents
 * resolves the child widgets of the rows once into _rows; after that, UpdateData, a tab click and
 * a focus move in OnUpdate all end in showTable, which redraws everything. The shared state is
 * _tab, which indexes both _Tabs and _TabLevels, so the two lists must be in the same order. The
 * score tables are looked up again on each redraw, not kept.
 */
#include "ui/LeaderboardUI.h"

#include <ctime>

#include "data/DataConfig.h"
#include "nw/core/Engine.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "nw/ui/Button.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/Image.h"
#include "nw/ui/Text.h"
#include "services/AppleGameCenter.h"
#include "services/Leaderboard.h"
#include "services/LeaderboardService.h"
#include "ui/UIUtils.h"

namespace nightwick {

namespace {

// Accepts null, so results of optional lookups can be passed straight in, and calls SetActive only
// when the state really changes.
void SetShown(nw::GameObject* object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Gives an empty handle when the child or its component is missing, so users of the handle must
// test Get() before drawing.
template <class T>
nw::Handle<T> Child(nw::GameObject& row, const char* name) {
  nw::GameObject* child = row.FindChild(name);
  return nw::Handle<T>(child ? child->GetComponent<T>() : nullptr);
}

}  // namespace

void LeaderboardUI::DescribeFields(nw::FieldTable<LeaderboardUI>& t) {
  t.Field("_CloseButton", &LeaderboardUI::_CloseButton)
      .Field("_Tabs", &LeaderboardUI::_Tabs)
      .Field("_TabLevels", &LeaderboardUI::_TabLevels)
      .Field("_Rows", &LeaderboardUI::_Rows)
      .Field("_EmptyNote", &LeaderboardUI::_EmptyNote)
      .Field("_TabSprite", &LeaderboardUI::_TabSprite)
      .Field("_TabChosenSprite", &LeaderboardUI::_TabChosenSprite)
      .Field("_RowSprite", &LeaderboardUI::_RowSprite)
      .Field("_LatestRowSprite", &LeaderboardUI::_LatestRowSprite)
      .Field("_RowColor", &LeaderboardUI::_RowColor)
      .Field("_LatestRowColor", &LeaderboardUI::_LatestRowColor);
}

std::string LeaderboardUI::BoardOf(int32_t level) {
  return level == ALL_STAGES ? std::string(AppleGameCenter::LEADER_BOARD_BEST_SCORE)
                             : AppleGameCenter::LevelLeaderBoard(level);
}

// Falls back to "-" when the time can't be converted or formatted. The day depends on the device's
// time zone: 0 gives "1970-01-01" in UTC but "1969-12-31" in zones west of it.
std::string LeaderboardUI::DateText(int64_t date) {
  const auto when = static_cast<std::time_t>(date);
  std::tm local{};
  char text[32];
  if (!localtime_r(&when, &local) || std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) return "-";
  return text;
}

void LeaderboardUI::BindUIComponents() {
  UIBase::BindUIComponents();
  bindCloseButton(_CloseButton.Get(), SoundEnum::UI_DEFAULT_CLICK_01);
  for (size_t i = 0; i < _Tabs.size(); ++i)
    UIUtils::BindButtonEvent(
        _Tabs[i].Get(), [this, i] { ShowTab(i); }, SoundEnum::UI_DEFAULT_CLICK_01);
  // Cleared first so that binding again doesn't list the rows twice.
  _rows.clear();
  for (const nw::Handle<nw::GameObject>& handle : _Rows) {
    nw::GameObject* object = handle.Get();
    // A row without an object is skipped, which can make _rows shorter than _Rows. Ranks stay
    // gapless because they come from the position in _rows.
    if (!object) continue;
    Row row;
    row.object = handle;
    row.background = nw::Handle<nw::ui::Image>(object->GetComponent<nw::ui::Image>());
    row.rank = Child<nw::ui::Text>(*object, "Rank");
    row.portrait = Child<nw::ui::Image>(*object, "Portrait");
    row.hero = Child<nw::ui::Text>(*object, "Hero");
    row.score = Child<nw::ui::Text>(*object, "Score");
    row.date = Child<nw::ui::Text>(*object, "Date");
    _rows.push_back(row);
  }
}

void LeaderboardUI::UpdateData() {
  showTable();
}

void LeaderboardUI::ShowTab(size_t index) {
  // The limit is the number of levels, not of buttons: a tab button without a level does nothing
  // when chosen.
  if (index >= _TabLevels.size()) return;
  _tab = index;
  showTable();
}

const Leaderboards* LeaderboardUI::tables() const {
  // The cast gives null both for no service and for a service of another type; showTable then
  // draws an empty table.
  const auto* local = dynamic_cast<const LeaderboardService*>(AppleGameCenter::Service());
  return local ? &local->Tables() : nullptr;
}

void LeaderboardUI::showTable() {
  for (size_t i = 0; i < _Tabs.size(); ++i)
    if (nw::ui::Button* tab = _Tabs[i].Get()) {
      if (nw::ui::Image* image = tab->TargetImage()) {
        const std::string& sprite = i == _tab ? _TabChosenSprite : _TabSprite;
        if (!sprite.empty()) image->SetSpriteByName(sprite);
      }
      // The check mark tells the chosen tab apart without colour.
      SetShown(tab->Object().FindChild("Check"), i == _tab);
    }
  const Leaderboards* boards = tables();
  // _tab starts at 0, which is already out of range when _TabLevels is empty, hence the check here
  // as well as in ShowTab.
  const Leaderboard* board =
      boards && _tab < _TabLevels.size() ? boards->Find(BoardOf(_TabLevels[_tab])) : nullptr;
  const size_t count = board ? board->Entries().size() : 0;
  _shownRows = 0;
  // Visits the rows past the last entry too, to hide what a longer table left there. With 10 rows
  // and 3 entries, rows 0 to 2 show ranks 1 to 3 and the others are hidden; entries beyond the
  // last row are not shown.
  for (size_t i = 0; i < _rows.size(); ++i) {
    const LeaderboardEntry* entry = i < count ? &board->Entries()[i] : nullptr;
    // A non-null entry implies that boards is non-null, so testing the entry is enough before
    // IsLatest.
    showRow(_rows[i], i + 1, entry, entry && boards->IsLatest(*entry));
    if (entry) ++_shownRows;
  }
  SetShown(_EmptyNote.Get(), _shownRows == 0);
  // The list is built only while logging is on, and it holds the scores of all entries, even those
  // without a row.
  if (nw::Log::Enabled()) {
    std::string scores;
    for (size_t i = 0; i < count; ++i) scores += (i ? "," : "") + std::to_string(board->Entries()[i].Score);
    nw::Log::Info("Leaderboard {0}: {1}", _tab < _TabLevels.size() ? BoardOf(_TabLevels[_tab]) : "", scores);
  }
}

void LeaderboardUI::showRow(Row& row, size_t rank, const LeaderboardEntry* entry, bool latest) {
  SetShown(row.object.Get(), entry != nullptr);
  if (!entry) return;
  const nw::Color color = latest ? _LatestRowColor : _RowColor;
  if (nw::ui::Image* background = row.background.Get()) {
    const std::string& sprite = latest ? _LatestRowSprite : _RowSprite;
    if (!sprite.empty()) background->SetSpriteByName(sprite);
  }
  const DataConfig* catalogue = DataConfig::Instance(GetWorld());
  // Without a catalogue or with a negative hero number a default HeroData stands in. An empty name
  // counts as unknown: the portrait is hidden and the name reads "?".
  const HeroData hero = catalogue && entry->Hero >= 0 ? catalogue->GetHeroData(entry->Hero) : HeroData{};
  const bool known = !hero.Name.empty();
  if (nw::ui::Image* portrait = row.portrait.Get()) {
    SetShown(&portrait->Object(), known && !hero.Image.path.empty());
    if (known) portrait->SetSpriteByName(hero.Image.path);
  }
  const std::pair<nw::ui::Text*, std::string> texts[] = {{row.rank.Get(), std::to_string(rank)},
                                                         {row.hero.Get(), known ? hero.Name : "?"},
                                                         {row.score.Get(), std::to_string(entry->Score)},
                                                         {row.date.Get(), DateText(entry->Date)}};
  for (const auto& [text, value] : texts)
    if (text) {
      text->SetText(value);
      text->SetColor(color);
    }
}

void LeaderboardUI::OnUpdate() {
  const nw::ui::EventSystem* events = nw::ui::EventSystem::Of(GetEngine());
  nw::ui::Selectable* focused = events ? events->Focused() : nullptr;
  // Acts only when the focus moves. Checking a resting focus every frame would pull the screen
  // back to the focused tab after ShowTab had chosen another one.
  if (focused == _lastFocus.Get()) return;
  // Stored before the visibility test, so a focus that arrives while not visible is used up and
  // doesn't switch the table if it becomes visible later.
  _lastFocus = nw::Handle<nw::ui::Selectable>(focused);
  if (!focused || !events->FocusVisible()) return;
  for (size_t i = 0; i < _Tabs.size(); ++i)
    if (_Tabs[i].Get() == focused && i != _tab) ShowTab(i);
}

}  // namespace nightwick
