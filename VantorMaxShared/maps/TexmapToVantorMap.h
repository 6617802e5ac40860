#pragma once

#include "VantorMaxShared/maps/IExportableMaxMap.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "max.h"

#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"

namespace Tulmar::Vantor {

class StopRenderOnMapChangeListener;

/// The render-core map of a 3ds Max map that has neither its own render-core map nor a native
/// conversion: it evaluates the 3ds Max map at shading time through a 3ds Max shade context built
/// on the stack over the render core's shading point. Results that are not finite are replaced
/// (colour by opaque red, alpha and mono by 1, bump by zero); alpha is clamped to [0, 1], colour is
/// not. Evaluation runs on many render threads at once and touches no lock; the 3ds Max map's own
/// evaluation must be safe for that, as 3ds Max requires of maps during rendering.
class TexmapToVantorMap final : public IExportableMaxMap {
public:
    using ShadeContextSettings = TexmapToIMapConverter::ShadeContextSettings;

    /// Watches the bitmaps of `texmap`'s tree when `stopRenderCallback` is set.
    TexmapToVantorMap(SharedPtr<Texmap> texmap, const ShadeContextSettings& settings,
                      const Function<void(String fileName)>& stopRenderCallback, TimeValue t, bool inMaterialEditor);
    ~TexmapToVantorMap() override;

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override {}

    /// The 3ds Max map evaluated (the converted map or its substituted copy).
    Texmap& texmap() const { return *mTexmap; }
    const ShadeContextSettings& settings() const { return mSettings; }
    TimeValue time() const { return mTime; }
    bool inMaterialEditor() const { return mInMaterialEditor; }
    /// Null without a stop-render callback.
    const SharedPtr<StopRenderOnMapChangeListener>& bitmapListener() const { return mListener; }

private:
    SharedPtr<Texmap> mTexmap;
    ShadeContextSettings mSettings;
    SharedPtr<StopRenderOnMapChangeListener> mListener;
    TimeValue mTime;
    bool mInMaterialEditor;
};

/// What the check of a map tree found that decides its substitution.
struct ProblematicMapsSeen {
    bool substance = false;
    /// A "MultiTexture" map in its "BerconTile" mode.
    bool berconTileMultiTexture = false;
};

/// One step of the check of a map tree for 3ds Max maps known to fail: warns through the options'
/// warning callback (the text followed by the map's name, for `owner`) and records in `seen`. Always
/// answers true, so the walk goes on.
bool warnProblematicMap(Texmap* map, const TexmapToIMapConverter::Options& options, void* owner,
                        ProblematicMapsSeen& seen);

} // namespace Tulmar::Vantor
