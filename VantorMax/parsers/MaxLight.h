#pragma once

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "max.h"
#include "maxsdk/LightObjDesc.h"

#include "tulmar/math/ExcludedNodes.h"
#include "vantor/scene/Lights.h"

namespace Tulmar::Vantor {

class ClonedObjectNodeWrapper;
class SceneParser;

/// The matrix from the colours of 3ds Max shaders to the render core's colour space: rows give the output red,
/// green and blue from the input red, green and blue.
inline constexpr f32 MAX_TO_CORE_COLOR[3][3] = {{0.5589849f, 0.35953513f, 0.00001391159f},
                                                {0.09372974f, 0.85622495f, 0.07109456f},
                                                {0.01867498f, 0.09677353f, 1.2241799f}};

/// The conversion of the colours 3ds Max shaders return into the render core's colour space (inline: every light
/// evaluation converts its colour).
inline Rgb fromMaxColor(const Color& color) {
    const f32 in[3] = {color.r, color.g, color.b};
    f32 out[3];
    for (i32 r = 0; r < 3; ++r) {
        out[r] = MAX_TO_CORE_COLOR[r][0] * in[0] + MAX_TO_CORE_COLOR[r][1] * in[1] + MAX_TO_CORE_COLOR[r][2] * in[2];
    }
    return Rgb(out[0], out[1], out[2], 1.f);
}
/// A 3ds Max transmission in the render core's colour space: white stays white.
Rgb fromMaxTransmission(const Color& transmission);

/// What the adapters of 3ds Max lights and atmospherics take from the parse: the map converter and the settings of
/// the shade contexts they build.
struct MaxAdapterContext {
    using Settings = TexmapToIMapConverter::ShadeContextSettings;

    TexmapToIMapConverter* converter = nullptr;
    TexmapToIMapConverter::ShadeContextSettings settings;
    bool inMaterialEditor = false;

    static MaxAdapterContext of(SceneParser& parser);
};

/// A standard 3ds Max light as a light shader of the render core: a clone of the light, rendered through its own
/// light descriptor, illuminates the render core's shading points. Built on the main thread during the parse;
/// evaluated on the render threads, each with shade contexts of its own.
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
