#pragma once
// The stage select: one entry per stage with its best score. The hard variants of the first stages stay
// locked until the player has reached a score on the stage before them; a locked entry shows the score
// it needs and a lock, its cover darkened and its button inert. Choosing an entry fires
// "Event.UI.PlayGame" with the stage id; the home scene selects that level and starts the run.
#include <cstdint>
#include <optional>
#include <vector>

#include "nw/core/Fields.h"
#include "nw/core/Handle.h"
#include "nw/ui/Button.h"
#include "nw/ui/Image.h"
#include "nw/ui/Text.h"
#include "ui/UIBase.h"

namespace nightwick {

/// One entry of the stage select.
struct StageItem {
  int32_t StageId = 0;  ///< the level it starts; odd ids are the hard variant of the id before
  nw::Handle<nw::ui::Button> StageButton;  ///< starts the stage
  nw::Handle<nw::ui::Text> ScoreText;      ///< the stage's best score
  nw::Handle<nw::ui::Image> Cover;         ///< the entry's picture, darkened while locked
  nw::Handle<nw::ui::Text> UnlockText;     ///< the score needed on the stage before, while locked
};

/// The stage select screen; see the top of this file.
class GameModeUI : public UIBase {
 public:
  /// A stage was chosen; body: the stage id (int32).
  static constexpr const char* EVENT_PLAY_GAME = "Event.UI.PlayGame";
  /// Ids above this are never locked by the screen (100 is the Christmas level).
  static constexpr int32_t LAST_LOCKABLE_STAGE = 98;

  /// Serialized fields (after the screen's): "_CloseButton", "_Stages".
  static void DescribeFields(nw::FieldTable<GameModeUI>& t);

  /// The best score needed on stage `stageId` - 1 to play `stageId`: 30, 40 and 50 for 1, 3 and 5, 0 for
  /// the other odd ids up to 97; none (never locked) for even ids and ids above 98.
  static std::optional<int32_t> UnlockThreshold(int32_t stageId);
  /// Whether the entry of `item` is locked now (false without saved data or for entries never locked).
  bool IsLocked(const StageItem& item) const;

  nw::Handle<nw::ui::Button> _CloseButton;
  std::vector<StageItem> _Stages;

 protected:
  /// The close button and every entry's button.
  void BindUIComponents() override;
  /// Scores, then locks, entry by entry.
  void UpdateData() override;

 private:
  void onSelectStage(int32_t stageId);
};

}  // namespace nightwick

namespace nw {

/// {"StageId", "StageButton", "ScoreText", "Cover", "UnlockText"}; the widgets as component references.
template <>
struct FieldCodec<nightwick::StageItem> {
  static constexpr FieldKind kind = FieldKind::Custom;
  static void Read(nightwick::StageItem& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected a stage {\"StageId\", \"StageButton\", ...}");
    v = {};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      try {
        if (k == "StageId")
          FieldCodec<int32_t>::Read(v.StageId, *it, ctx);
        else if (k == "StageButton")
          FieldCodec<Handle<ui::Button>>::Read(v.StageButton, *it, ctx);
        else if (k == "ScoreText")
          FieldCodec<Handle<ui::Text>>::Read(v.ScoreText, *it, ctx);
        else if (k == "Cover")
          FieldCodec<Handle<ui::Image>>::Read(v.Cover, *it, ctx);
        else if (k == "UnlockText")
          FieldCodec<Handle<ui::Text>>::Read(v.UnlockText, *it, ctx);
        else
          throw FieldError("unknown member");
      } catch (const FieldError& e) {
        throw FieldError(k + ": " + e.what());
      }
    }
  }
  static Json Write(const nightwick::StageItem& v) {
    return Json{{"StageId", v.StageId},
                {"StageButton", FieldCodec<Handle<ui::Button>>::Write(v.StageButton)},
                {"ScoreText", FieldCodec<Handle<ui::Text>>::Write(v.ScoreText)},
                {"Cover", FieldCodec<Handle<ui::Image>>::Write(v.Cover)},
                {"UnlockText", FieldCodec<Handle<ui::Text>>::Write(v.UnlockText)}};
  }
  static void Copy(const nightwick::StageItem& src, nightwick::StageItem& dst, const CopyContext& ctx) {
    dst.StageId = src.StageId;
    FieldCodec<Handle<ui::Button>>::Copy(src.StageButton, dst.StageButton, ctx);
    FieldCodec<Handle<ui::Text>>::Copy(src.ScoreText, dst.ScoreText, ctx);
    FieldCodec<Handle<ui::Image>>::Copy(src.Cover, dst.Cover, ctx);
    FieldCodec<Handle<ui::Text>>::Copy(src.UnlockText, dst.UnlockText, ctx);
  }
};

}  // namespace nw
