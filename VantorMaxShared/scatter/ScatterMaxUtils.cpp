/*
 * Connects the scatter to 3ds Max: it evaluates texmaps at the render core's shading points, finds
 * a node's diffuse map, and tells which nodes and parameter ids the scatter block works with. For
 * each map evaluation the adapter builds a LegacyMaxShadeContext on the stack, hands it to the
 * texmap and wraps the result for the render core. The validators judge a node by the object of
 * its evaluated world state at the current time. The id lists are static arrays handed out as
 * spans, so callers own nothing.
 */
#include "VantorMaxShared/scatter/ScatterMaxUtils.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/maps/contexts/ShadeContextCommon.h"

#include "tulmar/core/Exception.h"
#include "vantor/scene/IShadeContext.h"

#include <algorithm>
#include <array>

namespace Tulmar::Scatter {

namespace {

using Vantor::toPoint3;

/// A 3ds Max shade context over the scatter core's shading point, for one evaluation.
class LegacyMaxShadeContext : public Vantor::ShadeContextBase {
public:
    // The base class takes a non-const pointer, hence the cast. The context is held by reference,
    // so this object must not outlive the evaluation it was made for.
    explicit LegacyMaxShadeContext(const IShadeContext& context)
        : ShadeContextBase(const_cast<IShadeContext*>(&context), context.filtering(), nullptr)
        , mContext(context) {
        mtlNum = 0;
        ResetOutput();
    }

    TimeValue CurTime() override { return GetCOREInterface()->GetTime(); }
    Point3 BarycentricCoords() override { return toPoint3(mContext.uvw(0)); }
    Point3 Normal() override { return toPoint3(mContext.normal(0)); }
    Point3 GNormal() override { return toPoint3(mContext.normal(0)); }
    Point3 V() override { return toPoint3(view()); }
    Point3 RefractVector(float) override { return toPoint3(view()); }
    // Just the view direction reversed; the surface normal plays no part in it.
    Point3 ReflectVector() override { return toPoint3(-view()); }
    Point3 CamPos() override { return toPoint3(mContext.ray().origin); }
    Point3 P() override { return toPoint3(mContext.position()); }
    Point3 PObj() override { return toPoint3(mContext.toObject().transform(mContext.position())); }
    Box3 ObjectBox() override { return Box3(Point3(0.f, 0.f, 0.f), Point3(1.f, 1.f, 0.f)); }
    Point3 PObjRelBox() override {
        const Pos p = mContext.toObject().transform(mContext.position());
        const Vantor::AxisBox box = mContext.objectBox();
        // Maps a coordinate to its place between the box sides: 5 in a box from 0 to 10 gives 0.5.
        // The lower bound of 1e-6 on the extent avoids a division by zero for a box that is flat
        // along an axis.
        const auto relative = [](const f32 value, const f32 low, const f32 high) {
            return (value - low) / std::max(high - low, 1e-6f);
        };
        return Point3(relative(p.x, box.min.x, box.max.x), relative(p.y, box.min.y, box.max.y),
                      relative(p.z, box.min.z, box.max.z));
    }
    void ScreenUV(Point2& uv, Point2& duv) override {
        const Pos uvw = mContext.uvw(0);
        uv = Point2(uvw.x, uvw.y);
        // Zero derivatives tell the texmap that there is no screen footprint to filter over.
        duv = Point2(0.f, 0.f);
    }
    IPoint2 ScreenCoord() override {
        // There is no real pixel here, so the first UVW channel is spread over a nominal 640 x 480
        // image: (0.5, 0.5) becomes pixel (320, 240).
        const Pos uvw = mContext.uvw(0);
        return IPoint2(int(uvw.x * 640.f), int(uvw.y * 480.f));
    }
    Point3 UVW(const int channel) override { return toPoint3(mContext.uvw(channel)); }
    void DPdUVW(Point3 dP[3], int) override {
        for (int i = 0; i < 3; ++i) {
            dP[i] = Point3(0.f, 0.f, 0.f);
        }
    }

private:
    Dir view() const { return normalize(offset(mContext.ray().origin, mContext.position())); }

