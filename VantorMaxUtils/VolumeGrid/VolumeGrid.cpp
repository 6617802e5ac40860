/*
 * Keeps a list of OpenVDB files and their grids in step with a parameter block and turns both into
 * the medium the renderer takes. Picked files go through applyFileList and stored ones through
 * reloadFiles; both rebuild the file list, read the grids and then set the channel indices, which
 * mean something only against the current grid list. exportMedium builds the plain parameters
 * first, then adds texture maps, the shutter interval and the frame files. The busy flag keeps the
 * methods that write the block or rebuild the lists from nesting.
 */
#include "VantorMaxUtils/VolumeGrid/VolumeGrid.h"

#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"
#include "VantorMaxShared/scatter/HsvColor.h"
#include "VantorMaxUtils/Common/BlockAsset.h"
#include "VantorMaxUtils/Common/IconCreateCallback.h"
#include "VantorMaxUtils/Common/LocalBoxBounds.h"
#include "VantorMaxUtils/Common/ReentryGuard.h"
#include "VantorMaxUtils/VolumeGrid/InvertHueMap.h"
#include "VantorMaxUtils/VolumeGrid/VolumeGridPbDesc.h"

#include "tulmar/data/GroupRegistration.h"
#include "tulmar/io/Files.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

using Scatter::hsvToRgb;
using Scatter::rgbToHsv;

// Reads a map parameter through GetValue and drops the validity it reports; ObjectValidity asks
// the map itself instead. A failed read counts as no map.
Texmap* texmapParam(IParamBlock2* block, const ParamID id, const TimeValue t) {
    Texmap* texmap = nullptr;
    Interval valid = FOREVER;
    return block->GetValue(id, t, texmap, valid) ? texmap : nullptr;
}

// One callback serves the whole plug-in because GetCreateMouseCallBack hands out a pointer that
// must outlive the call. It is bound anew to the asking object's block each time.
VolumeGridCreateCallback& createCallback() {
    static VolumeGridCreateCallback callback;
    return callback;
}

Rgb toRgb(const Color& c) {
    return Rgb(c.r, c.g, c.b, 0.f);
}

Color toColor(const Rgb& c) {
    return Color(c.r, c.g, c.b);
}

/// 1 − c per component, never below 0.
Rgb complement(const Rgb& c) {
    return Rgb(std::max(0.f, 1.f - c.r), std::max(0.f, 1.f - c.g), std::max(0.f, 1.f - c.b), 0.f);
}

// Both colours are HSV, as gradient stops hold them: hue in degrees, then saturation and value.
ChannelMapping defaultMapping(const Rgb& from, const Rgb& to) {
    ChannelMapping mapping;
    mapping.gradient.addStop(from, 0.f);
    mapping.gradient.addStop(to, 1.f);
    return mapping;
}

/// The entry of `choices` for a previous grid name (exact, then containing it, both ignoring case); -1 for none.
i32 findChoice(const Stack<String>& choices, const String& name, const i32 first) {
    // The exact pass runs over the whole list before any partial match is tried. With "constant",
    // "density2", "density" and the name "density", the result is 2, although entry 1 also
    // contains the name. Callers pass 1 as `first` to keep "constant" from matching, or 0 for the
    // velocity list, which has no such entry.
    const String lower = name.toLower();
    for (i32 i = first; i < choices.size(); ++i) {
        if (choices[i].toLower() == lower) {
            return i;
        }
    }
    for (i32 i = first; i < choices.size(); ++i) {
        if (choices[i].toLower().contains(lower)) {
            return i;
        }
    }
    return -1;
}

struct ChannelGuess {
    ParamID param;
    std::initializer_list<const char16_t*> keywords;
};

/// The whole sequence as one asset, named by its first file that exists; it is not re-pointed as a whole.
class SequenceAssetAccessor : public MaxSDK::AssetManagement::IAssetAccessor {
public:
    explicit SequenceAssetAccessor(IParamBlock2& block) {
        for (i32 i = 0; i < block.Count(VG_FILE_PATHS); ++i) {
            const MSTR resolved = IFileResolutionManager::GetInstance()->GetFullFilePath(
                readPbString(&block, VG_FILE_PATHS, 0, i).toWide().c_str(), MaxSDK::AssetManagement::kExternalLink);
            // Files that do not resolve or do not exist are passed over, so a sequence whose first
            // frames are gone is still represented by a later one. If none exists, the name stays
            // empty.
            if (!resolved.isNull() && Io::fileExists(Io::Path(String(resolved.data())))) {
                mFirst = resolved;
                return;
            }
        }
    }

    MaxSDK::AssetManagement::AssetType GetAssetType() const override {
        return MaxSDK::AssetManagement::kExternalLink;
    }
    MaxSDK::AssetManagement::AssetUser GetAsset() const override {
        return MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(mFirst,
                                                                               MaxSDK::AssetManagement::kExternalLink);
    }
    // Refusing the new asset leaves the stored paths alone: one replacement name could not stand
    // for every file of the sequence.
    bool SetAsset(const MaxSDK::AssetManagement::AssetUser&) override { return false; }

private:
    MSTR mFirst;
};

/// The post-load upgrade (the loader deletes the callback after it ran).
class VolumeGridPostLoad : public PostLoadCallback {
public:
    explicit VolumeGridPostLoad(VolumeGrid& grid)
        : mGrid(grid) {}

