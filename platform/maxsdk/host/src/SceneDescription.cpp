/*
 * Turns the JSON text of a scene description into objects, nodes, a renderer, render elements and
 * editor slots of the running host. The objects are all made first and kept in a table by name, so
 * that the later steps (references, parameters, nodes, environment, slots) can look each other's
 * targets up there, whatever their order in the list. Steps report failure as a sentence, with an
 * empty string for success, and the callers pass the first such sentence upwards. The render
 * settings, environment and sample slots are read and checked before nodes are built, and they are
 * applied to the host only after the last step that can fail. Parameters that name nodes are set
 * in a second pass, because the nodes are built from the objects and so come later.
 */
#include "SceneDescription.h"

#include "JsonText.h"
#include "MeshDescription.h"
#include "StandardProperties.h"

#include <iparamb2.h>
#include <maxsdk/BitmapIO.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/HostUi.h>
#include <maxsdk/Hold.h>
#include <maxsdk/INode.h>
#include <maxsdk/INodeBake.h>
#include <maxsdk/Light.h>
#include <maxsdk/LightShadow.h>
#include <maxsdk/Modifier.h>
#include <maxsdk/Interface.h>
#include <maxsdk/Mtl.h>
#include <maxsdk/ObjectTri.h>
#include <maxsdk/RenderElements.h>
#include <maxsdk/Renderer.h>
#include <maxsdk/SceneText.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <utility>

namespace MaxHost {

namespace {

using nlohmann::json;

/// A class or super class id: a number, or a string in decimal or "0x" hexadecimal.
bool readId(const json& value, ULONG& id) {
    // The JSON library stores a whole number without a minus sign as unsigned, so a negative
    // number or a fraction fails here, is no string either, and is refused below.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        id = ULONG(number);
        // `id` has been written even when the number is too large, cut to its low bits, so a
        // caller must go by the returned value and not by `id`.
        return number <= 0xFFFFFFFFu;
    }
    if (!value.is_string()) {
        return false;
    }
    const std::string text = value.get<std::string>();
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // The length limit keeps the 64-bit sum below from overflowing. Ten decimal digits can still
    // exceed 32 bits: "4294967296" passes here and is refused by the comparison at the end. A bare
    // "0x" is too short to count as hexadecimal and fails at its "x".
    if (digits.empty() || digits.size() > (hex ? 8u : 10u)) {
        return false;
    }
    std::uint64_t number = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0) {
            return false;
        }
        // For "0x1F" the digits 1 and 15 give 1, then 1 * 16 + 15 = 31.
        number = number * (hex ? 16 : 10) + std::uint64_t(digit);
    }
    id = ULONG(number);
    return number <= 0xFFFFFFFFu;
}

// Counts from one for the reader of the message: the entry at index 0 is "object 1".
std::string where(const size_t index) {
    return "object " + std::to_string(index + 1);
}