    const IShadeContext& mContext;
};

// Lets a 3ds Max texmap stand in for a render-core map. It shares ownership of the handle and uses
// it without a null check, so instances should come from makeLegacyTexmapAdapter, which turns
// empty handles away.
class LegacyTexmapAdapter : public IMap {
public:
    explicit LegacyTexmapAdapter(SharedPtr<Texmap> texmap)
        : mTexmap(std::move(texmap)) {}

    static const String& registeredName() {
        // The static local registers the class once, on the first call; later calls return the
        // same name.
        static const String name = Entity::registerAbstractClass<LegacyTexmapAdapter>();
        return name;
    }
    String getClassName() const override { return registeredName(); }

    RgbAlpha evalColorImpl(const IShadeContext& context, MapCache*) const override {
        LegacyMaxShadeContext sc(context);
        const AColor c = mTexmap->EvalColor(sc);
        // The texmap's own alpha is dropped: the result always counts as fully opaque.
        return RgbAlpha{Rgb(c.r, c.g, c.b, 1.f), 1.f};
    }
    MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache*) const override {
        LegacyMaxShadeContext sc(context);
        return MonoAlpha{mTexmap->EvalMono(sc), 1.f};
    }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override {
        // Callers never ask this map for bump.
        throw StopException(u"scatter/ScatterMaxUtils", 260);
    }
    void prepareForRendering() const override {}

private:
    SharedPtr<Texmap> mTexmap;
};

// Registered when the library loads, as the scatter core may ask for the class by name.
[[maybe_unused]] const String& adapterClassName = LegacyTexmapAdapter::registeredName();

const Class_ID VANTOR_MTL_CLASS_ID(0x70be6506, 0x448931dd);
const Class_ID OTHER_MTL_CLASS_ID(0x37bf3f2f, 0x7034695c);
const Class_ID MISSING_CLASS_ID(0xffffffff, 0);
const Class_ID PROXY_CLASS_ID(0x2b0264bc, 0x05ec07f5);
const Class_ID VOLUME_GRID_CLASS_ID(0x560dea7e, 0x16c414c4);

TimeValue now() {
    return GetCOREInterface()->GetTime();
}

/// The object of the node's world state now, hidden nodes included; null for no node or object.
::Object* evaluatedObject(PB2Value& value) {
    auto* node = dynamic_cast<INode*>(value.r);
    return node ? node->EvalWorldState(now(), TRUE).obj : nullptr;
}

bool convertsToMesh(::Object* object) {
    return object && object->CanConvertToType(triObjectClassID);
}

Texmap* readTexmap(IParamBlock2* pb, const ParamID id, const TimeValue t) {
    Texmap* texmap = nullptr;
    // GetValue narrows this interval to the value's validity; it is needed for the call but not
    // used afterwards.
    Interval valid = FOREVER;
    return pb->GetValue(id, t, texmap, valid) ? texmap : nullptr;
}

bool readSwitch(IParamBlock2* pb, const ParamID id, const TimeValue t) {
    int value = 0;
    Interval valid = FOREVER;
    // A parameter that cannot be read counts as switched off.
    return pb->GetValue(id, t, value, valid) && value != 0;
}

} // namespace

SharedPtr<IMap> makeLegacyTexmapAdapter(SharedPtr<Texmap> texmap) {
    if (!texmap) {
        return nullptr;
    }
    return makeShared<LegacyTexmapAdapter>(std::move(texmap));
}

std::unique_ptr<Vantor::TexmapToIMapConverter> makeDefaultConverter(const TimeValue t) {
    Vantor::TexmapToIMapConverter::Options options;
    options.time = t;
    options.interactive = true;
    options.inMaterialEditor = false;
    options.nativeStandardMaps = false;
    options.substituteMaps = true;
    return std::make_unique<Vantor::TexmapToIMapConverter>(options);
}