    void proc(ILoad*) override {
        IParamBlock2* const block = mGrid.GetParamBlock(0);
        // The block's saved version is known only through this interface. Without it the block
        // counts as current, but the upgrade call is still made, because it also reloads the
        // files.
        auto* const info =
            block != nullptr ? static_cast<IParamBlock2PostLoadInfo*>(block->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID))
                             : nullptr;
        mGrid.upgradeLoadedBlock(info != nullptr ? DWORD(info->GetVersion()) : VOLUME_GRID_BLOCK_VERSION);
    }

private:
    VolumeGrid& mGrid;
};

// The medium's groups are registered by the plug-in as well, by the names and layouts of the render core's types:
// an identical repeat is accepted. The core queues its own registrations (with the enumerations they use) first.
[[maybe_unused]] const bool MEDIUM_GROUPS_REGISTERED = [] {
    DataObjects::addDelayedGroupRegistration<VolumeGridMediumParams::InterpolationParams>();
    DataObjects::addDelayedGroupRegistration<VolumeGridMediumParams::MotionBlurInterval>();
    DataObjects::addDelayedGroupRegistration<VolumeGridMediumParamsData>();
    return true;
}();

} // namespace

// True only when the map is switched on and one is assigned. buildMediumParams relies on it to
// replace the tint by white, and exportMedium attaches a map under the same condition, so the two
// tests have to stay alike.
bool mapReplacesTint(IParamBlock2* pb, const ParamID texmap, const ParamID texmapOn, const TimeValue t) {
    return pb->GetInt(texmapOn, t) != 0 && texmapParam(pb, texmap, t) != nullptr;
}

ChannelMapping defaultChannelMapping(const ParamID channel) {
    if (channel == VG_EMISSION_CHANNEL) {
        // The hue runs from 0 to 60 at full saturation and value, which is a ramp from red to
        // yellow.
        return defaultMapping(Rgb(0.f, 1.f, 1.f), Rgb(60.f, 1.f, 1.f));
    }
    // Both ends carry the same half grey, so the default gradient is flat and the position along
    // it makes no difference.
    const Rgb grey(0.f, 0.f, 0.5f);
    return defaultMapping(grey, grey);
}

VolumeGrid::VolumeGrid(ClassDesc2* desc)
    : PluginTemplate(desc) {
    const TimeValue t = GetCOREInterface()->GetTime();
    writeChannelMapping(EMISSION_MAPPING, defaultChannelMapping(VG_EMISSION_CHANNEL), t);
    writeChannelMapping(ABSORPTION_MAPPING, defaultChannelMapping(VG_ABSORPTION_CHANNEL), t);
    writeChannelMapping(SCATTERING_MAPPING, defaultChannelMapping(VG_SCATTERING_CHANNEL), t);
}

VolumeGrid::~VolumeGrid() {
    // The 3ds Max SDK requires a reference maker to drop its references in its own destructor,
    // before the base classes are torn down.
    DeleteAllRefsFromMe();
}

// ---- Parameters ----------------------------------------------------------------------------------------------------

i32 VolumeGrid::modeParam(const ParamID id, const i32 high, const i32 fallback, const TimeValue t) const {
    // A stored value outside 0 to `high` gives the fallback, not the nearest limit: with high 2
    // and fallback 1, a stored 5 reads as 1. Callers cast the result to enumerations, so they
    // depend on the range. The fallback itself is not checked.
    const i32 value = pblock != nullptr ? pblock->GetInt(id, t) : fallback;
    return value >= 0 && value <= high ? value : fallback;
}

void VolumeGrid::writeChannelMapping(const ChannelMappingParams& params, const ChannelMapping& mapping,
                                     const TimeValue t) {
    // The flag is shared with applyFileList and reloadFiles. A call that arrives while one of
    // them, or another write of a mapping, is running returns without storing anything.
    ReentryGuard guard(busy);
    if (!guard.entered() || pblock == nullptr) {
        return;
    }
    pblock->SetValue(params.scale, t, mapping.scale);
    const Stack<GradientStop>& stops = mapping.gradient.stops();
    // The tables get their new size before the loop, since SetValue with an index needs the entry
    // to exist. Shrinking them here also removes stops left from a longer gradient.
    pblock->SetCount(params.colors, stops.size());
    pblock->SetCount(params.positions, stops.size());
    for (i32 i = 0; i < stops.size(); ++i) {
        // Stops are HSV in memory but RGB in the block, and readChannelMapping converts them back.
        // The hue of a grey stop does not survive the round trip, as RGB cannot express it.
        pblock->SetValue(params.colors, t, AColor(toColor(hsvToRgb(stops[i].hsv))), i);
        pblock->SetValue(params.positions, t, stops[i].position, i);
    }
    const Stack<Vector2>& points = mapping.curve.points;
    pblock->SetCount(params.curvePoints, points.size());
    for (i32 i = 0; i < points.size(); ++i) {
        // Curve points have two coordinates; the third component is filler that readChannelMapping
        // ignores.
        pblock->SetValue(params.curvePoints, t, Point3(points[i].x, points[i].y, 0.f), i);
    }
    pblock->SetValue(params.curveInterpolation, t, i32(mapping.curve.interpolation));
    rebuildPreview(t);
}

