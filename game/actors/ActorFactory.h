#pragma once
// The one place that makes actors: each kind is backed by template actors set in the scene editor, and
// a request copies one of them at random. It also holds the mob-group templates of hard mode. One
// factory lives for the whole process; a copy placed in a later scene removes itself.
#include <map>
#include <vector>

#include "actors/ActorType.h"
#include "actors/ActorTypeGroup.h"
#include "nw/core/Component.h"
#include "nw/core/Fields.h"

namespace nw {
class GameObject;
class World;
}  // namespace nw

namespace nightwick {

class Actor;

/// Creates actors by kind and mob groups by index from configured templates.
class ActorFactory : public nw::Component {
 public:
  /// The factory of the running world, or nullptr.
  static ActorFactory* Instance(nw::World& world);

  /// Keeps the first factory (surviving scene loads) and builds its kind map; a later copy removes
  /// itself.
  void OnCreate() override;

  /// Builds the prototype of every kind's and mob group's template and parses the controllers its
  /// animators play, so that no copy reads or parses a file in the middle of play. A stage calls it as
  /// it starts (the home screen's first frame goes without); a later call finds them ready. A template
  /// that fails is left for the copy that asks for it to report.
  void PrepareTemplates();

  /// A new active copy of a random template of `actorType`, or nullptr (unknown kind, no templates, or
  /// a template that fails to build). Its first frame, and so its "BORN", comes later.
  Actor* CreateActor(ActorType actorType);
  /// A new active copy of mob-group template `idx`, or of a random one when `idx` is out of range
  /// (pass -1 for random); nullptr without templates.
  nw::GameObject* CreateMobGroup(int idx);

  /// Serialized fields: "_ActorTypeGroups", "_MobGroupDefines".
  static void DescribeFields(nw::FieldTable<ActorFactory>& t);

  /// Templates per kind, in editor order (the first group of a kind wins).
  std::vector<ActorTypeGroup> _ActorTypeGroups;
  /// Mob-group templates.
  std::vector<nw::TemplateRef> _MobGroupDefines;

 private:
  void initActorGroups();
  nw::GameObject* instantiate(const nw::TemplateRef& ref);

  std::map<ActorType, std::vector<nw::TemplateRef>> _ActorTypes;
};

}  // namespace nightwick
