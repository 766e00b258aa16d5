/*
 * Turns a JSON description of an animator controller into an AnimatorController: parameters,
 * layers, states, clips and transitions. ParseAnimatorController hands a fresh controller to a
 * Parser, whose Run reads the parameters first and the layers after them, because conditions are
 * stored as indices into the finished parameter list. Layer reads its states and calls Clip,
 * Transition and Condition for their parts. The first problem goes through Fail into the shared
 * error text, and false or null then travels up to the caller, who gets no controller at all.
 */
#include "nw/anim/AnimatorController.h"

#include <cctype>
#include <cstdlib>

namespace nw {

// 32-bit FNV-1a: each byte is xored in before the multiplication, and the product wraps modulo
// 2^32. The unsigned char loop variable keeps bytes above 127 from being sign-extended. An empty
// name gives the starting value.
uint32_t StateHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Linear search for the first exact, case-sensitive match; -1 when there is none. The index is
// what transitions and defaultState store, so reordering states would break them.
int AnimatorLayer::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Same contract as FindState. The index ends up in TransitionCondition::parameter, so the list
// must keep its order once conditions have been parsed.
int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

// State of one parse, held as references: it must not outlive the arguments of
// ParseAnimatorController. Results go straight into out, which may be half filled when a method
// fails.
struct Parser {
  const Json& root;
  const std::string& name;
  const ClipSource& clipSource;
  std::string& error;
  AnimatorController& out;

  // Returns false so that a caller can write "return Fail(...)". The controller's name is put in
  // front of each message.
  bool Fail(const std::string& message) {
    error = name + ": " + message;
    return false;
  }

  // Accepts an object that maps names to specs, or a list of objects that carry their own "name".
  // Both forms go through add. A missing "parameters" is not an error.
  bool Parameters() {
    if (!root.contains("parameters")) return true;
    const Json& ps = root["parameters"];
    auto add = [&](const std::string& pname, const Json& spec) -> bool {
      AnimatorParameter p;
      p.name = pname;
      // The short form gives the type as a plain string, the long form as the "type" of an object;
      // only the long form can hold a default.
      const std::string type = spec.is_string() ? spec.get<std::string>() : spec.value("type", std::string());
      if (type == "bool")
        p.type = ParameterType::Bool;
      else if (type == "float")
        p.type = ParameterType::Float;
      else if (type == "int")
        p.type = ParameterType::Int;
      else if (type == "trigger")
        p.type = ParameterType::Trigger;
      else
        return Fail("parameter '" + pname + "' has unknown type '" + type + "' (bool, float, int, trigger)");
      // Defaults of each type are stored as a float: true becomes 1 and false becomes 0.
      if (spec.is_object() && spec.contains("default")) {
        const Json& d = spec["default"];
        if (d.is_boolean())
          p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
        else if (d.is_number())
          p.defaultValue = d.get<float>();
        else
          return Fail("parameter '" + pname + "' has a default that is not a number or true/false");
        // An int default loses its fraction toward zero, so 2.7 is stored as 2 and -2.7 as -2.
        if (p.type == ParameterType::Int)
          p.defaultValue = static_cast<float>(static_cast<int>(p.defaultValue));
      }
      if (out.FindParameter(pname) >= 0) return Fail("parameter '" + pname + "' is declared twice");
      out.parameters.push_back(std::move(p));
      return true;
    };
    if (ps.is_object()) {
      for (auto it = ps.begin(); it != ps.end(); ++it)
        if (!add(it.key(), it.value())) return false;
      return true;
    }
    if (!ps.is_array()) return Fail("\"parameters\" must be an object or a list");
    for (const Json& p : ps) {
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
        return Fail("each parameter needs a \"name\"");
      // The list entry itself serves as the spec, so "type" and "default" are read from beside
      // "name".
      if (!add(p["name"].get<std::string>(), p)) return false;
    }
    return true;
  }

