/*
 * Answers the daylight system's question whether this light class is a sun or a sky, through a
 * function-published interface that scripts can call as well. A static reference at the end calls
 * the accessor while the library loads, which builds the single object and ties it to the sun's
 * class descriptor.
 */
#include "VantorMaxUtils/SunObject/SunInterface.h"

#include "VantorMaxUtils/SunObject/SunClassDesc.h"

namespace Tulmar::Vantor {

namespace {

// String-table texts: the interface's description and its two functions.
constexpr StringResID IDS_SUN_INTERFACE = 14103;
constexpr StringResID IDS_IS_SUN = 14104;
constexpr StringResID IDS_IS_SKY = 14105;

class SunNaturalLight final : public INaturalLightClass {
public:
    SunNaturalLight()
        : INaturalLightClass(SUN_NATURAL_LIGHT_INTERFACE_ID, L"NaturalLightClass", IDS_SUN_INTERFACE, &sunClassDesc(),
                             FP_STATIC_METHODS) {
        AppendFunction(natLightIsSun, L"isSun", IDS_IS_SUN, TYPE_BOOL);
        AppendFunction(natLightIsSky, L"isSky", IDS_IS_SKY, TYPE_BOOL);
    }

    BOOL IsSun() const override { return TRUE; }
    BOOL IsSky() const override { return FALSE; }

    // An unknown ID yields the integer -1 but still FPS_OK. A new function needs a case here in
    // addition to its AppendFunction call.
    FPStatus _dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams*) override {
        switch (fid) {
        case natLightIsSun:
            result.Load(TYPE_BOOL, IsSun());
            break;
        case natLightIsSky:
            result.Load(TYPE_BOOL, IsSky());
            break;
        default:
            result.Load(TYPE_INT, -1);
            break;
        }
        return FPS_OK;
    }
};

} // namespace

INaturalLightClass& sunNaturalLightInterface() {
    // Being local to the function, the object is built by whichever call comes first, independent
    // of the initialisation order of other source files.
    static SunNaturalLight fp;
    return fp;
}

namespace {
// The interface is published when the library loads.
[[maybe_unused]] INaturalLightClass& publishedSunInterface = sunNaturalLightInterface();
} // namespace

} // namespace Tulmar::Vantor
