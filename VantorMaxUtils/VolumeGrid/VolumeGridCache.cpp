// The volume grid's cached frame, its viewport preview and its statistics text.

#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"

#include "VantorMaxShared/MacroRecorderSuspension.h"
#include "VantorMaxShared/MeshHelpers.h"
#include "VantorMaxUtils/Common/ReentryGuard.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridPbDesc.h"

#include "tulmar/string/Format.h"
#include "vantor/files/OpenVdbFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Tulmar::Vantor {

namespace {

// Any two different values: the two channels' points must not fall on the same places.
constexpr u32 ABSORPTION_SEED = 0x2545f491u;
constexpr u32 EMISSION_SEED = 0x9e3779b9u;

/// Whether two selections stand for the same files and mixing.
bool sameFrame(const VolumeGridFrame& a, const VolumeGridFrame& b) {
    // Two selections without a frame count as equal, so an object that stays without one is not
    // rebuilt on each call. A valid and an invalid selection differ.
    if (!a.valid || !b.valid) {
        return !a.valid && !b.valid;
    }
    if (a.mixing != b.mixing) {
        return false;
    }
    // A file with practically no weight is left out of the comparison. With a small positive
    // epsilon, mixing 0 compares only file1, mixing 1 only file2 and mixing 0.5 both.
    const bool firstUsed = a.mixing <= 1.f - VolumeGridFrame::MIXING_EPSILON;
    const bool secondUsed = a.mixing >= VolumeGridFrame::MIXING_EPSILON;
    return (!firstUsed || a.file1 == b.file1) && (!secondUsed || a.file2 == b.file2);
}

/// The leading run of digits and separators of a formatted distance.
String numberPart(const String& formatted) {
    // "12.5cm" gives "12.5". A text that starts with any other character, a minus sign included,
    // gives an empty string.
    i32 end = 0;
    while (end < formatted.size() && std::u16string_view(u"0123456789.,").find(formatted[end]) != std::u16string_view::npos) {
        ++end;
    }
    return formatted.substring(0, end);
}

String universeText(const f32 value) {
    return String(FormatUniverseValue(value));
}

String valueTypeText(const i32 type) {
    return type == OpenVdbGridInfo::FLOAT          ? String(u"float")
           : type == OpenVdbGridInfo::THREE_FLOATS ? String(u"3 floats")
                                                   : String(u"unknown");
}

i64 cellCountOf(const OpenVdbGridInfo& grid) {
    return grid.geometry ? grid.geometry->indexBox.cellCount() : 0;
}

} // namespace

// Drops what was derived from the selected frame, the two channel caches included, and leaves the
// file list, gridList and status alone. refreshFrame relies on this to keep an error text across
// the reset.
void VolumeGrid::clearFrame() {
    box = AxisBox();
    boxMesh = ::Mesh();
    frame = VolumeGridFrame();
    frameGridList.clear();
    points.clear();
    absorptionCache.reset();
    emissionCache.reset();
}

void VolumeGrid::updateFrame(const TimeValue t) {
    // The guard shares `busy` with buildPreview, so a call that arrives while either one runs does
    // nothing. Code inside the guard must therefore call refreshFrame and rebuildPreview directly,
    // since the public methods would return without any effect.
    ReentryGuard guard(busy);
    if (guard.entered()) {
        refreshFrame(t);
    }
}

