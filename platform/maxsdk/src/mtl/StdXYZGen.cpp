/*
 * Turns a shading point into the 3D coordinates used by volume textures, together with a filter
 * size for each axis. GetXYZ does the work: it chooses a source by coordinate system, turns, moves
 * and scales it, and derives the size from the matching scale and blur. Per-axis settings are
 * stored as runs of three parameters, which the getters and setters reach through axisValue and
 * setAxisValue. The two requirement methods repeat the choice of source made in GetXYZ, so a new
 * coordinate system has to be added to all of them.
 */
#include "MtlClasses.h"

#include "maxsdk/ShadeContext.h"
#include "maxsdk/XYZGen.h"

#include <cmath>

namespace MaxStandIn {

namespace {

enum : ParamID {
    xyzSystem,
    xyzChannel,
    // Names the x entry only; y and z follow at + 1 and + 2. The next run therefore starts three
    // further on: offsets take 2 to 4, scales 5 to 7, angles 8 to 10, and blur is 11.
    xyzOffs,
    xyzScl = xyzOffs + 3,
    xyzAng = xyzScl + 3,
    xyzBlur = xyzAng + 3,
    xyzBlurOffs,
};

bool validAxis(const int axis) {
    return axis >= 0 && axis < 3;
}

class StandInXYZGen : public CarrierObject<StdXYZGen> {
public:
    using CarrierObject::CarrierObject;

    /// The point of the coordinate system, turned by the angles (x, then y, then z), moved by the
    /// offsets and tiled by the scales.
    void GetXYZ(ShadeContext& sc, Point3& p, Point3& dp) override {
        // All animated settings below are read at this one time, so point and filter size belong
        // to the same moment.
        const TimeValue t = sc.CurTime();
        Point3 source;
        switch (GetCoordSystem()) {
        case UVW_COORDS:
            source = sc.UVW(GetMapChannel());
            break;
        case UVW2_COORDS:
            // Channel 0 is fixed for this system; the stored map channel counts only for
            // UVW_COORDS.
            source = sc.UVW(0);
            break;
        case XYZ_WORLD_COORDS:
            source = sc.PointTo(sc.P(), REF_WORLD);
            break;
        // Object space is also the fallback for a stored value that matches no case.
        default:
            source = sc.PObj();
            break;
        }
        // The source is multiplied from the left, so the X turn acts first; swapping factors
        // changes the result when more than one angle is non-zero.
        const Matrix3 turn = RotateXMatrix(GetAng(0, t)) * RotateYMatrix(GetAng(1, t)) * RotateZMatrix(GetAng(2, t));
        const Point3 scale(GetScl(0, t), GetScl(1, t), GetScl(2, t));
        // The scale multiplies the offset too and works from the origin, not from a tile centre.
        // With no turn, x = 0.5, offset 0.25 and scale 2 give (0.5 + 0.25) × 2 = 1.5, and the
        // result is not folded back into 0 to 1.
        p = (source * turn + Point3(GetOffs(0, t), GetOffs(1, t), GetOffs(2, t))) * scale;
        const Point3 d = GetCoordSystem() == XYZ_COORDS ? sc.DPObj() : sc.DUVW(GetMapChannel());
        const float blur = GetBlur(t) + GetBlurOffs(t);
        // Absolute values keep each product positive or zero before the blur is applied: a
        // derivative of -0.02, scale 3 and a blur sum of 1 give 0.06.
        dp = Point3(std::fabs(d.x * scale.x), std::fabs(d.y * scale.y), std::fabs(d.z * scale.z)) * blur;
    }

