/*
 * Sets the intensity and color of lights and the field of view of cameras through the GenLight and
 * GenCamera interfaces, with names compared without case. The result has three states: nullopt
 * when the object and name match nothing here, an empty string when the value was set, and
 * otherwise the reason it was refused.
 */
#include "StandardProperties.h"

#include <maxsdk/Camera.h>
#include <maxsdk/Light.h>

#include <strings.h>

namespace MaxHost {

namespace {

bool named(const std::string& name, const char* expected) {
    return strcasecmp(name.c_str(), expected) == 0;
}

// The count must match exactly: for 3, [1, 0.5, 0] passes, while [1, 0.5] and [1, 0.5, "0"] do
// not.
bool isNumbers(const nlohmann::json& value, const size_t count) {
    if (!value.is_array() || value.size() != count) {
        return false;
    }
    for (const nlohmann::json& item : value) {
        if (!item.is_number()) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> setStandardProperty(ReferenceTarget* object, const std::string& name,
                                               const nlohmann::json& value, const TimeValue t) {
    // A null object fails both casts and ends in nullopt.
    if (auto* light = dynamic_cast<GenLight*>(object)) {
        if (named(name, "multiplier")) {
            // Checked first because get<float>() throws on a string, for example.
            if (!value.is_number()) {
                return "parameter \"" + name + "\" needs a number";
            }
            light->SetIntensity(t, value.get<float>());
            return std::string();
        }
        if (named(name, "rgb")) {
            if (!isNumbers(value, 3)) {
                return "parameter \"" + name + "\" needs three numbers";
            }
            Point3 rgb(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
            light->SetRGBColor(t, rgb);
            return std::string();
        }
    }
    if (auto* camera = dynamic_cast<GenCamera*>(object); camera && named(name, "fov")) {
        if (!value.is_number()) {
            return "parameter \"" + name + "\" needs a number";
        }
        camera->SetFOV(t, value.get<float>());
        return std::string();
    }
    return std::nullopt;
}

} // namespace MaxHost
