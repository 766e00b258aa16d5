/*
 * Holds the component types and finds them by name or by C++ type; types_ owns them, while both
 * indexes hold plain pointers into it.
 */
#include "nw/core/ComponentRegistry.h"

#include <stdexcept>

namespace nw {

// Both checks come before the first insertion, so a duplicate throws with the registry unchanged.
const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  if (byName_.count(type->name)) throw std::logic_error("component type registered twice: " + type->name);
  if (byType_.count(type->cppType))
    throw std::logic_error("C++ type registered twice as a component: " + type->name);
  // Taken before the move empties type; the pointee stays put when types_ grows.
  const ComponentType* raw = type.get();
  byName_[raw->name] = raw;
  byType_.emplace(raw->cppType, raw);
  types_.push_back(std::move(type));
  return *raw;
}

// The target may itself be an alias, since both share byName_.
void ComponentRegistry::Alias(const std::string& alias, const std::string& name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) throw std::logic_error("alias '" + alias + "' names unknown type '" + name + "'");
  if (byName_.count(alias)) throw std::logic_error("alias '" + alias + "' is already a type name");
  byName_[alias] = it->second;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace nw
