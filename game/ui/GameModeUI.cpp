/*
 * Fills the stage entries from the saved best scores, works out which are locked and announces the
 * chosen stage as an event. UnlockThreshold holds the locking rule, and both IsLocked and
 * UpdateData go through it, so the displayed requirement and the lock agree. Nothing about locks
 * is stored: each UpdateData derives them again from the account.
 */
#include "ui/GameModeUI.h"

#include <string>

#include "data/GameData.h"
#include "framework/LumControlCenter.h"
#include "nw/core/GameObject.h"
#include "nw/core/Log.h"
#include "ui/UIUtils.h"

namespace nightwick {

namespace {
// The darkened cover of a locked entry.
constexpr nw::Color kLockedTint{58 / 255.0f, 58 / 255.0f, 58 / 255.0f, 1};

void SetShown(nw::Component* widget, bool shown) {
  if (widget) widget->Object().SetActive(shown);
}
}  // namespace

void GameModeUI::DescribeFields(nw::FieldTable<GameModeUI>& t) {
  t.Field("_CloseButton", &GameModeUI::_CloseButton).Field("_Stages", &GameModeUI::_Stages);
}

std::optional<int32_t> GameModeUI::UnlockThreshold(int32_t stageId) {
  // An empty result means never locked, which differs from a threshold of 0: stage 7 gets 0 and is
  // still treated as lockable by UpdateData, stage 8 gets none.
  if (stageId > LAST_LOCKABLE_STAGE || stageId < 0 || stageId % 2 == 0) return std::nullopt;
  switch (stageId) {
    case 1:
      return 30;
    case 3:
      return 40;
    case 5:
      return 50;
    default:
      return 0;
  }
}

bool GameModeUI::IsLocked(const StageItem& item) const {
  const std::optional<int32_t> threshold = UnlockThreshold(item.StageId);
  const GameData* account = Account();
  if (!threshold || !account) return false;
  // Reaching the threshold is enough: stage 3 is locked at a best of 39 on stage 2 and open at 40.
  // Only odd ids get this far, so StageId - 1 is never negative.
  return account->GetLevel(item.StageId - 1).BestScore < *threshold;
}

void GameModeUI::BindUIComponents() {
  UIBase::BindUIComponents();
  bindCloseButton(_CloseButton.Get(), SoundEnum::UI_DEFAULT_CLICK_01);
  for (const StageItem& item : _Stages) {
    // The id is copied into the handler, so a later click does not depend on the loop's reference
    // into _Stages.
    const int32_t id = item.StageId;
    UIUtils::BindButtonEvent(
        item.StageButton.Get(), [this, id] { onSelectStage(id); }, SoundEnum::UI_PLAY_GAME_02);
  }
}

void GameModeUI::UpdateData() {
  const GameData* account = Account();
  for (const StageItem& item : _Stages) {
    // Without an account each score reads 0, and IsLocked reports every entry as open.
    const int32_t best = account ? account->GetLevel(item.StageId).BestScore : 0;
    if (nw::ui::Text* score = item.ScoreText.Get()) score->SetText(std::to_string(best));
    const std::optional<int32_t> threshold = UnlockThreshold(item.StageId);
    if (!threshold) continue;  // never locked: the entry stays as the scene made it
    if (nw::ui::Text* unlock = item.UnlockText.Get()) unlock->SetText(std::to_string(*threshold));
    const bool locked = IsLocked(item);
    // The required score and the best score take turns, so an entry shows one or the other.
    SetShown(item.UnlockText.Get(), locked);
    SetShown(item.ScoreText.Get(), !locked);
    if (nw::ui::Button* button = item.StageButton.Get()) button->SetInteractable(!locked);
    // White is set explicitly, so that an entry unlocked since the last refresh loses its dark
    // tint.
    if (nw::ui::Image* cover = item.Cover.Get()) cover->SetColor(locked ? kLockedTint : nw::Color::White());
  }
}

// No lock is tested here: a locked entry is held back by the inert button UpdateData gave it.
void GameModeUI::onSelectStage(int32_t stageId) {
  nw::Log::Info("Select Level: {0}", stageId);
  // The home scene makes it the selected level: the application object sits above the screens.
  LumControlCenter::Instance().FireEvent(EVENT_PLAY_GAME, stageId);
}

}  // namespace nightwick
