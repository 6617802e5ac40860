#pragma once

#include "max.h"

#include "vantor/render/DrMaster.h"

#include <set>

namespace Tulmar::Vantor {

/// Answers the slaves' requests for the files of a distributed render's scene. A slave names an asset id and a
/// path, but only files the master resolves itself are sent: the file of a known asset id (an image file list as
/// its images and a rewritten list, a hair-and-fur file as the file of the render's frame), or a file of the
/// master's own asset enumeration. Any other request is refused and logged. Called on the master's threads; keeps
/// no state besides what it was made with.
class MaxAssetHandler final : public IAssetHandler {
public:
    /// `ownFiles`: the resolved files of the scene's asset enumeration, made on the main thread.
    MaxAssetHandler(i32 frame, std::set<Io::Path> ownFiles);

    void handleRequest(const AssetRequest& request, const Send& send) override;

    /// The resolved files of every asset of the scene's nodes and of `renderer` (may be null). Main thread.
    static std::set<Io::Path> collectSceneFiles(INode* root, ReferenceMaker* renderer);

private:
    void sendAsset(const MaxSDK::AssetManagement::AssetUser& asset, const AssetRequest& request,
                   const Send& send) const;
    void sendHairFurFrame(const MaxSDK::AssetManagement::AssetUser& asset, const String& id, const Send& send) const;
    void sendOwnFile(const AssetRequest& request, const Send& send) const;

    i32 mFrame;
    std::set<Io::Path> mOwnFiles;
};

} // namespace Tulmar::Vantor