ChannelMapping VolumeGrid::readChannelMapping(const ChannelMappingParams& params, const TimeValue t) const {
    ChannelMapping mapping;
    if (pblock == nullptr) {
        return mapping;
    }
    mapping.scale = pblock->GetFloat(params.scale, t);
    // Colours and positions are separate tables whose sizes can differ, for instance between the
    // two SetCount calls of a write. Only complete pairs are read: three colours with two
    // positions give two stops.
    const i32 stops = std::min(pblock->Count(params.colors), pblock->Count(params.positions));
    for (i32 i = 0; i < stops; ++i) {
        mapping.gradient.addStop(rgbToHsv(toRgb(pblock->GetColor(params.colors, t, i))),
                                 pblock->GetFloat(params.positions, t, i));
    }
    Stack<Vector2> points;
    for (i32 i = 0; i < pblock->Count(params.curvePoints); ++i) {
        const Point3 p = pblock->GetPoint3(params.curvePoints, t, i);
        points.push(Vector2(p.x, p.y));
    }
    // The clamp keeps a stray stored number from being cast to an interpolation kind outside 0 and
    // 1.
    const i32 kind = std::clamp(pblock->GetInt(params.curveInterpolation, t), 0, 1);
    mapping.curve = Curve(std::span<const Vector2>(points.data(), size_t(points.size())), CurveInterpolation(kind));
    return mapping;
}

// ---- Channels ------------------------------------------------------------------------------------------------------

Stack<String> VolumeGrid::channelChoices() const {
    // Entry 0 is reserved for "constant", so grids start at 1. The block stores positions in this
    // list, which makes its order and its type filter part of what a stored index means.
    Stack<String> choices{u"constant"};
    for (const OpenVdbGridInfo& grid : gridList) {
        if (grid.valueType == OpenVdbGridInfo::FLOAT || grid.valueType == OpenVdbGridInfo::THREE_FLOATS) {
            choices.push(grid.name);
        }
    }
    return choices;
}

Stack<String> VolumeGrid::velocityChoices() const {
    // This list is filtered and numbered apart from channelChoices. With a FLOAT grid "density"
    // followed by a THREE_FLOATS grid "vel", "vel" is entry 2 there but entry 0 here, so an index
    // must not be carried from one list to the other.
    Stack<String> choices;
    for (const OpenVdbGridInfo& grid : gridList) {
        if (grid.valueType != OpenVdbGridInfo::FLOAT) {
            choices.push(grid.name);
        }
    }
    return choices;
}

String VolumeGrid::channelGridName(const ParamID channel) const {
    const Stack<String> choices = channelChoices();
    // A negative index is what an empty combo box stores: "constant".
    const i32 index = pblock != nullptr ? std::clamp(pblock->GetInt(channel, 0), 0, choices.size() - 1) : 0;
    // The empty string stands for "constant". restoreChannels and buildMediumParams both test for
    // it.
    return index == 0 ? String() : choices[index];
}

String VolumeGrid::velocityGridName() const {
    const Stack<String> choices = velocityChoices();
    if (choices.empty() || pblock == nullptr) {
        return {};
    }
    // Unlike a channel, the velocity has no "constant" entry to fall back to: an index off the list names no grid.
    const i32 index = pblock->GetInt(VG_MOTION_BLUR_VELOCITY_CHANNEL, 0);
    return index >= 0 && index < choices.size() ? choices[index] : String();
}

// Names are recorded because the indices in the block lose their meaning once the grid list
// changes. The lookup goes through the current list, so a snapshot has to be taken before
// clearAll.
VolumeGrid::ChannelSnapshot VolumeGrid::channelSnapshot() const {
    return {channelGridName(VG_EMISSION_CHANNEL), channelGridName(VG_SCATTERING_CHANNEL),
            channelGridName(VG_ABSORPTION_CHANNEL), velocityGridName()};
}

// Chooses an index for each channel against the current grid list. The previous grid's name is
// tried first, then the keywords, then the fallback. Everything is written at time 0, where the
// name lookups read it.
void VolumeGrid::restoreChannels(const Optional<ChannelSnapshot>& snapshot) {
    if (pblock == nullptr) {
        return;
    }
    const Stack<String> choices = channelChoices();
    const auto choose = [&](const ParamID param, const String* previous,
                            std::initializer_list<const char16_t*> keywords, const i32 fallback) {
        if (previous != nullptr) {
            // An empty previous name means the channel was on "constant", and that choice is kept
            // instead of being replaced by a keyword guess. A name that is no longer found gives
            // -1 and falls through to the keywords.
            const i32 found = previous->isEmpty() ? 0 : findChoice(choices, *previous, 1);
            if (found >= 0) {
                pblock->SetValue(param, 0, found);
                return;
            }
        }
        // Keyword order is priority, whatever the order of the grids: a file listing "fuel" before
        // "density" still gets "density" for absorption, because that keyword is tried first.
        for (const char16_t* keyword : keywords) {
            if (const i32 found = findChoice(choices, String(keyword), 1); found >= 0) {
                pblock->SetValue(param, 0, found);
                return;
            }
        }
        pblock->SetValue(param, 0, fallback);
    };
    const bool had = snapshot.has_value();
    choose(VG_SCATTERING_CHANNEL, had ? &snapshot->scattering : nullptr, {u"color", u"albedo"}, 0);
    // Absorption is the one channel that falls back to the first grid when no keyword fits,
    // provided there is a grid at all. The other two fall back to "constant".
    choose(VG_ABSORPTION_CHANNEL, had ? &snapshot->absorption : nullptr,
           {u"density", u"smoke", u"opacity", u"fuel", u"liquid", u"attenuation", u"absorption"},
           choices.size() > 1 ? 1 : 0);
    choose(VG_EMISSION_CHANNEL, had ? &snapshot->emission : nullptr, {u"temp", u"fire", u"emission", u"heat", u"fuel"},
           0);
    const Stack<String> velocities = velocityChoices();
    // The search starts at 0 because this list has no "constant" entry. With no previous name, or
    // one that has gone, the -1 is raised to 0 and selects the first velocity grid; if the list is
    // empty, velocityGridName still returns an empty name.
    const i32 velocity = had && !snapshot->velocity.isEmpty() ? findChoice(velocities, snapshot->velocity, 0) : -1;
    pblock->SetValue(VG_MOTION_BLUR_VELOCITY_CHANNEL, 0, std::max(velocity, 0));
}

