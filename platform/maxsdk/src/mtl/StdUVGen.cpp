/*
 * Turns a shading point into the 2D coordinates at which a texture is looked up. GetUVW picks a
 * source point by the stored source and axis, places it with the matrix from GetUVTransform, and
 * folds the result into a tile as the tiling bits ask; GetUV builds on it and adds a filter size.
 * The settings live in the parameter block, and the many getters and setters are thin access to
 * it. LocalRequirements and LocalMappingsRequired report which data the chosen source needs, so
 * they have to stay in step with sourcePoint.
 */
#include "MtlClasses.h"

#include "maxsdk/ShadeContext.h"
#include "maxsdk/UVGen.h"

#include <cmath>

namespace MaxStandIn {

namespace {

// These ids link the accessors to the entries of uvGenDesc, where each gets its type and, for
// many, a starting value.
enum : ParamID {
    uvUOffs,
    uvVOffs,
    uvUScl,
    uvVScl,
    uvUAng,
    uvVAng,
    uvWAng,
    uvBlur,
    uvBlurOffs,
    uvTiling,
    uvSource,
    uvChannel,
    uvAxis,
    uvSlotType,
    uvMapping,
    uvRealWorld,
};

/// Folds a coordinate into [0, 1] by repeating (wrap) or by reflecting every other tile (mirror).
float tile(const float x, const bool wrap, const bool mirror) {
    // Mirror is tested first, so it wins when both bits are set for a direction.
    if (mirror) {
        // Reduces x to one period of two tiles, then the second tile runs backwards: 1.25 stays
        // 1.25 and becomes 0.75. Negative input works as well, because floor rounds down: -0.25
        // becomes 1.75 and then 0.25.
        const float period = x - 2.f * std::floor(x * 0.5f);
        return period > 1.f ? 2.f - period : period;
    }
    // Wrapping maps -0.25 to 0.75 and exactly 1 to 0, whereas mirroring keeps 1 at 1. With neither
    // bit set the coordinate passes unchanged and may lie outside the tile.
    return wrap ? x - std::floor(x) : x;
}

// Standard UV generator whose state is held in the parameter block rather than in fields of its
// own, so a changed setting takes effect at the next lookup.
class StandInUVGen : public CarrierObject<StdUVGen> {
public:
    using CarrierObject::CarrierObject;

    int integer(const ParamID id) { return block()->GetInt(id); }
    float number(const ParamID id, const TimeValue t) { return block()->GetFloat(id, t); }
    // Integer settings are written at time 0, since their setters take no time.
    void setInteger(const ParamID id, const int value) { block()->SetValue(id, 0, value); }
    // The helper takes the value before the time, as the public setters do, while the block wants
    // the time first.
    void setNumber(const ParamID id, const float value, const TimeValue t) { block()->SetValue(id, t, value); }

    /// The unplaced coordinates of the source, with the axis choosing which two make (u, v).
    Point3 sourcePoint(ShadeContext& sc) {
        Point3 p;
        switch (GetUVWSource()) {
        case UVWSRC_OBJXYZ:
            p = sc.PObj();
            break;
        case UVWSRC_WORLDXYZ:
            // P() is given in the shading context's own space, so it must be converted before it
            // can serve as a world position.
            p = sc.PointTo(sc.P(), REF_WORLD);
            break;
        case UVWSRC_EXPLICIT2:
            // This source reads channel 0 whatever map channel is stored.
            p = sc.UVW(0);
            break;
        default:
            p = sc.UVW(GetMapChannel());
            break;
        }
        switch (GetAxis()) {
        case AXIS_VW:
            // The components are rotated rather than dropped: (1, 2, 3) becomes (2, 3, 1) here and
            // (3, 1, 2) for AXIS_WU, so the third one still reaches GetUVW as z.
            return Point3(p.y, p.z, p.x);
        case AXIS_WU:
            return Point3(p.z, p.x, p.y);
        default:
            return p;
        }
    }

    Point3 GetUVW(ShadeContext& sc) override {
        Matrix3 placement;
        GetUVTransform(placement);
        const Point3 source = sourcePoint(sc);
        // The third coordinate is kept out of the placement by passing 0 and is put back unchanged
        // below.
        Point3 uvw = Point3(source.x, source.y, 0.f) * placement;
        const int tiling = GetTextureTiling();
        // Folding must follow placement, because scaling pushes coordinates out of the tile. With
        // U scale 2, no offset and no turn, u = 0.9 gives (0.9 - 0.5) × 2 + 0.5 = 1.3, which wraps
        // to 0.3 or mirrors to 0.7.
        uvw.x = tile(uvw.x, (tiling & U_WRAP) != 0, (tiling & U_MIRROR) != 0);
        uvw.y = tile(uvw.y, (tiling & V_WRAP) != 0, (tiling & V_MIRROR) != 0);
        uvw.z = source.z;
        return uvw;
    }

