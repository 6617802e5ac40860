#pragma once

#include "tintlib/ImageTexture.h"
#include "tintlib/UvMapper.h"
#include "tulmar/core/Optional.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/io/ImageFormat.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/Vector2.h"
#include "tulmar/thread/Locks.h"
#include "vantor/scene/IMap.h"

namespace Tulmar {

/// The render core's image map: samples an image file (or image bytes) at the UV that its UV mapper gives,
/// optionally through a clipping or placement rectangle.
///
/// Evaluation, per channel:
/// - the mapper's UV (the point's channel 0 unwrapped when there is no mapper) goes through the rectangle: CLIP
///   stretches the part of the image between lowerLeft and upperRight over the whole tile, PLACEMENT puts the whole
///   image into that rectangle of the tile; a UV that then falls outside the image gives transparent black;
/// - each texel is linearised with getGamma() (value to the power gamma; alpha is never touched) and, when the alpha
///   comes from the image, multiplied by its alpha, so that filtering blends premultiplied colours;
/// - the image is filtered there: NEAREST takes the texel the UV lies in, BILINEAR blends the four nearest texel
///   centres, BICUBIC the sixteen nearest with Catmull-Rom weights; at a texel centre each gives that texel. The
///   filter repeats across the border of an axis the mapper repeats and clamps at the others;
/// - the alpha comes from alphaSource, the colour output from rgbOutput (the alpha as grey, if so chosen), the mono
///   output from monoOutput (the mean of R, G and B, or the alpha);
/// - the bump is the mono output's slope along the mapping channel's tangents, times bumpStrength.
/// An image that failed to load evaluates to transparent black.
class TextureMap : public IMap {
public:
    enum class ImageSource : i32 { FILE = 0, MEMORY = 1 };
    enum class Transformation : i32 { CLIP = 0, PLACEMENT = 1 };
    enum class InterpolationMode : i32 { BILINEAR = 0, BICUBIC = 1, NEAREST = 2 };
    enum class MonoOutput : i32 { RGB_INTENSITY = 0, ALPHA = 1 };
    enum class RgbOutput : i32 { RGB = 0, ALPHA = 1 };
    enum class AlphaSource : i32 { IMAGE_ALPHA = 0, RGB_INTENSITY = 1, NONE = 2 };

    /// Encoded image bytes (a file's content) and what format they are.
    class ImageData : public Entity {
    public:
        struct ImageDataData : DataObjects::Group<ImageDataData> {
            DataObjects::PropertyLocator<Stack<u8>> data{*this, u"data"};
            DataObjects::PropertyLocator<ImageFormat> format{*this, u"format"};
        };

        ImageDataData& data() { return mData; }
        const ImageDataData& data() const { return mData; }
        DataObjects::GroupObject* dataGroup() override { return &mData; }

    private:
        ImageDataData mData;
    };

    struct TextureMapData : DataObjects::Group<TextureMapData> {
        DataObjects::PropertyLocator<ImageSource> imageSource{*this, u"image_source"};
        DataObjects::PropertyLocator<Io::Path> imageFile{*this, u"image_file"};
        DataObjects::PropertyLocator<EntityHolder<ImageData>> imageMemory{*this, u"image_memory"};
        DataObjects::PropertyLocator<EntityHolder<const UvMapper>> uvMapper{*this, u"uvMapper"};
        DataObjects::PropertyLocator<bool> transformationEnabled{*this, u"transformation_enabled"};
        DataObjects::PropertyLocator<Transformation> transformationMode{*this, u"transformation_mode"};
        DataObjects::PropertyLocator<Vector2> transformationLowerLeft{*this, u"transformation_lowerLeft"};
        DataObjects::PropertyLocator<Vector2> transformationUpperRight{*this, u"transformation_upperRight",
                                                                       DataObjects::DefaultValue(Vector2(1.f, 1.f))};
        DataObjects::PropertyLocator<InterpolationMode> interpolation{*this, u"interpolation"};
        DataObjects::PropertyLocator<f32> bumpStrength{*this, u"bumpStrength", DataObjects::DefaultValue(1.f)};
        DataObjects::PropertyLocator<Optional<f32>> gamma{*this, u"gamma"};
        DataObjects::PropertyLocator<MonoOutput> monoOutput{*this, u"monoOutput"};
        DataObjects::PropertyLocator<RgbOutput> rgbOutput{*this, u"rgbOutput"};
        DataObjects::PropertyLocator<AlphaSource> alphaSource{*this, u"alphaSource"};
    };

    TextureMapData& data() { return mData; }
    const TextureMapData& data() const { return mData; }
    DataObjects::GroupObject* dataGroup() override { return &mData; }

    /// The image the data group names, read on first use and again whenever the source, file or memory changed.
    /// Never empty: a failed load answers a texture that says why.
    SharedPtr<const ImageTexture> getTexture() const;
    /// The gamma evaluation linearises with: the "gamma" property when set, else the image's own encoding gamma
    /// (1.0 for floating-point files such as exr and hdr, 2.2 for integer ones; 2.2 when no image loaded).
    f32 getGamma() const;

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const override;
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const override;
    Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const override;
    void prepareForRendering() const override;

private:
    struct Prepared {
        SharedPtr<const ImageTexture> texture;
        SharedPtr<const UvMapper> mapper;
        bool transformationEnabled = false;
        Transformation transformationMode = Transformation::CLIP;
        Vector2 lowerLeft;
        Vector2 upperRight{1.f, 1.f};
        InterpolationMode interpolation = InterpolationMode::BILINEAR;
        f32 bumpStrength = 1.f;
        f32 gamma = 1.f;
        MonoOutput monoOutput = MonoOutput::RGB_INTENSITY;
        RgbOutput rgbOutput = RgbOutput::RGB;
        AlphaSource alphaSource = AlphaSource::IMAGE_ALPHA;
    };

    /// The filtered, linearised texel with its alpha by alphaSource, before the output choices.
    RgbAlpha sample(const Pos& uvw) const;
    /// The linearised (and premultiplied, for the image's alpha) texel; the indices are wrapped or clamped.
    RgbAlpha lookup(i32 x, i32 y) const;
    Pos mappedUvw(const IShadeContext& context) const;

    TextureMapData mData;
    mutable SimpleLock mTextureLock;
    mutable SharedPtr<const ImageTexture> mTexture;
    // What mTexture was read from, to tell when the data group names another image.
    mutable ImageSource mTextureSource = ImageSource::FILE;
    mutable Io::Path mTextureFile;
    mutable Optional<ImageData::ImageDataData> mTextureMemory;
    mutable Prepared mPrepared;
};

} // namespace Tulmar