// ---- File lists ----------------------------------------------------------------------------------------------------

void VolumeGrid::clearAll() {
    clearFrame();
    fileList.clear();
    gridList.clear();
    status = String();
    loaded = false;
    volumeGridBlockDesc().InvalidateUI();
}

void VolumeGrid::loadGridInfo() {
    if (fileList.empty()) {
        return;
    }
    // The path is copied, not referenced, because clearAll empties fileList and the error messages
    // still need the name afterwards.
    const Io::Path first = fileList[0].path;
    if (!Io::fileExists(first)) {
        const bool named = !first.isEmpty();
        clearAll();
        if (named) {
            // This has to follow clearAll, which resets the status text.
            status = String(u"Missing file: ") + first.fileName();
        }
        return;
    }
    try {
        // The first file decides whether loading succeeds, since `loaded` is set only after its
        // grids were read. Failures in later files leave the flag as it is.
        gridList = getOpenVdbGridsInfo(first);
    } catch (const OpenVdbException&) {
        clearAll();
        status = String(u"Unable to load file: ") + first.fileName();
        return;
    }
    loaded = true;
    for (i32 i = 1; i < fileList.size(); ++i) {
        try {
            for (const OpenVdbGridInfo& grid : getOpenVdbGridsInfo(fileList[i].path)) {
                // Grids are merged by name, and the first description found is kept. If two files
                // both hold "density", the channel lists show it once, with the type and geometry
                // of the earlier file.
                const auto sameName = [&](const OpenVdbGridInfo& known) { return known.name == grid.name; };
                if (std::none_of(gridList.begin(), gridList.end(), sameName)) {
                    gridList.push(grid);
                }
            }
        } catch (const OpenVdbException&) {
            // A later file that cannot be read adds no grids.
        }
    }
}

void VolumeGrid::applyFileList(const Stack<Io::Path>& paths, const TimeValue t) {
    ReentryGuard guard(busy);
    if (!guard.entered() || paths.empty() || pblock == nullptr) {
        return;
    }
    // Both values must be taken before clearAll, which resets the flag and the grid list that the
    // snapshot resolves its names with.
    const bool wasLoaded = loaded;
    const Optional<ChannelSnapshot> snapshot = loaded ? Optional<ChannelSnapshot>(channelSnapshot()) : NONE;
    clearAll();
    // A single path is treated as a member of a possible sequence on disk, while several paths are
    // taken as picked and only numbered.
    fileList = paths.size() == 1 ? detectFileSequence(paths[0]) : numberPickedFiles(paths);
    loadGridInfo();
    // A failed load ends here, before the writes below, so the paths, timing and channels in the
    // block stay as they were.
    if (!loaded) {
        return;
    }
    const TimeValue tpf = GetTicksPerFrame();
    const TimeValue start = fileList[0].frame * tpf;
    pblock->SetValue(VG_ANIMATION_START, 0, start);
    // The length includes the last frame. For frames 10 to 19 at 160 ticks per frame, the start is
    // 1600 and the length is 20 * 160 - 1600 = 1600 ticks, or ten frames. This relies on the list
    // being in frame order.
    pblock->SetValue(VG_ANIMATION_LENGTH, 0, (fileList.back().frame + 1) * tpf - start);
    writeFileListToBlock(t);
    restoreChannels(snapshot);
    // These emission settings are guessed only on the step from nothing loaded to loaded. Picking
    // other files later keeps what the user has set. The channel was chosen just above, so its
    // name has to be read after restoreChannels.
    if (!wasLoaded) {
        const String emission = channelGridName(VG_EMISSION_CHANNEL);
        if (emission.toLower().contains(u"temp")) {
            pblock->SetValue(VG_EMISSION_MODE, 0, 2);
        }
        if (emission.isEmpty()) {
            pblock->SetValue(VG_EMISSION_ON, 0, 0);
        }
    }
    refreshFrame(t);
}

