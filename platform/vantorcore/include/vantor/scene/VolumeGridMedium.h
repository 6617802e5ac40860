#pragma once

#include "tulmar/core/AutoPtr.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/Expected.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/data/GroupObject.h"
#include "tulmar/io/Path.h"
#include "tulmar/math/ColorGradient.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/Curve.h"
#include "vantor/scene/Medium.h"

namespace Tulmar::Vantor {

struct VolumeGridMediumParamsData;

/// Why a volume grid medium could not be made; the message says what to mend.
class VolumeGridInitializationError : public Exception {
public:
    enum class Kind : i32 {
        /// The parameters cannot make a medium (no file for the frame, a step that never advances).
        INVALID_PARAMETERS = 0,
        /// An OpenVDB file could not be read, or a named grid holds values of another kind.
        FILE_UNREADABLE = 1,
    };

    VolumeGridInitializationError(Kind kind, String message)
        : Exception(std::move(message))
        , mKind(kind) {}

    i32 getKind() const { return i32(mKind); }

private:
    Kind mKind;
};

/// A participating medium sampled from the grids of one or two OpenVDB files.
class VolumeGridMediumParams final : public IMediumParams {
public:
    enum class InterpolationType : i32 { NONE = 0, LINEAR = 1, QUADRATIC = 2 };
    enum class MotionBlurMode : i32 { DISABLED = 0, SIMPLE_INTERPOLATION = 1, VELOCITY_BASED = 2 };

    /// The files that stand for the rendered frame: between two frames, the second is mixed in by `mixingValue`.
    struct InterpolationParams : DataObjects::Group<InterpolationParams> {
        DataObjects::PropertyLocator<bool> isValid{*this, u"isValid"};
        DataObjects::PropertyLocator<Io::Path> filePath1{*this, u"filePath1"};
        DataObjects::PropertyLocator<Io::Path> filePath2{*this, u"filePath2"};
        DataObjects::PropertyLocator<f32> mixingValue{*this, u"mixingValue", DataObjects::ClampToRange(0.f, 1.f)};
    };

    /// The shutter, in frames.
    struct MotionBlurInterval : DataObjects::Group<MotionBlurInterval> {
        DataObjects::PropertyLocator<f32> start{*this, u"start"};
        DataObjects::PropertyLocator<f32> end{*this, u"end"};
    };

    /// How one medium quantity is read from a grid.
    struct DataMapping {
        enum Mode : i32 { RAW = 0, GRADIENT = 1, BLACKBODY = 2 };

        bool enabled = false;
        /// 0 for a constant channel (no grid: the colour alone), 1 when `gridName` names a grid.
        i32 gridPresent = 0;
        String gridName;
        i32 mappingMode = RAW;
        /// HSV stops (hue in degrees) over the scaled value.
        ColorGradient gradient;
        Curve curve;
        f32 mappingScale = 1.f;
        f32 multiplier = 1.f;
        Rgb color{1.f, 1.f, 1.f, 1.f};
        ColorOrMap colorOrMap;

        friend bool operator==(const DataMapping&, const DataMapping&) = default;
    };

    VolumeGridMediumParams();
    ~VolumeGridMediumParams() override;

    VolumeGridMediumParamsData& data() { return *mData; }
    const VolumeGridMediumParamsData& data() const { return *mData; }
    DataObjects::GroupObject* dataGroup() override;

    /// The medium of the grids the parameters name; the files are read here.
    Expected<SharedPtr<IMediumWithGeometry>, VolumeGridInitializationError> createVolumeGridMedium() const;
    /// `createVolumeGridMedium` for callers that take any medium; the error is the message alone.
    Expected<SharedPtr<IMedium>> createMedium() const override;

private:
    // The group's type refers to this class's nested types, so it is declared after it.
    AutoPtr<VolumeGridMediumParamsData> mData;
};

/// The data group of VolumeGridMediumParams. It has no defaults of its own: whoever fills it sets every property.
struct VolumeGridMediumParamsData : DataObjects::Group<VolumeGridMediumParamsData> {
    using Params = VolumeGridMediumParams;
    template <typename T> using P = DataObjects::PropertyLocator<T>;

    P<Params::InterpolationParams> interpolation{*this, u"interpolation"};
    P<Params::DataMapping> emission{*this, u"emission"};
    /// Grid values to kelvin for the blackbody mapping of the emission.
    P<f32> temperatureScale{*this, u"temperatureScale"};
    P<Params::DataMapping> scattering{*this, u"scattering"};
    P<f32> scatteringDirectionality{*this, u"scatteringDirectionality", DataObjects::ClampToRange(-1.f, 1.f)};
    P<bool> singleBounceOnly{*this, u"singleBounceOnly"};
    P<Params::DataMapping> attenuation{*this, u"attenuation"};
    P<Params::InterpolationType> interpolationType{*this, u"interpolationType"};
    /// The files are Y-up: turn them into the scene's Z-up frame.
    P<bool> flipFrame{*this, u"flipFrame"};
    P<f32> stepSize{*this, u"stepSize"};
    P<Params::MotionBlurMode> motionBlurMode{*this, u"motionBlurMode"};
    P<Params::MotionBlurInterval> mbInterval{*this, u"mbInterval"};
    P<String> velocityGridName{*this, u"velocityGridName"};
    P<f32> velocityMultiplier{*this, u"velocityMultiplier"};
    P<f32> openVdbFrameLength{*this, u"openVdbFrameLength"};
    P<AnimatedType<AffineTm>> objectToWorld{*this, u"objectToWorld"};
};

} // namespace Tulmar::Vantor
