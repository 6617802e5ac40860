/*
 * Makes externally referenced scenes and objects loadable on a render slave by pointing them at
 * local copies of files the machine cannot resolve. Scene references are handled first, then
 * object records, each in the same order: request copies, repoint what changed, complete the
 * transfers, reload.
 */
#include "VantorMax/maxApi/SlaveXRefs.h"

#include "max.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/thread/Timer.h"
#include "vantor/render/DrSlave.h"

namespace Tulmar::Vantor {

namespace {

using MaxSDK::AssetManagement::AssetUser;
using MaxSDK::AssetManagement::IAssetManager;

/// The asset of the local copy of `asset` when this machine cannot resolve it (the slave asks the master for the
/// file), else `asset` itself.
AssetUser localCopy(IDrSlave& slave, const AssetUser& asset) {
    // A null full path means the file was not found here.
    if (!asset.GetFullFilePath().isNull()) {
        return asset;
    }
    const Io::Path local =
        slave.requestLocalCopy(Io::Path(String(asset.GetFileName().data())), String(asset.GetId().ToString().data()));
    return IAssetManager::GetInstance()->GetAsset(MSTR(local.nativeStr().toWide().c_str()), asset.GetType());
}

} // namespace

void fetchSlaveXRefs(IRenderingCore& core) {
    INode* const root = GetCOREInterface()->GetRootNode();
    if (root == nullptr) {
        return;
    }
    // The core must have a slave, since the pointer is used unchecked.
    IDrSlave& slave = *core.getSlave();
    if (!slave.isActive()) {
        slave.setState(DrSlaveState::PREPARING);
    }
    const Timer timer;
    ISettings& settings = *core.getSettings();

    const int scenes = root->GetXRefFileCount();
    for (int i = 0; i < scenes; ++i) {
        const AssetUser file = root->GetXRefFile(i);
        const AssetUser local = localCopy(slave, file);
        // References that already resolve are not rewritten.
        if (!(local == file)) {
            root->SetXRefFile(i, local, FALSE);
        }
    }
    // Must come before the reloads, which read the copied files. Completing once after the loop
    // covers the requests of all scenes.
    slave.completeTransfers(settings);
    for (int i = 0; i < scenes; ++i) {
        root->ReloadXRef(i);
    }

    // Without the object reference manager this second pass is skipped.
    if (auto* const objects = dynamic_cast<IObjXRefManager*>(GetCOREInterface(IID_XREF_OBJECT_MGR))) {
        for (int i = 0; i < objects->GetNumRecords(); ++i) {
            IObjXRefRecord* const record = objects->GetRecord(i);
            const AssetUser source = record->GetSrcFile();
            const AssetUser local = localCopy(slave, source);
            if (!(local == source)) {
                record->SetSrcFile(local);
            }
        }
        slave.completeTransfers(settings);
        objects->UpdateAllRecords();
    }
    if (isDevelopmentEnviro()) {
        slave.logText(u"Fetching XRefs took " + String::fromInt(timer.elapsedMs()) + u"ms");
    }
}

} // namespace Tulmar::Vantor
