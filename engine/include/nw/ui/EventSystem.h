#pragma once
// The UI module. Every frame, after the Input module has read its events, it turns the mouse, every touch
// (each finger on its own) and key or pad navigation into widget presses, clicks, drags and focus moves;
// it also draws the canvases in one overlay pass over the world. Presses go to the topmost raycast-target
// graphic under the pointer (in drawing order) and from there to the first handler above it that accepts
// pointers; a click needs the release over the same handler. Arrow keys and the d-pad move a visible focus
// to the nearest navigable widget in that direction; Enter, Space and the pad's south button confirm it;
// Escape, the back key and the pad's east button call the back listeners. Nothing here reads game time, so
// the UI works at time scale 0. Add it after Input and Renderer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "nw/core/Engine.h"
#include "nw/core/Handle.h"
#include "nw/core/LifeToken.h"
#include "nw/core/Math.h"
#include "nw/core/Signal.h"
#include "nw/ui/PointerHandler.h"

namespace nw {
class Input;
class Renderer;
}  // namespace nw

namespace nw::ui {

class Canvas;
class Graphic;
class Selectable;

/// Drawing order of the UI overlay pass (debug overlays use higher orders).
inline constexpr int kUiOverlayOrder = 0;

/// One drawn element of the UI this frame, in drawing order.
struct UiNode {
  Graphic* graphic = nullptr;  ///< valid during the frame it was collected in
  Rect rect;                   ///< designed-screen pixels, y down
  Vec2 scale{1, 1};            ///< screen pixels per canvas unit
  float canvasScale = 1;       ///< screen pixels per unit of the canvas it is on (no local scales)
  std::optional<Rect> clip;    ///< masks above it, intersected
  float alpha = 1;             ///< canvas groups above it, multiplied
  bool raycast = false;        ///< pointers stop at it
};

class EventSystem final : public Module {
 public:
  /// Uses `engine`'s Input and Renderer (found now or at the first frame).
  explicit EventSystem(Engine& engine);
  /// Leaves the callbacks it gave to other modules harmless (they may outlive it).
  ~EventSystem() override;
  /// One per engine: not copyable.
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// The module installed in `engine`, or nullptr.
  static EventSystem* Of(Engine& engine) { return engine.Get<EventSystem>(); }

  /// Module hook: processes this frame's pointers and navigation.
  void BeginFrame(Engine& engine) override;
  /// Processes pointers and navigation from `input` now (what BeginFrame does).
  void Process(const Input& input);

  // ---- Canvases (called by Canvas) ----
  /// Adds a canvas to the drawing list.
  void Register(Canvas& canvas);
  /// Removes a canvas from the drawing list.
  void Unregister(Canvas& canvas);
  /// Root canvases in drawing order (back to front).
  std::vector<Canvas*> Canvases() const;
  /// Every drawn element now, back to front.
  std::vector<UiNode> CollectNodes() const;
  /// Draws every canvas and the focus highlight (the overlay pass).
  void Draw(Renderer& renderer);

  // ---- Pointers ----
  /// The topmost raycast-target graphic at a screen point (pixels, y down), or nullptr.
  Graphic* Raycast(Vec2 screen) const;
  /// Whether a screen point lies over a raycast-target graphic.
  bool IsPointOverUi(Vec2 screen) const { return Raycast(screen) != nullptr; }
  /// Whether the pointer (kMousePointerId or a finger id) is over UI now, or went down on UI and is still
  /// down, as of this frame's processing.
  bool IsPointerOverUi(int64_t pointerId) const;
  /// Movement in pixels after which a press becomes a drag.
  float DragThreshold() const { return dragThreshold_; }
  /// Sets the drag threshold, pixels.
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // ---- Focus and navigation ----
  /// The widget focused by keys or pad, or nullptr.
  Selectable* Focused() const;
  /// Focuses a widget (nullptr clears); `visible` shows the highlight.
  void SetFocus(Selectable* widget, bool visible = true);
  /// Whether the focus highlight shows.
  bool FocusVisible() const { return focusVisible_ && Focused(); }
  /// Switches key and pad navigation (and confirm) on or off; back listeners keep working.
  void SetNavigationEnabled(bool on);
  /// Whether navigation is on.
  bool NavigationEnabled() const { return navigation_; }
  /// The highlight's colour.
  void SetFocusColor(Color c) { focusColor_ = c; }
  /// Calls `fn` when the back action is used (Escape, back key, pad east), until the returned connection
  /// is disconnected.
  Connection AddBackListener(std::function<void()> fn) { return back_.Connect(std::move(fn)); }
  /// The widget a move from `from` in direction `d` reaches, or nullptr (exposed for tools and tests).
  Selectable* FindNeighbour(const Selectable& from, MoveDirection d) const;

 private:
  struct Pointer;
  void Attach();
  void ProcessPointer(Pointer& p, Vec2 pos, bool downEdge, bool held, bool upEdge, bool cancelled);
  void ProcessPointers(const Input& input);
  void ProcessNavigation(const Input& input);
  /// Lets the focus go when its widget is gone, inactive or no longer interactable.
  void DropStaleFocus();
  /// Moves the focus and confirms by keys, d-pad and stick.
  void Navigate(const Input& input);
  std::vector<std::pair<Selectable*, Rect>> NavigationTargets() const;
  Selectable* FirstTarget() const;
  void CanvasesInto(std::vector<Canvas*>& out) const;

  Engine& engine_;
  LifeToken life_;  // ends first in the destructor: the callbacks left with other modules check it
  Input* input_ = nullptr;
  Renderer* renderer_ = nullptr;
  Connection inputListener_;
  uint64_t overlay_ = 0;
  struct CanvasEntry {
    Handle<Component> canvas;
    uint64_t serial;
  };
  std::vector<CanvasEntry> canvases_;
  uint64_t nextSerial_ = 1;
  // Kept between frames so drawing and hit tests allocate nothing once they have grown.
  std::vector<Canvas*> drawCanvases_;
  std::vector<UiNode> drawNodes_;
  mutable std::vector<Canvas*> rayCanvases_;
  mutable std::vector<UiNode> rayNodes_;
  bool scanned_ = false;
  std::unordered_map<int64_t, std::unique_ptr<Pointer>> pointers_;
  bool mouseSynthetic_ = false;
  bool mouseSeen_ = false;
  bool inputSinceLook_ = true;  // an event reached the listener since navigation last read the keys
  std::unordered_set<int64_t> syntheticFingers_;
  Handle<Component> focus_;
  bool focusVisible_ = false;
  bool navigation_ = true;
  int stickDir_ = -1;
  Color focusColor_{1, 0.85f, 0.2f, 1};
  float dragThreshold_ = 10;
  Signal<> back_;
};

}  // namespace nw::ui