void VolumeGrid::refreshFrame(const TimeValue t) {
    if (!loaded || pblock == nullptr) {
        return;
    }
    const VolumeGridFrame selected = selectFrameFiles(t);
    // Drawing, hit testing and bounding boxes all come through here, so an unchanged selection has
    // to return cheaply. It also means that a changed parameter which leaves the selection alone
    // does not refresh the preview here; that takes buildPreview.
    if (sameFrame(selected, frame)) {
        return;
    }
    // The reset comes before the assignment because it also overwrites `frame`.
    clearFrame();
    frame = selected;
    if (frame.valid) {
        try {
            // With a single file the object's own grid list serves for the frame, and no file is
            // opened here.
            if (fileList.size() < 2) {
                frameGridList = gridList;
            } else {
                if (frame.usesFirst()) {
                    frameGridList = getOpenVdbGridsInfo(frame.file1);
                }
                // While two files are mixed, the list holds the grids of both, file1 first, so one
                // grid name can appear twice. rebuildPreview matches by name and so takes both
                // into the box.
                if (frame.usesSecond()) {
                    for (const OpenVdbGridInfo& grid : getOpenVdbGridsInfo(frame.file2)) {
                        frameGridList.push(grid);
                    }
                }
            }
            status = String();
        } catch (const OpenVdbException& e) {
            // If the second file throws, the grids of the first are already in the list, so
            // everything is dropped and only the message stays for gridStatsText.
            clearFrame();
            status = e.message();
        }
    }
    rebuildPreview(t);
    volumeGridBlockDesc().InvalidateUI();
}

void VolumeGrid::buildPreview(const TimeValue t) {
    ReentryGuard guard(busy);
    if (guard.entered()) {
        rebuildPreview(t);
    }
}

void VolumeGrid::rebuildPreview(const TimeValue t) {
    if (!hasFrame() || pblock == nullptr) {
        return;
    }
    // Old results go first, so that each early return below leaves an empty preview instead of a
    // stale one. The channel caches are kept and handed to buildChannelCache again.
    box = AxisBox();
    boxMesh = ::Mesh();
    points.clear();
    const SharedPtr<VolumeGridMediumParams> params = buildMediumParams(t);
    const VolumeGridMediumParamsData& data = params->data();
    const ChannelDataMapping emission = data.get(data.emission);
    const ChannelDataMapping absorption = data.get(data.attenuation);
    const ChannelDataMapping scattering = data.get(data.scattering);
    Stack<OpenVdbGridInfo> used;
    // Only grids that an enabled channel reads count towards the box. A grid shared by two
    // channels is pushed once for each.
    for (const ChannelDataMapping* channel : {&emission, &absorption, &scattering}) {
        if (!channel->enabled || channel->gridPresent == 0) {
            continue;
        }
        for (const OpenVdbGridInfo& grid : frameGridList) {
            if (grid.name == channel->gridName) {
                used.push(grid);
            }
        }
    }
    if (used.empty()) {
        return;
    }
    OpenVdbGridInfo::Geometry geometry = computeCombinedGridGeometry(used);
    if (geometry.worldBox.isEmpty()) {
        return;
    }
    const bool flip = data.get(data.flipFrame);
    if (flip) {
        geometry.flipFrameYZ();
    }
    box = geometry.worldBox;
    buildBoxMesh(box, boxMesh);
    {
        // The icon size follows from the box, so it is stored without setting an animation key or
        // writing to the macro recorder. A box of 4 by 10 gives 5, and since the icon's side is
        // twice that value, the icon is as wide as the longer horizontal side.
        SuspendAll noAnimation(FALSE, FALSE, TRUE);
        MacroRecorderSuspension noRecording;
        pblock->SetValue(VG_ICON_SIZE, t, 0.5f * std::max(box.max.x - box.min.x, box.max.y - box.min.y));
    }
    if (modeParam(VG_PREVIEW_TYPE, 1, 0, t) != 1) {
        return;
    }
    const f32 temperatureScale = data.get(data.temperatureScale);
    const PreviewCacheInputs inputs{frame, box, flip};
    // The absorption points carry the scattering mapping for their colour, or none when scattering
    // is off; the emission points are coloured by their own mapping.
    buildChannelCache(absorptionCache, absorption, scattering.enabled ? Optional<ChannelDataMapping>(scattering) : NONE,
                      ABSORPTION_SEED, inputs, temperatureScale);
    buildChannelCache(emissionCache, emission, emission.enabled ? Optional<ChannelDataMapping>(emission) : NONE,
                      EMISSION_SEED, inputs, temperatureScale);
    const f32 quality = pblock->GetFloat(VG_PREVIEW_QUALITY, t);
    const auto addPoints = [&](const PreviewChannelCache& cache, const ChannelDataMapping& mapping,
                               const ChannelDataMapping& colouring) {
        const i32 count = previewPointCount(cache, mapping, quality);
        for (i32 i = 0; i < count; ++i) {
            PreviewPoint point = sampleChannelPoint(cache, u32(i));
            // The point arrives with its raw sample in `color`, which is replaced here by the
            // colour to display.
            point.color = previewSampleColor(point.color, colouring, temperatureScale);
            points.push(point);
        }
    };
    addPoints(emissionCache, emission, emission);
    addPoints(absorptionCache, absorption, scattering);
    // The box was flipped before the caches were built, while the points are turned only now. The
    // turn is 90 degrees about X: (1, 2, 3) becomes (1, -3, 2).
    if (flip) {
        for (PreviewPoint& point : points) {
            point.position = Pos(point.position.x, -point.position.z, point.position.y);
        }
    }
}

