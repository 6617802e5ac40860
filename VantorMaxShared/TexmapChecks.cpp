/*
 * Finds input images of a normal map that are decoded with an unexpected gamma and reports them.
 * The tree below the normal map's first slot is walked, each map is asked for its file name and
 * gamma, and the first mismatch ends the walk. The warning then goes to the conversion's logger
 * under the name of the map being converted. The two gamma readers at the side only query the
 * host's gamma settings.
 */
#include "VantorMaxShared/TexmapChecks.h"

#include "VantorMaxShared/TexmapEval.h"

#include <cmath>

namespace Tulmar::Vantor {

namespace {

/// Files that hold linear values whatever gamma the map states.
bool isLinearImageFile(const String& lowerCaseName) {
    return lowerCaseName.endsWith(u".exr") || lowerCaseName.endsWith(u".hdr");
}

bool gammaDiffers(const f32 gamma, const f32 expected) {
    return std::abs(gamma - expected) > 1e-4f;
}

// Maps that are no bitmap, and bitmaps without a file name, count as correct. With 1 expected, a
// gamma of 2.2 is wrong for "a.png" but ignored for "A.EXR", since the name is lowered first.
bool hasWrongGamma(Texmap* map, const TimeValue t, const f32 expected) {
    const Optional<BitmapMapInput> input = bitmapMapInput(map, t);
    return input && !input->fileName.isEmpty() && !isLinearImageFile(input->fileName.toLower()) &&
           gammaDiffers(input->gamma, expected);
}

} // namespace

Optional<BitmapMapInput> bitmapMapInput(Texmap* map, const TimeValue t) {
    const Class_ID id = map->ClassID();
    if (id == BMTEX_CLASS_ID) {
        IParamBlock2* block = map->GetParamBlock(0);
        PBBitmap* bitmap = block ? block->GetBitmap(StdMapParams::bm_bitmap, t) : nullptr;
        if (!bitmap) {
            return NONE;
        }
        // An image not loaded yet will be decoded as a fresh file of this name would be.
        const BitmapInfo info =
            bitmap->bm && bitmap->bm->Storage() ? bitmap->bm->Storage()->Info() : BitmapInfo(bitmap->fileName.data());
        return BitmapMapInput{String(block->GetStr(StdMapParams::bm_filename, t)), info.GetEffectiveGamma()};
    }
    if (id == VANTOR_BITMAP_MAP_CLASS_ID) {
        // The class ID alone is not enough: a map that does not implement the interface gives no
        // input and so passes the check.
        if (auto* source = dynamic_cast<BitmapMapGammaSource*>(map)) {
            return BitmapMapInput{source->gammaCheckFileName(t), source->gammaCheckGamma()};
        }
    }
    return NONE;
}

f32 displayGamma() {
    return gammaMgr.IsEnabled() ? gammaMgr.GetDisplayGamma() : 1.f;
}

f32 fileInputGamma() {
    return gammaMgr.IsEnabled() ? gammaMgr.GetFileInGamma() : 1.f;
}

bool isNormalMapInputGammaWrong(Texmap* normalMap, const TimeValue t) {
    // Slot 0 is read below, so a map without slots must leave here.
    if (!normalMap || normalMap->NumSubTexmaps() < 1) {
        return false;
    }
    f32 expected = 1.f;
    if (normalMap->ClassID() == VANTOR_NORMAL_MAP_CLASS_ID) {
        IParamBlock2* block = normalMap->GetParamBlock(0);
        if (block && block->GetInt(NORMAL_MAP_ADD_GAMMA, t) != 0) {
            expected = 2.2f;
        }
    }
    // The visitor answers false on a mismatch, which stops the walk; a false result therefore
    // means that a wrong image was found.
    const bool passed =
        visitTexmapTree(normalMap->GetSubTexmap(0), [&](Texmap* map) { return !hasWrongGamma(map, t, expected); });
    return !passed;
}

void warnNormalMapGamma(MapConversionWarnings& context, Texmap* normalMap, const TimeValue t) {
    // These tests come before the tree walk to spare its cost, and the last-name lookup below
    // relies on the list not being empty.
    if (context.warningsSuppressed() || !context.warningsEnabled() || context.mapNames().size() == 0) {
        return;
    }
    if (!isNormalMapInputGammaWrong(normalMap, t)) {
        return;
    }
    const String& name = context.mapNames()[context.mapNames().size() - 1];
    context.logMessage(1, 22,
                       String(u"A normal map appears to be using input image with incorrect gamma. This can cause "
                              u"shading artifacts.\nOffending map: ") +
                           name);
}

} // namespace Tulmar::Vantor
