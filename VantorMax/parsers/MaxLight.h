#pragma once

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "max.h"
#include "maxsdk/LightObjDesc.h"

#include "tulmar/math/ExcludedNodes.h"
#include "vantor/scene/Lights.h"

namespace Tulmar::Vantor {

class ClonedObjectNodeWrapper;
class SceneParser;

/// The conversion of the colours 3ds Max shaders return into the render core's colour space.
Rgb fromMaxColor(const Color& color);
/// A 3ds Max transmission in the render core's colour space: white stays white.
Rgb fromMaxTransmission(const Color& transmission);

/// What the adapters of 3ds Max lights and atmospherics take from the parse: the map converter and the settings of
/// the shade contexts they build.
struct MaxAdapterContext {
    TexmapToIMapConverter* converter = nullptr;
    TexmapToIMapConverter::ShadeContextSettings settings;
    bool inMaterialEditor = false;

    static MaxAdapterContext of(SceneParser& parser);
};

/// A standard 3ds Max light as a light shader of the render core: a clone of the light, rendered through its own
/// light descriptor, illuminates the render core's shading points. Built on the main thread during the parse;
/// evaluated on the render threads, each with its shade context on its own stack.
class MaxLight final : public ILightShader {
public:
    using Context = MaxAdapterContext;

    /// The light's output is multiplied by `scale`. A light whose shadows are made by another generator than the
    /// system's is unusable (a message tells the user, unless `interactive`).
    MaxLight(GenLight* light, const Context& context, INode* node, TimeValue t, bool interactive, f32 scale);
    ~MaxLight() override;

    LightSample illuminate(const IShadeContext& point) const override;

    bool usable() const { return mDescriptor != nullptr; }
    /// The nodes the light's exclusion list names for illumination, with its include flag.
    const ExcludedNodes& exclusion() const { return mExclusion; }
    GenLight* clone() const { return mClone; }
    f32 scale() const { return mScale; }

private:
    ExcludedNodes mExclusion;
    ClonedObjectNodeWrapper* mWrapper = nullptr;
    GenLight* mClone = nullptr;
    ObjLightDesc* mDescriptor = nullptr;
    /// The projector map as the converter prepared it for rendering.
    SharedPtr<Texmap> mProjector;
    TexmapToIMapConverter::ShadeContextSettings mSettings;
    bool mInMaterialEditor = false;
    f32 mScale;
    TimeValue mTime;
    bool mAffectsDiffuse = true;
    bool mAffectsSpecular = true;
    ULONG mNodeHandle = 0;
};

} // namespace Tulmar::Vantor
