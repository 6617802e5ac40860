#include "VantorMax/core/MaxTelemetryHelpers.h"

#include "max.h"

namespace Tulmar::Vantor {

namespace {

/// `path` as a script string literal: backslashes and double quotes escaped, so that no folder or file name
/// ("C:\tools\new.dll") turns into control characters or ends the literal early.
String scriptStringLiteral(const String& path) {
    String literal(u"\"");
    for (i32 i = 0; i < path.size(); ++i) {
        if (path[i] == u'\\' || path[i] == u'"') {
            literal += u'\\';
        }
        literal += path[i];
    }
    return literal + u"\"";
}

} // namespace

Optional<String> getFileVersion(const String& path) {
    const String script = String(u"getFileVersion ") + scriptStringLiteral(path);
    FPValue result;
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
