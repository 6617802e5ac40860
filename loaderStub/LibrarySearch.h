#pragma once

#include <string>

namespace Tulmar::Vantor::LoaderStub {

/// What one build of the stub stands for: the plug-in's base name ("VantorMax") and the 3ds Max version ("2015").
struct StubIdentity {
    std::wstring baseName;
    std::wstring version;
};

/// "VANTOR_3DSMAX_<version>_LOAD_PATH": shared by the renderer's and the scene objects' stub of one version.
std::wstring loadPathVariableName(const std::wstring& version);
/// "Vantor3dsMax<version>LoadPath", a value under HKEY_LOCAL_MACHINE\Software\VantorRenderer.
std::wstring registryValueName(const std::wstring& version);
/// "<baseName>_Release-<version>.dll".
std::wstring libraryFileName(const StubIdentity& identity);

/// The folder named by the load-path variable: blanks around it and one pair of enclosing double quotes removed;
/// empty when the variable is missing.
std::wstring readLoadPathVariable(const std::wstring& name);
/// A string value of a registry key given as "ROOT\sub\key" (or "ROOT/sub/key"); empty on any error.
std::wstring readRegistryString(const std::wstring& keyText, const std::wstring& valueName);
/// "<program files>/Vantor/Vantor Renderer for 3ds Max/<version>", empty when no program-files folder is known.
std::wstring programFilesCandidate(const std::wstring& version);

/// The full path of the plug-in library: the first of the variable's folder, the registry's folder and the
/// program-files folder that holds the library file; empty when none does. A candidate that the system refuses
/// to examine (for example access denied) is skipped like a missing one.
std::wstring findPluginLibrary(const StubIdentity& identity);

} // namespace Tulmar::Vantor::LoaderStub
