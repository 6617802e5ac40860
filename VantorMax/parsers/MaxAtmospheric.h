#pragma once

#include "VantorMax/parsers/MaxLight.h"

#include "maxsdk/LightAtmospheric.h"

namespace Tulmar::Vantor {

/// A 3ds Max atmospheric effect as a volume shader of the render core: the effect shades ray segments through a
/// 3ds Max shade context over the render core's shading point. Evaluated on the render threads.
class MaxAtmospheric final : public IVolumeShader {
public:
    /// Prepares the effect for rendering at t.
    MaxAtmospheric(Atmospheric* atmospheric, const MaxAdapterContext& context, TimeValue t);

    VolumeSample shade(const IShadeContext& point, const Pos& from, const Pos& to) const override;

    Atmospheric* atmospheric() const { return mAtmospheric; }

private:
    Atmospheric* mAtmospheric;
    TexmapToIMapConverter::ShadeContextSettings mSettings;
    bool mInMaterialEditor;
    TimeValue mTime;
};

/// Replaces the scene's atmospherics by an adapter over each active 3ds Max atmospheric effect (tracked for changes
/// and assets), when 3ds Max renders atmospherics and the render is no material preview.
void exportAtmospherics(SceneParser& parser);

} // namespace Tulmar::Vantor
