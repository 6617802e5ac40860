#pragma once

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/CameraMod/CameraModParams.h"

#include "tulmar/core/Optional.h"

#include "max.h"

#include <array>

namespace Tulmar::Vantor {

class CameraMod;
struct CameraModTraits {
    using Class = CameraMod;
    using Base = Modifier;
    static constexpr SClass_ID SUPER_CLASS_ID = OSM_CLASS_ID;
};

/// Overrides, for renders through its camera only, the camera's basic settings, the renderer's post-processing and
/// the projection. It leaves the object flowing through it as it is: the renderer finds it on the camera node's
/// stack by run-time type and reads its block by ParamID. It draws the override focus plane.
class CameraMod : public PluginTemplate<CameraModTraits> {
public:
    static constexpr SClass_ID SUPER_CLASS_ID = OSM_CLASS_ID;
    static inline const Class_ID CLASS_ID = VANTOR_CAMERA_MOD_CLASS_ID;

    explicit CameraMod(ClassDesc2* desc);

    const MCHAR* GetObjectName() override { return L"VantorCameraMod"; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
    ChannelMask ChannelsUsed() override { return 0x33; }
    ChannelMask ChannelsChanged() override { return 0x800027ff; }
    BOOL ChangesSelType() { return (ChannelsChanged() & (1 << 5)) != 0; }
    void ForceNotify(Interval& i) override { NotifyDependents(i, ChannelsChanged(), REFMSG_CHANGE); }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
    Class_ID InputType() override { return defObjectClassID; }
    CreateMouseCallBack* GetCreateMouseCallBack() override { return nullptr; }
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    /// Draws the override focus plane of the node's camera in blue.
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    /// The box of the focus plane, in the camera's frame; `box` is left alone when the plane is not shown.
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box);

    /// The four corners of the focus plane and its frame (the node's orthonormalised object transform); none while
    /// the override is off, the node's object is no camera, or its cone is hidden and the node is not selected.
    struct FocusPlane {
        std::array<Point3, 4> corners;
        Matrix3 frame;
    };
    Optional<FocusPlane> focusPlane(TimeValue t, INode* node);
};

/// The three rows of `rows` (axis columns with the translation as fourth element) made orthonormal by repeated
/// averaging with their inverse transpose: at least 101 passes, until a pass changes no component by more than
/// 0.001 in total. The fourth elements halve each pass.
std::array<std::array<float, 4>, 3> orthonormalizeMatrix(const std::array<std::array<float, 4>, 3>& rows);

/// The modifier's class descriptor ("VantorCameraMod", category "Camera Modifiers").
RegisteredClassDesc<CameraMod>& cameraModClassDesc();

} // namespace Tulmar::Vantor
