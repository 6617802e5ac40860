#pragma once

#include <maxsdk/Scene.h>
#include <maxsdk/Time.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

class ClassDirectory;
class ClassEntry;
class INode;
class ReferenceTarget;

namespace MaxHost {

/// The objects of a scene description by their names.
using NamedObjects = std::map<std::string, ReferenceTarget*>;

/// Builds the objects a JSON scene description lists into `scene` (see platform/maxsdk/README.md
/// for the format). Returns the reason, one sentence, when the description cannot be built; the
/// objects made so far are then released again and the scene is left as it was. `names` (when
/// given) receives the named objects of a description that was built. Files the description names
/// (OBJ meshes) are found relative to `folder`. `renderCamera` (when given) receives the node that
/// "render" names as the view to render, or null.
std::string buildSceneFromJson(const std::string& text, ClassDirectory& classes, MaxStandIn::Scene& scene,
                               NamedObjects* names = nullptr, const std::filesystem::path& folder = {},
                               INode** renderCamera = nullptr);

/// The class that `entry` names, as an object of a scene description names it ("class", optionally
/// narrowed by "superClass", or "classId" with "superClass"); null with the reason, which starts
/// with `where`, when it names none.
ClassEntry* findClass(const nlohmann::json& entry, ClassDirectory& classes, const std::string& where,
                      std::string& error);

/// The time `value` gives in ticks: a whole number strictly between TIME_NegInfinity and TIME_PosInfinity (the two
/// ends stand for "always"); none for anything else.
std::optional<TimeValue> readTicks(const nlohmann::json& value);

/// Sets the parameter with internal name `name` (without case, looked for in the object's blocks in
/// order) to `value` at time `t` through IParamBlock2::SetValue, in the form a scene description
/// gives it; objects are named by `named`, and a relative file name is taken from `folder` (when
/// given). Returns the reason when it cannot be set.
std::string setParameter(ReferenceTarget* object, const std::string& name, const nlohmann::json& value,
                         const NamedObjects& named, TimeValue t, const std::filesystem::path& folder = {});

} // namespace MaxHost
