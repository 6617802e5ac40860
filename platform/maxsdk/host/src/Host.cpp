#include "Host.h"

#include "Answers.h"
#include "CommandLine.h"
#include "Commands.h"
#include "ErrorWindowEcho.h"
#include "HostSettings.h"
#include "PluginFiles.h"
#include "Render.h"
#include "SceneDescription.h"
#include "Session.h"
#include "Summary.h"

#include <maxsdk/INode.h>
#include <maxsdk/Interface.h>
#include <maxsdk/MtlEditorPreview.h>
#include <maxsdk/RenderElements.h>
#include <maxsdk/Renderer.h>
#include <maxsdk/SceneText.h>
#include <maxsdk/Version.h>

#include <tulmar/io/Files.h>
#include <tulmar/thread/MainThread.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include <unistd.h>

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

/// A file built against another 3ds Max release than the host's: the host loads it, and it has no part here.
bool forOtherRelease(DllDesc* dll) {
    return (dll->GetVersion() >> 16) != (Get3DSMAXVersion() >> 16);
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
    if (forOtherRelease(dll)) {
        out << "\tnote: not for this 3ds Max version\n";
    }
}

/// The host's inputs (scenes, answers, commands) are small next to this; a pipe or a device is refused.
constexpr std::int64_t MAX_INPUT_BYTES = std::int64_t(256) << 20;

/// The whole file into `content`; empty on success, else the system's text for why it cannot be read.
std::string readFile(const std::string& path, std::string& content) {
    Tulmar::Expected<std::string> bytes = Tulmar::Io::readWholeFile(Tulmar::Io::Path::fromNative(path), MAX_INPUT_BYTES);
    if (!bytes) {
        return bytes.error().asUtf8();
    }
    content = std::move(bytes).value();
    return "";
}

/// The nodes under `node`, itself not counted.
int countNodes(INode* node) {
    int count = 0;
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        count += 1 + countNodes(node->GetChildNode(i));
    }
    return count;
}

void appendName(std::string& list, const std::string& name) {
    list += (list.empty() ? "" : ", ") + name;
}

/// For a person: the files that gave classes, and those that loaded but gave none, which are no failure:
/// files built for another 3ds Max version apart from files of this version that found nothing to give
/// (a loader stub without its library says so in its own description, given with its name).
void printLoadedFiles(std::ostream& out, const std::vector<std::pair<std::string, DllDesc*>>& files) {
    std::string used;
    std::string otherRelease;
    std::string empty;
    for (const auto& [path, dll] : files) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (!dll) {
            continue;
        }
        const int classes = dll->NumberOfClasses();
        if (classes > 0) {
            appendName(used, name + " (" + std::to_string(classes) + (classes == 1 ? " class)" : " classes)"));
        } else if (forOtherRelease(dll)) {
            appendName(otherRelease, name);
        } else {
            appendName(empty, name + " (\"" + text(dll->Description()) + "\")");
        }
    }
    out << "Plug-ins loaded: " << (used.empty() ? "none" : used) << '\n';
    if (!otherRelease.empty()) {
        out << "  not for this 3ds Max version: " << otherRelease << '\n';
    }
    if (!empty.empty()) {
        out << "  loaded without classes: " << empty << '\n';
    }
}

/// Builds the scene from a JSON description (".json") or a saved stand-in scene (any other name); a
/// root node read from a file becomes the scene's root.
std::string buildScene(const std::string& path, ClassDirectory& classes, MaxStandIn::Scene& scene,
                       NamedObjects& named, INode*& camera) {
    std::string content;
    if (const std::string reason = readFile(path, content); !reason.empty()) {
        return "cannot read the scene \"" + path + "\": " + reason;
    }
    std::string error;
    if (lowered(std::filesystem::path(path).extension().string()) == ".json") {
        // A bare file name is in the current folder: its assets are found beside it there.
        error = buildSceneFromJson(content, classes, scene, &named,
                                   std::filesystem::absolute(std::filesystem::path(path)).parent_path(), &camera);
    } else {
        error = toUtf8(scene.load(std::vector<std::uint8_t>(content.begin(), content.end()), classes));
        const std::vector<ReferenceTarget*> roots = scene.roots();
        auto* root = roots.empty() ? nullptr : dynamic_cast<INode*>(roots.front());
        if (error.empty() && root && root->IsRootNode()) {
            MaxStandIn::adoptRootNode(root);
        }
    }
    return error.empty() ? error : "the scene \"" + path + "\" cannot be built: " + error;
}

