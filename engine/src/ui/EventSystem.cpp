#include "nw/ui/EventSystem.h"

#include <SDL.h>

#include <algorithm>

#include "UiTree.h"
#include "nw/core/GameObject.h"
#include "nw/input/Input.h"
#include "nw/render/Renderer.h"
#include "nw/ui/Canvas.h"
#include "nw/ui/Graphic.h"
#include "nw/ui/Selectable.h"

namespace nw::ui {

struct EventSystem::Pointer {
  int64_t id = 0;
  bool touch = false;
  bool down = false;
  bool finished = false;  // a touch that ended this frame; dropped at the next
  Vec2 position;
  Vec2 pressPosition;
  Handle<Component> hover, press, drag;
  bool dragging = false;
  bool eligible = false;  // a release over the press target clicks
  bool overUi = false;
  bool pressedOnUi = false;
  bool seen = false;  // reported by Input this frame
};

namespace {

// The handler a component is, when it is alive, active and enabled.
PointerHandler* Live(const Handle<Component>& h) {
  Component* c = h.Get();
  if (!c || !c->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}

// From `start` upwards: the first active handler that accepts pointers (and drags, with `drag`).
Component* HandlerFrom(GameObject* start, bool drag) {
  for (GameObject* o = start; o; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      Component& c = o->ComponentAt(i);
      if (!c.IsActiveAndEnabled()) continue;
      auto* h = dynamic_cast<PointerHandler*>(&c);
      if (h && h->AcceptsPointer() && (!drag || h->HandlesDrag())) return &c;
    }
    if (o->GetComponent<Canvas>() && !o->GetComponent<Canvas>()->IsNested()) break;
  }
  return nullptr;
}

Vec2 Center(Rect r) {
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  Attach();
  // Canvases enabled before the module existed could not register themselves.
  for (Canvas* c : engine_.GetWorld().FindAll<Canvas>()) Register(*c);
}

EventSystem::~EventSystem() {
  // Other modules may already be gone: only make the callbacks left with them harmless.
  life_.End();
}

void EventSystem::Attach() {
  const LifeWatch alive = life_.Watch();
  if (!renderer_) {
    renderer_ = engine_.Get<Renderer>();
    if (renderer_)
      overlay_ = renderer_->AddOverlayPass(
          [this, alive](Renderer& r) {
            if (alive.Alive()) Draw(r);
          },
          kUiOverlayOrder);
  }
  if (!input_) {
    input_ = engine_.Get<Input>();
    if (input_)
      inputListener_ = input_->AddEventListener(alive, [this](const SDL_Event& e) {
        inputSinceLook_ = true;
        // Mice that SDL makes up from touches (and touches made up from the mouse) would press twice.
        switch (e.type) {
          case SDL_MOUSEMOTION:
            mouseSynthetic_ = e.motion.which == SDL_TOUCH_MOUSEID;
            mouseSeen_ = mouseSeen_ || !mouseSynthetic_;
            break;
          case SDL_MOUSEBUTTONDOWN:
          case SDL_MOUSEBUTTONUP:
            mouseSynthetic_ = e.button.which == SDL_TOUCH_MOUSEID;
            mouseSeen_ = mouseSeen_ || !mouseSynthetic_;
            break;
          case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
              syntheticFingers_.insert(e.tfinger.fingerId);
            else
              syntheticFingers_.erase(e.tfinger.fingerId);
            break;
          default:
            break;
        }
      });
  }
}

// ---- Canvases ----

void EventSystem::Register(Canvas& canvas) {
  for (const auto& e : canvases_)
    if (e.canvas.Get() == &canvas) return;
  canvases_.push_back({Handle<Component>(&canvas), nextSerial_++});
}

void EventSystem::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas.Get() == &canvas || !e.canvas; });
}

std::vector<Canvas*> EventSystem::Canvases() const {
  std::vector<Canvas*> out;
  CanvasesInto(out);
  return out;
}