  // Resolves a state's clip in a fixed order: an inline object, then an entry of the root's
  // "clips", then clipSource. An embedded clip therefore hides an external one of the same name.
  // Null means that Fail has already been called.
  std::shared_ptr<const AnimationClip> Clip(const Json& ref, const std::string& stateName) {
    std::string clipError;
    if (ref.is_object()) {
      auto clip = std::make_shared<AnimationClip>();
      if (!ParseAnimationClip(ref, stateName, *clip, clipError)) {
        Fail(clipError);
        return nullptr;
      }
      return clip;
    }
    if (!ref.is_string()) {
      Fail("state '" + stateName + "': \"clip\" must be a clip name, a path or an object");
      return nullptr;
    }
    const std::string path = ref.get<std::string>();
    if (root.contains("clips") && root["clips"].is_object() && root["clips"].contains(path)) {
      // Parsed anew for each reference, so two states that name the same embedded clip get
      // separate objects.
      auto clip = std::make_shared<AnimationClip>();
      if (!ParseAnimationClip(root["clips"][path], path, *clip, clipError)) {
        Fail(clipError);
        return nullptr;
      }
      return clip;
    }
    if (!clipSource) {
      Fail("state '" + stateName + "': no clip '" + path + "'");
      return nullptr;
    }
    auto clip = clipSource(path, clipError);
    if (!clip) Fail("state '" + stateName + "': clip '" + path + "': " + clipError);
    return clip;
  }

  // Reads one condition in two steps: the text or object form is reduced to param, op and value,
  // then these are resolved and checked against the parameter's type. Parameters must have run
  // before, or each name would be unknown.
  bool Condition(const Json& c, TransitionCondition& cond) {
    std::string param, op;
    float value = 0;
    bool hasValue = false;
    if (c.is_string()) {
      // "Name", "!Name", "Name > 0.1", "Name == 2"
      std::string s = c.get<std::string>();
      auto trim = [](std::string v) {
        while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.erase(v.begin());
        while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.pop_back();
        return v;
      };
      s = trim(s);
      // A leading '!' is skipped in the search, since there it negates rather than starts an
      // operator. "!InAir" finds nothing and becomes InAir with "false"; "XSpeed > 0.1" finds
      // position 7.
      size_t at = s.find_first_of("<>=!", s.empty() || s[0] != '!' ? 0 : 1);
      if (!s.empty() && s[0] == '!' && at == std::string::npos) {
        param = trim(s.substr(1));
        op = "false";
      } else if (at == std::string::npos) {
        param = s;
        op = "true";
      } else {
        param = trim(s.substr(0, at));
        // Takes a following '=' into the operator, so "Count != 2" gives "!=" and "2". A text with
        // ">=" is also cut here, but the operator table below rejects it.
        size_t len = (at + 1 < s.size() && s[at + 1] == '=') ? 2 : 1;
        op = s.substr(at, len);
        const std::string rest = trim(s.substr(at + len));
        char* end = nullptr;
        value = std::strtof(rest.c_str(), &end);
        // Both tests are needed: strtof on an empty text also stops at the terminator, while
        // trailing characters as in "0.1x" leave end before it.
        if (rest.empty() || *end != '\0')
          return Fail("condition '" + s + "' has no number after '" + op + "'");
        hasValue = true;
      }
    } else if (c.is_object()) {
      param = c.value("param", std::string());
      op = c.value("op", std::string("true"));
      if (c.contains("value")) {
        if (c["value"].is_boolean()) {
          // Folds a boolean value into the operator: the result is "true" when the value agrees
          // with the operator's sense. With the default op, false gives "false"; with "!=", true
          // gives "false" and false gives "true".
          op = c["value"].get<bool>() == (op != "false" && op != "!=") ? "true" : "false";
        } else if (c["value"].is_number()) {
          value = c["value"].get<float>();
          hasValue = true;
        } else {
          return Fail("condition on '" + param + "' has a value that is not a number or true/false");
        }
      }
    } else {
      return Fail("a condition must be a text (\"InAir\", \"!InAir\", \"XSpeed > 0.1\") or an object");
    }
    cond.parameter = out.FindParameter(param);
    if (cond.parameter < 0) return Fail("condition uses unknown parameter '" + param + "'");
    const ParameterType type = out.parameters[static_cast<size_t>(cond.parameter)].type;
    cond.threshold = value;
    if (op == "true" || op == "if")
      cond.op = ConditionOp::IsTrue;
    else if (op == "false" || op == "ifNot")
      cond.op = ConditionOp::IsFalse;
    else if (op == ">" || op == "greater")
      cond.op = ConditionOp::Greater;
    else if (op == "<" || op == "less")
      cond.op = ConditionOp::Less;
    else if (op == "==" || op == "=" || op == "equals")
      cond.op = ConditionOp::Equals;
    else if (op == "!=" || op == "notEquals")
      cond.op = ConditionOp::NotEquals;
    else
      return Fail("condition on '" + param + "' has unknown operator '" + op + "'");
    // The parameter's type limits the operators: a trigger takes only IsTrue, a bool IsTrue or
    // IsFalse, an int the four comparisons, and a float only Greater and Less. Numbers also need
    // hasValue, because an object such as param plus ">" without "value" would otherwise compare
    // with 0 unnoticed.
    const bool boolish = cond.op == ConditionOp::IsTrue || cond.op == ConditionOp::IsFalse;
    if (type == ParameterType::Trigger && cond.op != ConditionOp::IsTrue)
      return Fail("trigger '" + param + "' can only be tested as set");
    if (type == ParameterType::Bool && !boolish)
      return Fail("bool '" + param + "' can only be tested true or false");
    if ((type == ParameterType::Float || type == ParameterType::Int) && (boolish || !hasValue))
      return Fail("number '" + param + "' needs a comparison such as \"" + param + " > 0\"");
    if (type == ParameterType::Float && (cond.op == ConditionOp::Equals || cond.op == ConditionOp::NotEquals))
      return Fail("float '" + param + "' can only be compared with > or <");
    return true;
  }

