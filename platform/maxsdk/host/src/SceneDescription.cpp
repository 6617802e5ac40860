#include "SceneDescription.h"

#include <iparamb2.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/SceneText.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>

namespace MaxHost {

namespace {

using nlohmann::json;

/// A class or super class id: a number, or a string in decimal or "0x" hexadecimal.
bool readId(const json& value, ULONG& id) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        id = ULONG(number);
        return number <= 0xFFFFFFFFu;
    }
    if (!value.is_string()) {
        return false;
    }
    const std::string text = value.get<std::string>();
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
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
        number = number * (hex ? 16 : 10) + std::uint64_t(digit);
    }
    id = ULONG(number);
    return number <= 0xFFFFFFFFu;
}

std::string where(const size_t index) {
    return "object " + std::to_string(index + 1);
}

/// The class an entry names, or the reason it names none.
ClassEntry* findClass(const json& entry, ClassDirectory& classes, const size_t index, std::string& error) {
    ULONG superClass = 0;
    if (entry.contains("superClass") && !readId(entry["superClass"], superClass)) {
        error = where(index) + ": \"superClass\" is not a 32-bit id";
        return nullptr;
    }
    if (entry.contains("class")) {
        if (!entry["class"].is_string()) {
            error = where(index) + ": \"class\" is not a text";
            return nullptr;
        }
        const std::string name = entry["class"].get<std::string>();
        ClassEntry* found = classes.findByName(MaxStandIn::fromUtf8(name), superClass);
        if (!found) {
            error = where(index) + ": no class named \"" + name + "\" is registered";
        }
        return found;
    }
    if (!entry.contains("classId")) {
        error = where(index) + ": it names no class (\"class\" or \"classId\")";
        return nullptr;
    }
    const json& id = entry["classId"];
    ULONG a = 0;
    ULONG b = 0;
    if (!id.is_array() || id.size() != 2 || !readId(id[0], a) || !readId(id[1], b)) {
        error = where(index) + ": \"classId\" is not two 32-bit ids";
        return nullptr;
    }
    if (!entry.contains("superClass")) {
        error = where(index) + ": \"classId\" needs \"superClass\"";
        return nullptr;
    }
    ClassEntry* found = classes.FindClass(superClass, Class_ID(a, b));
    if (!found) {
        char text[80];
        std::snprintf(text, sizeof(text), ": no class with super class 0x%X and Class_ID (0x%X, 0x%X) is registered",
                      unsigned(superClass), unsigned(a), unsigned(b));
        error = where(index) + text;
    }
    return found;
}

using NamedObjects = std::map<std::string, ReferenceTarget*>;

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
            slot = std::stoi(slotText, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != slotText.size() || slot < 0 || slot >= object->NumRefs()) {
            return where(index) + ": reference \"" + slotText + "\" is not a slot of its class (it has " +
                   std::to_string(object->NumRefs()) + ")";
        }
        const auto target = targetName.is_string() ? named.find(targetName.get<std::string>()) : named.end();
        if (target == named.end()) {
            return where(index) + ": reference " + slotText + " names no object of the description";
        }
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
    case TYPE_MTL:
    case TYPE_TEXMAP:
    case TYPE_REFTARG:
    case TYPE_INODE:
        return "the name of an object of the description, or null";
    default:
        return "a number";
    }
}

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
                const NamedObjects& named, bool& loop) {
    float v[4] = {};
    switch (type) {
    case TYPE_FLOAT:
    case TYPE_ANGLE:
    case TYPE_PCNT_FRAC:
    case TYPE_WORLD:
    case TYPE_COLOR_CHANNEL:
        return value.is_number() && block->SetValue(id, 0, value.get<float>(), tab);
    case TYPE_INT:
    case TYPE_TIMEVALUE:
        return value.is_number_integer() && block->SetValue(id, 0, value.get<int>(), tab);
    case TYPE_BOOL:
        return value.is_boolean() && block->SetValue(id, 0, value.get<bool>() ? TRUE : FALSE, tab);
    case TYPE_RGBA:
        return numbers(value, 3, v) && block->SetValue(id, 0, Color(v[0], v[1], v[2]), tab);
    case TYPE_POINT3:
        return numbers(value, 3, v) && block->SetValue(id, 0, Point3(v[0], v[1], v[2]), tab);
    case TYPE_FRGBA:
        return numbers(value, 4, v) && block->SetValue(id, 0, AColor(v[0], v[1], v[2], v[3]), tab);
    case TYPE_STRING:
    case TYPE_FILENAME:
        return value.is_string() && block->SetValue(id, 0, MaxStandIn::fromUtf8(value.get<std::string>()).c_str(), tab);
    case TYPE_MTL:
    case TYPE_TEXMAP:
    case TYPE_REFTARG:
    case TYPE_INODE: {
        if (value.is_null()) {
            return block->SetValue(id, 0, static_cast<ReferenceTarget*>(nullptr), tab);
        }
        const auto target = value.is_string() ? named.find(value.get<std::string>()) : named.end();
        if (target != named.end() && MaxStandIn::wouldLoop(block, target->second)) {
            loop = true;
            return false;
        }
        return target != named.end() && block->SetValue(id, 0, target->second, tab);
    }
    default:
        return false;
    }
}