void VolumeGrid::reloadFiles(const TimeValue t) {
    ReentryGuard guard(busy);
    if (!guard.entered() || pblock == nullptr) {
        return;
    }
    const Optional<ChannelSnapshot> snapshot = loaded ? Optional<ChannelSnapshot>(channelSnapshot()) : NONE;
    clearAll();
    const i32 count = std::min(pblock->Count(VG_FILE_PATHS), pblock->Count(VG_FILE_FRAMES));
    for (i32 i = 0; i < count; ++i) {
        const String stored = readPbString(pblock, VG_FILE_PATHS, 0, i);
        if (stored.isEmpty()) {
            continue;
        }
        const MSTR resolved = IFileResolutionManager::GetInstance()->GetFullFilePath(
            stored.toWide().c_str(), MaxSDK::AssetManagement::kExternalLink);
        const Io::Path path(String(resolved.data()));
        // A file that cannot be found is left out of the working list, but its path stays in the
        // block, as nothing here writes the tables back. A later reload can therefore pick it up
        // again.
        if (!resolved.isNull() && !path.isEmpty() && Io::fileExists(path)) {
            fileList.push({path, pblock->GetInt(VG_FILE_FRAMES, 0, i)});
        }
    }
    // Sorting comes before loadGridInfo because that method treats entry 0 as the file that
    // decides success.
    sortByFrame(fileList);
    loadGridInfo();
    if (loaded) {
        restoreChannels(snapshot);
        refreshFrame(t);
    }
}

void VolumeGrid::writeFileListToBlock(const TimeValue t) {
    if (pblock == nullptr) {
        return;
    }
    pblock->SetCount(VG_FILE_PATHS, fileList.size());
    pblock->SetCount(VG_FILE_FRAMES, fileList.size());
    for (i32 i = 0; i < fileList.size(); ++i) {
        // The path goes into the block in the form the file resolution manager gives for storing.
        // reloadFiles sends it through GetFullFilePath to get a usable path back.
        const MSTR stored =
            IFileResolutionManager::GetInstance()->GetStoredFilePath(fileList[i].path.nativeStr().toWide().c_str());
        pblock->SetValue(VG_FILE_PATHS, t, stored.data(), i);
        pblock->SetValue(VG_FILE_FRAMES, t, fileList[i].frame, i);
    }
}

// Gathers the animation parameters at `t` for the frame selection. It reads the block without a
// null check, so callers must test pblock first, as selectFrameFiles does.
VolumeGridTiming VolumeGrid::timing(const TimeValue t) const {
    VolumeGridTiming timing;
    timing.start = pblock->GetInt(VG_ANIMATION_START, t);
    timing.length = pblock->GetInt(VG_ANIMATION_LENGTH, t);
    timing.mode = modeParam(VG_ANIMATION_MODE, 3, 0, t);
    timing.speed = pblock->GetFloat(VG_ANIMATION_SPEED, t);
    timing.offset = pblock->GetFloat(VG_ANIMATION_OFFSET, t);
    timing.motionBlur = pblock->GetInt(VG_MOTION_BLUR_MODE, t) != 0;
    timing.loadNearest = pblock->GetInt(VG_ANIMATION_LOAD_NEAREST, t) != 0;
    timing.ticksPerFrame = GetTicksPerFrame();
    return timing;
}

VolumeGridFrame VolumeGrid::selectFrameFiles(const TimeValue t) {
    if (!loaded || pblock == nullptr) {
        return {};
    }
    // The qualified name is needed: inside the class, the plain name would find this method and
    // not the free function.
    return Tulmar::Vantor::selectFrameFiles(fileList, timing(t), t);
}

// Brings a block saved by an earlier version up to date, then reloads the files. The steps run
// from oldest to newest and build on each other, so their order matters; a block may pass through
// several of them.
void VolumeGrid::upgradeLoadedBlock(const DWORD version) {
    if (pblock == nullptr) {
        return;
    }
    if (version == 2018001) {
        const std::array<std::pair<ParamID, ParamID>, 3> channels{{{VG_EMISSION_CHANNEL, VG_EMISSION_ON},
                                                                   {VG_SCATTERING_CHANNEL, VG_SCATTERING_ON},
                                                                   {VG_ABSORPTION_CHANNEL, VG_ABSORPTION_ON}}};
        for (const auto& [channel, on] : channels) {
            const i32 d = pblock->GetInt(channel, 0);
            // In this version one number held both the switch and the grid. 0 becomes "constant"
            // and off, 1 becomes "constant" and on, and 3 becomes entry 2 and on.
            pblock->SetValue(channel, 0, d <= 1 ? 0 : d - 1);
            pblock->SetValue(on, 0, d > 0 ? 1 : 0);
        }
        pblock->SetValue(VG_EMISSION_MODE, 0, pblock->GetInt(VG_REMOVED_PARAM, 0) != 0 ? 1 : 0);
    }
    if (version == 2018001 || version == 2018002) {
        pblock->SetValue(VG_ANIMATION_OFFSET, 0, -pblock->GetFloat(VG_ANIMATION_OFFSET, 0));
        // For these two versions the tint is complemented here and once more in the next step.
        // Within 0 to 1 the two cancel, leaving only the hue turn. A component of 1.5 does not
        // come back: it goes to 0 and then to 1.
        pblock->SetValue(VG_ABSORPTION_TINT, 0, toColor(complement(toRgb(pblock->GetColor(VG_ABSORPTION_TINT, 0)))));
        for (i32 i = 0; i < pblock->Count(VG_ABSORPTION_GRADIENT_COLORS); ++i) {
            const Rgb c = complement(toRgb(pblock->GetColor(VG_ABSORPTION_GRADIENT_COLORS, 0, i)));
            pblock->SetValue(VG_ABSORPTION_GRADIENT_COLORS, 0, AColor(toColor(c)), i);
        }
    }
    if (version >= 2018001 && version <= 2018004) {
        // For a tint that reaches this step as red (1, 0, 0), the complement is cyan (0, 1, 1),
        // and turning its hue by 180 degrees gives red again. A grey of 0.2 becomes 0.8, because
        // the hue turn does not affect it.
        const Rgb tint = complement(toRgb(pblock->GetColor(VG_ABSORPTION_TINT, 0)));
        pblock->SetValue(VG_ABSORPTION_TINT, 0, toColor(InvertHueMap::invertHue(tint)));
    }
    // The reload runs for every version, including current blocks. It has to precede the step size
    // conversion, which needs the grid geometry read from the files.
    reloadFiles(GetCOREInterface()->GetTime());
    if (version >= 2018001 && version <= 2018003 && loaded) {
        const OpenVdbGridInfo::Geometry geometry = computeCombinedGridGeometry(gridList);
        if (!geometry.worldBox.isEmpty()) {
            const f32 voxel = std::max({geometry.voxelSize.x, geometry.voxelSize.y, geometry.voxelSize.z});
            // The stored step counted voxels and becomes a length by multiplying with the longest
            // voxel edge: 0.5 with voxels of 0.1 by 0.2 by 0.1 gives 0.1. If the files are not
            // loaded or the combined box is empty, the number is kept unscaled.
            pblock->SetValue(VG_STEP_SIZE, 0, pblock->GetFloat(VG_STEP_SIZE, 0) * voxel);
        }
    }
}