  // Targets are looked up in stateNames, not in the layer, because the layer is still being
  // filled: a state may lead to one that comes later in the list.
  bool Transition(const Json& j, const AnimatorLayer& layer, const std::vector<std::string>& stateNames,
                  AnimatorTransition& t) {
    (void)layer;
    if (!j.is_object() || !j.contains("to") || !j["to"].is_string()) return Fail("a transition needs \"to\"");
    const std::string to = j["to"].get<std::string>();
    for (size_t i = 0; i < stateNames.size(); ++i)
      if (stateNames[i] == to) t.to = static_cast<int>(i);
    if (t.to < 0) return Fail("transition to unknown state '" + to + "'");
    if (j.contains("when")) {
      const Json& w = j["when"];
      // "when" may be one condition or a list of them. An empty list adds none, so it counts as
      // unconditional below.
      if (w.is_array()) {
        for (const Json& c : w) {
          TransitionCondition cond;
          if (!Condition(c, cond)) return false;
          t.conditions.push_back(cond);
        }
      } else {
        TransitionCondition cond;
        if (!Condition(w, cond)) return false;
        t.conditions.push_back(cond);
      }
    }
    // An explicit exit time is kept with or without conditions. The fallback of 1 applies only
    // when both are absent.
    if (j.contains("exitTime")) {
      if (!j["exitTime"].is_number())
        return Fail("\"exitTime\" of the transition to '" + to + "' must be a number");
      t.hasExitTime = true;
      t.exitTime = j["exitTime"].get<float>();
    } else if (t.conditions.empty()) {
      // Without conditions a transition can only mean "when the state has played once".
      t.hasExitTime = true;
      t.exitTime = 1;
    }
    t.offset = j.value("offset", 0.0f);
    t.canTransitionToSelf = j.value("toSelf", false);
    return true;
  }