    void GetUV(ShadeContext& sc, Point2& uv, Point2& duv) override {
        const Point3 uvw = GetUVW(sc);
        uv = Point2(uvw.x, uvw.y);
        const Point3 d = sc.DUVW(GetMapChannel());
        const TimeValue t = sc.CurTime();
        const float blur = GetBlur(t) + GetBlurOffs(t);
        // A larger scale packs more texture into the same area, so the filter size grows with it.
        // fabs keeps a negative scale or derivative from turning the size negative: a derivative
        // of 0.01, scale 4, blur 1 and blur offset 0.5 give 0.01 × 4 × 1.5 = 0.06.
        duv = Point2(std::fabs(d.x * GetUScl(t)) * blur, std::fabs(d.y * GetVScl(t)) * blur);
    }

    /// Around the tile's centre: move by the offsets, turn by the W angle, then tile by the scales.
    void GetUVTransform(Matrix3& uvtrans) override {
        const Point3 centre(0.5f, 0.5f, 0.f);
        // Points are multiplied from the left, so the factors act in reading order. The offset is
        // subtracted, which shifts the image towards positive u: with offset 0.1 and scale 1, the
        // point u = 0.6 lands on the centre 0.5. Because the offset comes before the scale, it is
        // measured in untiled units.
        uvtrans = TransMatrix(-(centre + Point3(GetUOffs(0), GetVOffs(0), 0.f))) * RotateZMatrix(GetWAng(0)) *
                  ScaleMatrix(Point3(GetUScl(0), GetVScl(0), 1.f)) * TransMatrix(centre);
    }

    int GetTextureTiling() override { return integer(uvTiling); }
    void SetTextureTiling(const int tiling) override { setInteger(uvTiling, tiling); }
    // Only the mirror bits are reported; the wrap bits are masked out.
    int SymFlags() override { return GetTextureTiling() & (U_MIRROR | V_MIRROR); }
    void SetFlag(const ULONG flag, const ULONG on) override {
        const int tiling = GetTextureTiling();
        // Changes just the bits in the mask and keeps the rest, so U and V can be switched
        // separately.
        SetTextureTiling(on ? tiling | int(flag) : tiling & ~int(flag));
    }
    int GetUVWSource() override { return integer(uvSource); }
    void SetUVWSource(const int source) override { setInteger(uvSource, source); }
    int GetMapChannel() override { return integer(uvChannel); }
    void SetMapChannel(const int channel) override { setInteger(uvChannel, channel); }
    int GetAxis() override { return integer(uvAxis); }
    void SetAxis(const int axis) override { setInteger(uvAxis, axis); }
    int GetSlotType() override { return integer(uvSlotType); }
    void SetSlotType(const int type) override { setInteger(uvSlotType, type); }
    /// An environment slot starts with the spherical mapping, a texture slot with explicit coordinates.
    void InitSlotType(const int type) override {
        SetSlotType(type);
        // This overwrites a mapping set earlier, so a caller wanting another one has to set it
        // after this call.
        SetCoordMapping(type == MAPSLOT_ENVIRON ? UVMAP_SPHERE_ENV : UVMAP_EXPLICIT);
    }
    // The argument is ignored; one mapping is stored for all slot types.
    int GetCoordMapping(int) override { return integer(uvMapping); }
    void SetCoordMapping(const int mapping) override { setInteger(uvMapping, mapping); }
    BOOL GetUseRealWorldScale() override { return integer(uvRealWorld); }
    // Any non-zero BOOL is stored as 1.
    void SetUseRealWorldScale(const BOOL on) override { setInteger(uvRealWorld, on ? 1 : 0); }

