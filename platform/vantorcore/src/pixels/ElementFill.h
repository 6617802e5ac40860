#pragma once

#include "Shader.h"

#include "tulmar/io/Bitmap.h"
#include "vantor/post/PostProcessData.h"
#include "vantor/scene/RenderElementData.h"

namespace Tulmar::Vantor {

class ISettings;
class RenderStamp;

/// Where a camera sample came from: the camera, its ray and the image position, for the elements that place the
/// sample or evaluate maps there, and the scene that the maps' shadow queries trace.
struct SampleOrigin {
    const CameraRays& camera;
    CameraRay ray;
    Vector2 pixel;
    Pixel imageSize;
    const RayScene& scene;
};

/// How one render element's channel is filled from a camera sample.
struct ElementFill {
    enum class Kind {
        /// Kinds this renderer cannot fill honestly (normals discrepancy, ...) read zeros.
        ZERO,
        ALPHA,
        BEAUTY,
        COMPONENTS,
        SOURCE_COLOR,
        ALBEDO,
        LIGHT_SELECT,
        NORMALS,
        UVW,
        Z_DEPTH,
        WORLD_POSITION,
        WIRE_COLOR,
        MASK,
        VELOCITY,
        TEXMAP,
        SHADOWS,
        RAW_COMPONENT,
        NORMALS_DOT_PRODUCT,
        ID,
        SAMPLING_FOCUS,
        CAUSTICS,
        LIGHT_MIX,
        RENDER_STAMP,
        NORMAL_MAP,
        /// The beauty, to which `addGlow` adds the bloom and glare of the whole picture once a pass is done.
        BLOOM_GLARE,
    };

    /// One layer of a light mix with the colour it is weighted by.
    struct MixTerm {
        i32 layer = 0;
        Rgb weight;
    };

    Kind kind = Kind::ZERO;
    RenderElementParams::Components components;
    RenderElementParams::SourceColorType sourceColor = RenderElementParams::SourceColorType::DIFFUSE;
    /// The light-select layer this element shows.
    i32 layer = 0;
    RenderElementParams::LightSelect lightSelect;
    bool shadingNormals = true;
    i32 uvwChannel = 0;
    RenderElementParams::ZDepth zDepth;
    RenderElementParams::Mask mask;
    RenderElementParams::Velocity velocity;
    RenderElementParams::Map map;
    BsdfComp rawComponent = BsdfComp::DIFFUSE;
    RenderElementParams::IdType id = RenderElementParams::IdType::PRIMITIVE;
    f32 samplingFocus = 1.f;
    /// The light-mix element's layers and their weights (`weighLightMixes`); its own `layer` gathers the light no
    /// light-select element claims.
    Stack<MixTerm> mixTerms;
    /// The bloom-and-glare element's own switches for its two parts.
    bool bloom = true;
    bool glare = true;
    /// The render stamp element's band (`placeRenderStamps`), none while the stamp is off.
    SharedPtr<const RenderStamp> stamp;

    /// The fill of an element record; light-select and light-mix elements take the next layer from `layerCount`.
    static ElementFill of(const RenderElementData& element, i32& layerCount);

    /// The channel's value for the sample (alpha in the fourth lane).
    Rgb value(const CameraSample& sample, const SampleOrigin& origin) const;

    /// Adds to `image`, a bloom-and-glare element's beauty, the glow of the render's post-processing settings
    /// `data`: the bloom and glare layer of the render core's effect, without the bloom while the element's bloom
    /// switch is off and without the glare while its glare switch is off. The threshold applies to the brightness
    /// after the exposure, as the picture is shown. False, leaving `image` as it is, while the effect is off or
    /// both parts have no intensity.
    bool addGlow(const PostProcessData& data, const CameraData& camera, BitmapImpl<CompressedRgb>& image) const;

private:
    /// The id of the surface the sample met that an ID element shows.
    i32 idOf(const CameraSample& sample) const;
    /// The light of the sample that passed through refracting and translucent surfaces and through media, as far
    /// as a components fill takes it.
    Rgb passedLight(const CameraSample& sample) const;
};

/// Gives each render stamp fill the stamp the settings ask for (its switch, text and height) over an image of `size`.
void placeRenderStamps(Stack<ElementFill>& fills, const ISettings& settings, const Pixel& size);

/// Gives each light-mix fill its terms from the light-mix settings (colours, intensities and switches, one entry
/// per layer): layer i is the i-th light-select fill, the one after the last the light no light-select element
/// claims. A layer the settings have no entry for is white, of intensity 1 and on.
void weighLightMixes(Stack<ElementFill>& fills, const ISettings& settings);

/// The layers of the light-select fills that take each part of the light. A light goes to the fills naming its
/// node, or, when none does, to those that take the rest; the environment to the fills that include it, or, when
/// none does, to those that take the rest; the glow of surfaces that are no light to those that take the rest.
/// Without a fill that takes the rest, the rest goes to the light-mix fills' own layers.
LightLayers assignLightLayers(const RayScene& scene, const Stack<ElementFill>& fills);

} // namespace Tulmar::Vantor