/// Writes the scene's root node and its free objects to a scene file.
std::string saveScene(const std::string& path, MaxStandIn::Scene& scene) {
    MaxStandIn::Scene saved;
    saved.add(GetCOREInterface()->GetRootNode());
    for (ReferenceTarget* object : scene.roots()) {
        saved.add(object);
    }
    const MaxStandIn::SceneSaveResult result = saved.save();
    if (!result.error.empty()) {
        return "cannot save the scene to \"" + path + "\": " + toUtf8(result.error);
    }
    const Tulmar::Expected<void> written = Tulmar::Io::rewriteWholeFile(
        Tulmar::Io::Path::fromNative(path), std::string(result.bytes.begin(), result.bytes.end()));
    return written ? "" : "cannot write the scene file \"" + path + "\": " + written.error().asUtf8();
}

/// The objects the scene holds apart from its root node.
size_t freeObjects(MaxStandIn::Scene& scene) {
    size_t count = 0;
    for (ReferenceTarget* object : scene.roots()) {
        count += object != GetCOREInterface()->GetRootNode() ? 1 : 0;
    }
    return count;
}

/// Loads, lists, builds, saves, runs the commands and renders, pumping the main-thread queue
/// between the steps; the first failure is returned. Shutting down is the caller's.
std::string runSession(const Options& options, Session& session, MaxStandIn::Scene& scene, std::ostream& out) {
    ErrorWindowEcho messages;
    DllDir& dlls = GetCOREInterface()->GetDllDir();
    struct Loaded {
        std::string path;
        MaxStandIn::DllLoadResult result;
        DllDesc* dll;
    };
    std::vector<Loaded> loaded;
    std::string answers;
    if (options.answers) {
        if (const std::string reason = readFile(*options.answers, answers); !reason.empty()) {
            return "cannot read the answer file \"" + *options.answers + "\": " + reason;
        }
        if (std::string error = feedEarlyAnswers(answers); !error.empty()) {
            return "the answer file \"" + *options.answers + "\": " + error;
        }
    }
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
    session.startUp();
    Tulmar::pumpMainThread();
    if (options.list) {
        for (const Loaded& file : loaded) {
            printFile(out, file.path, file.result, file.dll);
        }
    }
    if (options.summary) {
        std::vector<std::pair<std::string, DllDesc*>> files;
        for (const Loaded& file : loaded) {
            files.emplace_back(file.path, file.dll);
            if (!file.result.loaded()) {
                out << "Could not load " << std::filesystem::path(file.path).filename().string() << ": "
                    << toUtf8(file.result.error) << '\n';
            }
        }
        printLoadedFiles(out, files);
    }
    if (!options.scene) {
        return "";
    }
    NamedObjects named;
    INode* camera = nullptr;
    if (std::string error = buildScene(*options.scene, dlls.ClassDir(), scene, named, camera); !error.empty()) {
        return error;
    }
    if (options.answers) {
        if (std::string error = feedSceneAnswers(answers); !error.empty()) {
            return "the answer file \"" + *options.answers + "\": " + error;
        }
    }
    if (options.summary) {
        out << "Scene built: " << *options.scene << '\n';
    } else {
        out << "scene\t" << freeObjects(scene) << " objects\t" << countNodes(GetCOREInterface()->GetRootNode())
            << " nodes\n";
    }
    Tulmar::pumpMainThread();
    messages.printNew(out, options.summary);
    if (options.save) {
        if (std::string error = saveScene(*options.save, scene); !error.empty()) {
            return error;
        }
        out << "saved\t" << *options.save << '\n';
    }
    if (options.commands) {
        std::string content;
        if (const std::string reason = readFile(*options.commands, content); !reason.empty()) {
            return "cannot read the command file \"" + *options.commands + "\": " + reason;
        }
        if (std::string error = runCommands(content, session, named, out); !error.empty()) {
            return "the command file \"" + *options.commands + "\": " + error;
        }
        Tulmar::pumpMainThread();
        messages.printNew(out, options.summary);
    }
    if (options.render) {
        if (options.size) {
            GetCOREInterface()->SetRendWidth(options.size->first);
            GetCOREInterface()->SetRendHeight(options.size->second);
        }
        ProgressBar bar(out, options.summary && &out == &std::cout && isatty(STDOUT_FILENO));
        RenderRun run;
        run.camera = camera;
        run.progress = &bar;
        run.quiet = options.summary;
        const std::string error = renderScene(*options.render, session, out, run);
        bar.finish(error.empty());
        Tulmar::pumpMainThread();
        messages.printNew(out, options.summary);
        if (!error.empty()) {
            return "cannot render to \"" + *options.render + "\": " + error;
        }
        if (options.saveFrame) {
            if (std::string reason = saveRenderedFrame(*options.saveFrame, options.saveFormat.value_or(""), session); !reason.empty()) {
                return "cannot save the frame to \"" + *options.saveFrame + "\": " + reason;
            }
            run.written.push_back(*options.saveFrame);
            if (!options.summary) {
                out << "render\t" << *options.saveFrame << '\n';
            }
        }
        if (options.summary) {
            for (const std::string& file : run.written) {
                out << "Written: " << file << '\n';
            }
            messages.printNew(out, true);
            printSummary(out, run, countScene(GetCOREInterface()->GetRootNode(), GetCOREInterface()->GetTime()),
                         messages);
        }
        Tulmar::pumpMainThread();
    }
    return "";
}