// ---- Medium --------------------------------------------------------------------------------------------------------

SharedPtr<VolumeGridMediumParams> VolumeGrid::buildMediumParams(const TimeValue t) const {
    auto params = makeShared<VolumeGridMediumParams>();
    if (pblock == nullptr) {
        return params;
    }
    VolumeGridMediumParamsData& data = params->data();
    // Collects the settings that the three channels have in common. The mode is passed in as a
    // number because emission reads a three-way parameter, while scattering and absorption derive
    // 0 or 1 from a switch.
    const auto channel = [&](const ParamID on, const ParamID channelParam, const i32 mode,
                             const ChannelMappingParams& mappingParams, const ParamID multiplier, const ParamID tint,
                             const ParamID texmap, const ParamID texmapOn) {
        VolumeGridMediumParams::DataMapping mapping;
        mapping.enabled = pblock->GetInt(on, t) != 0;
        mapping.gridName = channelGridName(channelParam);
        mapping.gridPresent = mapping.gridName.isEmpty() ? 0 : 1;
        mapping.mappingMode = mode;
        ChannelMapping read = readChannelMapping(mappingParams, t);
        mapping.gradient = std::move(read.gradient);
        mapping.curve = std::move(read.curve);
        mapping.mappingScale = read.scale;
        mapping.multiplier = pblock->GetFloat(multiplier, t);
        const Color c = pblock->GetColor(tint, t);
        // With a map in use the tint turns white, so it does not colour the map's result. The
        // white also passes unchanged through the hue turn applied to absorption below, having no
        // saturation.
        mapping.color = mapReplacesTint(pblock, texmap, texmapOn, t) ? Rgb(1.f, 1.f, 1.f, 1.f) : Rgb(c.r, c.g, c.b, 1.f);
        return mapping;
    };
    data.set(data.emission,
             channel(VG_EMISSION_ON, VG_EMISSION_CHANNEL, modeParam(VG_EMISSION_MODE, 2, 2, t), EMISSION_MAPPING,
                     VG_EMISSION_SCALE, VG_EMISSION_TINT, VG_EMISSION_TEXMAP, VG_EMISSION_TEXMAP_ON));
    data.set(data.temperatureScale, pblock->GetFloat(VG_TEMPERATURE_SCALE, t));
    data.set(data.scattering,
             channel(VG_SCATTERING_ON, VG_SCATTERING_CHANNEL, pblock->GetInt(VG_SCATTERING_MAPPING_ON, t) != 0 ? 1 : 0,
                     SCATTERING_MAPPING, VG_SCATTERING_SCALE, VG_SCATTERING_TINT, VG_SCATTERING_TEXMAP,
                     VG_SCATTERING_TEXMAP_ON));
    data.set(data.scatteringDirectionality, pblock->GetFloat(VG_SCATTERING_DIRECTIONALITY, t));
    data.set(data.singleBounceOnly, pblock->GetInt(VG_SCATTERING_SINGLE_BOUNCE, t) != 0);
    VolumeGridMediumParams::DataMapping absorption = channel(
        VG_ABSORPTION_ON, VG_ABSORPTION_CHANNEL, pblock->GetInt(VG_ABSORPTION_MAPPING_ON, t) != 0 ? 1 : 0,
        ABSORPTION_MAPPING, VG_ABSORPTION_SCALE, VG_ABSORPTION_TINT, VG_ABSORPTION_TEXMAP, VG_ABSORPTION_TEXMAP_ON);
    // The medium takes the absorption as an attenuation: the colour the user sees is its complement.
    absorption.color = InvertHueMap::invertHue(absorption.color);
    ColorGradient complemented;
    for (const GradientStop& stop : absorption.gradient.stops()) {
        // The complement is defined on RGB while stops are HSV, so each stop is converted there
        // and back. Positions are kept; the default half grey maps to itself.
        complemented.addStop(rgbToHsv(complement(hsvToRgb(stop.hsv))), stop.position);
    }
    absorption.gradient = std::move(complemented);
    data.set(data.attenuation, std::move(absorption));
    data.set(data.interpolationType, VolumeGridMediumParams::InterpolationType(modeParam(VG_INTERPOLATION, 2, 1, t)));
    data.set(data.flipFrame, pblock->GetInt(VG_FLIP_FRAME, t) != 0);
    data.set(data.stepSize, pblock->GetFloat(VG_STEP_SIZE, t));
    data.set(data.motionBlurMode, VolumeGridMediumParams::MotionBlurMode(modeParam(VG_MOTION_BLUR_MODE, 2, 0, t)));
    data.set(data.velocityGridName, velocityGridName());
    data.set(data.velocityMultiplier, pblock->GetFloat(VG_MOTION_BLUR_MULTIPLIER, t));
    data.set(data.openVdbFrameLength, 1.f / pblock->GetFloat(VG_ANIMATION_SPEED, t));
    return params;
}

