/*
 * Answers a slave's asset request in one of two ways, depending on whether the request id parses
 * as a GUID. Such an id is looked up in the asset manager, and the path sent comes from the asset
 * found; for other ids the requested path must be in the set of own files. collectSceneFiles
 * builds such a set beforehand with SceneFileCollector, in normalized form. Files leave through
 * the send callback together with the request's id, and refusals become warning lines in the log.
 */
#include "VantorMax/core/MaxAssetHandler.h"

#include "VantorMax/core/DrAssets.h"
#include "VantorMax/core/DrImageFileList.h"
#include "VantorMax/core/DrLog.h"
#include "VantorMax/core/LogFunctions.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "tulmar/core/Exception.h"
#include "tulmar/io/Files.h"
#include "tulmar/win/System.h"
#include "vantor/render/MessageIds.h"

namespace Tulmar::Vantor {

namespace {

using namespace MaxSDK::AssetManagement;

AssetId toAssetId(const GUID& guid) {
    AssetId id;
    id.Data1 = guid.Data1;
    id.Data2 = guid.Data2;
    id.Data3 = guid.Data3;
    std::copy(std::begin(guid.Data4), std::end(guid.Data4), std::begin(id.Data4));
    return id;
}

Io::Path toPath(const MSTR& text) {
    return Io::Path(String(text.data()));
}

// Passed to EnumAuxFiles, which calls RecordAsset for the assets it meets. A file used by several
// nodes ends up in the set once.
class SceneFileCollector final : public AssetEnumCallback {
public:
    void RecordAsset(const AssetUser& asset) override {
        if (const MSTR path = asset.GetFullFilePath(); !path.isNull()) {
            // sendOwnFile normalizes the requested path before its lookup, so the entries must be
            // stored in the same form to match.
            files.insert(toPath(path).normalized());
        }
    }

    std::set<Io::Path> files;
};

void refuse(const AssetRequest& request, const String& reason) {
    logDrLine(LogLineType::WARNING, u"DR asset request " + request.id.quoted() + u" for " +
                                        request.path.genericStr().quoted() + u" refused: " + reason);
}

} // namespace

MaxAssetHandler::MaxAssetHandler(const i32 frame, std::set<Io::Path> ownFiles)
    : mFrame(frame)
    , mOwnFiles(std::move(ownFiles)) {}

void MaxAssetHandler::handleRequest(const AssetRequest& request, const Send& send) {
    // Called by the render core's own threads: nothing may escape to them.
    try {
        if (const Optional<GUID> guid = WinApi::stringToGuid(request.id)) {
            // An id without a file is not caught here but by the null path test in sendAsset.
            sendAsset(IAssetManager::GetInstance()->GetAsset(toAssetId(*guid)), request, send);
        } else {
            sendOwnFile(request, send);
        }
    } catch (const Exception& e) {
        logError(MessageId::SLAVE_MESSAGE, e.message());
    } catch (const std::exception& e) {
        logError(MessageId::SLAVE_MESSAGE, String::fromUtf8(e.what()));
    } catch (...) {
        // Nothing is known about the exception here, so the request id is logged in place of a
        // message.
        logError(MessageId::SLAVE_MESSAGE, u"The asset request " + request.id.quoted() + u" of a slave failed.");
    }
}

void MaxAssetHandler::sendAsset(const AssetUser& asset, const AssetRequest& request, const Send& send) const {
    // Tested before the asset's own path is resolved: the file to send is the one for mFrame,
    // which sendHairFurFrame looks up by itself, even when the asset's own path would come back
    // null.
    if (isHairFurStatAsset(asset)) {
        sendHairFurFrame(asset, request.id, send);
        return;
    }
    const MSTR path = asset.GetFullFilePath();
    if (path.isNull()) {
        refuse(request, u"no file of this scene has that asset id.");
        return;
    }
    if (isImageFileListAsset(asset)) {
        sendImageFileList(toPath(path), request.id, send);
    } else {
        send(toPath(path), request.id);
    }
}

void MaxAssetHandler::sendHairFurFrame(const AssetUser& asset, const String& id, const Send& send) const {
    // The frame file lies beside the asset's own file, never beside a path the slave chose.
    const Io::Path frameFile = hairFurFramePath(toPath(asset.GetFileName()), mFrame);
    const Io::Path resolved = toPath(IFileResolutionManager::GetInstance()->GetFullFilePath(
        frameFile.nativeStr().toWide().c_str(), kAnimationAsset));
    // An unresolved name and a resolved path without a file end in the same error, and nothing is
    // sent.
    if (resolved.isEmpty() || !Io::fileExists(resolved)) {
        logError(MessageId::SLAVE_MESSAGE, u"Hair&Fur animation file '" + frameFile.genericStr() +
                                               u"' cannot be located. Make sure the path to the file is correct and "
                                               u"it is accessible for reading.");
        return;
    }
    send(resolved, id);
}

void MaxAssetHandler::sendOwnFile(const AssetRequest& request, const Send& send) const {
    if (!mOwnFiles.contains(request.path.normalized())) {
        refuse(request, u"the file is not an asset of this scene.");
        return;
    }
    // The set was made earlier, so a listed file may be gone by now; then nothing is sent.
    if (Io::fileExists(request.path)) {
        send(request.path, request.id);
    }
}

std::set<Io::Path> MaxAssetHandler::collectSceneFiles(INode* const root, ReferenceMaker* const renderer) {
    SceneFileCollector collector;
    enumerateNodeTree(
        root,
        [&collector](INode* node, i32) {
            node->EnumAuxFiles(collector, FILE_ENUM_RENDER);
            return true;
        },
        WALK_XREF_SCENES);
    // The renderer is not part of the node tree, so its files have to be asked for separately.
    if (renderer != nullptr) {
        renderer->EnumAuxFiles(collector, FILE_ENUM_RENDER);
    }
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // set would be copied.
    return std::move(collector.files);
}

} // namespace Tulmar::Vantor