/// Releases what the scene holds: its objects, the nodes and the renderers, which are the plug-ins'
/// and go before the plug-ins do.
void releaseScene(MaxStandIn::Scene& scene) {
    scene.clear();
    MaxStandIn::resetScene();
    for (const RenderSettingID slot : {RS_Production, RS_MEdit, RS_IReshade}) {
        GetCOREInterface()->AssignRenderer(slot, nullptr);
    }
    // A renderer may look nodes up as it goes (by handle, to see whether they still exist), which makes an empty
    // root again, as 3ds Max always has one: that root is the host's and goes too.
    MaxStandIn::resetScene();
    for (int slot = 0; slot < NUM_MATERIAL_SLOTS; ++slot) {
        GetCOREInterface()->PutMtlToMtlEditor(nullptr, slot);
    }
    GetCOREInterface()->SetEnvironmentMap(nullptr);
    GetCOREInterface()->SetUseEnvironmentMap(FALSE);
    MaxStandIn::releaseSampleSlotPreviews();
}

} // namespace

int runHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        err << "maxhost: " << parsed.error << " (" << USAGE << ")\n";
        return 2;
    }
    if (parsed.options.help) {
        out << USAGE << '\n' << OPTIONS_HELP << '\n';
        return 0;
    }
    // The host's main thread runs the jobs plug-ins hand to it, for the whole run.
    const Tulmar::MainThreadBinding mainThread;
    const AppliedSettings settings(parsed.options.settings);
    std::string failure;
    std::vector<std::string> problems;
    long leakedObjects = 0;
    {
        MaxStandIn::resetScene();
        Session session;
        // The host's own lasting state (the renderer slots, the render element manager, the watch on
        // the sample slot previews) is made on first use; made now, it is not counted among what the
        // plug-ins leave behind.
        GetCOREInterface()->GetRenderer(RS_Production, false);
        GetCurRenderElementMgr();
        MaxStandIn::sampleSlotOutOfDate(0);
        const long liveBefore = Animatable::LiveCount();
        {
            MaxStandIn::Scene scene;
            try {
                failure = runSession(parsed.options, session, scene, out);
            } catch (const std::exception& e) {
                failure = std::string("a plug-in raised an exception: ") + e.what();
            } catch (...) {
                failure = "a plug-in raised an exception";
            }
            releaseScene(scene);
            if (parsed.options.answers) {
                takeBackSceneAnswers();
            }
        }
        Tulmar::pumpMainThread();
        problems = session.shutDown();
        leakedObjects = Animatable::LiveCount() - liveBefore;
    }
    if (failure.empty() && !problems.empty()) {
        failure = "shutdown: " + problems.front();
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