// Extends the parameters of buildMediumParams with what only a render needs: converted maps, the
// shutter interval, the files to read and the transform. Without loaded files it returns default
// parameters, not null.
SharedPtr<VolumeGridMediumParams> VolumeGrid::exportMedium(TexmapToIMapConverter& converter, ConversionContext& context,
                                                           const AnimatedType<AffineTm>& objectToWorld,
                                                           const TimeValue t, const TimeValue shutterStart,
                                                           const TimeValue shutterEnd) {
    if (!loaded || pblock == nullptr) {
        return makeShared<VolumeGridMediumParams>();
    }
    SharedPtr<VolumeGridMediumParams> params = buildMediumParams(t);
    VolumeGridMediumParamsData& data = params->data();
    const Rgb white(1.f, 1.f, 1.f, 1.f);
    const auto withMap = [&](const auto& locator, const ParamID texmap, const ParamID texmapOn, const bool invert) {
        // This works on a copy of the mapping, so it has to be set back at the end for the new
        // colour or map to take effect.
        VolumeGridMediumParams::DataMapping mapping = data.get(locator);
        SharedPtr<IMap> map;
        if (pblock->GetInt(texmapOn, t) != 0 && texmapParam(pblock, texmap, t) != nullptr) {
            map = converter.convert(texmapParam(pblock, texmap, t), context.owner, context.flag);
        }
        if (map && invert) {
            auto inverted = makeShared<InvertHueMap>();
            // Absorption maps are wrapped so that their colours get the same hue turn at shading
            // time that buildMediumParams applies to the constant tint.
            inverted->data().set(inverted->data().map, ColorOrMap(white, std::move(map)));
            map = std::move(inverted);
        }
        mapping.colorOrMap = ColorOrMap(white, std::move(map));
        data.set(locator, std::move(mapping));
    };
    withMap(data.emission, VG_EMISSION_TEXMAP, VG_EMISSION_TEXMAP_ON, false);
    withMap(data.scattering, VG_SCATTERING_TEXMAP, VG_SCATTERING_TEXMAP_ON, false);
    withMap(data.attenuation, VG_ABSORPTION_TEXMAP, VG_ABSORPTION_TEXMAP_ON, true);
    const bool blur = modeParam(VG_MOTION_BLUR_MODE, 2, 0, t) != 0;
    // Without motion blur the interval shrinks to the single time `t`, whatever shutter was passed
    // in.
    const TimeValue s = blur ? shutterStart : t;
    const TimeValue e = blur ? shutterEnd : t;
    const f32 tpf = f32(GetTicksPerFrame());
    VolumeGridMediumParams::MotionBlurInterval interval;
    // The medium gets the interval in frames, not ticks: at 160 ticks per frame, a shutter from
    // 1600 to 1680 becomes 10 to 10.5.
    interval.set(interval.start, f32(s) / tpf);
    interval.set(interval.end, f32(e) / tpf);
    data.set(data.mbInterval, interval);
    // Files are chosen for the middle of the shutter, tick 1640 in that example. With blur off
    // this is simply `t`.
    const VolumeGridFrame frame = selectFrameFiles(s + (e - s) / 2);
    VolumeGridMediumParams::InterpolationParams interpolation;
    interpolation.set(interpolation.isValid, frame.valid);
    interpolation.set(interpolation.filePath1, frame.file1);
    interpolation.set(interpolation.filePath2, frame.file2);
    interpolation.set(interpolation.mixingValue, frame.mixing);
    data.set(data.interpolation, interpolation);
    data.set(data.objectToWorld, objectToWorld);
    return params;
}

// ---- Max object ----------------------------------------------------------------------------------------------------

IOResult VolumeGrid::Load(ILoad* iload) {
    // The upgrade has to wait until loading is over, since the parameter block may not have been
    // read yet at this point. The chunks of the object itself are opened and closed without
    // reading anything from them.
    iload->RegisterPostLoadCallback(new VolumeGridPostLoad(*this));
    while (iload->OpenChunk() == IO_OK) {
        iload->CloseChunk();
    }
    return IO_OK;
}

