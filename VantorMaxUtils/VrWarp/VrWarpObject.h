#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/Common/DisplayLine.h"

#include "max.h"

#include <vector>

namespace Tulmar::Vantor {

inline const Class_ID VANTOR_VR_WARP_CLASS_ID(0x48a3d5f0, 0x56f871ca);

/// The parameters of "VantorWarpPb", which the renderer's panorama metadata reads by id.
enum VrWarpParam : ParamID {
    WARP_NAME = 101,
    WARP_TARGET = 102,
    WARP_PICK_CAMERA = 103,
    WARP_CAMERA_LIST = 104,
    WARP_INCLUDE_MOD = 105,
    WARP_SIZE = 106,
    WARP_VIEWPORT_SIZE = 107,
    WARP_DEPTH_OVERRIDE = 108,
    WARP_DEPTH = 109,
};

class VrWarpObject;
struct VrWarpTraits {
    using Class = VrWarpObject;
    using Base = HelperObject;
    static constexpr SClass_ID SUPER_CLASS_ID = HELPER_CLASS_ID;
};

/// One line of the warp's icon, in the node's object space.
struct WarpIconLine {
    std::vector<Point3> points;
    bool closed = false;
};

/// A hotspot of a VR panorama tour: it names the panorama it leads to and the cameras that see it. It renders
/// nothing; the renderer writes the visible warps into a panorama's metadata.
class VrWarpObject : public PluginTemplate<VrWarpTraits>, public ObjectDisplayInterface {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = HELPER_CLASS_ID;
    static inline const Class_ID CLASS_ID = VANTOR_VR_WARP_CLASS_ID;

    using PluginTemplate::PluginTemplate;

    using PluginTemplate::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;
#if VANTOR_MAX_VERSION >= 2015
    /// The icon as one line item, with the line to the target camera while the warp is selected.
    bool UpdatePerNodeItems(const MaxSDK::Graphics::UpdateDisplayContext& context,
                            MaxSDK::Graphics::UpdateNodeContext& nodeContext,
                            MaxSDK::Graphics::IRenderItemContainer& items) override;
#endif

    const MCHAR* GetObjectName() override { return L"VantorVrWarp"; }
    void InitNodeName(MSTR& name) override { name = MSTR(L"Vantor VR Warp"); }
    CreateMouseCallBack* GetCreateMouseCallBack() override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE) override;

    /// The icon's half size at t: warpViewportSize × warpSize.
    float iconSize(TimeValue t);
    /// The icon: the cube's two squares, its four side edges and the three axis lines through its centre.
    static std::vector<WarpIconLine> iconLines(float size);

private:
#if VANTOR_MAX_VERSION >= 2015
    MaxSDK::Graphics::Utilities::SplineItemKey mIconKey;
#endif
};

/// The warp's class descriptor ("VVrWarp", category "Vantor").
RegisteredClassDesc<VrWarpObject>& vrWarpClassDesc();

} // namespace Tulmar::Vantor
