#pragma once
// The UI module in one include, and the registration of its component types.
#include "nw/core/ComponentRegistry.h"
#include "nw/ui/Button.h"
#include "nw/ui/Canvas.h"
#include "nw/ui/CanvasGroup.h"
#include "nw/ui/EventSystem.h"
#include "nw/ui/HoldButton.h"
#include "nw/ui/Image.h"
#include "nw/ui/RectMask.h"
#include "nw/ui/RectTransform.h"
#include "nw/ui/ScrollView.h"
#include "nw/ui/Selectable.h"
#include "nw/ui/Slider.h"
#include "nw/ui/Text.h"
#include "nw/ui/Toggle.h"

namespace nw {

/// Registers RectTransform, Canvas, CanvasGroup, RectMask, Image, Text, Button, HoldButton, Toggle, Slider
/// and ScrollView (and their bases Graphic and Selectable), in that order of dependency.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace nw
