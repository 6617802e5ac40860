#include "Host.h"

#include "CommandLine.h"
#include "PluginFiles.h"
#include "SceneDescription.h"

#include <maxsdk/Interface.h>
#include <maxsdk/Notify.h>
#include <maxsdk/SceneText.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace MaxHost {

namespace {

using MaxStandIn::toUtf8;

std::string hex32(const unsigned long value, const int width) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%0*lX", width, value & 0xFFFFFFFFul);
    return text;
}

std::string text(const MCHAR* value) {
    return value ? toUtf8(value) : std::string();
}

/// One line per file, and one per class of a loaded file (starting with a tab).
void printFile(std::ostream& out, const std::string& path, const MaxStandIn::DllLoadResult& result, DllDesc* dll) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (!result.loaded()) {
        out << name << "\terror: " << toUtf8(result.error) << '\n';
        return;
    }
    out << name << '\t' << text(dll->Description()) << '\t' << hex32(dll->GetVersion(), 8) << '\t'
        << dll->NumberOfClasses() << '\n';
    for (int i = 0; i < dll->NumberOfClasses(); ++i) {
        ClassDesc* cd = (*dll)[i];
        const Class_ID id = cd->ClassID();
        out << '\t' << text(cd->ClassName()) << '\t' << hex32(cd->SuperClassID(), 0) << '\t' << hex32(id.PartA(), 8)
            << ' ' << hex32(id.PartB(), 8) << '\t' << text(cd->Category()) << '\n';
    }
    for (const std::wstring& note : result.notes) {
        out << "\tnote: " << toUtf8(note) << '\n';
    }
}

bool readFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

/// Builds the scene from a JSON description (".json") or a saved stand-in scene (any other name).
std::string buildScene(const std::string& path, ClassDirectory& classes, MaxStandIn::Scene& scene) {
    std::string content;
    if (!readFile(path, content)) {
        return "cannot read the scene \"" + path + "\"";
    }
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string error =
        extension == ".json" ? buildSceneFromJson(content, classes, scene)
                             : toUtf8(scene.load(std::vector<std::uint8_t>(content.begin(), content.end()), classes));
    return error.empty() ? error : "the scene \"" + path + "\" cannot be built: " + error;
}

/// Loads, lists and builds; the first failure is returned. Shutting down is the caller's.
std::string runSession(const Options& options, DllDir& dlls, MaxStandIn::Scene& scene, std::ostream& out) {
    struct Loaded {
        std::string path;
        MaxStandIn::DllLoadResult result;
        DllDesc* dll;
    };
    std::vector<Loaded> loaded;
    for (const std::string& folder : options.pluginFolders) {
        PluginFiles files = findPluginFiles(folder);
        if (!files.error.empty()) {
            return files.error;
        }
        for (const std::string& path : files.paths) {
            MaxStandIn::DllLoadResult result = dlls.loadDll(MaxStandIn::fromUtf8(path));
            DllDesc* dll = result.loaded() ? dlls[dlls.Count() - 1] : nullptr;
            loaded.push_back({path, std::move(result), dll});
        }
    }
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    if (options.list) {
        for (const Loaded& file : loaded) {
            printFile(out, file.path, file.result, file.dll);
        }
    }
    if (options.scene) {
        if (std::string error = buildScene(*options.scene, dlls.ClassDir(), scene); !error.empty()) {
            return error;
        }
        out << "scene\t" << scene.roots().size() << " objects\n";
    }
    if (options.commands) {
        return "cannot run the commands \"" + *options.commands +
               "\": commands need the scene half of the SDK, which does not exist yet";
    }
    if (options.render) {
        return "cannot render to \"" + *options.render + "\": no renderer exists yet";
    }
    return "";
}

} // namespace

int runHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        err << "maxhost: " << parsed.error << " (" << USAGE << ")\n";
        return 2;
    }
    const int registrationsBefore = MaxStandIn::notificationRegistrationCount();
    DllDir& dlls = GetCOREInterface()->GetDllDir();
    std::string failure;
    const long liveBefore = Animatable::LiveCount();
    {
        MaxStandIn::Scene scene;
        try {
            failure = runSession(parsed.options, dlls, scene, out);
        } catch (const std::exception& e) {
            failure = std::string("a plug-in raised an exception: ") + e.what();
        } catch (...) {
            failure = "a plug-in raised an exception";
        }
        // The scene's objects are the plug-ins' and go before the plug-ins do.
        scene.clear();
    }
    BroadcastNotification(NOTIFY_SYSTEM_SHUTDOWN);
    const std::vector<std::wstring> problems = dlls.unloadAll();
    const long leakedObjects = Animatable::LiveCount() - liveBefore;
    if (failure.empty() && !problems.empty()) {
        failure = "shutdown: " + toUtf8(problems.front());
    }
    const int leftOver = MaxStandIn::notificationRegistrationCount() - registrationsBefore;
    if (failure.empty() && leftOver > 0) {
        failure = "shutdown: " + std::to_string(leftOver) +
                  (leftOver == 1 ? " notification registration was" : " notification registrations were") +
                  " not undone";
    } else if (failure.empty() && leftOver < 0) {
        failure = "shutdown: the plug-ins removed " + std::to_string(-leftOver) +
                  " notification registrations they had not made";
    }
    if (!failure.empty()) {
        err << "maxhost: " << failure << '\n';
        return 1;
    }
    if (leakedObjects > 0) {
        err << "maxhost: warning: " << leakedObjects << " objects made by the plug-ins were not deleted\n";
    }
    return 0;
}

} // namespace MaxHost