    int GetCoordSystem() override { return block()->GetInt(xyzSystem); }
    void SetCoordSystem(const int system) override { block()->SetValue(xyzSystem, 0, system); }
    int GetMapChannel() override { return block()->GetInt(xyzChannel); }
    void SetMapChannel(const int channel) override { block()->SetValue(xyzChannel, 0, channel); }
    float GetBlur(const TimeValue t) override { return block()->GetFloat(xyzBlur, t); }
    float GetBlurOffs(const TimeValue t) override { return block()->GetFloat(xyzBlurOffs, t); }
    void SetBlur(const float v, const TimeValue t) override { block()->SetValue(xyzBlur, t, v); }
    void SetBlurOffs(const float v, const TimeValue t) override { block()->SetValue(xyzBlurOffs, t, v); }
    float GetOffs(const int axis, const TimeValue t) override { return axisValue(xyzOffs, axis, t, 0.f); }
    // An axis outside 0 to 2 reads as 1 here but as 0 for offsets and angles, the values that
    // leave a point unchanged.
    float GetScl(const int axis, const TimeValue t) override { return axisValue(xyzScl, axis, t, 1.f); }
    float GetAng(const int axis, const TimeValue t) override { return axisValue(xyzAng, axis, t, 0.f); }
    void SetOffs(const int axis, const float v, const TimeValue t) override { setAxisValue(xyzOffs, axis, v, t); }
    void SetScl(const int axis, const float v, const TimeValue t) override { setAxisValue(xyzScl, axis, v, t); }
    void SetAng(const int axis, const float v, const TimeValue t) override { setAxisValue(xyzAng, axis, v, t); }

    // The renderer uses these flags to know which coordinates to supply.
    ULONG LocalRequirements(int) override {
        switch (GetCoordSystem()) {
        case UVW_COORDS:
            return MTLREQ_UV;
        case UVW2_COORDS:
            return MTLREQ_UV2;
        case XYZ_WORLD_COORDS:
            return MTLREQ_XYZ | MTLREQ_WORLDCOORDS;
        default:
            return MTLREQ_XYZ;
        }
    }
    void LocalMappingsRequired(int, BitArray& mapreq, BitArray&) override {
        // Object and world positions need no mapping channel, so the array is left untouched for
        // them.
        if (GetCoordSystem() == UVW_COORDS) {
            mapreq.Set(GetMapChannel());
        } else if (GetCoordSystem() == UVW2_COORDS) {
            mapreq.Set(0);
        }
    }

private:
    float axisValue(const ParamID first, const int axis, const TimeValue t, const float outside) {
        // The check matters because the runs lie side by side: axis 3 of the offsets would
        // otherwise read parameter 5, the x scale.
        return validAxis(axis) ? block()->GetFloat(ParamID(first + axis), t) : outside;
    }
    void setAxisValue(const ParamID first, const int axis, const float v, const TimeValue t) {
        // A write to an axis out of range is dropped silently, so it cannot spill into the
        // neighbouring run.
        if (validAxis(axis)) {
            block()->SetValue(ParamID(first + axis), t, v);
        }
    }
};

MtlBase* makeXYZGen(CarrierDesc& desc) {
    return new StandInXYZGen(desc);
}

} // namespace

CarrierDesc& xyzGenDesc() {
    // The nine per-axis entries must cover the ids that axisValue computes as first + axis. A new
    // generator works in object space with scales and blur at 1.
    static CarrierDesc desc({L"StandardXYZGen",
                             XYZGEN_CLASS_ID,
                             STDXYZ_CLASS_ID,
                             L"",
                             {CarrierRef::Block},
                             {
                                 {xyzSystem, L"coordType", TYPE_INT, float(XYZ_COORDS)},
                                 {xyzChannel, L"mapChannel", TYPE_INT, 1.f},
                                 {xyzOffs, L"offset_x", TYPE_FLOAT},
                                 {xyzOffs + 1, L"offset_y", TYPE_FLOAT},
                                 {xyzOffs + 2, L"offset_z", TYPE_FLOAT},
                                 {xyzScl, L"tiling_x", TYPE_FLOAT, 1.f},
                                 {xyzScl + 1, L"tiling_y", TYPE_FLOAT, 1.f},
                                 {xyzScl + 2, L"tiling_z", TYPE_FLOAT, 1.f},
                                 {xyzAng, L"angle_x", TYPE_ANGLE},
                                 {xyzAng + 1, L"angle_y", TYPE_ANGLE},
                                 {xyzAng + 2, L"angle_z", TYPE_ANGLE},
                                 {xyzBlur, L"blur", TYPE_FLOAT, 1.f},
                                 {xyzBlurOffs, L"blur_Offset", TYPE_FLOAT},
                             },
                             {}},
                            makeXYZGen);
    return desc;
}

} // namespace MaxStandIn

StdXYZGen* GetNewDefaultXYZGen() {
    // Follows the type that makeXYZGen returns before stepping down to the generator class.
    return static_cast<StdXYZGen*>(static_cast<MtlBase*>(MaxStandIn::xyzGenDesc().Create(FALSE)));
}
