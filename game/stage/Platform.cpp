/*
 * Places a platform under its row and builds its collider and tiles from its size in cells. Both
 * steps read Size, and placing also reads PositionInGrid, so the fields must be set first.
 */
#include "stage/Platform.h"

#include <string>

#include "actors/Foot.h"
#include "nw/core/GameObject.h"
#include "nw/core/World.h"
#include "nw/physics/BoxCollider2D.h"
#include "nw/render/SpriteRenderer.h"

namespace nightwick {

void Platform::InitPlatform(nw::Vec2 gridSize, nw::GameObject& row) {
  nw::GameObject& self = Object();
  self.SetParent(&row);
  // The column is the right end, so half the width is taken off to reach the centre: column 6,
  // width 4 and cells of 0.5 give 3 - 1 = 2.
  self.SetLocalPosition(
      {gridSize.x * PositionInGrid.x - gridSize.x * Size.x / 2, -gridSize.y * Size.y / 2, 0});
}

std::string Platform::TileSprite(int32_t theme, const char* piece) {
  return "stage" + std::to_string(theme) + "_platform_" + piece;
}

void Platform::Dress(int32_t theme, nw::Vec2 gridSize, bool continuesLeft, bool continuesRight) {
  nw::GameObject& self = Object();
  self.SetTag(Foot::PLATFORM_TAG);
  const int32_t cells = Size.x < 1 ? 1 : static_cast<int32_t>(Size.x);
  const float width = gridSize.x * static_cast<float>(cells);
  const float height = gridSize.y * Size.y;

  auto* box = self.GetComponent<nw::BoxCollider2D>();
  if (!box) box = self.AddComponent<nw::BoxCollider2D>();
  box->SetSize({width, SOLID_THICKNESS});
  // Lifts the thin box so that its top is level with the top of the art.
  box->SetOffset({0, height / 2 - SOLID_THICKNESS / 2});
  box->SetFriction(0);

  const nw::Vec3 tileScale{gridSize.x / TILE_SIZE.x, height / TILE_SIZE.y, 1};
  auto addTile = [&](int32_t k, const char* piece) {
    nw::GameObject* tile = self.GetWorld().CreateObject("Tile" + std::to_string(k), &self);
    // Tiles are centred in their cells around the platform's middle: four cells of 0.5 sit at
    // -0.75, -0.25, 0.25 and 0.75.
    tile->SetLocalPosition({gridSize.x * (static_cast<float>(k) + 0.5f) - width / 2, 0, 0});
    tile->SetLocalScale(tileScale);
    auto* sprite = tile->AddComponent<nw::SpriteRenderer>();
    sprite->SetSpriteByName(TileSprite(theme, piece));
    sprite->SetSortingOrder(SORTING_ORDER);
  };
  for (int32_t k = 0; k < cells; ++k) {
    const bool leftEnd = k == 0 && !continuesLeft;
    const bool rightEnd = k == cells - 1 && !continuesRight;
    addTile(k, leftEnd && rightEnd ? "single" : leftEnd ? "left" : rightEnd ? "right" : "mid");
  }
  // The extra tiles are art only; the box keeps the width of the run.
  if (continuesLeft) addTile(-1, "mid");
  if (continuesRight) addTile(cells, "mid");
}

void Platform::DescribeFields(nw::FieldTable<Platform>& t) {
  t.Field("PositionInGrid", &Platform::PositionInGrid).Field("Size", &Platform::Size);
}

}  // namespace nightwick
