/*
 * Makes the UI components known to the registry, each under a fixed name. In the calls with two
 * type arguments the second is a type registered on an earlier line, an order to keep when adding
 * one.
 */
#include "nw/ui/Ui.h"

namespace nw {

void RegisterUiComponents(ComponentRegistry& registry) {
  using namespace nw::ui;
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<RectMask>("RectMask");
  registry.Register<Graphic>("Graphic");
  registry.Register<Image, Graphic>("Image");
  registry.Register<Text, Graphic>("Text");
  registry.Register<Selectable>("Selectable");
  registry.Register<Button, Selectable>("Button");
  registry.Register<HoldButton, Button>("HoldButton");
  registry.Register<Toggle, Selectable>("Toggle");
  registry.Register<Slider, Selectable>("Slider");
  registry.Register<ScrollView>("ScrollView");
}

}  // namespace nw
