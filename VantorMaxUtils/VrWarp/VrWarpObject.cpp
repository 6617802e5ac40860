/*
 * Implements the warp helper: its parameter block, its rollout, its creation with the mouse, and
 * its drawing, picking and bounds in the viewport. The block is the shared state: creation writes
 * the viewport size into it, the rollout edits it, and drawing, picking and bounds read the icon's
 * size back through iconSize. Display and HitTest draw the same lines from iconLines, so what can
 * be picked is what is seen. The descriptor and the block are local statics made on first use, and
 * a reference at namespace scope has the block built when the library loads.
 */
#include "VantorMaxUtils/VrWarp/VrWarpObject.h"

#include "VantorMaxUtils/Common/ExcludeListButtons.h"
#include "VantorMaxUtils/Common/LegacyDisplayColor.h"
#include "VantorMaxUtils/Common/MatrixHelpers.h"
#include "VantorMaxUtils/Common/RuleRollout.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

constexpr StringResID WARP_BLOCK_NAME = 6248;
// The largest finite float, not an infinity; it leaves the viewport size without a practical upper
// limit.
constexpr float INF = 3.402823466e+38f;
constexpr float MIN_VIEWPORT_SIZE = 0.0001f;
constexpr float CREATION_SCALE = 0.01f;

/// Accepts a camera node that is neither the warp's target camera nor already on its camera list.
class WarpCameraValidator : public PBValidator {
public:
    // Without the owner there is no warp to compare against, so this form refuses every value.
    BOOL Validate(PB2Value&) override { return FALSE; }
    // Serves both the target camera and the camera list. That keeps the two apart from either
    // side: a listed camera cannot be picked as the target, and the target cannot be added to the
    // list.
    BOOL Validate(PB2Value& value, ReferenceMaker* owner, ParamID, int) override {
        auto* const node = dynamic_cast<INode*>(value.r);
        auto* const warp = dynamic_cast<VrWarpObject*>(owner);
        // The node is judged by the object its pipeline ends in at the current time, so a camera
        // with modifiers on it still counts as one. A null value fails here too.
        if (node == nullptr || warp == nullptr ||
            dynamic_cast<CameraObject*>(node->EvalWorldState(GetCOREInterface()->GetTime()).obj) == nullptr) {
            return FALSE;
        }
        IParamBlock2* const block = warp->GetParamBlock(0);
        INode* target = nullptr;
        Interval valid = FOREVER;
        block->GetValue(WARP_PICK_CAMERA, 0, target, valid);
        if (target == node) {
            return FALSE;
        }
        // An empty list skips the loop and the camera is accepted.
        for (int i = 0; i < block->Count(WARP_CAMERA_LIST); ++i) {
            INode* listed = nullptr;
            block->GetValue(WARP_CAMERA_LIST, 0, listed, valid, i);
            if (listed == node) {
                return FALSE;
            }
        }
        return TRUE;
    }
};

/// A picked target camera names the panorama the warp leads to.
class WarpPBAccessor : public PBAccessor {
public:
    void Set(PB2Value& value, ReferenceMaker* owner, const ParamID id, int, const TimeValue t) override {
        auto* const node = dynamic_cast<INode*>(value.r);
        auto* const warp = dynamic_cast<VrWarpObject*>(owner);
        // Clearing the pick passes a null node and leaves the target name as it was. Writing the
        // name does not come back here, as only the pick parameter has this accessor.
        if (id == WARP_PICK_CAMERA && node != nullptr && warp != nullptr) {
            warp->GetParamBlock(0)->SetValue(WARP_TARGET, t, node->GetName());
        }
    }
};

// Neither object has fields; the warp in question arrives as the owner of each call, so one of
// each serves all warps.
WarpCameraValidator warpCameraValidator;
WarpPBAccessor warpAccessor;