RefTargetHandle VolumeGrid::Clone(RemapDir& remap) {
    auto* const clone = static_cast<VolumeGrid*>(PluginTemplate::Clone(remap));
    // The file list, grid list and loaded flag are kept outside the parameter block, so they are
    // rebuilt for the copy from the paths in its block.
    clone->reloadFiles(GetCOREInterface()->GetTime());
    return clone;
}

::Object* VolumeGrid::MakeShallowCopy(ULONG) {
    TULMAR_STOP();
}

void VolumeGrid::EnumAuxFiles(AssetEnumCallback& callback, const DWORD flags) {
    using namespace MaxSDK::AssetManagement;
    // When the caller asks for this check, an object already marked with the work flag is skipped,
    // which keeps it from being listed twice.
    if ((flags & FILE_ENUM_CHECK_AWORK1) != 0 && TestAFlag(A_WORK1)) {
        return;
    }
    auto* const assets = dynamic_cast<IEnumAuxAssetsCallback*>(&callback);
    if (pblock != nullptr && (flags & FILE_ENUM_ACCESSOR_INTERFACE) != 0 && assets != nullptr) {
        // For file resolution each file is declared on its own, so each path can be changed
        // singly. Otherwise the sequence is declared as one asset.
        if ((flags & FILE_ENUM_FILE_RESOLUTION) != 0) {
            for (i32 i = 0; i < pblock->Count(VG_FILE_PATHS); ++i) {
                SingleFileAssetAccessor accessor(*pblock, VG_FILE_PATHS, kExternalLink, i);
                assets->DeclareAsset(accessor);
            }
        } else if (pblock->Count(VG_FILE_PATHS) > 0) {
            SequenceAssetAccessor accessor(*pblock);
            assets->DeclareAsset(accessor);
        }
    } else if (pblock != nullptr) {
        // Recorded as assets: also when accessors were asked for but the callback cannot take them.
        for (i32 i = 0; i < pblock->Count(VG_FILE_PATHS); ++i) {
            SingleFileAssetAccessor accessor(*pblock, VG_FILE_PATHS, kExternalLink, i);
            enumBlockAsset(callback, flags & ~DWORD(FILE_ENUM_ACCESSOR_INTERFACE), accessor);
        }
    }
    PluginTemplate::EnumAuxFiles(callback, flags);
}

Interval VolumeGrid::ObjectValidity(const TimeValue t) {
    // Starts from forever and only ever narrows, by the block, the animation range and the maps.
    // With nothing loaded there is nothing that varies, so forever stands.
    Interval valid = FOREVER;
    if (!loaded || pblock == nullptr) {
        return valid;
    }
    pblock->GetValidity(t, valid);
    const TimeValue start = pblock->GetInt(VG_ANIMATION_START, t);
    const TimeValue length = pblock->GetInt(VG_ANIMATION_LENGTH, t);
    const i32 mode = modeParam(VG_ANIMATION_MODE, 3, 0, t);
    const TimeValue tpf = GetTicksPerFrame();
    const TimeValue d = t - start;
    // A single file shows the same data at every time. Only with two or more files can the content
    // differ from frame to frame and force the validity down to the instant `t`.
    const bool several = fileList.size() >= 2;
    if (mode == VolumeGridTiming::HIDE_OUT_OF_RANGE || (mode == VolumeGridTiming::FREEZE_OUT_OF_RANGE && several)) {
        if (d < 0) {
            valid &= Interval(TIME_NegInfinity, start);
        } else if (d >= length) {
            valid &= Interval(start + length - tpf, TIME_PosInfinity);
        } else {
            // Inside the range a lone file holds from the start to the last frame: with start 0,
            // length 1600 and 160 ticks per frame, that is 0 to 1440.
            valid &= several ? Interval(t, t) : Interval(start, start + length - tpf);
        }
    } else if (several) {
        valid &= Interval(t, t);
    }
    const std::array<std::pair<ParamID, ParamID>, 3> maps{{{VG_EMISSION_TEXMAP, VG_EMISSION_TEXMAP_ON},
                                                           {VG_SCATTERING_TEXMAP, VG_SCATTERING_TEXMAP_ON},
                                                           {VG_ABSORPTION_TEXMAP, VG_ABSORPTION_TEXMAP_ON}}};
    for (const auto& [map, on] : maps) {
        // A map that is assigned but switched off is not used by the export, so its animation does
        // not shorten the validity.
        if (Texmap* const texmap = texmapParam(pblock, map, t); texmap != nullptr && pblock->GetInt(on, t) != 0) {
            valid &= texmap->Validity(t);
        }
    }
    return valid;
}

void VolumeGrid::GetWorldBoundBox(const TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    worldBoxFromLocal(*this, t, node, vpt, box);
}

void VolumeGrid::GetDeformBBox(const TimeValue t, Box3& box, Matrix3* tm, BOOL) {
    deformBoxFromLocal(*this, t, box, tm);
}

::Mesh* VolumeGrid::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    // The volume has no surface to render. The empty mesh is shared between calls, so needDelete
    // must stay FALSE or the caller would free a static object.
    static ::Mesh empty;
    needDelete = FALSE;
    return &empty;
}

CreateMouseCallBack* VolumeGrid::GetCreateMouseCallBack() {
    VolumeGridCreateCallback& callback = createCallback();
    // Binding on every request points the shared callback at this object's block, replacing
    // whichever object asked last.
    callback.bind(pblock, VG_ICON_SIZE, [] {});
    return &callback;
}

} // namespace Tulmar::Vantor
