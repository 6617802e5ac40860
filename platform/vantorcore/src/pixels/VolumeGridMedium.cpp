/*
 * Builds a volumetric medium from one or two OpenVDB files and answers point and segment queries
 * on it. createVolumeGridMedium checks the parameters, opens the files with the three channels'
 * grid names and hands them to VolumeGridMedium. A point query runs from evaluate through
 * gridValue, which reads and blends the frames, to mapValue, which turns the grid value into a
 * colour; march repeats this along a segment. The name list and the Channel enum share one order,
 * so they must change together. A static initialiser registers the parameter types with the type
 * database.
 */
#include "vantor/scene/VolumeGridMedium.h"

#include "tulmar/data/GroupRegistration.h"
#include "tulmar/math/Blackbody.h"
#include "vantor/files/OpenVdbFile.h"
#include "vantor/post/ColorMapping.h"
#include "vantor/scene/IGeometryGroup.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

using Params = VolumeGridMediumParams;
using Error = VolumeGridInitializationError;
using Mapping = Params::DataMapping;

/// The most steps one march takes, however long the segment; a finer step is coarsened to fit.
constexpr i32 MAX_MARCH_STEPS = 100000;
/// Below this temperature a black body gives no visible light.
constexpr f32 MIN_GLOW_KELVIN = 798.f;

/// The visible colour of a black body: its XYZ colour in linear RGB, scaled to a largest component of 1.
Rgb glowColor(const f32 kelvin) {
    const Rgb rgb = xyzToLinearRgb(blackbodyColor(kelvin));
    const f32 largest = std::max({rgb.r, rgb.g, rgb.b});
    // Written as a negation so that a NaN maximum also ends here, before the divisions below.
    if (!(largest > 0.f)) {
        return Rgb(0.f);
    }
    // Colours outside the RGB gamut have negative components, which are cut to 0: (2, 0.5, -0.1)
    // becomes (1, 0.25, 0).
    return {std::max(0.f, rgb.r / largest), std::max(0.f, rgb.g / largest), std::max(0.f, rgb.b / largest), 0.f};
}

/// What a channel gives at a point where its grid holds `value`.
Rgb mapValue(const Mapping& mapping, const Rgb& value, const f32 temperatureScale) {
    if (!mapping.enabled) {
        return Rgb(0.f);
    }
    // An enabled channel without a grid keeps this 1, so it gives its plain colour times the
    // multiplier and ignores `value`.
    Rgb mapped(1.f, 1.f, 1.f, 0.f);
    if (mapping.gridPresent != 0) {
        const f32 s = mapping.mappingScale;
        const f32 m = value.mono();
        switch (mapping.mappingMode) {
        case Mapping::RAW:
            mapped = value;
            break;
        case Mapping::GRADIENT:
            // The scale stretches the value over the gradient; the result is not divided by it again.
            mapped = hsvToRgb(mapping.gradient.getColorAt(m * s)) * std::max(0.f, mapping.curve(m * s));
            break;
        default: {
            // The grid value becomes kelvin first: 0.5 with a temperature scale of 3000 gives 1500
            // K, while a scale of 1000 gives 500 K, which is below the glow limit and so black.
            // The curve's input grows with the fourth power, so doubling the temperature makes it
            // 16 times larger.
            const f32 kelvin = m * temperatureScale;
            mapped = kelvin < MIN_GLOW_KELVIN
                         ? Rgb(0.f)
                         : glowColor(kelvin) * std::max(0.f, mapping.curve(std::pow(kelvin, 4.f) * s * 1.8049354e-14f));
            break;
        }
        }
    }
    Rgb result = mapped * mapping.color * mapping.multiplier;
    result.a = 0.f;
    return result;
}

/// The grid a channel samples, or "" (which samples as zero) when it samples none.
String sampledGrid(const Mapping& mapping) {
    // The condition matches the one under which mapValue reads its `value`, so no grid is
    // requested whose samples would be ignored.
    return mapping.enabled && mapping.gridPresent != 0 ? mapping.gridName : String();
}

class VolumeGridMedium final : public IMediumWithGeometry {
public:
    /// Grid order of every file: emission, scattering, attenuation.
    enum Channel : i32 { EMISSION = 0, SCATTERING = 1, ATTENUATION = 2 };

