#pragma once

#include "max.h"

#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

// What the master's asset handler and the asset enumeration agree on about the assets slaves ask for.

/// The asset's id text without its braces, in lower case.
String assetUserIdToString(const MaxSDK::AssetManagement::AssetUser& asset);
/// An animation asset whose file has the extension "stat" (any case): a hair-and-fur file, one per frame.
bool isHairFurStatAsset(const MaxSDK::AssetManagement::AssetUser& asset);
/// A bitmap asset whose file has the extension "ifl" (any case): an image file list.
bool isImageFileListAsset(const MaxSDK::AssetManagement::AssetUser& asset);
/// The hair-and-fur file of `frame` beside `path`: "hair.stat" at frame 7 is "hair0007.stat".
Io::Path hairFurFramePath(const Io::Path& path, i32 frame);

} // namespace Tulmar::Vantor
