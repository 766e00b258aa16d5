#include <functional>

#include "UiFixture.h"

using namespace uitest;
using nw::ui::Button;
using nw::ui::CanvasGroup;

namespace {

// A button two panels below a canvas group, and a panel beside them without one. Widgets remember the
// groups above them, so every change that can alter the answer is made here while it is remembered.
class InteractableTest : public UiTest {
 protected:
  // The base SetUp has to run first, as the helpers need its world. Only Outer gets a group here;
  // Other is Inner's counterpart outside that group.
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    outer = Place(canvas, "Outer", {0, 0, 1136, 640});
    outerGroup = outer->AddComponent<CanvasGroup>();
    inner = Place(outer, "Inner", {0, 0, 1136, 640});
    other = Place(canvas, "Other", {0, 0, 1136, 640});
    button = MakeWidget<Button>(inner, "Go", {100, 100, 200, 80});
  }
  // What the groups say when walked afresh.
  bool Fresh() const {
    // The button's own flag, its active and enabled state and the groups must all agree; one false
    // is enough to block it.
    return button->_Interactable && button->IsActiveAndEnabled() &&
           CanvasGroup::AllowsInteraction(button->Object());
  }
  nw::GameObject *canvas, *outer, *inner, *other;
  CanvasGroup* outerGroup;
  // Cases replace this group and destroy it, so it is only valid between an AddComponent and the
  // matching Destroy.
  CanvasGroup* innerGroup = nullptr;
  Button* button;
};

TEST_F(InteractableTest, WidgetsFollowEveryChangeOfTheGroupsAboveThem) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool interactable;
  };
  // The order matters: each change relies on the earlier ones, so inserting or moving a case can
  // alter the expected value of those after it.
  const Case cases[] = {
      {"the group above switched off", [&] { outerGroup->_Interactable = false; }, false},
      {"and on again", [&] { outerGroup->_Interactable = true; }, true},
      {"a group arrives on the parent, switched off",
       [&] { (innerGroup = inner->AddComponent<CanvasGroup>())->_Interactable = false; }, false},
      {"that group disabled", [&] { innerGroup->SetEnabled(false); }, true},
      {"and enabled again", [&] { innerGroup->SetEnabled(true); }, false},
      {"that group removed", [&] { World().Destroy(innerGroup); }, true},
      {"the far group off, a near one ignoring its parents",
       [&] {
         // The far group says no, but the near one cuts the walk off before it is reached, so the
         // answer is yes.
         outerGroup->_Interactable = false;
         innerGroup = inner->AddComponent<CanvasGroup>();
         innerGroup->_IgnoreParentGroups = true;
       },
       true},
      {"the near group heeds its parents again", [&] { innerGroup->_IgnoreParentGroups = false; }, false},
      {"the widget moved out from under the groups", [&] { button->Object().SetParent(other); }, true},
      {"its new parent moved under them", [&] { other->SetParent(inner); }, false},
      {"its parent moved back out", [&] { other->SetParent(canvas); }, true},
      {"the widget switched off", [&] { button->Object().SetActive(false); }, false},
      {"a group switched off arrives on it while it is off, then it is back on",
       [&] {
         // The group arrives while the button is inactive, so the button has to notice it on
         // coming back.
         button->Object().AddComponent<CanvasGroup>()->_Interactable = false;
         button->Object().SetActive(true);
       },
       false},
      {"the widget back under the far group, which is on; its own group gone",
       [&] {
         // The button's own group is off and would keep blocking it under any parent, so it has to
         // go too.
         World().Destroy(button->Object().GetComponent<CanvasGroup>());
         button->Object().SetParent(inner);
         outerGroup->_Interactable = true;
         innerGroup->_Interactable = true;
       },
       true},
      {"the far group's object switched off", [&] { outer->SetActive(false); }, false},
      {"switched off while away, and back on",
       [&] {
         // Changed while everything under Outer is inactive; an answer kept from before the
         // switch-off would wrongly be yes.
         outerGroup->_Interactable = false;
         outer->SetActive(true);
       },
       false},
  };
  for (const Case& c : cases) {
    c.change();
    // Asked before any frame has run: the answer must be right at once, not after the next update.
    EXPECT_EQ(button->IsInteractable(), c.interactable) << c.what;
    EXPECT_EQ(Fresh(), c.interactable) << c.what << " (walked afresh)";
    Step();
    // The visual state is only compared after the step. Disabled must hold exactly when the button
    // is not interactable.
    EXPECT_EQ(button->CurrentState() == nw::ui::SelectionState::Disabled, !c.interactable) << c.what;
  }
}

TEST_F(InteractableTest, AGroupSwitchedOffStopsClicksAndShowsTheDisabledLook) {
  int clicks = 0;
  button->AddClickListener([&] { ++clicks; });
  Tap(1, {150, 130});
  EXPECT_EQ(clicks, 1);
  outerGroup->_Interactable = false;
  Tap(1, {150, 130});
  // Lets the fade end, as the tint is compared exactly below.
  Step(10);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->Object().GetComponent<nw::ui::Image>()->Tint(), button->_DisabledColor);
  // A widget instantiated from one that knew its groups looks them up itself.
  auto* copy = World().Instantiate(button->Object(), other)->GetComponent<Button>();
  // Adds 10 so that the total tells who reacted: 1 + 10 = 11 means the copy alone did, once,
  // without running the original's listener.
  copy->AddClickListener([&] { clicks += 10; });
  Tap(1, {150, 130});
  EXPECT_EQ(clicks, 11);
}

}  // namespace