/// Sets the values of "parameters", found by internal name in the object's parameter blocks.
std::string setParameters(const json& entry, ReferenceTarget* object, const NamedObjects& named, const size_t index) {
    if (!entry.contains("parameters")) {
        return "";
    }
    const json& parameters = entry["parameters"];
    if (!parameters.is_object()) {
        return where(index) + ": \"parameters\" is not an object of parameter names";
    }
    for (const auto& [name, value] : parameters.items()) {
        const std::wstring wideName = MaxStandIn::fromUtf8(name);
        IParamBlock2* block = nullptr;
        int paramIndex = -1;
        for (int b = 0; b < object->NumParamBlocks() && paramIndex < 0; ++b) {
            block = object->GetParamBlock(b);
            paramIndex = block ? block->GetDesc()->NameToIndex(wideName.c_str()) : -1;
        }
        if (paramIndex < 0) {
            return where(index) + ": its class has no parameter \"" + name + "\"";
        }
        const ParamID id = block->GetDesc()->IndextoID(paramIndex);
        const int type = block->GetParameterType(id);
        const int base = base_type(type);
        bool fits = true;
        bool loop = false;
        if (is_tab(type)) {
            fits = value.is_array() && block->SetCount(id, int(value.size())) == int(value.size());
            for (size_t k = 0; fits && k < value.size(); ++k) {
                fits = setElement(block, id, base, value[k], int(k), named, loop);
            }
        } else {
            fits = setElement(block, id, base, value, 0, named, loop);
        }
        if (loop) {
            return where(index) + ": parameter \"" + name + "\" would close a loop of references";
        }
        if (!fits) {
            return where(index) + ": parameter \"" + name + "\" needs " + (is_tab(type) ? "a list of " : "") +
                   expectedValue(base) + " that its block accepts";
        }
    }
    return "";
}

} // namespace

std::string buildSceneFromJson(const std::string& text, ClassDirectory& classes, MaxStandIn::Scene& scene) {
    const json description = json::parse(text, nullptr, false);
    if (description.is_discarded()) {
        return "the scene description is not valid JSON";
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
        ClassEntry* cls = findClass(entry, classes, i, error);
        if (!cls) {
            return error;
        }
        auto* created = static_cast<Animatable*>(cls->CD()->Create(FALSE));
        auto* object = dynamic_cast<ReferenceTarget*>(created);
        if (!object) {
            if (created) {
                created->DeleteThis();
            }
            return where(i) + ": its class made no object that can be held in a scene";
        }
        made.add(object);
        objects.push_back(object);
        if (entry.contains("name") &&
            (!entry["name"].is_string() || !named.emplace(entry["name"].get<std::string>(), object).second)) {
            return where(i) + ": \"name\" is not a text or names an earlier object";
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (std::string error = linkReferences(entries[i], objects[i], named, i); !error.empty()) {
            return error;
        }
        if (std::string error = setParameters(entries[i], objects[i], named, i); !error.empty()) {
            return error;
        }
    }
    for (ReferenceTarget* object : objects) {
        scene.add(object);
    }
    return "";
}

} // namespace MaxHost