/// The creation of a warp: a click places it, a drag sizes its icon.
class WarpMouseCallBack : public CreateMouseCallBack {
public:
    // Called for each mouse event of the creation. `point` counts the clicks: 0 fixes the
    // position, 1 sizes the icon, and anything else is passed over.
    int proc(ViewExp* vpt, const int msg, const int point, int, IPoint2 m, Matrix3& mat) override {
        IPoint2 snapped;
        // Before the first click only the snap preview follows the cursor; neither the matrix nor
        // the warp changes.
        if (msg == MOUSE_FREEMOVE) {
            vpt->SnapPreview(m, snapped, nullptr, 0);
            return CREATE_CONTINUE;
        }
        if (msg == MOUSE_ABORT) {
            return CREATE_ABORT;
        }
        if (msg != MOUSE_POINT && msg != MOUSE_MOVE) {
            return CREATE_CONTINUE;
        }
        if (point == 0) {
            // Kept for the next stage, where the drag is measured from this point.
            start = vpt->SnapPoint(m, snapped, nullptr, 0);
            mat.SetTrans(start);
            mat.SetScale(Point3(CREATION_SCALE, CREATION_SCALE, CREATION_SCALE));
            return CREATE_CONTINUE;
        }
        if (point == 1) {
            // The icon's size is the distance dragged: from (0, 0, 0) to (3, 4, 0) it is 5. With
            // the default warp size of 1 the cube then reaches from -5 to 5 on each axis.
            const float radius = Length(vpt->SnapPoint(m, snapped, nullptr, 0) - start);
            // Drops the scale set by the first click, so that the size lives in the parameter
            // alone and is not applied a second time by the node.
            mat.IdentityMatrix();
            mat.SetTrans(start);
            warp->GetParamBlock(0)->SetValue(WARP_VIEWPORT_SIZE, 0, std::max(radius, MIN_VIEWPORT_SIZE));
            // A move updates the size and goes on; the second click writes it a last time and ends
            // the creation.
            return msg == MOUSE_POINT ? CREATE_STOP : CREATE_CONTINUE;
        }
        return CREATE_CONTINUE;
    }

    // Must be set before proc runs; GetCreateMouseCallBack does so each time it hands the callback
    // out.
    VrWarpObject* warp = nullptr;
    Point3 start;
};

constexpr int SELECT_CAMERA_BUTTON = 6358;
constexpr int CAMERA_LIST_BUTTON = 6359;
constexpr int CAMERA_LIST_ADD = 6360;

/// The warp's rollout: the target camera can be selected in the viewport, the camera list is edited through the
/// include/exclude buttons, and the depth is manual only with its override.
class WarpDlgProc : public ExcludeListRollout {
public:
    WarpDlgProc()
        : ExcludeListRollout(CAMERA_LIST_BUTTON, CAMERA_LIST_ADD, WARP_CAMERA_LIST, WARP_INCLUDE_MOD, false,
                             u"camera", u"cameras") {}
    void onCommand(const TimeValue t, IParamBlock2* pb, HWND hwnd, const WPARAM wParam, const LPARAM lParam) override {
        // The low word of wParam is the control's id. With no camera picked the button leaves the
        // selection as it is.
        if (pb != nullptr && LOWORD(wParam) == SELECT_CAMERA_BUTTON) {
            INode* camera = nullptr;
            Interval valid = FOREVER;
            pb->GetValue(WARP_PICK_CAMERA, t, camera, valid);
            if (camera != nullptr) {
                GetCOREInterface()->SelectNode(camera);
            }
        } else if (pb != nullptr) {
            mList.onCommand(pb, wParam);
        }
        // The base class gets every command, including those handled above and those that come
        // without a block.
        ExcludeListRollout::onCommand(t, pb, hwnd, wParam, lParam);
    }

private:
    // Refreshes the camera list's summary and lets the depth be edited only while its override is
    // on.
    void applyRules(IParamBlock2& pb, const TimeValue t) override {
        mList.showSummary(&pb);
        enableParams(pb, {WARP_DEPTH}, pb.GetInt(WARP_DEPTH_OVERRIDE, t) != 0);
    }
    void handleInitTooltips() override {
        setParamTooltip(WARP_NAME, u"The text to be displayed under the warp in the VR app.");
        setParamTooltip(WARP_TARGET, u"The filename of the target panorama (without .jpg). The warp will load this "
                                     u"file when activated by click or gaze in the VR app.");
        setParamTooltip(WARP_PICK_CAMERA,
                        u"The target camera associated with this warp. This warp will not be visible in renders "
                        u"from the target camera. To exclude the warp from other cameras, use the camera "
                        u"include/exclude list below.");
        // The range in this text repeats the one given to the parameter in buildWarpBlock; change
        // both together.
        setParamTooltip(WARP_SIZE, u"Set the size of the warp icon when displayed in the VR app. Range is 0.5 to 2.");
        setParamTooltip(WARP_DEPTH_OVERRIDE, u"If unchecked, the distance from the viewer to the warp icon is "
                                             u"calculated from the scene; if checked, you can manually enter this "
                                             u"depth value.");
        setParamTooltip(WARP_DEPTH, u"How far away the warp icon will appear to be in the VR app.");
    }
};

