// Which materials keep their own look under the render's material override.

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/parsers/MaterialFactory.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxShared/SceneHelpers.h"

#include "maxsdk/StdMtls.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace Tulmar::Vantor {

namespace {

const Class_ID PORTAL_MTL(0x76666506, 0x448ade9d);
const Class_ID LIGHT_MTL(0x53b7717a, 0x500d5093);
const Class_ID VANTOR_MTL(0x70be6506, 0x448931dd);

/// Classes that node conversion never keeps: their sub-materials, where they have any, are judged one by one.
const std::vector<Class_ID>& neverPreserved() {
    // Built on the first call and shared from then on; the language makes that first
    // initialisation happen once even when several threads arrive together.
    static const std::vector<Class_ID> classes = {
        Class_ID(0x39874782, 0x378cde97),
        Class_ID(0x398acead, 0xacdc3625),
        Class_ID(0x3d6b1cec, 0xdeadc001),
        Class_ID(0x250, 0),
        Class_ID(0x6816116a, 0xabe651de),
        Class_ID(0x65486584, 0x8425554e),
        Class_ID(0x22c05dd6, 0xca41f546),
        Class_ID(0xbec41c73, 0x44cfde95),
        Class_ID(0x100, 0),
        Class_ID(0x210, 0),
        Class_ID(0x39e763da, 0x51ed61a0),
        Class_ID(0x200, 0),
    };
    return classes;
}

f32 maxChannel(const Rgb& c) {
    return std::max({c.r, c.g, c.b});
}

/// The light a material lets through after its reflection: glass lets more than 5 % through in some channel.
bool letsThrough(const f32 ior, const Rgb& reflection, const Rgb& refraction) {
    // With black reflection everything is transmitted, so a refraction of 0.04 is not glass and
    // 0.06 is. Strong reflection takes light away first, so even white refraction can fall below
    // the limit.
    const f32 transmitted = 1.f - meanFresnelReflectance(ior) * maxChannel(reflection);
    return maxChannel(refraction * transmitted) > 0.05f;
}

/// Whether `block` holds every parameter of `ids` with the type of `types`.
bool hasParams(IParamBlock2* block, const std::vector<std::pair<ParamID, ParamType2>>& params) {
    // The index is tested first, so the type is asked only of a parameter the block has.
    return std::all_of(params.begin(), params.end(), [block](const auto& param) {
        return block->IDtoIndex(param.first) >= 0 && block->GetParameterType(param.first) == param.second;
    });
}

} // namespace

// Averages the unpolarised Fresnel reflectance over four angles of incidence, given by their
// cosines and matching squared sines. Indices below 1 count as 1, which reflects practically
// nothing. For n = 1.5 the first angle, straight on, adds (0.5 / 2.5)^2 = 0.04, and the flatter
// angles add more.
f32 meanFresnelReflectance(const f32 n) {
    const f32 x = std::max(1.f, n);
    constexpr f32 COSINES[] = {1.f, 0.923f, 0.7f, 0.382f};
    constexpr f32 SQUARED_SINES[] = {0.f, 0.14807105f, 0.51f, 0.854076f};
    f32 sum = 0.f;
    for (int i = 0; i < 4; ++i) {
        const f32 c = COSINES[i];
        // By Snell's law this is the squared cosine of the refracted ray. As x is at least 1, it
        // is at least 1 - 0.854076 = 0.145924, so the root below is real.
        const f32 k = 1.f - SQUARED_SINES[i] / (x * x);
        if (k <= 0.f) {
            sum += 1.f;
            continue;
        }
        const f32 g = std::sqrt(k);
        const f32 r1 = (g - x * c) / (g + x * c);
        const f32 r2 = (c - x * g) / (c + x * g);
        // The two terms are the reflectances of the two polarisations; unpolarised light takes
        // their mean.
        sum += (r1 * r1 + r2 * r2) * 0.5f;
    }
    return sum / 4.f;
}

// The parameter ids belong to one material class, so the caller checks the class first. Each
// colour is scaled by its amount before the test, so white refraction with an amount of 0.03 is
// not glass.
bool isGlassMtl(::Mtl& material, const RenderParams& params) {
    IParamBlock2* const pb = material.GetParamBlock(0);
    const TimeValue t = params.time;
    if (readPblockIntInRange(pb, 427, t) == 0) {
        return false;
    }
    const f32 ior = readPblockFloat(pb, 182, t);
    const Rgb reflection = readPblockColor(pb, 102, t) * readPblockFloat(pb, 122, t);
    const Rgb refraction = readPblockColor(pb, 103, t) * readPblockFloat(pb, 123, t);
    return letsThrough(ior, reflection, refraction);
}

bool isGlassOrvoMtl(::Mtl& material, const RenderParams& params) {
    const Class_ID id = material.ClassID();
    IParamBlock2* const pb = nthParamBlock(&material, 0);
    if (id != ORVO_MTL_CLASS_ID) {
        // The block of a material whose plug-in is absent could come from any plug-in, so it has
        // to hold the parameters read below, with the right types, before it is judged.
        const bool missing = id == MISSING_MTL_CLASS_ID && material.SuperClassID() == 0xC00;
        if (!missing || pb == nullptr ||
            !hasParams(
                pb,
                {{2, TYPE_RGBA}, {5, TYPE_RGBA}, {8, TYPE_BOOL}, {65, TYPE_BOOL}, {9, TYPE_FLOAT}, {63, TYPE_FLOAT}})) {
            return false;
        }
    }
    const TimeValue t = params.time;
    const Rgb reflection = readPblockColor(pb, 2, t);
    const Rgb refraction = readPblockColor(pb, 5, t);
    // With Fresnel off this index reflects over 99 %, so a white reflection leaves under 1 % for
    // refraction and the material is not glass.
    f32 ior = 999.f;
    if (readPblockInt(pb, 8, t)) {
        ior = readPblockInt(pb, 65, t) ? readPblockFloat(pb, 9, t) : readPblockFloat(pb, 63, t);
    }
    return letsThrough(ior, reflection, refraction);
}

// The order of the tests decides: portals are kept whatever the settings say, and the listed
// classes are rejected before any setting is read. The rendered material is judged, not the one
// passed in.
bool isPreservedUnderOverride(const RenderParams& params, ::Mtl* material) {
    ::Mtl* const rendered = resolveRenderedMtl(material, params.time);
    // A slot without a material has no look to keep, so the override applies to it.
    if (rendered == nullptr) {
        return false;
    }
    const Class_ID id = rendered->ClassID();
    if (id == PORTAL_MTL) {
        return true;
    }
    const std::vector<Class_ID>& never = neverPreserved();
    if (std::find(never.begin(), never.end(), id) != never.end()) {
        return false;
    }
    // Only a material whose run-time type is the standard-material interface itself; 3ds Max's standard material is
    // a class derived from it, so it follows the setting for unsupported materials below.
    if (typeid(*rendered) == typeid(StdMat2)) {
        return false;
    }
    if (id == LIGHT_MTL) {
        return params.preserveLightMtl;
    }
    if (id == VANTOR_MTL) {
        // A material of this class that is not glass is overridden; it does not fall through to
        // the setting for unsupported materials.
        return params.preserveGlassMtl && isGlassMtl(*rendered, params);
    }
    // Exactly one setting decides. Glass with its own setting off is overridden even when
    // unsupported materials are kept.
    return isGlassOrvoMtl(*rendered, params) ? params.preserveGlassMtl : params.preserveUnsupportedMtl;
}

} // namespace Tulmar::Vantor
