#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"
#include "VantorMaxShared/SkyTexParserInterface.h"
#include "VantorMaxUtils/Common/MapHolderTexmap.h"
#include "VantorMaxUtils/SkyTex/SkyEnvironmentImage.h"

#include "tintlib/SkyMap.h"

namespace Tulmar::Vantor {

class SkyTex;
/// The template traits of the map (those every map of the library shares).
using SkyTexTraits = TexmapTraits<SkyTex>;

inline const Class_ID SKY_TEX_CLASS_ID(0x59577962, 0x4cab7ac1);

/// The parameters of "VantorSkyPb"; the renderer plug-in reads the turbidity and saved scenes rely on every id, type
/// and default.
namespace SkyTexParams {
inline constexpr ParamID TURBIDITY = 101;
inline constexpr ParamID INTENSITY_MULTIPLIER = 102;
inline constexpr ParamID GROUND_COLOR = 103;
inline constexpr ParamID HORIZON_BLUR = 104;
/// Placeholders of removed parameters, kept so that older scenes load; nothing reads them.
inline constexpr ParamID DELETED_PARAM_1 = 105;
inline constexpr ParamID DELETED_PARAM_2 = 106;
inline constexpr ParamID SKY_MODEL = 107;
inline constexpr ParamID AFFECT_GROUND = 108;
inline constexpr ParamID SELECTED_SUN = 109;
inline constexpr ParamID SUN_SELECTION_MODE = 110;
/// The name of the sun the automatic search found, shown in the rollout.
inline constexpr ParamID AUTO_SELECTED_SUN_NAME = 111;
inline constexpr ParamID NIMBFAKE_HORIZON_COLOR = 301;
inline constexpr ParamID NIMBFAKE_ZENITH_COLOR = 302;
inline constexpr ParamID NIMBFAKE_SUNDISK_AMOUNT = 303;
inline constexpr ParamID NIMBFAKE_SUNSIDE_AMOUNT = 304;
inline constexpr ParamID REMOVED_PARAM_1 = 306;
inline constexpr ParamID REMOVED_PARAM_2 = 307;
} // namespace SkyTexParams

inline constexpr DWORD SKY_TEX_BLOCK_VERSION = 50;

/// The sky's sun selection modes (parameter 110).
enum class SunSelectionMode { AUTOMATIC = 0, MANUAL = 1 };

/// What the automatic search shows when no sun qualifies.
inline constexpr const char16_t* NO_SUN_FOUND_TEXT = u"No suitable sun found in the scene";

/// The daylight sky environment map ("VantorSky"): a render-core sky filled from its block and from the sun it
/// follows, picked by hand or found in the scene.
class SkyTex : public MapHolderTexmap<SkyTex>, public SkyTexParserInterface {
public:
    static inline const Class_ID CLASS_ID = SKY_TEX_CLASS_ID;
    static constexpr SClass_ID SUPER_CLASS_ID = TEXMAP_CLASS_ID;

    explicit SkyTex(ClassDesc2* desc);
    /// Frees the viewport shader, when one was made.
    ~SkyTex() override;

    /// The viewport's bitmap shader (made on the first request) and the parameters it reads.
    BaseInterface* GetInterface(Interface_ID id) override;

    /// The sun the sky follows at `t`: the picked sun in manual mode, else (or when the pick is no sun) the best one
    /// in the scene, whose name then goes to parameter 111.
    std::pair<INode*, SunObject*> getSun(TimeValue t) override;

    /// The render-core sky at `t`, with the flux and direction of the sun it follows (none: no flux, straight up).
    SharedPtr<SkyMap> makeSkyMap(TimeValue t);

    /// A new name of the map in automatic mode can choose another sun: the search runs at once.
    void SetName(const MSTR& name) override;

protected:
    SharedPtr<IMap> convertToIMap(TimeValue t, ConversionContext& context) override;

private:
    /// The automatic search, with the map's name as the name the best sun resembles most.
    std::pair<INode*, SunObject*> searchSun(TimeValue t);
    /// Parameter 111 := `name` when it differs, repainting the rollouts. Main thread.
    void showSunName(TimeValue t, const String& name);

    SkyViewportParams mViewportParams{*this};
    MaxSDK::Graphics::IShaderManager* mShaderManager = nullptr;
};

/// The procedure of the sky's two rollouts (0: the sky, 1: the Nimb-fake model): controls follow the sky model and
/// the sun selection mode.
class SkyTexDlgProc : public DlgProcBase {
public:
    explicit SkyTexDlgProc(MapID map)
        : mMap(map) {}
    void onPaint(TimeValue t, IParamBlock2* pb, HWND hwnd) override;
    void initTooltips(IParamMap2* map) override;

private:
    MapID mMap;
};

RegisteredClassDesc<SkyTex>& skyTexClassDesc();
ParamBlockDesc2& skyTexBlockDesc();

} // namespace Tulmar::Vantor