    float GetUOffs(const TimeValue t) override { return number(uvUOffs, t); }
    float GetVOffs(const TimeValue t) override { return number(uvVOffs, t); }
    float GetUScl(const TimeValue t) override { return number(uvUScl, t); }
    float GetVScl(const TimeValue t) override { return number(uvVScl, t); }
    float GetUAng(const TimeValue t) override { return number(uvUAng, t); }
    float GetVAng(const TimeValue t) override { return number(uvVAng, t); }
    float GetWAng(const TimeValue t) override { return number(uvWAng, t); }
    float GetBlur(const TimeValue t) override { return number(uvBlur, t); }
    float GetBlurOffs(const TimeValue t) override { return number(uvBlurOffs, t); }
    void SetUOffs(const float v, const TimeValue t) override { setNumber(uvUOffs, v, t); }
    void SetVOffs(const float v, const TimeValue t) override { setNumber(uvVOffs, v, t); }
    void SetUScl(const float v, const TimeValue t) override { setNumber(uvUScl, v, t); }
    void SetVScl(const float v, const TimeValue t) override { setNumber(uvVScl, v, t); }
    void SetUAng(const float v, const TimeValue t) override { setNumber(uvUAng, v, t); }
    void SetVAng(const float v, const TimeValue t) override { setNumber(uvVAng, v, t); }
    void SetWAng(const float v, const TimeValue t) override { setNumber(uvWAng, v, t); }
    void SetBlur(const float v, const TimeValue t) override { setNumber(uvBlur, v, t); }
    void SetBlurOffs(const float v, const TimeValue t) override { setNumber(uvBlurOffs, v, t); }

    // Tells the renderer what to prepare before shading; world coordinates need the point itself
    // as well as the world flag.
    ULONG LocalRequirements(int) override {
        switch (GetUVWSource()) {
        case UVWSRC_OBJXYZ:
            return MTLREQ_XYZ;
        case UVWSRC_WORLDXYZ:
            return MTLREQ_XYZ | MTLREQ_WORLDCOORDS;
        case UVWSRC_EXPLICIT2:
            return MTLREQ_UV2;
        case UVWSRC_FACEMAP:
            return MTLREQ_FACEMAP;
        default:
            return MTLREQ_UV;
        }
    }
    void LocalMappingsRequired(int, BitArray& mapreq, BitArray&) override {
        // Only the two explicit sources mark a channel: the stored one, or the fixed channel 0.
        // For the others the array is left as it came, so bits set by other users survive.
        if (GetUVWSource() == UVWSRC_EXPLICIT) {
            mapreq.Set(GetMapChannel());
        } else if (GetUVWSource() == UVWSRC_EXPLICIT2) {
            mapreq.Set(0);
        }
    }
};

MtlBase* makeUVGen(CarrierDesc& desc) {
    return new StandInUVGen(desc);
}

} // namespace

CarrierDesc& uvGenDesc() {
    // Defaults are given as floats even for integer parameters, hence the casts. A new generator
    // reads map channel 1, repeats in both directions and leaves the scales at 1.
    static CarrierDesc desc({L"StandardUVGen",
                             UVGEN_CLASS_ID,
                             STDUV_CLASS_ID,
                             L"",
                             {CarrierRef::Block},
                             {
                                 {uvUOffs, L"U_Offset", TYPE_FLOAT},
                                 {uvVOffs, L"V_Offset", TYPE_FLOAT},
                                 {uvUScl, L"U_Tiling", TYPE_FLOAT, 1.f},
                                 {uvVScl, L"V_Tiling", TYPE_FLOAT, 1.f},
                                 {uvUAng, L"U_Angle", TYPE_ANGLE},
                                 {uvVAng, L"V_Angle", TYPE_ANGLE},
                                 {uvWAng, L"W_Angle", TYPE_ANGLE},
                                 {uvBlur, L"Blur", TYPE_FLOAT, 1.f},
                                 {uvBlurOffs, L"Blur_Offset", TYPE_FLOAT},
                                 {uvTiling, L"tiling", TYPE_INT, float(U_WRAP | V_WRAP)},
                                 {uvSource, L"mapping", TYPE_INT, float(UVWSRC_EXPLICIT)},
                                 {uvChannel, L"mapChannel", TYPE_INT, 1.f},
                                 {uvAxis, L"axis", TYPE_INT, float(AXIS_UV)},
                                 {uvSlotType, L"slotType", TYPE_INT, float(MAPSLOT_TEXTURE)},
                                 {uvMapping, L"coordMapping", TYPE_INT, float(UVMAP_EXPLICIT)},
                                 {uvRealWorld, L"realWorldScale", TYPE_BOOL},
                             },
                             {}},
                            makeUVGen);
    return desc;
}

} // namespace MaxStandIn

StdUVGen* GetNewDefaultUVGen() {
    // The first cast matches the MtlBase* that makeUVGen returns, and the second steps down to the
    // generator class.
    return static_cast<StdUVGen*>(static_cast<MtlBase*>(MaxStandIn::uvGenDesc().Create(FALSE)));
}