// Sets the reference slots an entry lists, keyed by slot number as text, to objects found by name.
// It needs every object of the description made and named already, as a target may stand later in
// the list than the entry that refers to it. It stops at the first slot that fails and leaves the
// earlier ones set; its caller then gives up the whole scene.
std::string linkReferences(const json& entry, ReferenceTarget* object, const NamedObjects& named, const size_t index) {
    if (!entry.contains("references")) {
        return "";
    }
    const json& refs = entry["references"];
    if (!refs.is_object()) {
        return where(index) + ": \"references\" is not an object of slot numbers";
    }
    for (const auto& [slotText, targetName] : refs.items()) {
        size_t used = 0;
        int slot = -1;
        try {
            // stoi stops quietly at the first character that is no digit, hence the comparison of
            // `used` with the whole length: "2x" gives slot 2 with one character used out of two
            // and is refused. An empty text throws and leaves `slot` at -1, which the range test
            // catches.
            slot = std::stoi(slotText, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != slotText.size() || slot < 0 || slot >= object->NumRefs()) {
            return where(index) + ": reference \"" + slotText + "\" is not a slot of its class (it has " +
                   std::to_string(object->NumRefs()) + ")";
        }
        // A value that is not a string is treated like an unknown name, so both end in the same
        // message.
        const auto target = targetName.is_string() ? named.find(targetName.get<std::string>()) : named.end();
        if (target == named.end()) {
            return where(index) + ": reference " + slotText + " names no object of the description";
        }
        // Tested before the reference is set, so that the reason given is the loop and not just
        // that the slot could not be set.
        if (MaxStandIn::wouldLoop(object, target->second)) {
            return where(index) + ": reference " + slotText + " would close a loop of references";
        }
        if (object->ReplaceReference(slot, target->second, FALSE) != REF_SUCCEED) {
            return where(index) + ": reference " + slotText + " could not be set";
        }
    }
    return "";
}

/// What a value of the parameter type looks like in the description.
const char* expectedValue(const int type) {
    // Takes the base type, without the table flag; setParameter adds "a list of" itself for a
    // table. The default covers the float types, which setElement accepts from any JSON number.
    switch (type) {
    case TYPE_INT:
    case TYPE_TIMEVALUE:
        return "a whole number";
    case TYPE_BOOL:
        return "true or false";
    case TYPE_RGBA:
    case TYPE_POINT3:
        return "three numbers";
    case TYPE_FRGBA:
        return "four numbers";
    case TYPE_STRING:
    case TYPE_FILENAME:
        return "a text";
    case TYPE_INODE:
        return "the name of a node of the description, or null";
    case TYPE_MTL:
    case TYPE_TEXMAP:
    case TYPE_REFTARG:
        return "the name of an object of the description, or null";
    default:
        return "a number";
    }
}

// Reads a list of exactly `count` numbers into `out`, which must have room for them. When an
// element is no number it returns false with the elements before it already written, so `out`
// counts only after true.
bool numbers(const json& value, const size_t count, float* out) {
    if (!value.is_array() || value.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

/// Sets element `tab` of parameter `id`: false when the value does not fit the type or the block
/// refuses it, or (with `loop` set) when the value would close a loop of references.
bool setElement(IParamBlock2* block, const ParamID id, const int type, const json& value, const int tab,
                const NamedObjects& named, const TimeValue t, const std::filesystem::path& folder, bool& loop) {
    float v[4] = {};
    switch (type) {
    case TYPE_FLOAT:
    case TYPE_ANGLE:
    case TYPE_PCNT_FRAC:
    case TYPE_WORLD:
    case TYPE_COLOR_CHANNEL:
        // In this and the following cases the JSON type is tested first and && keeps the
        // conversion from running on a value that does not fit, since the JSON library throws on a
        // wrong type. A refusal by the block itself gives the same false.
        return value.is_number() && block->SetValue(id, t, value.get<float>(), tab);
    case TYPE_INT:
    case TYPE_TIMEVALUE:
        // Only JSON integers pass: 3 is accepted, 3.0 is not.
        return value.is_number_integer() && block->SetValue(id, t, value.get<int>(), tab);
    case TYPE_BOOL:
        return value.is_boolean() && block->SetValue(id, t, value.get<bool>() ? TRUE : FALSE, tab);
    case TYPE_RGBA:
        return numbers(value, 3, v) && block->SetValue(id, t, Color(v[0], v[1], v[2]), tab);
    case TYPE_POINT3:
        return numbers(value, 3, v) && block->SetValue(id, t, Point3(v[0], v[1], v[2]), tab);
    case TYPE_FRGBA:
        return numbers(value, 4, v) && block->SetValue(id, t, AColor(v[0], v[1], v[2], v[3]), tab);
    case TYPE_STRING:
        return value.is_string() && block->SetValue(id, t, MaxStandIn::fromUtf8(value.get<std::string>()).c_str(), tab);
    case TYPE_FILENAME: {
        if (!value.is_string()) {
            return false;
        }
        std::filesystem::path file(value.get<std::string>());
        // A relative file name is taken from `folder`, not from the working directory:
        // "maps/../wood.png" in folder "/scenes" becomes "/scenes/wood.png". An absolute name, an
        // empty one, or any name when no folder is given goes to the block as it stands.
        if (!folder.empty() && !file.empty() && file.is_relative()) {
            file = std::filesystem::absolute(folder / file).lexically_normal();
        }
        return block->SetValue(id, t, MaxStandIn::fromUtf8(file.string()).c_str(), tab);
    }
    case TYPE_MTL:
    case TYPE_TEXMAP:
    case TYPE_REFTARG:
    case TYPE_INODE: {
        // JSON null clears the parameter and needs no lookup. The cast picks the SetValue overload
        // for references, which a bare nullptr would leave open.
        if (value.is_null()) {
            return block->SetValue(id, t, static_cast<ReferenceTarget*>(nullptr), tab);
        }
        auto target = value.is_string() ? named.find(value.get<std::string>()) : named.end();
        // A node parameter holds nodes only, whatever else the description names so.
        if (target != named.end() && type == TYPE_INODE && !dynamic_cast<INode*>(target->second)) {
            target = named.end();
        }
        // Reported through `loop` and not only as false, so that setParameter can name the loop
        // instead of saying that the value has the wrong type. The block, not the object, is the
        // one that would hold the reference.
        if (target != named.end() && MaxStandIn::wouldLoop(block, target->second)) {
            loop = true;
            return false;
        }
        return target != named.end() && block->SetValue(id, t, target->second, tab);
    }
    default:
        return false;
    }
}

/// The object's parameter blocks in order: those it counts (NumParamBlocks), else, as scripts find them, those of
/// its class's block descriptors (GetParamBlockByID).
std::vector<IParamBlock2*> parameterBlocks(ReferenceTarget* object) {
    // A null object gives an empty list, and blocks the object counts but answers null for are
    // skipped, so callers may use each entry without testing it.
    std::vector<IParamBlock2*> blocks;
    for (int b = 0; object && b < object->NumParamBlocks(); ++b) {
        if (IParamBlock2* block = object->GetParamBlock(b)) {
            blocks.push_back(block);
        }
    }
    // The class directory is asked only when the object handed out no block itself; otherwise
    // blocks could be listed twice. A class that is not registered, or whose descriptor is no
    // ClassDesc2, leaves the list empty.
    ClassEntry* entry = object && blocks.empty() ? GetCOREInterface()->GetDllDir().ClassDir().FindClass(
                                                       object->SuperClassID(), object->ClassID())
                                                 : nullptr;
    auto* cd = entry ? dynamic_cast<ClassDesc2*>(entry->CD()) : nullptr;
    for (int d = 0; cd && d < cd->NumParamBlockDescs(); ++d) {
        if (IParamBlock2* block = object->GetParamBlockByID(cd->GetParamBlockDesc(d)->ID)) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

} // namespace

// Reads a time in ticks and gives nothing unless it is a whole number strictly between
// TIME_NegInfinity and TIME_PosInfinity, the two values the SDK keeps as markers. Non-negative
// numbers take the unsigned branch: 4294967296 is compared in 64 bits and refused, where a cut to
// 32 bits would have made it 0. Negative ones such as -160 take the signed branch, and 30.0 is
// refused for not being an integer.
std::optional<TimeValue> readTicks(const json& value) {
    // Compared as the JSON number itself: a large unsigned value must not wrap round into the range.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() < std::uint64_t(TIME_PosInfinity) ? std::optional(value.get<TimeValue>())
                                                                              : std::nullopt;
    }
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    const std::int64_t ticks = value.get<std::int64_t>();
    return ticks > TIME_NegInfinity && ticks < TIME_PosInfinity ? std::optional(TimeValue(ticks)) : std::nullopt;
}

namespace {

/// The block and id of the parameter with internal name `name` (without case, in the object's blocks in order);
/// a null block when there is none.
std::pair<IParamBlock2*, ParamID> findParameter(ReferenceTarget* object, const std::string& name) {
    const std::wstring wideName = MaxStandIn::fromUtf8(name);
    // The first block with a match wins, so when two blocks of an object use the same internal
    // name only the parameter of the earlier one can be reached. NameToIndex answers a negative
    // index for a name the block lacks.
    for (IParamBlock2* candidate : parameterBlocks(object)) {
        if (const int index = candidate->GetDesc()->NameToIndex(wideName.c_str()); index >= 0) {
            return {candidate, candidate->GetDesc()->IndextoID(index)};
        }
    }
    return {nullptr, ParamID(0)};
}

/// Whether `name` is a node parameter (a node or a table of nodes) of the object: its value names a node.
bool isNodeParameter(ReferenceTarget* object, const std::string& name) {
    // A name found in no block gives false. setParameters therefore handles unknown names and
    // standard properties in its first pass, where setParameter reports a misspelt one. Taking the
    // base type makes a table of nodes count as well as a single node.
    const auto [block, id] = findParameter(object, name);
    return block && base_type(block->GetParameterType(id)) == TYPE_INODE;
}

} // namespace

// Sets one named value at time `t` and returns an empty string, or the reason without saying which
// entry it concerns; the callers put that in front. Objects, renderers and render elements all
// come through here. A parameter of a block takes precedence over a standard property of the same
// name. References are looked up in `named`, so what a value may refer to depends on the table the
// caller passes.
std::string setParameter(ReferenceTarget* object, const std::string& name, const json& value, const NamedObjects& named,
                         const TimeValue t, const std::filesystem::path& folder) {
    const auto [block, id] = findParameter(object, name);
    if (!block) {
        // An empty optional means that the object has no such standard property either. When there
        // is one, its string is the answer, and it is empty if the value was set.
        if (const std::optional<std::string> error = setStandardProperty(object, name, value, t)) {
            return *error;
        }
        return "its class has no parameter \"" + name + "\"";
    }
    const int type = block->GetParameterType(id);
    const int base = base_type(type);
    bool fits = true;
    bool loop = false;
    if (is_tab(type)) {
        // A table of a fixed size is not cut short: a shorter list gives its first elements, the others stay.
        const bool fixedSize = (block->GetParamDef(id).flags & P_VARIABLE_SIZE) == 0;
        // With a fixed table of four and a list of two, the count stays at max(4, 2) = 4 and
        // elements 0 and 1 are set. A list of six asks for six, and `fits` turns false unless the
        // block really grants that count. A variable table takes the length of the list.
        const int count = fixedSize ? std::max(block->Count(id), int(value.size())) : int(value.size());
        // The list test comes first, so that a value of another kind does not resize the table
        // before it is refused.
        fits = value.is_array() && block->SetCount(id, count) == count;
        // Stops at the first element that does not fit. Elements set before it keep their new
        // values, as does the new size.
        for (size_t k = 0; fits && k < value.size(); ++k) {
            fits = setElement(block, id, base, value[k], int(k), named, t, folder, loop);
        }
    } else {
        fits = setElement(block, id, base, value, 0, named, t, folder, loop);
    }
    // Must be asked before `fits`, because a loop makes setElement return false too and would
    // otherwise be reported as a value of the wrong kind.
    if (loop) {
        return "parameter \"" + name + "\" would close a loop of references";
    }
    if (!fits) {
        return "parameter \"" + name + "\" needs " + (is_tab(type) ? "a list of " : "") + expectedValue(base) +
               " that its block accepts";
    }
    return "";
}

namespace {

/// Which of an object's "parameters" one pass sets: node parameters name nodes, which are made after the objects.
enum class ParameterPass { OTHERS, NODES };

/// Sets the values of "parameters" of the pass, found by internal name in the object's parameter blocks, at time 0.
std::string setParameters(const json& entry, ReferenceTarget* object, const NamedObjects& named,
                          const std::filesystem::path& folder, const size_t index, const ParameterPass pass) {
    if (!entry.contains("parameters")) {
        return "";
    }
    const json& parameters = entry["parameters"];
    if (!parameters.is_object()) {
        return where(index) + ": \"parameters\" is not an object of parameter names";
    }
    for (const auto& [name, value] : parameters.items()) {
        // Skips the parameters that belong to the other pass, so that the two passes together set
        // each parameter once. A node parameter met in the first pass could not be resolved, as no
        // node exists yet.
        if (isNodeParameter(object, name) != (pass == ParameterPass::NODES)) {
            continue;
        }
        if (std::string error = setParameter(object, name, value, named, 0, folder); !error.empty()) {
            return where(index) + ": " + error;
        }
    }
    return "";
}

/// The shadow type a standard light's "shadowGenerator" names, set as the light's generator, its shadows on.
std::string setShadowGenerator(const json& entry, ReferenceTarget* object, const NamedObjects& named,
                               const size_t index) {
    if (!entry.contains("shadowGenerator")) {
        return "";
    }
    // Only a GenLight has a shadow generator; naming one for any other object is an error and is
    // not ignored.
    auto* light = dynamic_cast<GenLight*>(object);
    if (!light) {
        return where(index) + ": \"shadowGenerator\" needs a standard light";
    }
    const json& name = entry["shadowGenerator"];
    const auto found = name.is_string() ? named.find(name.get<std::string>()) : named.end();
    auto* shadow = found == named.end() ? nullptr : dynamic_cast<ShadowType*>(found->second);
    if (!shadow) {
        return where(index) + ": \"shadowGenerator\" names no shadow type of the description";
    }
    // As a user picks the shadow type with the light's shadows on.
    light->SetShadowGenerator(shadow);
    // Read back to learn whether the light took the generator. Only then are the shadows switched
    // on, so a refused generator does not leave the light casting shadows of another type.
    if (light->GetShadowGenerator() != shadow) {
        return where(index) + ": the light refused its shadow generator";
    }
    light->SetShadow(TRUE);
    return "";
}

/// The mesh an "Editable Mesh" or "Editable Poly" entry gives inline or as an OBJ file.
std::string setMesh(const json& entry, ReferenceTarget* object, const std::filesystem::path& folder,
                    const size_t index) {
    if (!entry.contains("mesh")) {
        return "";
    }
    // At most one of the two casts is expected to succeed; both classes keep their geometry in a
    // member `mesh` of the same type, so one reader can fill either in place.
    auto* tri = dynamic_cast<TriObject*>(object);
    auto* poly = dynamic_cast<PolyObject*>(object);
    if (!tri && !poly) {
        return where(index) + ": \"mesh\" needs an \"Editable Mesh\" or \"Editable Poly\" object";
    }
    const std::string error = readMeshDescription(entry["mesh"], folder, tri ? tri->mesh : poly->mesh);
    return error.empty() ? "" : where(index) + ": " + error;
}

/// Four rows of three numbers.
bool readMatrix(const json& value, Matrix3& tm) {
    if (!value.is_array() || value.size() != 4) {
        return false;
    }
    // The rows are those of Matrix3: three axes, then the translation. The identity moved by 10
    // along x is [[1,0,0],[0,1,0],[0,0,1],[10,0,0]]. On failure the rows read so far stay in `tm`,
    // so callers drop it.
    for (int row = 0; row < 4; ++row) {
        float v[3] = {};
        if (!numbers(value[size_t(row)], 3, v)) {
            return false;
        }
        tm.SetRow(row, Point3(v[0], v[1], v[2]));
    }
    return true;
}

// The counterpart of where() for node entries, also counted from one.
std::string whereNode(const size_t index) {
    return "node " + std::to_string(index + 1);
}

/// The object of the description an entry's `key` names, or null with the reason (an absent key is
/// no error: `error` stays empty).
ReferenceTarget* namedObject(const json& entry, const char* key, const NamedObjects& named, const size_t index,
                             std::string& error) {
    // Null has two meanings here, an absent key or a name that was not found. Callers tell them
    // apart by `error`, which is why buildNode tests `error` before it looks at the pointer.
    if (!entry.contains(key)) {
        return nullptr;
    }
    const auto found = entry[key].is_string() ? named.find(entry[key].get<std::string>()) : named.end();
    if (found == named.end()) {
        error = whereNode(index) + ": \"" + key + "\" names no object of the description";
        return nullptr;
    }
    return found->second;
}

/// The modifiers a node entry's "modifiers" names, bottom of the stack first; `error` set when one is no modifier.
std::vector<Modifier*> namedModifiers(const json& entry, const NamedObjects& named, const size_t index,
                                      std::string& error) {
    std::vector<Modifier*> modifiers;
    if (!entry.contains("modifiers")) {
        return modifiers;
    }
    const json& names = entry["modifiers"];
    if (!names.is_array()) {
        error = whereNode(index) + ": \"modifiers\" is not a list of names";
        return modifiers;
    }
    // On a bad name the modifiers found up to there are returned together with the error, so the
    // list may be used only when `error` is still empty. The order of the list is kept, as it
    // decides the order of the stack.
    for (const json& name : names) {
        const auto found = name.is_string() ? named.find(name.get<std::string>()) : named.end();
        auto* modifier = found == named.end() ? nullptr : dynamic_cast<Modifier*>(found->second);
        if (!modifier) {
            error = whereNode(index) + ": \"modifiers\" names " + (name.is_string() ? name.get<std::string>() : "")
                    + ", which is no modifier of the description";
            return modifiers;
        }
        modifiers.push_back(modifier);
    }
    return modifiers;
}

/// A node entry's "bake": the node's texture-baking settings and the bake elements (objects of the description) it
/// renders into.
std::string setBake(const json& bake, INode* node, const NamedObjects& named, const size_t index) {
    if (!bake.is_object()) {
        return whereNode(index) + ": \"bake\" is not a JSON object";
    }
    auto* properties = static_cast<INodeBakeProperties*>(node->GetInterface(NODE_BAKE_PROPERTIES_INTERFACE));
    if (!properties) {
        return whereNode(index) + ": the node has no texture-baking settings";
    }
    const json none = json::array();
    // Both arms are existing JSON values of the same type, so `elements` is a reference to one of
    // them and the list is not copied. That is also why `none` is a variable and not a temporary.
    const json& elements = bake.contains("elements") ? bake["elements"] : none;
    if (!elements.is_array()) {
        return whereNode(index) + ": \"bake\": \"elements\" is not a list of names";
    }
    for (const json& name : elements) {
        const auto found = name.is_string() ? named.find(name.get<std::string>()) : named.end();
        auto* element = found == named.end() ? nullptr : dynamic_cast<MaxBakeElement*>(found->second);
        if (!element) {
            return whereNode(index) + ": \"bake\": \"elements\" names " +
                   (name.is_string() ? name.get<std::string>() : "") + ", which is no bake element of the description";
        }
        // Elements are added as they are checked. If a later name fails, the node already has the
        // earlier ones, and it is buildNodes that deletes the node with them.
        properties->AddBakeElement(element);
    }
    // The type is checked before value() is used, because value() falls back on its default only
    // for an absent key and throws on a value of the wrong type.
    if (bake.contains("enabled") && !bake["enabled"].is_boolean()) {
        return whereNode(index) + ": \"bake\": \"enabled\" is not true or false";
    }
    properties->SetBakeEnabled(bake.value("enabled", true) ? TRUE : FALSE);
    for (const char* whole : {"channel", "dilations"}) {
        // The range is tested as long long, before the value is narrowed to int. An unsigned
        // number too large for long long turns negative and is refused by the lower limit.
        if (bake.contains(whole) && (!bake[whole].is_number_integer() || bake[whole].get<long long>() < 0 ||
                                     bake[whole].get<long long>() > 99)) {
            return whereNode(index) + ": \"bake\": \"" + whole + "\" is not a whole number from 0 to 99";
        }
    }
    // The current setting serves as the default, so an absent key writes back what the node
    // already had.
    properties->SetBakeMapChannel(bake.value("channel", properties->GetBakeMapChannel()));
    properties->SetNDilations(bake.value("dilations", properties->GetNDilations()));
    return "";
}

/// Makes the node of one entry under the root, with its object, material, modifiers, transform and keys.
std::string buildNode(const json& entry, const NamedObjects& objects, std::map<std::string, INode*>& nodes,
                      std::vector<INode*>& made, const size_t index) {
    if (!entry.is_object()) {
        return whereNode(index) + " is not a JSON object";
    }
    // The names of the entry's object, material, modifiers and parent are all checked before the
    // node is created, so these errors leave nothing to undo. Errors after the creation rely on
    // `made`.
    Interface* ip = GetCOREInterface();
    std::string error;
    ReferenceTarget* target = namedObject(entry, "object", objects, index, error);
    auto* object = dynamic_cast<Object*>(target);
    // An absent "object" is allowed and gives a node without an object. It is an error only when
    // the name is unknown or when what it names, a material for example, is no Object.
    if (!error.empty() || (target && !object)) {
        return error.empty() ? whereNode(index) + ": \"object\" names no object that a node can hold" : error;
    }
    ReferenceTarget* material = namedObject(entry, "material", objects, index, error);
    auto* mtl = dynamic_cast<Mtl*>(material);
    if (!error.empty() || (material && !mtl)) {
        return error.empty() ? whereNode(index) + ": \"material\" names no material" : error;
    }
    const std::vector<Modifier*> modifiers = namedModifiers(entry, objects, index, error);
    if (!error.empty()) {
        return error;
    }
    if (!modifiers.empty() && !object) {
        return whereNode(index) + ": \"modifiers\" need an \"object\" to modify";
    }
    INode* parent = nullptr;
    if (entry.contains("parent")) {
        // Only nodes built before this one are in the map, so a parent must stand earlier in the
        // list than its children. This also rules out a node that is its own ancestor.
        const auto found = entry["parent"].is_string() ? nodes.find(entry["parent"].get<std::string>()) : nodes.end();
        if (found == nodes.end()) {
            return whereNode(index) + ": \"parent\" names no earlier node";
        }
        parent = found->second;
    }
    INode* node = ip->CreateObjectNode(object);
    // Recorded straight after creation: each error return below depends on it, since buildNodes
    // deletes exactly the nodes in this list.
    made.push_back(node);
    if (entry.contains("name")) {
        // emplace reports false when the name is taken, so a duplicate is refused and the earlier
        // node keeps it. A node without a name is built all the same, but no other entry, and no
        // "camera", can refer to it.
        if (!entry["name"].is_string() || !nodes.emplace(entry["name"].get<std::string>(), node).second) {
            return whereNode(index) + ": \"name\" is not a text or names an earlier node";
        }
        node->SetName(MaxStandIn::fromUtf8(entry["name"].get<std::string>()).c_str());
    }
    // Attached before the transform is set. FALSE keeps the node's matrix relative to its parent,
    // so attaching it afterwards would move the node away from the place that SetNodeTM gave it in
    // the world.
    if (parent) {
        parent->AttachChild(node, FALSE);
    }
    if (!modifiers.empty()) {
        // As the modifier stack holds them: each one added on top of those before it.
        IDerivedObject* derived = CreateDerivedObject(object);
        for (Modifier* modifier : modifiers) {
            derived->AddModifier(modifier);
        }
        node->SetObjectRef(derived);
    }
    if (mtl) {
        node->SetMtl(mtl);
    }
    if (entry.contains("transform")) {
        Matrix3 tm;
        if (!readMatrix(entry["transform"], tm)) {
            return whereNode(index) + ": \"transform\" is not four rows of three numbers";
        }
        // The target a targeted object made for its node on creation lies where the node then was (at the
        // origin): it moves with the node, so that the transform says where the node looks.
        INode* const target = node->GetTarget();
        // Has to be read before SetNodeTM. Taken afterwards it would equal `tm`, the product below
        // would reduce to the target's own matrix, and the target would stay behind.
        const Matrix3 before = node->GetNodeTM(0);
        node->SetNodeTM(0, tm);
        if (target) {
            // Matrix3 products apply from left to right: the old placement of the node is undone,
            // then the new one applied. With the node at the origin, its target at (0, 0, -50) and
            // a `tm` that moves by (10, 0, 0), the target ends at (10, 0, -50).
            Matrix3 moved = target->GetNodeTM(0) * Inverse(before) * tm;
            target->SetNodeTM(0, moved);
        }
    }
    if (entry.contains("target")) {
        float position[3] = {};
        if (!numbers(entry["target"], 3, position)) {
            return whereNode(index) + ": \"target\" is not three numbers";
        }
        // Handled after "transform", so that a position given here replaces the one the target got
        // by moving along with the node. Only the translation changes; the target keeps its
        // rotation.
        INode* const target = node->GetTarget();
        if (!target) {
            return whereNode(index) + ": \"target\" is given, but the node has no target";
        }
        Matrix3 tm = target->GetNodeTM(0);
        tm.SetTrans(Point3(position[0], position[1], position[2]));
        target->SetNodeTM(0, tm);
    }
    if (entry.contains("keys")) {
        const json& keys = entry["keys"];
        if (!keys.is_array()) {
            return whereNode(index) + ": \"keys\" is not a list";
        }
        for (const json& key : keys) {
            Matrix3 tm;
            const std::optional<TimeValue> time =
                key.is_object() && key.contains("time") ? readTicks(key["time"]) : std::nullopt;
            // The time is tested first; it is missing for a key that is no object, so the lookups
            // after it run only on an object.
            if (!time || !key.contains("transform") || !readMatrix(key["transform"], tm)) {
                return whereNode(index) + ": a key needs a whole-number \"time\" (ticks, within the time range) and "
                                          "a \"transform\"";
            }
            // With animation on, SetNodeTM makes a key at the given time; with it off, as for
            // "transform" above, it sets the node's placement as such. It is switched off again
            // after each key, so that an error return for the next key cannot leave it on.
            AnimateOn();
            node->SetNodeTM(*time, tm);
            AnimateOff();
        }
    }
    if (entry.contains("group")) {
        const json& group = entry["group"];
        // A value that is not a string compares unequal to both words and so gets the same
        // message.
        if (group != "head" && group != "member") {
            return whereNode(index) + ": \"group\" is neither \"head\" nor \"member\"";
        }
        if (group == "head") {
            node->SetGroupHead(TRUE);
        } else {
            node->SetGroupMember(TRUE);
        }
    }
    if (entry.contains("wireColor")) {
        float rgb[3] = {};
        // Written as a negated range test so that a value which is not a number would fail as
        // well.
        if (!numbers(entry["wireColor"], 3, rgb) ||
            std::any_of(std::begin(rgb), std::end(rgb), [](const float v) { return !(v >= 0.f && v <= 1.f); })) {
            return whereNode(index) + ": \"wireColor\" is not three numbers from 0 to 1";
        }
        // 3ds Max keeps a wire colour as a Windows COLORREF: red in the lowest byte, then green, then blue.
        DWORD wire = 0;
        // For (1, 0.5, 0) the red gives 255, the green 127.5 rounded to 128 and shifted by 8 bits,
        // the blue 0: the colour is 0x0080FF.
        for (int c = 0; c < 3; ++c) {
            wire |= DWORD(std::lround(rgb[c] * 255.f)) << (8 * c);
        }
        node->SetWireColor(wire);
    }
    // All three are checked before the first is applied; value() below would throw on anything but
    // true or false.
    for (const char* flag : {"groupOpen", "selected", "hidden"}) {
        if (entry.contains(flag) && !entry[flag].is_boolean()) {
            return whereNode(index) + ": \"" + flag + "\" is not true or false";
        }
    }
    if (entry.value("groupOpen", false)) {
        node->SetGroupHeadOpen(TRUE);
    }
    node->Hide(entry.value("hidden", false) ? TRUE : FALSE);
    // The 0 keeps the current selection, so that several entries can each be "selected". With a
    // nonzero argument only the last of them would remain so.
    if (entry.value("selected", false)) {
        ip->SelectNode(node, 0);
    }
    return entry.contains("bake") ? setBake(entry["bake"], node, objects, index) : "";
}

/// The render settings, checked before anything is changed.
struct RenderSettings {
    // Zero stands for a size the description does not give. Accepted sizes start at 1, so
    // buildSceneFromJson can leave the host's own size alone by testing for more than 0.
    int width = 0;
    int height = 0;
    ClassEntry* renderer = nullptr;
    /// The renderer's parameters, set on the renderer made of `renderer`.
    const json* parameters = nullptr;
    /// The node to render the view of.
    std::string camera;
    /// The map the environment shows.
    Texmap* environment = nullptr;
    /// 3ds Max's render type (GetRendType), when the description gives one.
    std::optional<int> type;
};

// Fills `settings` without touching the host: the renderer is only looked up in the class
// directory here and is made later by makeRenderer. An absent "render" is no error and leaves the
// defaults.
std::string readRenderSettings(const json& description, ClassDirectory& classes, RenderSettings& settings) {
    if (!description.contains("render")) {
        return "";
    }
    const json& render = description["render"];
    if (!render.is_object()) {
        return "\"render\" is not a JSON object";
    }
    for (const char* size : {"width", "height"}) {
        // Checked as long long before value() reads the size as int, so a number too large for int
        // is refused and not cut. The JSON integer test comes first because the comparison would
        // accept a fraction.
        if (render.contains(size) && (!render[size].is_number_integer() || render[size].get<long long>() < 1 ||
                                      render[size].get<long long>() > 65535)) {
            return std::string("render: \"") + size + "\" is not a whole number from 1 to 65535";
        }
    }
    settings.width = render.value("width", 0);
    settings.height = render.value("height", 0);
    if (render.contains("type")) {
        if (!render["type"].is_number_integer() || render["type"].get<long long>() < 0 ||
            render["type"].get<long long>() > 9) {
            return "render: \"type\" is not a render type from 0 to 9";
        }
        settings.type = render["type"].get<int>();
    }
    if (render.contains("camera")) {
        if (!render["camera"].is_string()) {
            return "render: \"camera\" is not a node name";
        }
        settings.camera = render["camera"].get<std::string>();
    }
    if (render.contains("parameters")) {
        if (!render["parameters"].is_object()) {
            return "render: \"parameters\" is not an object of parameter names";
        }
        // Points into the parsed description instead of copying it, so `settings` must not be used
        // after the description is gone. In buildSceneFromJson both live until the function
        // returns.
        settings.parameters = &render["parameters"];
    }
    if (render.contains("renderer")) {
        const json& name = render["renderer"];
        // The lookup is limited to the renderer super class, so that a class of another kind with
        // the same name is not found. makeRenderer relies on this when it casts what the class
        // creates.
        settings.renderer = name.is_string()
                                ? classes.findByName(MaxStandIn::fromUtf8(name.get<std::string>()), RENDERER_CLASS_ID)
                                : nullptr;
        if (!settings.renderer) {
            return "render: \"renderer\" names no registered renderer";
        }
    } else if (render.contains("rendererClassId")) {
        const json& id = render["rendererClassId"];
        ULONG parts[2] = {};
        // The tests depend on their order: both ids must have been read before the lookup in the
        // last one, which also stores the class it finds. A "rendererClassId" is not looked at
        // when "renderer" is given.
        if (!id.is_array() || id.size() != 2 || !readId(id[0], parts[0]) || !readId(id[1], parts[1]) ||
            !(settings.renderer = classes.FindClass(RENDERER_CLASS_ID, Class_ID(parts[0], parts[1])))) {
            return "render: \"rendererClassId\" names no registered renderer";
        }
    }
    if (settings.parameters && !settings.renderer) {
        return "render: \"parameters\" needs the \"renderer\" they are set on";
    }
    return "";
}

/// The map "environment" names, checked before anything is changed.
std::string readEnvironment(const json& description, const NamedObjects& named, RenderSettings& settings) {
    if (!description.contains("environment")) {
        return "";
    }
    const json& name = description["environment"];
    // An unknown name and an object that is no Texmap, such as a material, both leave null and
    // give the same error.
    const auto found = name.is_string() ? named.find(name.get<std::string>()) : named.end();
    settings.environment = found == named.end() ? nullptr : dynamic_cast<Texmap*>(found->second);
    return settings.environment ? "" : "\"environment\" names no map of the description";
}

/// The renderer of the description with its parameters set; null with the reason when its
/// parameters cannot be set (the renderer is then deleted again).
Renderer* makeRenderer(const RenderSettings& settings, const NamedObjects& named, const std::filesystem::path& folder,
                       std::string& error) {
    // Null with `error` still empty means that the class made nothing; null with a reason means
    // that a parameter failed. The caller words its message by that difference.
    auto* renderer = static_cast<Renderer*>(settings.renderer->CD()->Create(FALSE));
    if (!renderer || !settings.parameters) {
        return renderer;
    }
    for (const auto& [name, value] : settings.parameters->items()) {
        if (std::string reason = setParameter(renderer, name, value, named, 0, folder); !reason.empty()) {
            error = "render: " + reason;
            // No scene holds the renderer yet, so it has to be deleted here.
            renderer->DeleteThis();
            return nullptr;
        }
    }
    return renderer;
}

/// Deletes an object that `Create` made for a super class whose objects are not animatables (colour pickers, global
/// utilities, image formats), as what it is; false for the other super classes, whose objects are animatables.
bool deletedUnlessAnimatable(const SClass_ID superClass, void* const created) {
    // Create returns a void pointer, which carries no type, so the super class alone tells what it
    // points to. Casting one of these objects to Animatable would use the wrong layout. The answer
    // is true for these classes even when nothing was created, so the caller stops in either case.
    switch (superClass) {
    case COLPICK_CLASS_ID:
        if (created) {
            static_cast<ColPick*>(created)->DeleteThis();
        }
        return true;
    case GUP_CLASS_ID:
        if (created) {
            static_cast<GUP*>(created)->DeleteThis();
        }
        return true;
    case BMM_IO_CLASS_ID:
        delete static_cast<BitmapIO*>(created);
        return true;
    default:
        return false;
    }
}

/// Deletes the nodes made, last first, each with the target its object made for it.
void deleteNodes(const std::vector<INode*>& made) {
    // Parents come before their children in the list, so going backwards removes children first.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        INode* const target = (*it)->GetTarget();
        // The handle is taken while the target certainly exists. After the node is deleted the
        // pointer may be stale, while a handle can still be looked up. Zero marks a node without a
        // target.
        const AnimHandle targetHandle = target ? Animatable::GetHandleByAnim(target) : 0;
        GetCOREInterface()->DeleteNode(*it, FALSE);
        // Looked up again: the node's object may have taken its target along.
        if (targetHandle != 0) {
            GetCOREInterface()->DeleteNode(dynamic_cast<INode*>(Animatable::GetAnimByHandle(targetHandle)), FALSE);
        }
    }
}

/// Builds the nodes and XRef entries of the description under the scene's root, named in `nodes`;
/// on failure the nodes made are deleted again.
std::string buildNodes(const json& description, const NamedObjects& objects, std::map<std::string, INode*>& nodes,
                       std::vector<INode*>& made) {
    const json none = json::array();
    const json& entries = description.contains("nodes") ? description["nodes"] : none;
    const json& xrefs = description.contains("xrefs") ? description["xrefs"] : none;
    // An absent list counts as an empty one through `none`; only a value of another type is
    // refused. The message names "xrefs" when the nodes are a list, since then the other must have
    // failed.
    if (!entries.is_array() || !xrefs.is_array()) {
        return std::string("the scene description's \"") + (entries.is_array() ? "xrefs" : "nodes") +
               "\" is not a list";
    }
    // Checked here, before any node is made, although the files are added much later: addXRefs
    // runs at a point where the build can no longer be given up, and reads each entry as text
    // without a test.
    for (const json& file : xrefs) {
        if (!file.is_string()) {
            return "an XRef entry is not a file name";
        }
    }
    std::string error;
    for (size_t i = 0; i < entries.size() && error.empty(); ++i) {
        error = buildNode(entries[i], objects, nodes, made, i);
    }
    if (!error.empty()) {
        // The list is emptied after the deletion so that the caller is not left with pointers to
        // deleted nodes.
        deleteNodes(made);
        made.clear();
        return error;
    }
    return "";
}

/// Adds the XRef entries of the description to the root node (checked by buildNodes).
void addXRefs(const json& description) {
    if (!description.contains("xrefs")) {
        return;
    }
    for (const json& file : description["xrefs"]) {
        GetCOREInterface()->GetRootNode()->AddNewXRefFile(MSTR(MaxStandIn::fromUtf8(file.get<std::string>())));
    }
}

/// The objects of the description together with its nodes, for values that may name either.
NamedObjects withNodes(const NamedObjects& objects, const std::map<std::string, INode*>& nodes) {
    // Works on a copy, so the table of objects stays free of nodes. Where a node and an object
    // share a name, the node replaces the object in the result.
    NamedObjects named = objects;
    for (const auto& [name, node] : nodes) {
        named[name] = node;
    }
    return named;
}

std::string whereElement(const size_t index) {
    return "render element " + std::to_string(index + 1);
}

/// Makes the render elements of the description, with their parameters; their node parameters name
/// nodes of the description, their other references objects of it. On failure the elements made are
/// deleted again.
std::string buildRenderElements(const json& description, ClassDirectory& classes, const NamedObjects& objects,
                                const std::map<std::string, INode*>& nodes, const std::filesystem::path& folder,
                                std::vector<IRenderElement*>& made) {
    if (!description.contains("renderElements")) {
        return "";
    }
    const json& entries = description["renderElements"];
    if (!entries.is_array()) {
        return "the scene description's \"renderElements\" is not a list";
    }
    const NamedObjects named = withNodes(objects, nodes);
    std::string error;
    for (size_t i = 0; i < entries.size() && error.empty(); ++i) {
        const json& entry = entries[i];
        // The three causes of a missing element stay distinct: findClass fills `error` itself,
        // while an entry that is no object, or a class that made something else, leaves it empty
        // and gets its message below.
        ClassEntry* cls = entry.is_object() ? findClass(entry, classes, whereElement(i), error) : nullptr;
        auto* created = cls ? static_cast<Animatable*>(cls->CD()->Create(FALSE)) : nullptr;
        auto* element = dynamic_cast<IRenderElement*>(created);
        if (!element) {
            // What was made but is no render element is not in `made` yet, so the clean-up at the
            // end would miss it.
            if (created) {
                created->DeleteThis();
            }
            if (error.empty()) {
                error = whereElement(i) + (entry.is_object() ? ": its class made no render element" : " is not a JSON object");
            }
            break;
        }
        // Added before the name and the parameters are read, so that an error in either has this
        // element deleted with the others.
        made.push_back(element);
        if (entry.contains("name")) {
            if (!entry["name"].is_string()) {
                error = whereElement(i) + ": \"name\" is not a text";
                break;
            }
            element->SetElementName(MaxStandIn::fromUtf8(entry["name"].get<std::string>()).c_str());
        }
        if (entry.contains("parameters")) {
            if (!entry["parameters"].is_object()) {
                error = whereElement(i) + ": \"parameters\" is not an object of parameter names";
                break;
            }
            for (const auto& [name, value] : entry["parameters"].items()) {
                if (std::string reason = setParameter(element, name, value, named, 0, folder); !reason.empty()) {
                    error = whereElement(i) + ": " + reason;
                    // Leaves only the loop over the parameters; the outer loop ends because its
                    // condition tests `error`.
                    break;
                }
            }
        }
    }
    if (!error.empty()) {
        for (IRenderElement* element : made) {
            element->DeleteThis();
        }
        made.clear();
    }
    return error;
}

/// The material editor's sample slots the description fills (slot number to material or map),
/// checked before anything is changed.
std::string readSampleSlots(const json& description, const NamedObjects& named, std::map<int, MtlBase*>& slots) {
    if (!description.contains("sampleSlots")) {
        return "";
    }
    const json& entries = description["sampleSlots"];
    if (!entries.is_object()) {
        return "\"sampleSlots\" is not a JSON object";
    }
    for (const auto& [key, name] : entries.items()) {
        int slot = -1;
        // from_chars takes neither leading blanks nor a plus sign and stops at the first other
        // character, hence the test that it reached the end: "7" is slot 7, while "7a" and " 7"
        // are refused. "-1" is read as a number and fails the range test.
        const auto [end, failed] = std::from_chars(key.data(), key.data() + key.size(), slot);
        if (failed != std::errc() || end != key.data() + key.size() || slot < 0 || slot >= NUM_MATERIAL_SLOTS) {
            return "sampleSlots: \"" + key + "\" is not a slot number from 0 to " +
                   std::to_string(NUM_MATERIAL_SLOTS - 1);
        }
        const auto found = name.is_string() ? named.find(name.get<std::string>()) : named.end();
        auto* thing = found == named.end() ? nullptr : dynamic_cast<MtlBase*>(found->second);
        if (!thing) {
            return "sampleSlots: slot " + key + " names no material or map of the description";
        }
        slots[slot] = thing;
    }
    return "";
}

} // namespace

// Finds the registered class an entry names, either by "class" or by "classId". Whenever it
// returns null it has set `error`, beginning with `where`, so callers need no message of their
// own. "class" is preferred when both are present, and "superClass" is optional with it; "classId"
// requires "superClass", because the directory looks a Class_ID up together with its super class.
ClassEntry* findClass(const json& entry, ClassDirectory& classes, const std::string& where, std::string& error) {
    ULONG superClass = 0;
    if (entry.contains("superClass") && !readId(entry["superClass"], superClass)) {
        error = where + ": \"superClass\" is not a 32-bit id";
        return nullptr;
    }
    if (entry.contains("class")) {
        if (!entry["class"].is_string()) {
            error = where + ": \"class\" is not a text";
            return nullptr;
        }
        const std::string name = entry["class"].get<std::string>();
        // Without "superClass" the value passed on is 0.
        ClassEntry* found = classes.findByName(MaxStandIn::fromUtf8(name), superClass);
        if (!found) {
            error = where + ": no class named \"" + name + "\" is registered";
        }
        return found;
    }
    if (!entry.contains("classId")) {
        error = where + ": it names no class (\"class\" or \"classId\")";
        return nullptr;
    }
    const json& id = entry["classId"];
    ULONG a = 0;
    ULONG b = 0;
    if (!id.is_array() || id.size() != 2 || !readId(id[0], a) || !readId(id[1], b)) {
        error = where + ": \"classId\" is not two 32-bit ids";
        return nullptr;
    }
    if (!entry.contains("superClass")) {
        error = where + ": \"classId\" needs \"superClass\"";
        return nullptr;
    }
    ClassEntry* found = classes.FindClass(superClass, Class_ID(a, b));
    if (!found) {
        char text[80];
        std::snprintf(text, sizeof(text), ": no class with super class 0x%X and Class_ID (0x%X, 0x%X) is registered",
                      unsigned(superClass), unsigned(a), unsigned(b));
        error = where + text;
    }
    return found;
}

// Builds everything the description holds, or nothing of it: `scene`, `names` and `renderCamera`
// are written only after the last step that can fail, so on an error they keep what they had.
// Objects and the renderer are released through `made`, nodes and render elements by explicit
// deletion. `names` and `renderCamera` may be null when the caller has no use for them. `folder`
// is where relative file names start.
std::string buildSceneFromJson(const std::string& text, ClassDirectory& classes, MaxStandIn::Scene& scene,
                               NamedObjects* names, const std::filesystem::path& folder, INode** renderCamera) {
    json description;
    if (std::string error = parseJson(text, "the scene description", description); !error.empty()) {
        return error;
    }
    if (!description.is_object() || !description.contains("objects") || !description["objects"].is_array()) {
        return "the scene description has no \"objects\" list";
    }
    const json& entries = description["objects"];
    // What is made is held here until all of it is built: on failure, releasing it deletes it all.
    MaxStandIn::Scene made;
    NamedObjects named;
    std::vector<ReferenceTarget*> objects;
    for (size_t i = 0; i < entries.size(); ++i) {
        const json& entry = entries[i];
        if (!entry.is_object()) {
            return where(i) + " is not a JSON object";
        }
        std::string error;
        ClassEntry* cls = findClass(entry, classes, where(i), error);
        if (!cls) {
            return error;
        }
        const std::string noSceneObject = where(i) + ": its class made no object that can be held in a scene";
        void* const createdAs = cls->CD()->Create(FALSE);
        // Must run before the cast below, which is valid only for super classes whose objects are
        // animatables.
        if (deletedUnlessAnimatable(cls->CD()->SuperClassID(), createdAs)) {
            return noSceneObject;
        }
        auto* created = static_cast<Animatable*>(createdAs);
        auto* object = dynamic_cast<ReferenceTarget*>(created);
        if (!object) {
            // An animatable that is no reference target cannot be held by `made`, so it is deleted
            // at once.
            if (created) {
                created->DeleteThis();
            }
            return noSceneObject;
        }
        made.add(object);
        // Parallel to `entries`: each entry adds one object or ends the build, so objects[i]
        // belongs to entries[i] in the loops below.
        objects.push_back(object);
        if (entry.contains("name") &&
            (!entry["name"].is_string() || !named.emplace(entry["name"].get<std::string>(), object).second)) {
            return where(i) + ": \"name\" is not a text or names an earlier object";
        }
    }
    // A loop of its own, begun once every object exists, so that an entry may refer to one that
    // comes after it.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (std::string error = linkReferences(entries[i], objects[i], named, i); !error.empty()) {
            return error;
        }
        // Node parameters are left out here and set after buildNodes, when their names can be
        // resolved.
        if (std::string error = setParameters(entries[i], objects[i], named, folder, i, ParameterPass::OTHERS);
            !error.empty()) {
            return error;
        }
        if (std::string error = setShadowGenerator(entries[i], objects[i], named, i); !error.empty()) {
            return error;
        }
        if (std::string error = setMesh(entries[i], objects[i], folder, i); !error.empty()) {
            return error;
        }
    }
    RenderSettings render;
    if (std::string error = readRenderSettings(description, classes, render); !error.empty()) {
        return error;
    }
    if (std::string error = readEnvironment(description, named, render); !error.empty()) {
        return error;
    }
    std::map<int, MtlBase*> slots;
    if (std::string error = readSampleSlots(description, named, slots); !error.empty()) {
        return error;
    }
    Renderer* renderer = nullptr;
    if (render.renderer) {
        std::string error;
        if (!(renderer = makeRenderer(render, named, folder, error))) {
            return error.empty() ? "render: the renderer class made no renderer" : error;
        }
        // Held by `made` from here on, so that a failure in the nodes or the render elements
        // deletes the renderer too.
        made.add(renderer);
    }
    std::map<std::string, INode*> nodes;
    std::vector<INode*> madeNodes;
    // Comes after the objects have their references, parameters and meshes, so nodes are made of
    // finished objects. On failure buildNodes has already deleted what it made.
    if (std::string error = buildNodes(description, named, nodes, madeNodes); !error.empty()) {
        return error;
    }
    const NamedObjects namedWithNodes = withNodes(named, nodes);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (std::string error =
                setParameters(entries[i], objects[i], namedWithNodes, folder, i, ParameterPass::NODES);
            !error.empty()) {
            // Nodes are not held by `made`, so from here to the last check each error return has
            // to delete them itself. A new step that can fail needs the same call.
            deleteNodes(madeNodes);
            return error;
        }
    }
    INode* camera = nullptr;
    // An empty name counts as no camera. The search covers the nodes only, so a camera object has
    // to be named through the node that holds it.
    if (!render.camera.empty()) {
        const auto found = nodes.find(render.camera);
        if (found == nodes.end()) {
            deleteNodes(madeNodes);
            return "render: \"camera\" names no node";
        }
        camera = found->second;
    }
    std::vector<IRenderElement*> elements;
    // The last step that can fail. It deletes its own elements on an error, which leaves the nodes
    // to be deleted here.
    if (std::string error = buildRenderElements(description, classes, named, nodes, folder, elements); !error.empty()) {
        deleteNodes(madeNodes);
        return error;
    }
    // From here on nothing returns an error, which is why the changes to the host's own settings
    // are gathered below. A step that can fail belongs above this line, or its failure would leave
    // the host half changed.
    addXRefs(description);
    Interface* ip = GetCOREInterface();
    for (IRenderElement* element : elements) {
        GetCurRenderElementMgr()->AddRenderElement(element);
    }
    if (render.environment) {
        ip->SetEnvironmentMap(render.environment);
        ip->SetUseEnvironmentMap(TRUE);
    }
    // Written even when the description names no camera: the caller then gets null and does not
    // keep an older node.
    if (renderCamera) {
        *renderCamera = camera;
    }
    for (const auto& [slot, thing] : slots) {
        ip->PutMtlToMtlEditor(thing, slot);
    }
    // Sizes and the render type that the description leaves out are not touched, so the host keeps
    // its current ones.
    if (render.width > 0) {
        ip->SetRendWidth(render.width);
    }
    if (render.height > 0) {
        ip->SetRendHeight(render.height);
    }
    if (render.type) {
        ip->SetRendType(*render.type);
    }
    if (renderer) {
        ip->AssignRenderer(RS_Production, renderer);
    }
    // Handed over while `made` still holds them. `made` lets go when the function returns, so
    // without this step the objects would lose the holder that kept them during the build.
    for (ReferenceTarget* object : objects) {
        scene.add(object);
    }
    // Only the objects are handed out, not the nodes: `named` is passed on, not `namedWithNodes`.
    // It is moved from, so nothing may look a name up in it after this.
    if (names) {
        *names = std::move(named);
    }
    return "";
}

} // namespace MaxHost
