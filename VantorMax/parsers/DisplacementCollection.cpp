/*
 * Reduces the displacement of many material classes to one settings record. The collector resolves
 * the rendered material, then picks a branch by class: leaf materials fill the record from their
 * parameters, while wrapper materials recurse into the sub-material they select. A displacement
 * modifier is written over such a record afterwards, so it needs the material's result first. The
 * cache keeps one record for each material pointer and shares it between threads.
 */
#include "VantorMax/parsers/DisplacementCollection.h"

#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/parsers/MtlParamReader.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/DisplacementMod/DisplacementMod.h"

#include "maxsdk/StdMtls.h"

#include "tulmar/core/Exception.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

// Minus infinity lies below every finite height, so this value stands for a water level that is
// switched off.
constexpr f32 NO_WATER_LEVEL = -std::numeric_limits<f32>::infinity();
const Class_ID VANTOR_MTL(0x70be6506, 0x448931dd);
const Class_ID SKIN_MTL(0xbec41c73, 0x44cfde95);
const Class_ID LAYERED_MTL(0x65486584, 0x8425554e);
const Class_ID RAY_SWITCH_MTL(0x6816116a, 0xabe651de);
constexpr int STANDARD_DISPLACEMENT_SLOT = 11;
constexpr SClass_ID MATERIAL_SUPER_CLASS = 0xC00;

// Two material classes hold the same settings under different ids, so one reader serves both.
// `mapIndex` is a sub-map index, not a parameter id.
struct OwnDisplacementIds {
    ParamID enable;
    int mapIndex;
    ParamID minimum, maximum, waterOn, water;
};

constexpr OwnDisplacementIds VANTOR_MTL_IDS{174, 14, 207, 208, 316, 206};
constexpr OwnDisplacementIds SKIN_MTL_IDS{190, 19, 201, 202, 203, 200};

// With displacement switched off the record keeps its initial values. When it is on, the levels
// are written even if the map slot turns out to be empty.
void readMtlDisplacementParams(::Mtl& material, const TimeValue t, const OwnDisplacementIds& ids,
                               DisplacementSettings& settings) {
    IParamBlock2* const pb = material.GetParamBlock(0);
    if (readPblockIntValue(pb, ids.enable, t) == 0) {
        return;
    }
    unwrapDisplacementMap(getSubTexmapChecked(&material, ids.mapIndex), t, settings);
    settings.minLevel = readPblockFloat(pb, ids.minimum, t);
    settings.waterLevel =
        readPblockIntValue(pb, ids.waterOn, t) != 0 ? readPblockFloat(pb, ids.water, t) : NO_WATER_LEVEL;
    settings.maxLevel = readPblockFloat(pb, ids.maximum, t);
}

// A placeholder for a missing class counts too, but only if its superclass says it replaces a
// material. Its parameters may not be readable, which is why the caller checks the block and
// catches InvalidParam.
bool isOrvoMtl(::Mtl& material) {
    const Class_ID id = material.ClassID();
    return id == ORVO_MTL_CLASS_ID || (id == MISSING_MTL_CLASS_ID && material.SuperClassID() == MATERIAL_SUPER_CLASS);
}

/// The map channel of the first UV generator in `texmap`'s tree: its own, else depth-first through its
/// switched-on sub-maps.
Optional<int> uvChannelOf(Texmap* texmap) {
    // Empty sub-map slots reach this point through the recursion and simply yield no channel.
    if (texmap == nullptr) {
        return NONE;
    }
    if (UVGen* const generator = texmap->GetTheUVGen()) {
        return generator->GetMapChannel();
    }
    for (int i = 0; i < texmap->NumSubTexmaps(); ++i) {
        if (texmap->SubTexmapOn(i)) {
            if (const Optional<int> channel = uvChannelOf(texmap->GetSubTexmap(i))) {
                return channel;
            }
        }
    }
    return NONE;
}

} // namespace

// A plain map is stored as it is with vectorMode 0. For a vector-displacement map the inner map is
// stored instead, and the wrapper's own parameters become the vector settings.
void unwrapDisplacementMap(Texmap* texmap, const TimeValue t, DisplacementSettings& settings) {
    settings.map = texmap;
    settings.vectorMode = 0;
    if (texmap == nullptr || texmap->ClassID() != VECTOR_DISPLACEMENT_CLASS_ID) {
        return;
    }
    settings.map = texmap->GetSubTexmap(2);
    // A wrapper without an inner map leaves a null map and vectorMode 0, the same as no map at
    // all.
    if (settings.map == nullptr) {
        return;
    }
    IParamBlock2* const pb = texmap->GetParamBlock(0);
    settings.vectorFlag = readPblockIntValue(pb, 3, t) != 0;
    settings.vectorScale = readPblockFloat(pb, 0, t);
    // Only the value 2 needs a UV channel: an inner map without a UV generator then gets uvChannel
    // 1 and vectorMode 1. Other values give vectorMode 2 and leave uvChannel untouched.
    if (readPblockIntValue(pb, 4, t) == 2) {
        settings.uvChannel = uvChannelOf(settings.map).value_or(1);
        settings.vectorMode = 1;
    } else {
        settings.vectorMode = 2;
    }
}