f32 VolumeGrid::channelMaxValue(const ParamID channel) const {
    const String grid = channelGridName(channel);
    if (!hasFrame() || grid.isEmpty()) {
        return 1.f;
    }
    try {
        // Each call opens the file again, asking for this one grid. While two files are mixed,
        // only the nearest one is read.
        const OpenVdbFile file(frame.nearestFile(), Stack<String>{grid});
        return file.getMaxValue();
    } catch (const OpenVdbException&) {
        return 1.f;
    }
}

String VolumeGrid::gridStatsText() const {
    String text;
    if (!status.isEmpty()) {
        text += status + u"\r\n\r\n";
    }
    if (!fileList.empty() && frame.valid) {
        if (fileList.size() > 1) {
            text += u"Frame: " + String::fromFloat(frame.frame) + u"\r\n";
        }
        const Io::Path& shown = frame.nearestFile();
        text += shown.fileName() + u"  (" + shown.genericStr() + u")";
        if (box.isEmpty()) {
            text += u"\r\nSize: empty";
        } else {
            // The unit is what remains of a formatted zero after its number: "0.0cm" leaves "cm".
            // It is then written once behind the three sizes.
            const String zero = universeText(0.f);
            const String unit = zero.substring(numberPart(zero).size());
            text += u"\r\nSize: " + numberPart(universeText(box.max.x - box.min.x)) + u"x" +
                    numberPart(universeText(box.max.y - box.min.y)) + u"x" +
                    numberPart(universeText(box.max.z - box.min.z));
            if (!unit.isEmpty()) {
                text += u" " + unit;
            }
        }
        const OpenVdbGridInfo* largest = nullptr;
        for (const OpenVdbGridInfo& grid : frameGridList) {
            // The strict comparison keeps the first of equally large grids. Grids without geometry
            // are passed over, so the dereference below has something to read.
            if (grid.geometry && (largest == nullptr || cellCountOf(grid) > cellCountOf(*largest))) {
                largest = &grid;
            }
        }
        if (largest != nullptr) {
            const OpenVdbGridInfo::IndexBox& cells = largest->geometry->indexBox;
            text += u"\r\nTotal cells: " + Str::getFormatted(cells.cellCount()) + u"\r\nCells dim: " +
                    String::fromInt(cells.extent(0)) + u"x" + String::fromInt(cells.extent(1)) + u"x" +
                    String::fromInt(cells.extent(2));
        }
    } else if (!fileList.empty()) {
        text += u"Frame: X";
    }
    text += u"\r\n\r\nGrids:\r\n";
    // This lists gridList and not the frame's grids, so the names also appear when the current
    // time has no frame.
    for (const OpenVdbGridInfo& grid : gridList) {
        text += u"    " + grid.name + u" [" + valueTypeText(grid.valueType) + u" | " +
                String::fromInt(cellCountOf(grid)) + u" cells]\r\n";
    }
    return text;
}

} // namespace Tulmar::Vantor