void EventSystem::CanvasesInto(std::vector<Canvas*>& out) const {
  // The entries are in registration order, so an insertion sort by sort order alone keeps ties in
  // that order; it also allocates nothing once `out` has grown (this runs every frame).
  out.clear();
  for (const auto& e : canvases_) {
    auto* c = static_cast<Canvas*>(e.canvas.Get());
    if (!c || !c->IsActiveAndEnabled() || c->IsNested()) continue;
    out.push_back(c);
    for (size_t i = out.size() - 1; i > 0 && out[i - 1]->SortOrder() > out[i]->SortOrder(); --i)
      std::swap(out[i - 1], out[i]);
  }
}

std::vector<UiNode> EventSystem::CollectNodes() const {
  std::vector<UiNode> nodes;
  CollectUi(Canvases(), &nodes, nullptr);
  return nodes;
}

void EventSystem::Draw(Renderer& renderer) {
  CanvasesInto(drawCanvases_);
  drawNodes_.clear();
  CollectUi(drawCanvases_, &drawNodes_, nullptr);
  // Each element is an item: one that draws as before, where nothing under it changed, keeps its pixels.
  renderer.DrawItems(drawNodes_.size(), [this, &renderer](size_t i) {
    const UiNode& n = drawNodes_[i];
    if (n.alpha <= 0) return;
    if (n.clip) renderer.PushClip(*n.clip);
    n.graphic->Draw(renderer, n.rect, n.scale, n.alpha, n.canvasScale);
    if (n.clip) renderer.PopClip();
  });
  if (Selectable* f = FocusVisible() ? Focused() : nullptr) {
    if (const auto frame = RectTransform::FrameOf(f->Object())) {
      const Rect r = frame->ScreenRect();
      renderer.DrawRect({r.x - 3, r.y - 3, r.w + 6, r.h + 6}, focusColor_, 3);
    }
  }
}

// ---- Pointers ----

