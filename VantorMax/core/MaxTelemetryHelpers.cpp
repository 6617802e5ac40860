/*
 * Asks 3ds Max for file versions through MAXScript and uses them to describe the host program and
 * the loaded plug-ins. A version that cannot be read stays empty, and the entry is reported
 * without it.
 */
#include "VantorMax/core/MaxTelemetryHelpers.h"

#include "VantorMaxShared/rendererTools/RendererMaxUtils.h"

#include "max.h"

namespace Tulmar::Vantor {

Optional<String> getFileVersion(const String& path) {
    const String script = String(u"getFileVersion ") + scriptStringLiteral(path);
    FPValue result;
    // The result type is checked before the string member is used, because FPValue is a union and
    // other types fill it differently.
    if (!ExecuteMAXScriptScript(script.toWide().c_str(), FALSE, &result) ||
        (result.type != TYPE_STRING && result.type != TYPE_FILENAME) || result.s == nullptr) {
        return NONE;
    }
    // 3ds Max answers the file version and the product version, separated by a tab.
    String version(result.s);
    const i32 tab = version.find(u"\t");
    if (tab >= 0) {
        version = version.substring(0, tab);
    }
    return version.replaceAll(u",", u".");
}

namespace MaxTelemetryHelpers {

Telemetry::NamedVersion hostInfo() {
    return Telemetry::NamedVersion{u"3ds Max", getFileVersion(u"$max/3dsmax.exe")};
}

Stack<Telemetry::NamedVersion> loadedPlugins() {
    DllDir& directory = GetCOREInterface()->GetDllDir();
    Stack<Telemetry::NamedVersion> plugins;
    plugins.reserve(directory.Count());
    for (i32 i = 0; i < directory.Count(); ++i) {
        const DllDesc* const dll = directory[i];
        Optional<String> version = getFileVersion(String(dll->GetFullPath()));
        plugins.push(Telemetry::NamedVersion{String(dll->GetFileName()), std::move(version)});
    }
    return plugins;
}

} // namespace MaxTelemetryHelpers

} // namespace Tulmar::Vantor
