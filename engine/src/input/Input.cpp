/*
 * Gathers keyboard, mouse, touch and controller state from three sources: a loaded script,
 * injected events and SDL's own queue. Advance drives each frame: it first ages the state left by
 * the last one, then hands the events of the sources, in that order, to Apply, and at the end
 * publishes touchStates_ as touches_. Apply updates the state, notes which device was used and
 * then emits the event to listeners. FixedStep only sets a mark, which the next Advance uses and
 * clears, so the end of a short tap can wait for a fixed step.
 */
#include "nw/input/Input.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "nw/core/Log.h"

namespace nw {

Input::Input() = default;

Input::~Input() {
  if (controllerInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Turning polling off leaves the controller subsystem running, and controllerInit_ keeps a later
// call from starting it twice. A failed start costs only the controllers: polling goes on, and the
// next call with true tries again.
void Input::SetPollEvents(bool poll) {
  poll_ = poll;
  if (poll && !controllerInit_) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
      controllerInit_ = true;
    else
      Log::Warning("Input: no game controller support ({0})", SDL_GetError());
  }
}

// A zero or negative size is ignored and the last one kept, because the script parser divides
// touch positions by it.
void Input::SetScreenSize(int width, int height) {
  if (width > 0 && height > 0) {
    screenW_ = width;
    screenH_ = height;
  }
}

bool Input::BackPressed() const {
  return keys_[SDL_SCANCODE_ESCAPE].pressed || keys_[SDL_SCANCODE_AC_BACK].pressed || pads_.Back().pressed;
}

// Until some event has claimed a device, the answer is a guess from the kind of machine.
InputDevice Input::LastDevice() const {
  if (deviceChosen_) return lastDevice_;
  return IsPhoneOrTablet() ? InputDevice::Touch : InputDevice::KeyboardMouse;
}

bool Input::IsPhoneOrTablet() const {
  if (phoneOverride_) return *phoneOverride_;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return true;
#else
  return SDL_IsTablet() == SDL_TRUE;
#endif
}

namespace {
bool Refuse(std::string* error, const std::string& msg) {
  if (error)
    *error = msg;
  else
    Log::Error("Input: {0}", msg);
  return false;
}
}  // namespace

bool Input::LoadScript(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    return Refuse(error, file.string() + ": a folder, not an input script");
  std::ifstream in(file, std::ios::binary);
  if (!in || !std::filesystem::is_regular_file(file, ec))
    return Refuse(error, file.string() + ": cannot open the input script");
  std::string text;
  char buf[1 << 16];
  // The last block usually comes up short, which makes read fail with gcount still above 0, so
  // both are tested: 70000 bytes arrive as 65536 and then 4464. The limit is checked before
  // appending, so text never grows past it.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    if (text.size() + static_cast<size_t>(in.gcount()) > kMaxScriptBytes)
      return Refuse(error, file.string() + ": larger than " + std::to_string(kMaxScriptBytes) +
                               " bytes, the most an input script may hold");
    text.append(buf, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) return Refuse(error, file.string() + ": cannot read the input script");
  return LoadScriptText(text, error, file.string());
}

// Parses into a list of its own, so a script with an error leaves the one now playing, and its
// position, as they were.
bool Input::LoadScriptText(std::string_view text, std::string* error, std::string_view fileName) {
  std::vector<ScriptedEvent> events;
  std::string msg;
  if (!ParseInputScript(text, fileName, events, msg, screenW_, screenH_)) return Refuse(error, msg);
  script_ = std::move(events);
  scriptNext_ = 0;
  return true;
}

void Input::Inject(const SDL_Event& event) {
  injected_.push_back(event);
}

void Input::BeginFrame(Engine& engine) {
  Advance(engine.GetTime().FrameCount(), engine.GetTime().RealtimeSinceStartup());
}

void Input::FixedStep(Engine&, float) {
  stepped_ = true;
}

void Input::Advance(uint64_t frame, double now) {
  now_ = now;
  // Most frames have no key, pad or touch with anything to end (every headless one without a script
  // event), and pass by the walk over them.
  mouseButton_.NewFrame(stepped_);
  if (!touchedKeys_.empty() || pads_.Count() > 0 || !touchStates_.empty()) NewFrame(stepped_);
  stepped_ = false;
  // A script loaded late still plays the events it has missed, at once and in order.
  while (scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame)
    Apply(script_[scriptNext_++].event);
  if (!injected_.empty()) {
    // Swapped out first, so an event injected by a listener during Apply waits for the next frame
    // instead of growing the list being walked.
    std::vector<SDL_Event> queued;
    queued.swap(injected_);
    for (const auto& e : queued) Apply(e);
  }
  if (poll_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Apply(e);
  }
  // Both lists are tested because touches_ must be cleared once more after the last entry of
  // touchStates_ has gone.
  if (touches_.empty() && touchStates_.empty()) return;
  touches_.clear();
  for (auto& s : touchStates_) {
    if (!s.changedThisFrame) s.touch.timeSinceChange = static_cast<float>(now_ - s.lastChange);
    touches_.push_back(s.touch);
  }
}

void Input::Touched(int key) {
  if (keyTouched_[static_cast<size_t>(key)]) return;
  keyTouched_[static_cast<size_t>(key)] = true;
  touchedKeys_.push_back(static_cast<uint16_t>(key));
}

void Input::NewFrame(bool stepped) {
  // Walks only the keys that changed lately; a key kept holding a short press stays listed.
  if (!touchedKeys_.empty()) {
    // Compacts the list in place: kept never runs ahead of the reading position, so no unread key
    // is overwritten.
    size_t kept = 0;
    for (const uint16_t k : touchedKeys_) {
      keys_[k].NewFrame(stepped);
      if (keys_[k].releaseWait > 0)
        touchedKeys_[kept++] = k;
      else
        keyTouched_[k] = false;
    }
    touchedKeys_.resize(kept);
  }
  if (pads_.Count() > 0) pads_.NewFrame(stepped);
  if (touchStates_.empty()) return;
  std::erase_if(touchStates_, [](const TouchState& s) {
    return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Cancelled;
  });
  for (auto& s : touchStates_) {
    s.touch.deltaPosition = {};
    // The count starts at 2. If a fixed step has run, the touch ends at once; if not, it drops to
    // 1, the touch shows as Stationary for one frame, and the next frame ends it either way.
    if (s.endWait > 0 && (stepped || --s.endWait == 0)) {
      // The end of a touch that began and ended between two frames, held back as ButtonState does.
      s.endWait = 0;
      s.touch.phase = s.endPhase;
      s.lastChange = now_;
      s.changedThisFrame = true;
      continue;
    }
    s.touch.phase = TouchPhase::Stationary;
    s.changedThisFrame = false;
  }
}

void Input::ApplyTouch(const SDL_TouchFingerEvent& f, uint32_t type) {
  const Vec2 pos{f.x * screenW_, f.y * screenH_};
  auto it = std::find_if(touchStates_.begin(), touchStates_.end(),
                         [&](const TouchState& s) { return s.touch.fingerId == f.fingerId; });
  if (type == SDL_FINGERDOWN) {
    if (it != touchStates_.end()) touchStates_.erase(it);  // an id reused within one frame
    TouchState s;
    s.touch.fingerId = f.fingerId;
    s.touch.position = pos;
    s.touch.phase = TouchPhase::Began;
    s.lastChange = now_;
    s.changedThisFrame = true;
    touchStates_.push_back(s);
    return;
  }
  if (it == touchStates_.end()) return;  // a finger that went down before we listened
  TouchState& s = *it;
  // Only the first change in a frame measures the time since the one before. A second would find
  // lastChange already equal to now_ and overwrite the result with 0.
  if (!s.changedThisFrame) {
    s.touch.timeSinceChange = static_cast<float>(now_ - s.lastChange);
    s.changedThisFrame = true;
  }
  s.lastChange = now_;
  // Added up rather than set, so several moves in one frame count in full: x going 10, 14, 20
  // gives a delta of 10.
  s.touch.deltaPosition += pos - s.touch.position;
  s.touch.position = pos;
  if (type == SDL_FINGERUP) {
    const TouchPhase end = f.touchId == kScriptCancelTouchDevice ? TouchPhase::Cancelled : TouchPhase::Ended;
    // A touch that began in this frame stays down for it, so a tap between two frames is not lost.
    if (s.touch.phase == TouchPhase::Began) {
      s.endWait = 2;
      s.endPhase = end;
    } else {
      s.touch.phase = end;
    }
  } else if (s.touch.phase != TouchPhase::Began) {
    s.touch.phase = TouchPhase::Moved;
  }
}

void Input::Apply(const SDL_Event& e) {
  auto use = [&](InputDevice d) {
    lastDevice_ = d;
    deviceChosen_ = true;
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES) {
        if (e.type == SDL_KEYDOWN)
          keys_[e.key.keysym.scancode].Down();
        else
          keys_[e.key.keysym.scancode].Up();
        Touched(e.key.keysym.scancode);
      }
      if (e.type == SDL_KEYDOWN) use(InputDevice::KeyboardMouse);
      break;
    case SDL_MOUSEMOTION:
      mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      if (e.motion.which != SDL_TOUCH_MOUSEID) use(InputDevice::KeyboardMouse);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      mouse_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      if (e.type == SDL_MOUSEBUTTONDOWN)
        mouseButton_.Down();
      else
        mouseButton_.Up();
      // Mice that SDL makes up from touches keep the pointer working without claiming the device.
      if (e.button.which != SDL_TOUCH_MOUSEID) use(InputDevice::KeyboardMouse);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      ApplyTouch(e.tfinger, e.type);
      // Touches that SDL makes up from the mouse do not claim the device.
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) use(InputDevice::Touch);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      if (pads_.HandleEvent(e)) use(InputDevice::Controller);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      ReleaseAll();
      break;
    default:
      break;
  }
  // Emitted last, so listeners find the state with this event already applied. Events that no case
  // above handles are passed on too.
  events_.Emit(e);
}

void Input::ReleaseAll() {
  // Keys and fingers lifted while the window had no focus never send their up events: without this
  // they would stay held for ever.
  for (size_t k = 0; k < keys_.size(); ++k)
    if (keys_[k].held) {
      keys_[k].Up();
      // A key held for some frames has usually left touchedKeys_, so it is listed again for the
      // next NewFrame to age its release.
      Touched(static_cast<int>(k));
    }
  mouseButton_.Up();
  for (auto& s : touchStates_) {
    s.touch.phase = TouchPhase::Cancelled;
    s.changedThisFrame = true;
  }
}

}  // namespace nw
