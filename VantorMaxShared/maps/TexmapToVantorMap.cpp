/*
 * Evaluates a 3ds Max map for the render core and checks map trees for 3ds Max maps with known
 * problems. The colour, mono and bump evaluations each pass a small callback to
 * `evalInMaxShadeContext` and then replace results that are not finite. They only read members set
 * in the constructor, so they need no lock. The tree check runs earlier: the converter walks the
 * tree with `warnProblematicMap` and uses what it recorded to choose between a substituted copy
 * and the map itself, and only then builds the adapter.
 */
#include "VantorMaxShared/maps/TexmapToVantorMap.h"

#include "VantorMaxShared/maps/BitmapListeners.h"
#include "VantorMaxShared/maps/contexts/MapAdapters.h"

#include "maxsdk/StdMaps.h"

#include <cmath>

namespace Tulmar::Vantor {

// `texmap` must not be null, as the base class is initialised from `*texmap`. That happens before
// the pointer is moved into `mTexmap`, so the body has to use the member and no longer the
// parameter.
TexmapToVantorMap::TexmapToVantorMap(SharedPtr<Texmap> texmap, const ShadeContextSettings& settings,
                                     const Function<void(String)>& stopRenderCallback, const TimeValue t,
                                     const bool inMaterialEditor)
    : IExportableMaxMap(*texmap)
    , mTexmap(std::move(texmap))
    , mSettings(settings)
    , mTime(t)
    , mInMaterialEditor(inMaterialEditor) {
    if (stopRenderCallback) {
        mListener = watchBitmapsOfTree(t, mTexmap.get(), stopRenderCallback);
    }
}

// The listener goes before the map it watches.
TexmapToVantorMap::~TexmapToVantorMap() {
    mListener.reset();
    // If this is the last share of a substituted copy, its deleter ends the copy's render and
    // releases it; for an unsubstituted map the deleter does nothing.
    mTexmap.reset();
}

RgbAlpha TexmapToVantorMap::evalColorImpl(const IShadeContext& context, MapCache* cache) const {
    const AColor c =
        evalInMaxShadeContext(*this, context, cache, [](Texmap& map, ShadeContext& sc) { return map.EvalColor(sc); });
    // One bad component turns the whole colour red, while a bad alpha is replaced alone. A result
    // of (2.5, 0.5, 0) with alpha 1.7 keeps its colour and gets alpha 1.
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) {
        return RgbAlpha{Rgb(1.f, 0.f, 0.f, 1.f), 1.f};
    }
    const f32 alpha = std::isfinite(c.a) ? std::clamp(c.a, 0.f, 1.f) : 1.f;
    return RgbAlpha{Rgb(c.r, c.g, c.b, alpha), alpha};
}

MonoAlpha TexmapToVantorMap::evalMonoImpl(const IShadeContext& context, MapCache* cache) const {
    const f32 value =
        evalInMaxShadeContext(*this, context, cache, [](Texmap& map, ShadeContext& sc) { return map.EvalMono(sc); });
    return MonoAlpha{std::isfinite(value) ? value : 1.f, 1.f};
}

Dir TexmapToVantorMap::evalBumpImpl(const IShadeContext& context, MapCache* cache) const {
    const Point3 bump = evalInMaxShadeContext(*this, context, cache,
                                              [](Texmap& map, ShadeContext& sc) { return map.EvalNormalPerturb(sc); });
    // One test covers all three components, since a NaN or infinity in any of them makes the sum
    // non-finite. Finite but huge values fail too: 1e20 squared overflows f32, so the bump becomes
    // zero.
    const f32 lengthSquared = bump.x * bump.x + bump.y * bump.y + bump.z * bump.z;
    return std::isfinite(lengthSquared) ? Dir(bump.x, bump.y, bump.z) : Dir();
}

namespace {

/// One known problem: a map class, optionally only in one value of an integer parameter of block 0,
/// what it records, and the warning it gives unless the options exclude it.
struct ProblematicMap {
    Class_ID id;
    /// The parameter that selects the failing mode and its value; -1 for every map of the class.
    ParamID modeParam;
    int modeValue;
    bool ProblematicMapsSeen::*records;
    /// The warning goes out only in interactive conversions.
    bool onlyInteractive;
    /// The warning goes out also in material-editor conversions.
    bool inMaterialEditor;
    i32 kind;
    i32 code;
    const char16_t* text;
};

// The search stops at the first row with the map's class, so a second row for the same class would
// never be reached. A mode value of 0 beside parameter -1 is not read.
const ProblematicMap PROBLEMATIC_MAPS[] = {
    {SUBSTANCE_CLASS_ID, ParamID(-1), 0, &ProblematicMapsSeen::substance, true, false, 1, 23,
     u"'Substance' map is known to cause crashes when used with interactive rendering.\nOffending map: "},
    {ORVO_HDRI_CLASS_ID, ParamID(-1), 0, nullptr, true, true, 1, 41,
     u"OrvoHDRI map is known to cause crashes when used with interactive rendering. We recommend using VantorBitmap "
     u"instead.\nOffending map: "},
    {MULTI_TEXTURE_CLASS_ID, 10, 2, &ProblematicMapsSeen::berconTileMultiTexture, true, false, 1, 24,
     u"'MultiTexture' map in 'BerconTile' mode is not working with interactive rendering.\nOffending map: "},
    {PARTICLE_MBLUR_CLASS_ID, ParamID(-1), 0, nullptr, false, false, 0, 28,
     u"'Particle MBlur' map is not supported by Vantor. Use true motion blur instead as it does not usually incur a "
     u"speed penalty.\nOffending map: "},
    {FALLOFF_CLASS_ID, 8, 3, nullptr, false, false, 0, 31,
     u"'Shadow / Light' mode of Falloff map is not supported by Vantor.\nOffending map: "},
    {MISSING_TEXMAP_CLASS_ID, ParamID(-1), 0, nullptr, false, true, 0, 55,
     u"Texture map plugin is missing\nOffending map: "},
};

bool isInMode(Texmap* map, const ProblematicMap& problem, const TimeValue t) {
    if (problem.modeParam == ParamID(-1)) {
        return true;
    }
    IParamBlock2* block = map->GetParamBlock(0);
    int value = 0;
    Interval valid = FOREVER;
    // A map without a block, or whose parameter can't be read, counts as not being in the failing
    // mode.
    return block && block->GetValue(problem.modeParam, t, value, valid) && value == problem.modeValue;
}

} // namespace

bool warnProblematicMap(Texmap* map, const TexmapToIMapConverter::Options& options, void* owner,
                        ProblematicMapsSeen& seen) {
    const Class_ID id = map->ClassID();
    for (const ProblematicMap& problem : PROBLEMATIC_MAPS) {
        if (problem.id != id) {
            continue;
        }
        if (!isInMode(map, problem, options.time)) {
            break;
        }
        // Recorded even when no warning is due, because substitution depends on it: in a
        // non-interactive conversion a MultiTexture map in mode 2 gives no warning, yet its tree
        // is not substituted.
        if (problem.records) {
            seen.*problem.records = true;
        }
        const bool due = (!problem.onlyInteractive || options.interactive) &&
                         (problem.inMaterialEditor || !options.inMaterialEditor);
        if (due && options.warningCallback) {
            options.warningCallback(problem.kind, problem.code, owner, String(problem.text) + texmapName(map));
        }
        break;
    }
    return true;
}

} // namespace Tulmar::Vantor
