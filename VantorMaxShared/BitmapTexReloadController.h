#pragma once

#include "VantorMaxShared/TexmapChecks.h"

#include "max.h"

namespace Tulmar::Vantor {

inline const Interface_ID BITMAP_TEX_RELOAD_CONTROLLER_ID(0xef77b97f, 0x351545cd);

/// The switch of the bitmap maps' automatic reload of changed files, published by the scene-objects plug-in with
/// the bitmap map's class. The renderer turns the reload off around production renders. Main thread only.
class BitmapTexReloadController : public FPStaticInterface {
public:
    using FPStaticInterface::FPStaticInterface;

    /// Whether changed files are reloaded now.
    virtual bool isAutoReloadEnabled() = 0;
    virtual void resumeAutoReload() = 0;
    virtual void suspendAutoReload() = 0;
};

/// The controller of the loaded scene-objects plug-in; null when that plug-in is not loaded.
inline BitmapTexReloadController* findBitmapTexReloadController() {
    return static_cast<BitmapTexReloadController*>(
        GetInterface(TEXMAP_CLASS_ID, VANTOR_BITMAP_MAP_CLASS_ID, BITMAP_TEX_RELOAD_CONTROLLER_ID));
}

} // namespace Tulmar::Vantor
