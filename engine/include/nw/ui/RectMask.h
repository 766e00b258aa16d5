#pragma once
// Clips everything below its object to its rectangle, for drawing and for pointers (scroll views).
#include "nw/core/Component.h"

namespace nw::ui {

class RectMask : public Component {};

}  // namespace nw::ui