Graphic* EventSystem::Raycast(Vec2 p) const {
  // With a mouse in play this runs every frame.
  CanvasesInto(rayCanvases_);
  rayNodes_.clear();
  CollectUi(rayCanvases_, &rayNodes_, nullptr);
  for (auto it = rayNodes_.rbegin(); it != rayNodes_.rend(); ++it) {
    if (!it->raycast || !it->rect.Contains(p)) continue;
    if (it->clip && !it->clip->Contains(p)) continue;
    return it->graphic;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUi(int64_t pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && (it->second->overUi || (it->second->down && it->second->pressedOnUi));
}

void EventSystem::BeginFrame(Engine&) {
  if (!renderer_ || !input_) Attach();
  if (input_) Process(*input_);
}

void EventSystem::Process(const Input& input) {
  // With no pointer known or reported there is nothing to hit, hover or let go.
  if (!pointers_.empty() || (mouseSeen_ && !mouseSynthetic_) || !input.Touches().empty())
    ProcessPointers(input);
  // A quiet frame (see ProcessNavigation), the most common kind, only lets a focus that went stale go.
  if (&input == input_ && !inputSinceLook_ && stickDir_ < 0) {
    if (focus_) DropStaleFocus();
    return;
  }
  ProcessNavigation(input);
}

void EventSystem::ProcessPointers(const Input& input) {
  std::erase_if(pointers_, [](const auto& kv) { return kv.second->finished; });
  for (auto& [id, p] : pointers_) p->seen = false;
  auto pointerFor = [&](int64_t id, bool touch) -> Pointer& {
    auto& slot = pointers_[id];
    if (!slot) {
      slot = std::make_unique<Pointer>();
      slot->id = id;
      slot->touch = touch;
    }
    return *slot;
  };
  if (mouseSeen_ && !mouseSynthetic_) {
    const ButtonState b = input.MouseButton();
    Pointer& p = pointerFor(kMousePointerId, false);
    ProcessPointer(p, input.MousePosition(), b.pressed, b.held, b.released, false);
    p.seen = true;
  }
  for (const Touch& t : input.Touches()) {
    if (syntheticFingers_.count(t.fingerId)) continue;
    const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    Pointer& p = pointerFor(t.fingerId, true);
    ProcessPointer(p, t.position, t.phase == TouchPhase::Began, !ended, ended,
                   t.phase == TouchPhase::Cancelled);
    p.seen = true;
  }
  // A pointer that vanished without its release (focus lost, pads unplugged) lets go without clicking.
  for (auto& [id, p] : pointers_)
    if (!p->seen) {
      if (p->down) ProcessPointer(*p, p->position, false, false, true, true);
      if (p->touch) p->finished = true;
    }
}

void EventSystem::ProcessPointer(Pointer& p, Vec2 pos, bool downEdge, bool held, bool upEdge,
                                 bool cancelled) {
  PointerEvent e;
  e.pointerId = p.id;
  e.touch = p.touch;
  e.position = pos;
  e.delta = pos - p.position;
  e.pressPosition = p.pressPosition;
  p.position = pos;

  Graphic* hit = Raycast(pos);
  p.overUi = hit != nullptr;
  Component* target = hit ? HandlerFrom(&hit->Object(), false) : nullptr;

  // Fingers hover only while they touch; the mouse always does.
  Component* hover = (!p.touch || held || downEdge) ? target : nullptr;
  if (hover != p.hover.Get()) {
    if (auto* h = Live(p.hover)) h->OnPointerExit(e);
    p.hover = hover;
    if (auto* h = Live(p.hover)) h->OnPointerEnter(e);
  }

  if (downEdge) {
    p.down = true;
    p.pressPosition = e.pressPosition = pos;
    p.press = target;
    p.eligible = target != nullptr;
    p.pressedOnUi = p.overUi;
    p.drag = hit ? HandlerFrom(&hit->Object(), true) : nullptr;
    p.dragging = false;
    // Pointing is not navigating: the key focus goes away so Space does not press the last widget.
    if (p.overUi) SetFocus(nullptr);
    if (auto* h = Live(p.press)) h->OnPointerDown(e);
  }

  if (p.down && !p.dragging && p.drag && (pos - p.pressPosition).Length() >= dragThreshold_) {
    p.dragging = true;
    if (p.press.Get() != p.drag.Get()) {
      // A drag that starts on a button inside a scroll view scrolls instead of clicking.
      if (auto* h = Live(p.press)) {
        PointerEvent c = e;
        c.cancelled = true;
        h->OnPointerUp(c);
      }
      p.press.Reset();
      p.eligible = false;
    }
    if (auto* d = Live(p.drag)) d->OnBeginDrag(e);
  }
  if (p.down && p.dragging && (e.delta.x != 0 || e.delta.y != 0)) {
    if (auto* d = Live(p.drag)) d->OnDrag(e);
  }

  if (upEdge && p.down) {
    e.cancelled = cancelled;
    const bool click = !cancelled && p.eligible && target && target == p.press.Get();
    if (auto* h = Live(p.press)) {
      h->OnPointerUp(e);
      if (click)
        if (auto* again = Live(p.press)) again->OnPointerClick(e);
    }
    if (p.dragging)
      if (auto* d = Live(p.drag)) d->OnEndDrag(e);
    p.down = p.dragging = p.eligible = p.pressedOnUi = false;
    p.press.Reset();
    p.drag.Reset();
    if (p.touch) {
      if (auto* h = Live(p.hover)) h->OnPointerExit(e);
      p.hover.Reset();
      p.finished = true;
    }
  }
}

// ---- Focus and navigation ----

Selectable* EventSystem::Focused() const {
  auto* s = dynamic_cast<Selectable*>(focus_.Get());
  return s && s->IsActiveAndEnabled() ? s : nullptr;
}

void EventSystem::SetFocus(Selectable* widget, bool visible) {
  if (auto* old = dynamic_cast<Selectable*>(focus_.Get()); old && old != widget) old->SetFocused(false);
  focus_ = widget;
  focusVisible_ = widget && visible;
  if (widget) widget->SetFocused(focusVisible_);
}

void EventSystem::SetNavigationEnabled(bool on) {
  navigation_ = on;
  if (!on) SetFocus(nullptr);
}

std::vector<std::pair<Selectable*, Rect>> EventSystem::NavigationTargets() const {
  std::vector<UiWidget> widgets;
  CollectUi(Canvases(), nullptr, &widgets);
  std::vector<std::pair<Selectable*, Rect>> out;
  for (const auto& w : widgets)
    if (w.widget->IsInteractable() && w.widget->IsNavigable()) out.push_back({w.widget, w.rect});
  return out;
}

Selectable* EventSystem::FirstTarget() const {
  // The front-most canvas with a reachable widget; in it, the first widget in drawing order.
  std::vector<UiWidget> widgets;
  CollectUi(Canvases(), nullptr, &widgets);
  Selectable* best = nullptr;
  size_t bestCanvas = 0;
  for (const auto& w : widgets) {
    if (!w.widget->IsInteractable() || !w.widget->IsNavigable()) continue;
    if (!best || w.canvas > bestCanvas) {
      best = w.widget;
      bestCanvas = w.canvas;
    }
  }
  return best;
}

Selectable* EventSystem::FindNeighbour(const Selectable& from, MoveDirection d) const {
  const auto frame = RectTransform::FrameOf(from.Object());
  if (!frame) return nullptr;
  const Vec2 c = Center(frame->ScreenRect());
  const Vec2 dir = d == MoveDirection::Left    ? Vec2{-1, 0}
                   : d == MoveDirection::Right ? Vec2{1, 0}
                   : d == MoveDirection::Up    ? Vec2{0, -1}
                                               : Vec2{0, 1};
  Selectable* best = nullptr;
  float bestScore = 0;
  for (const auto& [s, rect] : NavigationTargets()) {
    if (s == &from) continue;
    const Vec2 v = Center(rect) - c;
    const float along = v.x * dir.x + v.y * dir.y;
    if (along <= 0) continue;
    // Straight ahead and near beats far or off to the side.
    const float score = along / (v.x * v.x + v.y * v.y);
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

void EventSystem::ProcessNavigation(const Input& in) {
  // Keys, pad buttons and sticks change only with events, and every event of the engine's Input passes
  // the listener: with none since the last look nothing was pressed, and a stick at rest stays at rest
  // (a pad that goes only takes values away).
  const bool quiet = &in == input_ && !inputSinceLook_ && stickDir_ < 0;
  if (&in == input_) inputSinceLook_ = false;
  if (!quiet && in.BackPressed()) back_.Emit();
  if (focus_) DropStaleFocus();
  if (navigation_ && !quiet) Navigate(in);
}

void EventSystem::DropStaleFocus() {
  if (!Focused() || !Focused()->IsInteractable()) SetFocus(nullptr);
}

void EventSystem::Navigate(const Input& in) {
  const Controllers& pads = in.Pads();
  std::optional<MoveDirection> move;
  if (in.KeyPressed(SDL_SCANCODE_LEFT) || pads.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT).pressed)
    move = MoveDirection::Left;
  else if (in.KeyPressed(SDL_SCANCODE_RIGHT) || pads.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT).pressed)
    move = MoveDirection::Right;
  else if (in.KeyPressed(SDL_SCANCODE_UP) || pads.Button(SDL_CONTROLLER_BUTTON_DPAD_UP).pressed)
    move = MoveDirection::Up;
  else if (in.KeyPressed(SDL_SCANCODE_DOWN) || pads.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN).pressed)
    move = MoveDirection::Down;
  // The stick moves the focus once each time it is pushed past half way.
  const float sx = pads.Axis(SDL_CONTROLLER_AXIS_LEFTX), sy = pads.Axis(SDL_CONTROLLER_AXIS_LEFTY);
  int stick = -1;
  if (std::max(std::abs(sx), std::abs(sy)) > 0.5f)
    stick = std::abs(sx) >= std::abs(sy) ? (sx < 0 ? 0 : 1) : (sy < 0 ? 2 : 3);
  if (stick != stickDir_ && stick >= 0 && !move) move = static_cast<MoveDirection>(stick);
  stickDir_ = stick;

  if (move) {
    Selectable* f = Focused();
    if (!f) {
      SetFocus(FirstTarget());
    } else if (!focusVisible_) {
      SetFocus(f);
    } else if (!f->OnMove(*move)) {
      if (Selectable* next = FindNeighbour(*f, *move)) SetFocus(next);
    }
  }
  const bool confirm = in.KeyPressed(SDL_SCANCODE_RETURN) || in.KeyPressed(SDL_SCANCODE_KP_ENTER) ||
                       in.KeyPressed(SDL_SCANCODE_SPACE) || pads.Button(SDL_CONTROLLER_BUTTON_A).pressed;
  if (confirm && FocusVisible())
    if (Selectable* f = Focused(); f && f->IsInteractable()) f->OnSubmit();
}

}  // namespace nw::ui
