/*
 * Upgrades the camera modifier's values after a load, reports the opening and closing of its panel
 * to dependents, and works out and draws the override focus plane. Load queues a callback and then
 * reads the saved chunk; once loading is over, the callback rewrites exposure, tint and saturation
 * according to the stored block version. For the viewport, Display and GetWorldBoundBox both go
 * through focusPlane, which combines the parameter block with the node's camera and gets its axes
 * from orthonormalizeMatrix, so outline and box rest on the same geometry.
 */
#include "VantorMaxUtils/CameraMod/CameraMod.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "VantorMaxUtils/Camera/Camera.h"
#include "VantorMaxUtils/Common/BlockParams.h"
#include "VantorMaxUtils/Common/MatrixHelpers.h"
#include "VantorMaxUtils/Common/ParamRows.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

// Save and Load must agree on this id, or the modifier's saved data is not recognised when it is
// read back.
constexpr USHORT CAMERA_MOD_CHUNK = 4000;
constexpr RefMessage BEGIN_EDIT = 242;
constexpr RefMessage END_EDIT = 243;
constexpr int FIRST_TINT_VERSION = 5656;
/// Versions 5656 + 0 .. 101 keep their exposure switch.
constexpr unsigned KNOWN_VERSION_SPAN = 101;
constexpr float SATURATION_SCALE = 0.3f;
constexpr int MIN_PASSES = 100;
constexpr float CONVERGED = 0.001f;
constexpr float EYE_SEPARATION_MM = 63.f;

/// Upgrades a loaded modifier's block to this build's meaning of its values.
class CameraModPostLoad : public PostLoadCallback {
public:
    explicit CameraModPostLoad(CameraMod& mod)
        : mMod(mod) {}
    void proc(ILoad*) override {
        IParamBlock2* const block = mMod.GetParamBlock(0);
        IParamBlock2PostLoadInfo* const info = postLoadInfo(block);
        if (info == nullptr) {
            return;
        }
        const unsigned version = unsigned(info->GetVersion());
        // The unsigned difference tests both ends at once: 5655 wraps round to 4294967295 and 5758
        // gives 102, so both exceed 101 and get the exposure switch turned on. Versions 5657 to
        // 5757 return below untouched, while 5656 skips the switch but still has its tint and
        // saturation converted.
        if (version - FIRST_TINT_VERSION > KNOWN_VERSION_SPAN) {
            block->SetValue(CAMMOD_OVERRIDE_SIMPLE_EXPOSURE, 0, TRUE);
        } else if (version != FIRST_TINT_VERSION) {
            return;
        }
        // With a display gamma of 2.2, a channel of 0.5 becomes about 0.73, while 0 and 1 stay
        // put. A second run would brighten the tint again, hence the version test above.
        const float inverse = 1.f / displayGamma();
        const Color tint = block->GetColor(CAMMOD_COLOR_TINT, 0);
        block->SetValue(CAMMOD_COLOR_TINT, 0,
                        Color(std::pow(tint.r, inverse), std::pow(tint.g, inverse), std::pow(tint.b, inverse)));
        float saturation = block->GetFloat(CAMMOD_SATURATION, 0);
        // A saturation of 0.5 becomes 0.15; zero and negative values are written back unchanged.
        if (saturation > 0.f) {
            saturation *= SATURATION_SCALE;
        }
        block->SetValue(CAMMOD_SATURATION, 0, saturation);
    }

private:
    CameraMod& mMod;
};

} // namespace

CameraMod::CameraMod(ClassDesc2* desc)
    : PluginTemplate(desc) {
    // The parameter table's default of 63 is a bare number, so the constructor replaces it with 63
    // mm expressed in scene units.
    pblock->SetValue(CAMMOD_VR_EYE_SEPARATION, 0, millimetresToSceneUnits(EYE_SEPARATION_MM));
}

void CameraMod::BeginEditParams(IObjParam* ip, const ULONG flags, Animatable* prev) {
    const TimeValue now = GetCOREInterface()->GetTime();
    // Dependents hear of the edit before the base class opens the panel; the interval covers just
    // the current instant.
    NotifyDependents(Interval(now, now), PART_ALL, BEGIN_EDIT);
    PluginTemplate::BeginEditParams(ip, flags, prev);
}

void CameraMod::EndEditParams(IObjParam* ip, const ULONG flags, Animatable* next) {
    const TimeValue now = GetCOREInterface()->GetTime();
    NotifyDependents(Interval(now, now), PART_ALL, END_EDIT);
    NotifyDependents(Interval(now, now), PART_ALL, END_EDIT);
    PluginTemplate::EndEditParams(ip, flags, next);
}

IOResult CameraMod::Save(ISave* isave) {
    isave->BeginChunk(CAMERA_MOD_CHUNK);
    const IOResult result = Modifier::Save(isave);
    isave->EndChunk();
    return result;
}

IOResult CameraMod::Load(ILoad* iload) {
    // Queued before the chunk is read, but run by Max after loading, when the block's values can
    // be converted.
    iload->RegisterPostLoadCallback(new CameraModPostLoad(*this));
    return loadChunk(iload, CAMERA_MOD_CHUNK, [&] { return Modifier::Load(iload); });
}

