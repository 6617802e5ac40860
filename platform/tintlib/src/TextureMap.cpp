/*
 * Looks up colours, mono values and bump slopes in an image loaded from a file or decoded from
 * memory. Preparation fetches the texture through a locked cache and gathers the settings in one
 * structure, which the evaluation methods read. A sample maps the coordinates, applies the clip or
 * placement rectangle, filters the decoded texels and then settles the alpha. Bump evaluation
 * differences such samples and expresses the slopes along the surface tangents.
 */
#include "tintlib/TextureMap.h"

#include "tulmar/data/GroupRegistration.h"
#include "vantor/scene/IShadeContext.h"

#include <cmath>

namespace Tulmar {

namespace {

const bool REGISTERED = [] {
    using TM = TextureMap;
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(TM::ImageData::ImageDataData),
        [] {
            // Builds the list from the enum's numeric range, so each value from BMP to SGI must be
            // a format with a name.
            Stack<std::pair<String, ImageFormat>> formats;
            for (i32 f = i32(ImageFormat::BMP); f <= i32(ImageFormat::SGI); ++f) {
                formats.push({imageFormatName(ImageFormat(f)), ImageFormat(f)});
            }
            DataObjects::autoRegisterExtendedEnum<ImageFormat>(formats);
            return DataObjects::registerNativeGroup<TM::ImageData::ImageDataData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    DataObjects::TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(TM::TextureMapData),
        [] {
            // The enums come before the group whose settings use them.
            DataObjects::autoRegisterExtendedEnum<TM::ImageSource>(
                {{u"File", TM::ImageSource::FILE}, {u"Memory", TM::ImageSource::MEMORY}});
            DataObjects::autoRegisterExtendedEnum<TM::Transformation>(
                {{u"Clip", TM::Transformation::CLIP}, {u"Placement", TM::Transformation::PLACEMENT}});
            DataObjects::autoRegisterExtendedEnum<TM::InterpolationMode>(
                {{u"Bilinear", TM::InterpolationMode::BILINEAR},
                 {u"Bicubic", TM::InterpolationMode::BICUBIC},
                 {u"Nearest", TM::InterpolationMode::NEAREST}});
            DataObjects::autoRegisterExtendedEnum<TM::MonoOutput>(
                {{u"RgbIntensity", TM::MonoOutput::RGB_INTENSITY}, {u"Alpha", TM::MonoOutput::ALPHA}});
            DataObjects::autoRegisterExtendedEnum<TM::RgbOutput>(
                {{u"Rgb", TM::RgbOutput::RGB}, {u"Alpha", TM::RgbOutput::ALPHA}});
            DataObjects::autoRegisterExtendedEnum<TM::AlphaSource>({{u"ImageAlpha", TM::AlphaSource::IMAGE_ALPHA},
                                                                    {u"RgbIntensity", TM::AlphaSource::RGB_INTENSITY},
                                                                    {u"None", TM::AlphaSource::NONE}});
            return DataObjects::registerNativeGroup<TM::TextureMapData>();
        },
        DataObjects::RegistrationKind::GROUP_TYPE);
    Entity::registerClass<TM::ImageData>();
    Entity::registerClass<TM>();
    return true;
}();

/// Catmull-Rom weights of the four texels around a sample at fraction t past the second one.
StaticArray<f32, 4> cubicWeights(const f32 t) {
    // The weights sum to 1. At t = 0 they are 0, 1, 0, 0, which returns the second texel itself;
    // at t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625, so results can overshoot the texels.
    const f32 t2 = t * t, t3 = t2 * t;
    return {0.5f * (-t3 + 2.f * t2 - t), 0.5f * (3.f * t3 - 5.f * t2 + 2.f), 0.5f * (-3.f * t3 + 4.f * t2 + t),
            0.5f * (t3 - t2)};
}

// Brings a neighbour's index back into the image; the size must be positive. For size 4, index -1
// becomes 3 when repeating and 0 when clamping.
i32 address(const i32 index, const i32 size, const bool repeat) {
    if (repeat) {
        const i32 wrapped = index % size;
        // The remainder of a negative number is zero or negative in C++, hence the correction.
        return wrapped < 0 ? wrapped + size : wrapped;
    }
    return std::clamp(index, 0, size - 1);
}

RgbAlpha scaled(const RgbAlpha& value, const f32 weight) {
    return {value.color * weight, value.alpha * weight};
}

void add(RgbAlpha& sum, const RgbAlpha& value) {
    sum.color += value.color;
    sum.alpha += value.alpha;
}

} // namespace

// Returns the cached texture, loading it again only when the source or the setting behind that
// source has changed.
SharedPtr<const ImageTexture> TextureMap::getTexture() const {
    const ImageSource source = mData.get(mData.imageSource);
    const Io::Path file = mData.get(mData.imageFile);
    const EntityHolder<ImageData> memory = mData.get(mData.imageMemory);
    // Holds the image's data rather than its holder, so the comparison below also notices an edit
    // inside the same ImageData entity.
    Optional<ImageData::ImageDataData> memoryData;
    if (source == ImageSource::MEMORY && memory) {
        memoryData = memory->data();
    }
    // Guards the texture together with the settings it was made from; loading happens under the
    // lock, so a second caller waits for the result instead of loading too.
    LockGuard<SimpleLock> guard(mTextureLock);
    // Only the setting of the active source is compared: changing the memory image while a file is
    // shown does not reload.
    const bool same = mTexture && mTextureSource == source &&
                      (source == ImageSource::FILE ? mTextureFile == file : mTextureMemory == memoryData);
    if (!same) {
        if (source == ImageSource::FILE) {
            mTexture = ImageTexture::load(file);
        } else if (memoryData) {
            mTexture = ImageTexture::decode(memoryData->get(memoryData->data), memoryData->get(memoryData->format));
        } else {
            mTexture = ImageTexture::failed(Io::Path(), u"No image data was given.");
        }
        mTextureSource = source;
        mTextureFile = file;
        // Moved last, because the decoding above still reads it.
        mTextureMemory = std::move(memoryData);
    }
    return mTexture;
}

// An explicit setting wins, then the encoding gamma of the loaded image, then 2.2 if nothing could
// be loaded.
f32 TextureMap::getGamma() const {
    if (const Optional<f32> gamma = mData.get(mData.gamma)) {
        return *gamma;
    }
    const SharedPtr<const ImageTexture> texture = getTexture();
    return texture->isLoaded() ? texture->encodingGamma() : 2.2f;
}

void TextureMap::prepareForRendering() const {
    Prepared prepared;
    prepared.texture = getTexture();
    prepared.mapper = mData.get(mData.uvMapper).pointer();
    if (prepared.mapper) {
        // Refreshed here because the evaluation reads the mapper's settings and coordinates
        // directly.
        prepared.mapper->refresh();
    }
    prepared.transformationEnabled = mData.get(mData.transformationEnabled);
    prepared.transformationMode = mData.get(mData.transformationMode);
    prepared.lowerLeft = mData.get(mData.transformationLowerLeft);
    prepared.upperRight = mData.get(mData.transformationUpperRight);
    prepared.interpolation = mData.get(mData.interpolation);
    prepared.bumpStrength = mData.get(mData.bumpStrength);
    // Calls getTexture again, which is possible because the lock was released when the first call
    // returned.
    prepared.gamma = getGamma();
    prepared.monoOutput = mData.get(mData.monoOutput);
    prepared.rgbOutput = mData.get(mData.rgbOutput);
    prepared.alphaSource = mData.get(mData.alphaSource);
    // Replaces the whole set at once, after all settings have been read.
    mPrepared = std::move(prepared);
}

Pos TextureMap::mappedUvw(const IShadeContext& context) const {
    return mPrepared.mapper ? mPrepared.mapper->computeUvw(context) : context.uvw(0);
}

// Returns one decoded texel and accepts indices outside the image. The texture must be loaded,
// which sample checks first.
RgbAlpha TextureMap::lookup(const i32 x, const i32 y) const {
    const ImageTexture& texture = *mPrepared.texture;
    // Without a mapper both axes clamp at the border.
    const UvMapper::Settings* settings = mPrepared.mapper ? &mPrepared.mapper->settings() : nullptr;
    const bool repeatU = settings && settings->wrapU == UvMapper::WrapMode::REPEAT;
    const bool repeatV = settings && settings->wrapV == UvMapper::WrapMode::REPEAT;
    RgbAlpha texel = texture.texel(address(x, texture.width(), repeatU), address(y, texture.height(), repeatV));
    if (mPrepared.gamma != 1.f) {
        for (i32 c = 0; c < 3; ++c) {
            // Decoding each texel before filtering makes the filter blend linear values: with
            // gamma 2.2, 0.5 becomes about 0.218. Negative values are cut first, as their
            // fractional powers would be NaN.
            texel.color[c] = std::pow(std::max(0.f, texel.color[c]), mPrepared.gamma);
        }
    }
    if (mPrepared.alphaSource == AlphaSource::IMAGE_ALPHA) {
        // Premultiplying before the filter keeps the colour of transparent texels from bleeding
        // into their neighbours.
        texel.color *= texel.alpha;
    }
    return texel;
}

// Returns a filtered value, or zero alpha when the texture is not loaded or the coordinates fall
// outside the image.
RgbAlpha TextureMap::sample(const Pos& uvw) const {
    const ImageTexture& texture = *mPrepared.texture;
    if (!texture.isLoaded()) {
        return {Rgb(), 0.f};
    }
    Vector2 st(uvw.x, uvw.y);
    if (mPrepared.transformationEnabled) {
        const Vector2 size = mPrepared.upperRight - mPrepared.lowerLeft;
        if (mPrepared.transformationMode == Transformation::CLIP) {
            // Clip shows only a part of the image: with corners at 0.25 and 0.75, the coordinates
            // 0 to 1 read 0.25 to 0.75.
            st = mPrepared.lowerLeft + st * size;
        } else if (size.x <= 0.f || size.y <= 0.f) {
            return {Rgb(), 0.f};
        } else {
            // Placement shrinks the image into the rectangle: with the same corners, 0.25 maps to
            // 0 and 0.75 to 1, while 0.1 maps to -0.3 and is rejected below. An empty rectangle
            // was turned away above, so nothing divides by zero.
            st = (st - mPrepared.lowerLeft) / size;
        }
    }
    // The negated form also rejects NaN, before anything is cast to an integer.
    if (!(st.x >= 0.f && st.x <= 1.f && st.y >= 0.f && st.y <= 1.f)) {
        return {Rgb(), 0.f};
    }
    const f32 x = st.x * f32(texture.width()), y = st.y * f32(texture.height());
    RgbAlpha result;
    switch (mPrepared.interpolation) {
    case InterpolationMode::NEAREST:
        // A coordinate of exactly 1 gives an index equal to the width, so it is held at the last
        // texel.
        result = lookup(std::min(i32(x), texture.width() - 1), std::min(i32(y), texture.height() - 1));
        break;
    case InterpolationMode::BILINEAR: {
        // Texel centres lie at halves, hence the shift. At x = 0.2 this gives -0.3, so x0 is -1
        // and tx 0.7; floor is needed because a cast would round towards zero. The lookup resolves
        // the index -1.
        const f32 fx = x - 0.5f, fy = y - 0.5f;
        const i32 x0 = i32(std::floor(fx)), y0 = i32(std::floor(fy));
        const f32 tx = fx - f32(x0), ty = fy - f32(y0);
        result = {Rgb(), 0.f};
        add(result, scaled(lookup(x0, y0), (1.f - tx) * (1.f - ty)));
        add(result, scaled(lookup(x0 + 1, y0), tx * (1.f - ty)));
        add(result, scaled(lookup(x0, y0 + 1), (1.f - tx) * ty));
        add(result, scaled(lookup(x0 + 1, y0 + 1), tx * ty));
        break;
    }
    case InterpolationMode::BICUBIC: {
        const f32 fx = x - 0.5f, fy = y - 0.5f;
        const i32 x0 = i32(std::floor(fx)), y0 = i32(std::floor(fy));
        const StaticArray<f32, 4> wx = cubicWeights(fx - f32(x0)), wy = cubicWeights(fy - f32(y0));
        result = {Rgb(), 0.f};
        for (i32 j = 0; j < 4; ++j) {
            for (i32 i = 0; i < 4; ++i) {
                // Covers the 4 by 4 texels from one before x0 and y0 to two after.
                add(result, scaled(lookup(x0 - 1 + i, y0 - 1 + j), wx[i] * wy[j]));
            }
        }
        break;
    }
    }
    // Opacity travels in the separate alpha field, so the colour's own fourth component is
    // cleared.
    result.color.a = 0.f;
    switch (mPrepared.alphaSource) {
    case AlphaSource::IMAGE_ALPHA:
        break;
    case AlphaSource::RGB_INTENSITY:
        // Taken from the filtered colour, so it follows the interpolation.
        result.alpha = result.color.mono();
        break;
    case AlphaSource::NONE:
        result.alpha = 1.f;
        break;
    }
    return result;
}

RgbAlpha TextureMap::evalColorImpl(const IShadeContext& context, MapCache*) const {
    const RgbAlpha value = sample(mappedUvw(context));
    if (mPrepared.rgbOutput == RgbOutput::ALPHA) {
        // Shows the alpha as grey and still keeps it as the opacity.
        return {Rgb(value.alpha, value.alpha, value.alpha), value.alpha};
    }
    return value;
}

MonoAlpha TextureMap::evalMonoImpl(const IShadeContext& context, MapCache*) const {
    const RgbAlpha value = sample(mappedUvw(context));
    return {mPrepared.monoOutput == MonoOutput::ALPHA ? value.alpha : value.color.mono(), value.alpha};
}

Dir TextureMap::evalBumpImpl(const IShadeContext& context, MapCache*) const {
    const ImageTexture& texture = *mPrepared.texture;
    // Must come before the divisions by the texture's size.
    if (!texture.isLoaded()) {
        return {};
    }
    // Uses the same choice of channel as evalMonoImpl, so the bump follows the mono output.
    const auto height = [this](const Pos& uvw) {
        const RgbAlpha value = sample(uvw);
        return mPrepared.monoOutput == MonoOutput::ALPHA ? value.alpha : value.color.mono();
    };
    // Central differences one texel apart.
    const Pos uvw = mappedUvw(context);
    const f32 du = 1.f / f32(texture.width()), dv = 1.f / f32(texture.height());
    // The two samples lie two texels apart, hence 2 du. For a width of 100, heights 0.6 and 0.5
    // give 0.1 / 0.02 = 5 per unit of u.
    const f32 slopeU = (height(uvw + Dir(du, 0.f, 0.f)) - height(uvw - Dir(du, 0.f, 0.f))) / (2.f * du);
    const f32 slopeV = (height(uvw + Dir(0.f, dv, 0.f)) - height(uvw - Dir(0.f, dv, 0.f))) / (2.f * dv);
    // The tangents must belong to the channel the mapper uses, or the slopes would follow other
    // directions.
    const i32 channel = mPrepared.mapper ? mPrepared.mapper->settings().uvwMapChannel : 0;
    const StaticArray<Dir, 3> tangents = context.tangentFrame(channel);
    return (tangents[0] * slopeU + tangents[1] * slopeV) * mPrepared.bumpStrength;
}

} // namespace Tulmar