WarpDlgProc warpDlgProc;

// Draws in the window's current transform, colour and render limits, so the caller sets these
// first. `closed` makes the polyline return to its first point.
void drawIcon(GraphicsWindow& gw, const float size) {
    for (WarpIconLine& line : VrWarpObject::iconLines(size)) {
        gw.polyline(int(line.points.size()), line.points.data(), nullptr, line.closed ? TRUE : FALSE, nullptr);
    }
}

void buildWarpBlock(ParamBlockDesc2& block) {
    block.SetVersion(0);
    block.SetRefNo(0);
    block.AddRollout({0, 6338, 6249, 0, 0, &warpDlgProc});
    block.AddParam(WARP_NAME, L"warpName", TYPE_STRING, P_ANIMATABLE, 8571).BindControl(TYPE_EDITBOX, {6112});
    block.AddParam(WARP_TARGET, L"warpTarget", TYPE_STRING, P_ANIMATABLE, 8572).BindControl(TYPE_EDITBOX, {6113});
    block.AddParam(WARP_PICK_CAMERA, L"warpPickCamera", TYPE_INODE, 0, 8573)
        .BindControl(TYPE_PICKNODEBUTTON, {6369})
        .Validator(&warpCameraValidator)
        .Accessor(&warpAccessor);
    // Starts empty and grows as cameras are added. It has the validator but not the accessor, so
    // adding a camera here leaves the target name alone.
    block.AddParam(WARP_CAMERA_LIST, L"warpCameraList", TYPE_INODE_TAB, P_VARIABLE_SIZE, 8574)
        .TableSize(0)
        .Validator(&warpCameraValidator);
    // Bound to no control: the rollout's list buttons are given this parameter together with the
    // camera list.
    block.AddParam(WARP_INCLUDE_MOD, L"warpIncludeMod", TYPE_BOOL, P_ANIMATABLE | P_RESET_DEFAULT, 8579).Default(0);
    block.AddParam(WARP_SIZE, L"warpSize", TYPE_FLOAT, P_ANIMATABLE, 8570)
        .Default(1.f)
        .Range(0.5f, 2.f)
        .BindControl(TYPE_SPINNER, {6365, 6366});
    // Has no control either; the creation drag writes it. The visible spinner, warpSize,
    // multiplies it.
    block.AddParam(WARP_VIEWPORT_SIZE, L"warpViewportSize", TYPE_FLOAT, P_ANIMATABLE, 8585)
        .Default(1.f)
        .Range(0.001f, INF);
    block.AddParam(WARP_DEPTH_OVERRIDE, L"warpDepthOverride", TYPE_BOOL, P_ANIMATABLE, 8577)
        .Default(0)
        .BindControl(TYPE_SINGLECHEKBOX, {6370});
    block.AddParam(WARP_DEPTH, L"warpDepth", TYPE_FLOAT, P_ANIMATABLE, 8578)
        .Default(2.3f)
        .Range(0.5f, 40.f)
        .BindControl(TYPE_SPINNER, {6367, 6368});
}

// The descriptor is a local static as well, so asking for it here constructs it first, whatever
// the order of static initialisation. `built` fills the block exactly once, on the first call.
ParamBlockDesc2& vrWarpBlockDesc() {
    static ParamBlockDesc2 block(0, L"VantorWarpPb", WARP_BLOCK_NAME, &vrWarpClassDesc(),
                                 P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
    static const bool built = (buildWarpBlock(block), true);
    (void)built;
    return block;
}

// The reference exists for its initialiser, which builds the block at load instead of at some
// first use. It stands below the validator, accessor and rollout objects so that these are
// constructed before the block is given their addresses.
[[maybe_unused]] ParamBlockDesc2& registeredWarpBlock = vrWarpBlockDesc();

} // namespace

// Half the edge of the icon's cube: a viewport size of 2 and a warp size of 1.5 give 3, a cube
// from -3 to 3.
float VrWarpObject::iconSize(const TimeValue t) {
    return pblock->GetFloat(WARP_VIEWPORT_SIZE, t) * pblock->GetFloat(WARP_SIZE, t);
}

