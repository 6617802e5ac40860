/*
 * Turns scene nodes into proxy files, older proxy files into ".vgeo" ones, and a proxy back into
 * an editable mesh. Both ways of writing a file end in saveWhole(), which takes a mesh source of
 * either kind: a live node wrapped in MaxNodeIoMesh or an opened mesh file. createProxyFromNode()
 * builds on createFileFromObject() and depends on its order: unload the proxy, write the file,
 * then set "filename" once the file is complete. The file functions hand back result codes and
 * texts, and the functions around them talk to the user.
 */
#include "VantorMaxUtils/Proxy/ProxyCreation.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Proxy/MaxMeshSample.h"
#include "VantorMaxUtils/Proxy/MaxNodeIoMesh.h"
#include "VantorMaxUtils/Proxy/Proxy.h"
#include "VantorMaxUtils/Proxy/ProxyMessages.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmarwx/FileDialogs.h"
#include "tulmarwx/MessageDialog.h"

#include <filesystem>
#include <system_error>

namespace Tulmar::Vantor {

namespace {

// Shared by createProxyFromNode() and duplicateProxyToMesh(), so a new proxy and a mesh copy take
// over the same set of properties.
constexpr i32 COPIED_NODE_PROPERTIES =
    COPY_NODE_MATERIAL | COPY_NODE_WIRE_COLOR | COPY_NODE_RENDER_FLAGS | COPY_NODE_TRANSFORM;

/// Saves `source` to `target` through a temporary ".vgeo" file beside it (the writer takes no other extension),
/// renamed over `target` only when complete, so that a failed save leaves no partial file and an existing target
/// as it was. The reason of a failure goes to `error`.
bool saveWhole(Io::IMesh& source, const Tulmar::Io::Path& target, String& error) {
    Tulmar::Io::Path temporary;
    try {
        // The temporary file sits in the target's own folder so that the final rename stays on one
        // volume and needs no copy. An exception here, for example for a folder that cannot be
        // written, becomes an error text and nothing is left to remove.
        temporary = Tulmar::Io::createRandomNamedFile(target.parentDirectory(), u"vgeo");
    } catch (const std::exception& e) {
        error = u"Cannot create a file in \"" + target.parentDirectory().genericStr() + u"\": " +
                tulmarExceptionToString(e);
        return false;
    }
    const AutoPtr<Io::IMeshFile> file =
        Io::IMeshFile::create(temporary, Io::IMeshFile::AXIS_Z_UP, Io::getSystemFileSystem());
    bool saved = false;
    {
        const Tulmar::Detail::FunctionElapsedTime timer(u"Saving proxy", u"Tulmar::Vantor::createFileFromObject");
        saved = file->save(source);
    }
    std::error_code failure;
    if (saved) {
        // The overload with an error code reports a failure instead of throwing, so the clean-up
        // below still runs. An existing target is replaced by the rename.
        std::filesystem::rename(temporary.toStd(), target.toStd(), failure);
        if (failure) {
            error = u"Cannot write \"" + target.genericStr() + u"\": " + String::fromUtf8(failure.message());
            saved = false;
        }
    } else {
        error = file->errorText();
    }
    if (!saved) {
        // Reached after a failed save and after a failed rename, as both leave the temporary file
        // behind. The code in `failure` can be overwritten because its message is already in
        // `error`, and a failed removal does not change the result.
        std::filesystem::remove(temporary.toStd(), failure);
    }
    return saved;
}

/// The progress bar of a proxy creation, ended however the creation ends.
class CreationProgress : public Noncopyable {
public:
    CreationProgress() { GetCOREInterface()->ProgressStart(L"Creating Vantor Proxy ...", TRUE, nullptr, nullptr); }
    ~CreationProgress() { GetCOREInterface()->ProgressEnd(); }
};

} // namespace

CreateProxyResult createFileFromObject(const Tulmar::Io::Path& path, INode* node, const i32 frameFrom,
                                       const i32 frameTo, const u64 pointCloudSize, const i32 samplesPerFrame,
                                       String* errorOut) {
    // Lives until the function returns, so the bar is gone before createProxyFromNode() opens its
    // error message.
    const CreationProgress progress;
    String error;
    CreateProxyResult result = CreateProxyResult::SUCCESS;
    const i64 count = proxySampleCount(frameFrom, frameTo, samplesPerFrame);
    // The count is 64-bit so that a huge range is caught here instead of wrapping when it is held
    // in 32 bits. Nothing has been written at this point.
    if (count <= 0 || count > i64(std::numeric_limits<i32>::max())) {
        error = u"The frame range " + String::fromInt(frameFrom) + u" to " + String::fromInt(frameTo) +
                u" gives no samples.";
        result = CreateProxyResult::FAILURE;
    } else {
        Interface* const ip = GetCOREInterface();
        // Sampling a range can leave the scene at another frame, so the user's time is remembered
        // here and restored with a redraw after the save, whether it worked or not.
        const TimeValue now = ip->GetTime();
        MaxNodeIoMesh source(node, frameFrom, frameTo, samplesPerFrame, pointCloudSize);
        const bool saved = saveWhole(source, path, error);
        ip->SetTime(now, TRUE);
        // Cancellation is tested before `saved`, so an aborted save is not reported as a failure
        // and createProxyFromNode() stays silent about it.
        result = source.isCancelled() ? CreateProxyResult::CANCELLED
                 : saved              ? CreateProxyResult::SUCCESS
                                      : CreateProxyResult::FAILURE;
    }
    // Also written on success, when the text is empty, so an earlier text of the caller does not
    // survive.
    if (errorOut != nullptr) {
        *errorOut = error;
    }
    return result;
}

CreateProxyResult createProxyFromNode(Proxy& proxy, const Tulmar::Io::Path& path, INode* node, const i32 frameFrom,
                                      const i32 frameTo, const u64 pointCloudSize, const i32 samplesPerFrame) {
    // The proxy lets go of its mesh file before the save because `path` may name the very file it
    // is showing.
    proxy.unload();
    String error;
    const CreateProxyResult result =
        createFileFromObject(path, node, frameFrom, frameTo, pointCloudSize, samplesPerFrame, &error);
    IParamBlock2* const pb = proxy.GetParamBlock(0);
    if (result == CreateProxyResult::FAILURE) {
        pb->SetValue(PROXY_FILENAME, 0, L"");
        showProxyMessage(u"Error", u"Cannot save to the specified file. " + error, Wx::ICON_ERROR);
        return result;
    }
    // Leaves before any node or parameter is changed, so "filename" keeps its value.
    if (result == CreateProxyResult::CANCELLED) {
        return result;
    }
    // Instances share one base object, so each node that shows this proxy takes the properties of
    // `node`.
    for (INode* const target : nodesOfBaseObject(&proxy)) {
        copyNodeProperties(node, target, COPIED_NODE_PROPERTIES);
    }
    pb->SetValue(PROXY_FILENAME, 0, path.genericStr().toWide().c_str());
    if (proxy.hasOpenFile()) {
        // The start time becomes ticks and then frames: a start of 4800 ticks at 160 ticks per
        // frame gives an offset of 30. This has to follow the setting of "filename", since the
        // start is read from the file the proxy has open by then.
        pb->SetValue(PROXY_ANIMATION_OFFSET, 0,
                     f32(proxyFileTicks(proxy.getFile()->startTimeUs()) / GetTicksPerFrame()));
    }
    return result;
}

String batchResaveProxies(const Tulmar::Io::Path& root) {
    i32 resaved = 0;
    i32 failed = 0;
    String failures;
    // ".vgeo" is not among the extensions, so files written by this run are not taken as sources.
    const Stack<Tulmar::Io::Path> sources =
        Tulmar::Io::getFiles(root, {u"vbin", u"vmesh", u"obj", u"vzmesh"}, Tulmar::Io::RECURSIVE);
    for (const Tulmar::Io::Path& path : sources) {
        const AutoPtr<Io::IMeshFile> source =
            Io::IMeshFile::create(path, Io::IMeshFile::AXIS_Z_UP, Io::getSystemFileSystem());
        // Sources that differ only in extension share one target. With "a.obj", "a.vmesh" and
        // "b.vbin", no ".vgeo" yet and no other errors, the report counts 2 resaved and 1 failed.
        const Tulmar::Io::Path target = path.changeExtension(u"vgeo");
        String error;
        if (!source->isOpened()) {
            failures += u"Cannot load: " + path.genericStr() + u"\n";
            ++failed;
        } else if (Tulmar::Io::fileExists(target)) {
            // Original proxy files are preserved, a ".vgeo" made from a source of the same name earlier in this
            // run included.
            failures += u"Cannot save: " + target.genericStr() + u" (target exists)\n";
            ++failed;
        } else if (!saveWhole(*source, target, error)) {
            failures += u"Cannot save: " + path.genericStr() + u"\n";
            ++failed;
        } else {
            ++resaved;
        }
    }
    String report = u"Successfully resaved " + String::fromInt(resaved) + u" proxies.";
    if (failed > 0) {
        report += u"\n" + String::fromInt(failed) + u" proxies failed:\n" + failures;
    }
    return report;
}

void batchResaveProxiesUi(Proxy& proxy) {
    Interface* const ip = GetCOREInterface();
    const Tulmar::Io::Path root =
        Wx::dirSelectDlg(ip->GetMAXHWnd(), u"Select a root directory with proxies", Tulmar::Io::Path());
    if (root.isEmpty()) {
        return;
    }
    proxy.GetParamBlock(0)->SetValue(PROXY_CACHE_IN_RAM, 0, 1);
    Wx::showOkDialog(ip->GetMAXHWnd(), u"Conversion result", batchResaveProxies(root), Wx::ICON_INFORMATION);
}

bool duplicateProxyToMesh(Proxy& proxy) {
    Interface* const ip = GetCOREInterface();
    // One mesh object serves all the copies, so the new nodes are instances of each other just as
    // the proxy's nodes are.
    TriObject* const object = CreateNewTriObject();
    const TimeValue t = ip->GetTime();
    // The copy is the sample the proxy shows at t (its first one), not a blend towards the next.
    const ProxySampleSelection selection = proxy.hasOpenFile() ? proxy.selectSamples(t) : ProxySampleSelection{};
    // The selection is tested before getFile() is dereferenced. Passing only `selection.first`
    // drops the second sample and with it the blend.
    if (selection.usable() &&
        readProxyMesh(*proxy.getFile(), ProxySampleSelection{selection.first}, false, proxy.unitScale(), object->mesh)) {
        for (INode* const node : nodesOfBaseObject(&proxy)) {
            INode* const copy = ip->CreateObjectNode(object);
            // A node "Chair" gives "Chair-mesh", which is then altered if the scene already has
            // that name.
            MSTR name(String(String(node->GetName()) + u"-mesh").toWide().c_str());
            ip->MakeNameUnique(name);
            copy->SetName(name.data());
            copyNodeProperties(node, copy, COPIED_NODE_PROPERTIES);
        }
        return true;
    }
    // No node refers to the object on this path, so it has to be deleted here. After a success it
    // belongs to the nodes.
    object->DeleteThis();
    showProxyMessage(u"Error", u"The proxy does not have any mesh loaded", Wx::ICON_ERROR);
    return false;
}

} // namespace Tulmar::Vantor
