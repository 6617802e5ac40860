/*
 * Classifies assets by type and file extension, and builds the id texts and per-frame file names
 * used to find them.
 */
#include "VantorMax/core/DrAssets.h"

namespace Tulmar::Vantor {

namespace {

using namespace MaxSDK::AssetManagement;

bool hasTypeAndExtension(const AssetUser& asset, const AssetType type, const String& extension) {
    return asset.GetType() == type && Io::Path(String(asset.GetFileName().data())).extension().equalsCi(extension);
}

} // namespace

String assetUserIdToString(const AssetUser& asset) {
    const String text(asset.GetId().ToString().data());
    // The first and last characters, the braces, are cut off; a text too short to have both gives
    // an empty string.
    return text.size() < 2 ? String() : text.substring(1, text.size() - 2).toLower();
}

bool isHairFurStatAsset(const AssetUser& asset) {
    return hasTypeAndExtension(asset, kAnimationAsset, u"stat");
}

bool isImageFileListAsset(const AssetUser& asset) {
    return hasTypeAndExtension(asset, kBitmapAsset, u"ifl");
}

Io::Path hairFurFramePath(const Io::Path& path, const i32 frame) {
    String number = String::fromInt(frame);
    // Pads to at least four digits: 7 becomes "0007", while 12345 keeps its five digits.
    if (number.size() < 4) {
        number = String(4 - number.size(), u'0') + number;
    }
    return path.parentDirectory() / Io::Path(path.stem() + number + u".stat");
}

} // namespace Tulmar::Vantor