Optional<CameraMod::FocusPlane> CameraMod::focusPlane(const TimeValue t, INode* node) {
    if (node == nullptr || pblock->GetInt(CAMMOD_USE_OVERRIDE_FOCUS, t) == 0) {
        return NONE;
    }
    auto* const camera = dynamic_cast<CameraObject*>(node->EvalWorldState(t).obj);
    if (camera == nullptr) {
        return NONE;
    }
    // A camera with a hidden cone still shows its plane while selected; the selection is gathered
    // only in this case.
    if (!camera->GetConeState()) {
        const Stack<INode*> selected = getSelectedSceneNodes();
        if (std::find(selected.begin(), selected.end(), node) == selected.end()) {
            return NONE;
        }
    }
    // Stores the matrix transposed: columns[axis][r] is component `axis` of row r, and the `row`
    // lambda below turns the result back into axes.
    const Matrix3 objectTm = node->GetObjectTM(t);
    std::array<std::array<float, 4>, 3> columns;
    for (int axis = 0; axis < 3; ++axis) {
        for (int row = 0; row < 3; ++row) {
            columns[axis][row] = objectTm.GetRow(row)[axis];
        }
        columns[axis][3] = objectTm.GetTrans()[axis];
    }
    const std::array<std::array<float, 4>, 3> orthonormal = orthonormalizeMatrix(columns);
    const auto row = [&](const int r) { return Point3(orthonormal[0][r], orthonormal[1][r], orthonormal[2][r]); };
    FocusPlane plane;
    // The origin comes from the node transform because the fourth elements have been halved over a
    // hundred times by now.
    plane.frame = matrixFromAxes(row(0), row(1), row(2), node->GetNodeTM(t).GetTrans());
    const float t2 = 2.f * std::tan(camera->GetFOV(t) / 2.f);
    const float d = pblock->GetFloat(CAMMOD_OVERRIDE_FOCUS_DISTANCE, t);
    Interface* const ip = GetCOREInterface();
    const float x = t2 * d;
    // As the renderer's focus plane has always been drawn: the height is the width times width over height.
    const float y = t2 * (float(ip->GetRendWidth()) / float(ip->GetRendHeight())) * d;
    // A Max camera looks along its negative z axis, hence -d. The corners run round the rectangle
    // for the closed polyline, and corners 0 and 2 must stay its maximum and minimum, as
    // GetWorldBoundBox builds its box from them.
    plane.corners = {Point3(x, y, -d), Point3(x, -y, -d), Point3(-x, -y, -d), Point3(-x, y, -d)};
    return plane;
}

int CameraMod::Display(const TimeValue t, INode* node, ViewExp* vpt, int) {
    Optional<FocusPlane> plane = focusPlane(t, node);
    if (!plane || vpt == nullptr) {
        return 1;
    }
    GraphicsWindow* const gw = vpt->getGW();
    gw->setTransform(plane->frame);
    gw->setColor(LINE_COLOR, 0.f, 0.f, 1.f);
    gw->polyline(4, plane->corners.data(), nullptr, TRUE, nullptr);
    return 1;
}

void CameraMod::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    const Optional<FocusPlane> plane = focusPlane(t, node);
    if (!plane) {
        return;
    }
    if (vpt != nullptr) {
        vpt->getGW()->setTransform(plane->frame);
    }
    box = Box3(plane->corners[2], plane->corners[0]);
}

std::array<std::array<float, 4>, 3> orthonormalizeMatrix(const std::array<std::array<float, 4>, 3>& rows) {
    std::array<std::array<float, 4>, 3> m = rows;
    // A stretch s becomes (s + 1/s) / 2 in each pass, so a scale of 2 goes to 1.25, 1.025 and
    // about 1.0003. A mirrored matrix stays mirrored. The axes must be linearly independent, since
    // the cofactors are divided by the determinant.
    for (int pass = 0;; ++pass) {
        const auto& a = m;
        const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                          a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                          a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        // The inverse transpose: the cofactors over the determinant.
        std::array<std::array<float, 4>, 3> it{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Cyclic indices build in the cofactor's sign: r = 0, c = 1 gives a[1][2] *
                // a[2][0] - a[1][0] * a[2][2], already negated.
                const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
                it[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
            }
        }
        // The largest column sum of differences from the inverse transpose, which equals the
        // matrix itself once the axes are orthonormal.
        float error = 0.f;
        for (int c = 0; c < 3; ++c) {
            float sum = 0.f;
            for (int r = 0; r < 3; ++r) {
                sum += std::abs(m[r][c] - it[r][c]);
            }
            error = std::max(error, sum);
        }
        // Runs after all cofactors are taken, because `a` refers to `m` and would otherwise mix
        // values of two passes.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                m[r][c] = 0.5f * m[r][c] + 0.5f * it[r][c];
            }
        }
        if (pass >= MIN_PASSES && !(error > CONVERGED)) {
            return m;
        }
    }
}

} // namespace Tulmar::Vantor