    // Expects at least one file, each opened with its grid names in Channel order, and a step size
    // already checked to be above 0.
    VolumeGridMedium(const VolumeGridMediumParamsData& data, Stack<SharedPtr<OpenVdbFile>> files, const f32 mixing)
        : mEmission(data.get(data.emission))
        , mScattering(data.get(data.scattering))
        , mAttenuation(data.get(data.attenuation))
        , mTemperatureScale(data.get(data.temperatureScale))
        , mStep(data.get(data.stepSize))
        , mSingleBounce(data.get(data.singleBounceOnly))
        , mFlip(data.get(data.flipFrame))
        , mTransform(data.get(data.objectToWorld))
        , mFiles(std::move(files))
        , mMixing(mixing) {
        // Grids of both frames go into one box, so that `inside` does not reject a point that only
        // the second frame covers.
        Stack<OpenVdbGridInfo> grids;
        for (const SharedPtr<OpenVdbFile>& file : mFiles) {
            for (const OpenVdbGridInfo& grid : file->getLoadedGrids()) {
                grids.push(grid);
            }
        }
        OpenVdbGridInfo::Geometry geometry = computeCombinedGridGeometry(grids);
        // The box must be flipped too, because evaluate tests positions against it before turning
        // them back into the files' frame.
        if (mFlip) {
            geometry.flipFrameYZ();
        }
        mBounds = geometry.worldBox;
    }

    MediumSample evaluate(const Pos& position) const override {
        // Channels without a grid are cut off here as well: their constant colour ends at the box.
        if (!inside(position)) {
            return {};
        }
        // The files' own frame: the inverse of the flip that maps (x, y, z) to (x, -z, y).
        const Pos inFile = mFlip ? Pos(position.x, position.z, -position.y) : position;
        MediumSample sample;
        sample.emission = mapValue(mEmission, gridValue(EMISSION, inFile), mTemperatureScale);
        sample.scattering = mapValue(mScattering, gridValue(SCATTERING, inFile), mTemperatureScale);
        sample.absorption = mapValue(mAttenuation, gridValue(ATTENUATION, inFile), mTemperatureScale);
        return sample;
    }

    // Transmittance from `from` to `to` by the midpoint rule: the extinction at the middle of each
    // step times the step length is summed to an optical depth, and the result is exp(-depth) per
    // component. A constant extinction of 0.1 over a distance of 10 gives depth 1 and about 0.37.
    // Emission plays no part.
    Rgb march(const Pos& from, const Pos& to) const override {
        const Dir segment = offset(from, to);
        const f32 distance = length(segment);
        if (!(distance > 0.f)) {
            return Rgb(1.f, 1.f, 1.f, 0.f);
        }
        // The clamp comes before the integer conversion, since a huge or infinite quotient would
        // not fit an i32. Distance 10 with step 3 gives 4 steps of 2.5, so the real step is at
        // most mStep unless the step limit applies.
        const i32 steps = i32(std::clamp(std::ceil(distance / mStep), 1.f, f32(MAX_MARCH_STEPS)));
        const f32 stepLength = distance / f32(steps);
        Rgb depth(0.f);
        for (i32 i = 0; i < steps; ++i) {
            const MediumSample sample = evaluate(from + segment * ((f32(i) + 0.5f) / f32(steps)));
            depth = depth + (sample.absorption + sample.scattering) * stepLength;
        }
        return {std::exp(-depth.r), std::exp(-depth.g), std::exp(-depth.b), 0.f};
    }

    f32 stepSize() const override { return mStep; }
    bool singleScatteringOnly() const override { return mSingleBounce; }
    AxisBox bounds() const override { return mBounds; }
    u8 mediumKind() const override { return u8(IGeometryGroup::MediumKind::GRID); }
    // Only reported to the caller; evaluate and march do not apply it, so their positions must
    // already be in the frame of bounds().
    AnimatedType<AffineTm> instanceTransform() const override { return mTransform; }

private:
    // Faces count as inside, and a NaN coordinate fails its comparisons and counts as outside.
    bool inside(const Pos& p) const {
        return p.x >= mBounds.min.x && p.y >= mBounds.min.y && p.z >= mBounds.min.z && p.x <= mBounds.max.x &&
               p.y <= mBounds.max.y && p.z <= mBounds.max.z;
    }

    /// The channel's grid at the point: the first file's, with the second mixed in between two frames.
    Rgb gridValue(const Channel channel, const Pos& p) const {
        // Raw grid values are blended before mapValue sees them, not the mapped colours: 2 and 6
        // with a mixing of 0.25 give 3, and the gradient or black body is then looked up for 3.
        Rgb value = mFiles[0]->sampleGrid(channel, p);
        if (mFiles.size() > 1) {
            value = value * (1.f - mMixing) + mFiles[1]->sampleGrid(channel, p) * mMixing;
        }
        return value;
    }

    Mapping mEmission;
    Mapping mScattering;
    Mapping mAttenuation;
    f32 mTemperatureScale;
    f32 mStep;
    bool mSingleBounce;
    bool mFlip;
    AnimatedType<AffineTm> mTransform;
    // One or two files, the earlier frame's slot first; gridValue reads the first without checking
    // that it exists.
    Stack<SharedPtr<OpenVdbFile>> mFiles;
    // Weight of the second file, unused when there is only one.
    f32 mMixing;
    AxisBox mBounds;
};