  // Builds one layer in two passes over "states" and appends it to out only after everything in it
  // has parsed.
  bool Layer(const Json& j, size_t index) {
    AnimatorLayer layer;
    // Unnamed layers are numbered by position: index 0 is "Base", index 2 is "Layer 2".
    layer.name = j.value("name", index == 0 ? std::string("Base") : "Layer " + std::to_string(index));
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      return Fail("layer '" + layer.name + "' needs a non-empty \"states\" list");
    const Json& states = j["states"];
    std::vector<std::string> names;
    // The first pass only collects and checks names. Duplicates must be refused, since transitions
    // and the default state refer to states by name.
    for (const Json& s : states) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
        return Fail("layer '" + layer.name + "': each state needs a \"name\"");
      const std::string n = s["name"].get<std::string>();
      for (const auto& other : names)
        if (other == n) return Fail("layer '" + layer.name + "' has two states named '" + n + "'");
      names.push_back(n);
    }
    // The second pass walks the same list in the same order and pushes each state, so an index
    // into names is also the index into layer.states.
    for (const Json& s : states) {
      AnimatorState st;
      st.name = s["name"].get<std::string>();
      st.hash = StateHash(st.name);
      // A state may go without a clip, and st.clip then stays unset; a clip that is given but
      // cannot be resolved fails the whole parse.
      if (s.contains("clip")) {
        st.clip = Clip(s["clip"], st.name);
        if (!st.clip) return false;
      }
      st.speed = s.value("speed", 1.0f);
      if (s.contains("report")) {
        const Json& r = s["report"];
        if (!r.is_array())
          return Fail("state '" + st.name + "': \"report\" must be a list of \"enter\"/\"exit\"");
        for (const Json& what : r) {
          const std::string w = what.is_string() ? what.get<std::string>() : std::string();
          if (w == "enter")
            st.reportEnter = true;
          else if (w == "exit")
            st.reportExit = true;
          else
            return Fail("state '" + st.name + "': \"report\" entries are \"enter\" or \"exit\"");
        }
      }
      // Without "reportAs" the state's own name is the tag.
      st.reportTag = s.value("reportAs", st.name);
      if (s.contains("transitions")) {
        if (!s["transitions"].is_array())
          return Fail("state '" + st.name + "': \"transitions\" must be a list");
        for (const Json& t : s["transitions"]) {
          AnimatorTransition tr;
          if (!Transition(t, layer, names, tr)) return false;
          st.transitions.push_back(tr);
        }
      }
      layer.states.push_back(std::move(st));
    }
    if (j.contains("anyState")) {
      if (!j["anyState"].is_array()) return Fail("\"anyState\" must be a list of transitions");
      for (const Json& t : j["anyState"]) {
        AnimatorTransition tr;
        if (!Transition(t, layer, names, tr)) return false;
        layer.anyState.push_back(tr);
      }
    }
    // Looked up after the second pass, because FindState searches layer.states, which is complete
    // only then.
    if (j.contains("defaultState")) {
      const std::string d =
          j["defaultState"].is_string() ? j["defaultState"].get<std::string>() : std::string();
      layer.defaultState = layer.FindState(d);
      if (layer.defaultState < 0)
        return Fail("layer '" + layer.name + "': unknown default state '" + d + "'");
    }
    out.layers.push_back(std::move(layer));
    return true;
  }

  bool Run() {
    if (!root.is_object()) return Fail("a controller must be an object");
    out.name = name;
    // Must come before the layers, whose conditions look parameters up in out.
    if (!Parameters()) return false;
    if (root.contains("layers")) {
      if (!root["layers"].is_array() || root["layers"].empty())
        return Fail("\"layers\" must be a non-empty list");
      for (size_t i = 0; i < root["layers"].size(); ++i)
        if (!Layer(root["layers"][i], i)) return false;
      return true;
    }
    // Here the root doubles as the layer, so a "name" at the top level becomes the layer's name.
    return Layer(root, 0);  // a single-layer controller may hold its states at the top
  }
};

}  // namespace

// Returns null with error set on failure, and the partly filled controller is dropped. The parser
// writes error only through Fail, so a successful parse leaves its earlier content alone.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const Json& json, const std::string& name,
                                                                  const ClipSource& clips,
                                                                  std::string& error) {
  auto controller = std::make_shared<AnimatorController>();
  Parser parser{json, name, clips, error, *controller};
  if (!parser.Run()) return nullptr;
  return controller;
}

}  // namespace nw