DisplacementSettings collectDisplacement(::Mtl* material, const TimeValue t) {
    DisplacementSettings settings;
    ::Mtl* const rendered = resolveRenderedMtl(material, t);
    if (rendered == nullptr) {
        return settings;
    }
    const Class_ID id = rendered->ClassID();
    IParamBlock2* const pb = rendered->GetParamBlock(0);
    if (id == VANTOR_MTL) {
        readMtlDisplacementParams(*rendered, t, VANTOR_MTL_IDS, settings);
    } else if (id == SKIN_MTL) {
        readMtlDisplacementParams(*rendered, t, SKIN_MTL_IDS, settings);
    } else if (auto* const standard = dynamic_cast<StdMat2*>(rendered)) {
        // The standard slot number is not a sub-map index, so it is translated first, and a result
        // outside the sub-map range is treated as no displacement.
        const long channel = standard->StdIDToChannel(STANDARD_DISPLACEMENT_SLOT);
        if (channel >= 0 && channel < standard->NumSubTexmaps()) {
            unwrapDisplacementMap(standard->GetSubTexmap(int(channel)), t, settings);
            // A map that is switched off stays with both levels 0, so that it is dropped.
            if (settings.map != nullptr && standard->SubTexmapOn(int(channel))) {
                // The map amount becomes the upper level: an amount of 0.3 gives levels from 0 to
                // 0.3.
                settings.maxLevel = standard->GetTexmapAmt(int(channel), t);
                settings.minLevel = 0.f;
                settings.waterLevel = NO_WATER_LEVEL;
            }
        }
    } else if (id == LAYERED_MTL) {
        // The record is still in its initial state here, so a wrapper can return the
        // sub-material's result directly with nothing to merge.
        return collectDisplacement(rendered->GetSubMtl(0), t);
    } else if (id == MIXMAT_CLASS_ID) {
        return readPblockIntValue(pb, 8, t) != 0 ? collectDisplacement(readPblockMtl(pb, 5, t), t) : settings;
    } else if (id == PHYSICAL_MATERIAL_CLASS_ID) {
        // This class's displacement is read at time 0.
        if (readPblockIntValue(pb, 182, 0) != 0) {
            settings.map = readPblockTexmap(pb, 132, 0);
            settings.waterLevel = NO_WATER_LEVEL;
            settings.minLevel = 0.f;
            settings.maxLevel = readPblockFloat(pb, 232, 0);
        }
    } else if (id == RAY_SWITCH_MTL) {
        // The parameter value is itself the sub-material index, so the choice can change with `t`.
        return collectDisplacement(rendered->GetSubMtl(readPblockIntValue(pb, 1604, t)), t);
    } else if (isOrvoMtl(*rendered)) {
        IParamBlock2* const switches = nthParamBlock(rendered, 3);
        try {
            if (switches != nullptr && readPblockInt(switches, 156, t)) {
                Texmap* const map = getSubTexmapChecked(rendered, 13);
                settings.map = map;
                settings.minLevel = 0.f;
                settings.maxLevel = 1.f;
            }
        } catch (const InvalidParam&) {
            // A parameter that cannot be read means no displacement. Returning a new record drops
            // anything already written to `settings`.
            return DisplacementSettings();
        }
    }
    return settings;
}

// Levels and water level are overwritten in every case, but the map only when the modifier names
// its own source. Otherwise the material's map in `settings` stays, so this must run after the
// material has been collected.
void applyDisplacementModifier(Modifier& modifier, const TimeValue t, DisplacementSettings& settings) {
    IParamBlock2* const pb = modifier.GetParamBlock(0);
    settings.waterLevel = readPblockIntValue(pb, DISPLACEMENT_USE_WATER_LEVEL, t) != 0
                              ? readPblockFloat(pb, DISPLACEMENT_WATER_LEVEL, t)
                              : NO_WATER_LEVEL;
    settings.minLevel = readPblockFloat(pb, DISPLACEMENT_LEVEL_MIN, t);
    settings.maxLevel = readPblockFloat(pb, DISPLACEMENT_LEVEL_MAX, t);
    if (readPblockIntInRange(pb, DISPLACEMENT_MAP_SOURCE, t) == 1) {
        settings.map = readPblockTexmap(pb, DISPLACEMENT_TEXMAP, t);
    }
    settings.coreFlagA = true;
    settings.coreFlagB = true;
    settings.hasSizeOverride = readPblockIntValue(pb, DISPLACEMENT_OVERRIDE_SIZE, t) != 0;
    // Without an override, sizeType and size keep the values they came in with.
    if (!settings.hasSizeOverride) {
        return;
    }
    settings.sizeType = readPblockIntInRange(pb, DISPLACEMENT_SIZE_TYPE, t);
    if (settings.sizeType == 1) {
        settings.size = readPblockFloat(pb, DISPLACEMENT_WORLD_SIZE, t);
    } else if (settings.sizeType == 0) {
        settings.size = readPblockFloat(pb, DISPLACEMENT_SCREEN_SIZE, t);
    } else {
        ::Tulmar::Detail::throwStopException("DisplacementMod/DisplacementMod", 69);
    }
}

// The key is the material alone: after a request at time 0, a request at time 160 still gets the
// record of time 0.
DisplacementSettings DisplacementCache::get(::Mtl* material, const TimeValue t) {
    if (const Optional<DisplacementSettings> found = mSettings.find(material)) {
        return *found;
    }
    // Collected outside the lock: material reads may be slow, and other threads look up meanwhile.
    return mSettings.insert(material, collectDisplacement(material, t));
}

// Needed before materials are read at another time or after an edit, since neither changes the
// key.
void DisplacementCache::clear() {
    mSettings.clear();
}

} // namespace Tulmar::Vantor