// Without this check, a mode outside the range would reach mapValue's default case and be treated
// as a black body.
bool knownMode(const Mapping& mapping) {
    return mapping.mappingMode >= Mapping::RAW && mapping.mappingMode <= Mapping::BLACKBODY;
}

} // namespace

VolumeGridMediumParams::VolumeGridMediumParams()
    : mData(new VolumeGridMediumParamsData) {}

VolumeGridMediumParams::~VolumeGridMediumParams() = default;

DataObjects::GroupObject* VolumeGridMediumParams::dataGroup() {
    return mData.get();
}

Expected<SharedPtr<IMediumWithGeometry>, VolumeGridInitializationError>
VolumeGridMediumParams::createVolumeGridMedium() const {
    const VolumeGridMediumParamsData& d = *mData;
    const InterpolationParams frame = d.get(d.interpolation);
    if (!frame.get(frame.isValid) || frame.get(frame.filePath1).isEmpty()) {
        return Unexpected(
            Error(Error::Kind::INVALID_PARAMETERS, u"The volume grid has no OpenVDB file for this frame."));
    }
    // march divides by the step size, so 0 must not get through; the negated comparison also
    // rejects NaN.
    if (!(d.get(d.stepSize) > 0.f)) {
        return Unexpected(
            Error(Error::Kind::INVALID_PARAMETERS, u"The step size of a volume grid must be greater than 0."));
    }
    const Mapping emission = d.get(d.emission);
    const Mapping scattering = d.get(d.scattering);
    const Mapping attenuation = d.get(d.attenuation);
    if (!knownMode(emission) || !knownMode(scattering) || !knownMode(attenuation)) {
        return Unexpected(
            Error(Error::Kind::INVALID_PARAMETERS, u"A channel of the volume grid has an unknown mapping mode."));
    }

    // A name's position here is the index that gridValue passes to sampleGrid, so this must follow
    // the Channel enum.
    const Stack<String> names{sampledGrid(emission), sampledGrid(scattering), sampledGrid(attenuation)};
    const f32 mixing = frame.get(frame.mixingValue);
    Stack<Io::Path> paths{frame.get(frame.filePath1)};
    // With a mixing of 0 the second file would contribute nothing, so it is not opened at all.
    if (d.get(d.interpolationType) != InterpolationType::NONE && mixing > 0.f &&
        !frame.get(frame.filePath2).isEmpty()) {
        paths.push(frame.get(frame.filePath2));
    }
    Stack<SharedPtr<OpenVdbFile>> files;
    // An OpenVdbException from either file becomes an error value; files already opened are
    // released with the local stack.
    try {
        for (const Io::Path& path : paths) {
            files.push(makeShared<OpenVdbFile>(path, names));
        }
    } catch (const OpenVdbException& e) {
        return Unexpected(Error(Error::Kind::FILE_UNREADABLE, e.message()));
    }
    return SharedPtr<IMediumWithGeometry>(makeShared<VolumeGridMedium>(d, std::move(files), mixing));
}

// Narrows the result to the general interface; of a failure only the message survives, not its
// kind.
Expected<SharedPtr<IMedium>> VolumeGridMediumParams::createMedium() const {
    Expected<SharedPtr<IMediumWithGeometry>, VolumeGridInitializationError> medium = createVolumeGridMedium();
    if (!medium) {
        return Unexpected(medium.error().message());
    }
    return SharedPtr<IMedium>(std::move(*medium));
}

namespace {

// The constant exists for the side effects of its initialiser, which runs the registrations during
// static initialisation.
const bool REGISTERED = [] {
    using namespace DataObjects;
    addDelayedGroupRegistration<Params::InterpolationParams>();
    addDelayedGroupRegistration<Params::MotionBlurInterval>();
    TypeDatabase::instance().addDelayedRegistrationCallback(
        typeid(VolumeGridMediumParamsData),
        [] {
            autoRegisterExtendedEnum<Params::InterpolationType>({{u"None", Params::InterpolationType::NONE},
                                                                 {u"Linear", Params::InterpolationType::LINEAR},
                                                                 {u"Quadratic", Params::InterpolationType::QUADRATIC}});
            autoRegisterExtendedEnum<Params::MotionBlurMode>(
                {{u"Disabled", Params::MotionBlurMode::DISABLED},
                 {u"SimpleInterpolation", Params::MotionBlurMode::SIMPLE_INTERPOLATION},
                 {u"VelocityBased", Params::MotionBlurMode::VELOCITY_BASED}});
            return registerNativeGroup<VolumeGridMediumParamsData>();
        },
        RegistrationKind::GROUP_TYPE);
    Entity::registerClass<VolumeGridMediumParams>();
    return true;
}();

} // namespace

} // namespace Tulmar::Vantor