// Builds nine lines around the origin of the warp's own space: two squares, four uprights joining
// their corners, and a cross of three. The points are recomputed on each call.
std::vector<WarpIconLine> VrWarpObject::iconLines(const float s) {
    std::vector<WarpIconLine> lines;
    for (const float z : {s, -s}) {
        lines.push_back({{Point3(-s, -s, z), Point3(-s, s, z), Point3(s, s, z), Point3(s, -s, z)}, true});
    }
    for (const auto& [x, y] : {std::pair{-s, -s}, {s, -s}, {s, s}, {-s, s}}) {
        lines.push_back({{Point3(x, y, -s), Point3(x, y, s)}, false});
    }
    // The cross reaches half way to the faces: for a size of 3 its arms run from -1.5 to 1.5.
    const float h = s / 2.f;
    lines.push_back({{Point3(-h, 0.f, 0.f), Point3(h, 0.f, 0.f)}, false});
    lines.push_back({{Point3(0.f, -h, 0.f), Point3(0.f, h, 0.f)}, false});
    lines.push_back({{Point3(0.f, 0.f, -h), Point3(0.f, 0.f, h)}, false});
    return lines;
}

// One callback is shared by all warps, so each call points it at the warp about to be created.
CreateMouseCallBack* VrWarpObject::GetCreateMouseCallBack() {
    static WarpMouseCallBack callback;
    callback.warp = this;
    return &callback;
}

int VrWarpObject::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    if (node == nullptr || vpt == nullptr) {
        return 0;
    }
    GraphicsWindow* const gw = vpt->getGW();
    // The icon's points are in object space; this transform puts them at the node, and HitTest
    // must use the same one.
    gw->setTransform(node->GetObjectTM(t));
    const Color color = legacyDisplayColor(node);
    gw->setColor(LINE_COLOR, color.r, color.g, color.b);
    gw->setColor(TEXT_COLOR, color.r, color.g, color.b);
    drawIcon(*gw, iconSize(t));
    return 0;
}

int VrWarpObject::HitTest(const TimeValue t, INode* node, const int type, const int crossing, int, IPoint2* p,
                          ViewExp* vpt) {
    if (node == nullptr || vpt == nullptr || p == nullptr) {
        return 0;
    }
    GraphicsWindow* const gw = vpt->getGW();
    HitRegion region;
    // Turns the mouse points and the selection type into the region that the drawing is tested
    // against.
    MakeHitRegion(region, type, crossing, 4, p);
    gw->setHitRegion(&region);
    const DWORD limits = gw->getRndLimits();
    // In pick mode the window records hits instead of showing the lines. Lighting is of no use to
    // that, so it is switched off.
    gw->setRndLimits((limits | GW_PICK) & ~GW_ILLUM);
    // Clears the result of an earlier test, which would otherwise count as a hit on this warp.
    gw->clearHitCode();
    gw->setTransform(node->GetObjectTM(t));
    drawIcon(*gw, iconSize(t));
    const int hit = gw->checkHitCode();
    // The window is shared with other objects, so its limits go back to what they were before the
    // hit is returned.
    gw->setRndLimits(limits);
    return hit;
}

void VrWarpObject::GetLocalBoundBox(const TimeValue t, INode*, ViewExp*, Box3& box) {
    const float s = iconSize(t);
    // Ordering the two ends keeps the box's minimum below its maximum even for a negative size.
    const float low = std::min(-s, s);
    const float high = std::max(-s, s);
    box = Box3(Point3(low, low, low), Point3(high, high, high));
}

void VrWarpObject::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    Box3 local;
    GetLocalBoundBox(t, node, vpt, local);
    // Transforms the local box rather than the icon's points, so for a rotated node the result can
    // be larger than the icon itself.
    box = transformBox(local, node != nullptr ? node->GetObjectTM(t) : Matrix3());
}

// The box is in the space of `tm`, or in the warp's own space when none is given.
void VrWarpObject::GetDeformBBox(const TimeValue t, Box3& box, Matrix3* tm, BOOL) {
    Box3 local;
    GetLocalBoundBox(t, nullptr, nullptr, local);
    box = tm != nullptr ? transformBox(local, *tm) : local;
}

// Made on the first call, which can come from the block's construction while the library is still
// initialising.
RegisteredClassDesc<VrWarpObject>& vrWarpClassDesc() {
    static RegisteredClassDesc<VrWarpObject> desc(VANTOR_VR_WARP_CLASS_ID, HELPER_CLASS_ID, u"VVrWarp", u"Vantor", {},
                                                  0);
    return desc;
}

} // namespace Tulmar::Vantor