// Handles three kinds of material, each with its own way to the map. In each of them a map that is
// switched off counts as no map, so the result is null.
Texmap* materialDiffuseTexmap(INode* node) {
    Mtl* mtl = node ? node->GetMtl() : nullptr;
    if (!mtl) {
        return nullptr;
    }
    const Class_ID id = mtl->ClassID();
    if (id == VANTOR_MTL_CLASS_ID) {
        IParamBlock2* pb = mtl->GetParamBlock(0);
        return pb && readSwitch(pb, 161, now()) ? readTexmap(pb, 141, 0) : nullptr;
    }
    if (auto* standard = dynamic_cast<StdMat2*>(mtl)) {
        // The index of the diffuse map depends on the standard material's shader, so the fixed
        // ID_DI is first translated into this material's own channel.
        const int channel = int(standard->StdIDToChannel(ID_DI));
        return standard->SubTexmapOn(channel) ? standard->GetSubTexmap(channel) : nullptr;
    }
    // The second id is accepted only together with the material superclass.
    if (id == OTHER_MTL_CLASS_ID || (id == MISSING_CLASS_ID && mtl->SuperClassID() == MATERIAL_CLASS_ID)) {
        try {
            IParamBlock2* pb = Vantor::nthParamBlock(mtl, 3);
            // Reference 7 exists only from eight references on, so the count is checked before
            // GetReference is called.
            if (!pb || !readSwitch(pb, 150, now()) || mtl->NumRefs() <= 7) {
                return nullptr;
            }
            // The cast gives null when the reference is empty or holds something other than a
            // texmap.
            return dynamic_cast<Texmap*>(mtl->GetReference(7));
        } catch (const MaxSDK::Util::Exception&) {
            return nullptr; // the host's answer for a parameter the block does not have
        }
    }
    return nullptr;
}

BOOL DistributionNodeValidator::Validate(PB2Value& value) {
    // An empty value, or one that is not a node, arrives here as a null object and is rejected.
    return convertsToMesh(evaluatedObject(value));
}

BOOL SourceNodeValidator::Validate(PB2Value& value) {
    ::Object* object = evaluatedObject(value);
    if (!object) {
        return FALSE;
    }
    const Class_ID id = object->ClassID();
    // The ids are compared first, so lights, proxies and volume grids pass whether or not they can
    // become a mesh.
    return id == Vantor::VANTOR_LIGHT_CLASS_ID || id == PROXY_CLASS_ID || id == VOLUME_GRID_CLASS_ID ||
           convertsToMesh(object);
}

DistributionNodeValidator& distributionNodeValidator() {
    // Created on the first call and kept until the program ends. The validator's DeleteThis is
    // empty, so a parameter block that releases it cannot destroy this static object.
    static DistributionNodeValidator validator;
    return validator;
}

SourceNodeValidator& sourceNodeValidator() {
    static SourceNodeValidator validator;
    return validator;
}

std::span<const ParamID> scatterMapParamIds() {
    // The returned span only points at this array; it has to be static, or the span would dangle
    // once the function returns.
    static constexpr std::array<ParamID, 4> ids{110, 120, 130, 105};
    return ids;
}

std::span<const ParamID> scatterNodeListParamIds() {
    static constexpr std::array<ParamID, 4> ids{101, 103, 1300, 1310};
    return ids;
}

std::span<const ParamID> scatterTransformParamIds() {
    static constexpr std::array<ParamID, 32> ids{405, 406,  1020, 423, 424, 425, 111, 112, 113, 114, 407,
                                                 408, 1018, 420,  421, 422, 121, 122, 123, 124, 416, 409,
                                                 410, 1019, 426,  427, 428, 131, 132, 133, 134, 411};
    return ids;
}

// The cases match the ids in scatterNodeListParamIds, so a node list added there needs a case here
// too. For example, list 1300 returns 1301 to 1305, the parameters to keep in step when a node is
// added to or removed from it.
std::span<const ParamID> scatterNodeListCompanionIds(const ParamID nodeListId) {
    static constexpr std::array<ParamID, 1> first{102};
    static constexpr std::array<ParamID, 1> second{104};
    static constexpr std::array<ParamID, 5> third{1301, 1302, 1303, 1304, 1305};
    static constexpr std::array<ParamID, 5> fourth{1311, 1312, 1313, 1314, 1315};
    switch (nodeListId) {
    case 101:
        return first;
    case 103:
        return second;
    case 1300:
        return third;
    case 1310:
        return fourth;
    default:
        return {};
    }
}

} // namespace Tulmar::Scatter
