/*
 * Resolves and stores render settings that live in several layers: rules for the current render
 * mode, overrides, process-wide system settings, computed values, the 3ds Max parameter block, and
 * runtime values for ids the block does not hold. Reads end up in `readProperty`, which walks
 * those layers in a fixed order, while a raw read skips the rules and overrides. Writes go through
 * `writeProperty`, which picks one store and touches the block only when the value differs.
 * `mLock` guards the block pointer and the maps, and is released before the rule functions run,
 * because they read other settings through the same object.
 */
#include "VantorMax/settings/MaxSettings.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginConfigDir.h"
#include "VantorMax/core/RenderHandler.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SlaveMode.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/core/SystemSettingsFile.h"
#include "VantorMax/settings/LutLookup.h"
#include "VantorMax/settings/MaxSystemSettings.h"
#include "VantorMax/settings/ParamTabHelpers.h"
#include "VantorMax/settings/SettingsValidation.h"
#include "VantorMax/settings/SystemPropertyIds.h"

#include "VantorMaxShared/HostVersion.h"
#include "VantorMaxShared/ParamBlockHelpers.h"
#include "VantorMaxShared/TexmapChecks.h"
#include "tulmar/core/Exception.h"
#include "tulmar/core/Optional.h"
#include "tulmar/string/XmlNode.h"
#include "vantor/props/Conf.h"
#include "vantor/props/PropertyDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Tulmar::Vantor {

namespace {

// Each number accompanies the unit name in a `StopException`, so the three failures can be told
// apart.
constexpr i32 UNSUPPORTED_READ_LINE = 493;
constexpr i32 UNSUPPORTED_WRITE_LINE = 591;
constexpr i32 NOT_A_PARAMETER_LINE = 601;

// Render-core ids that only the read path names.
constexpr i32 PRIMARY_SOLVER = 102;
constexpr i32 SECONDARY_SOLVER = 103;
constexpr i32 GI_AA_BALANCE = 109;
constexpr i32 RENDER_ENGINE = 120;
constexpr i32 STAMP_ENABLED = 180;
constexpr i32 SAMPLING_SEED = 175;
constexpr i32 UHD_PRECOMP_DENSITY = 319;
constexpr i32 UHD_RECORD_QUALITY = 321;
constexpr i32 FINAL_GAMMA = 330;
constexpr i32 PHOTOGRAPHIC_EXPOSURE = 345;
constexpr i32 BLOOM_GLARE_ENABLED = 368;
constexpr i32 LUT_PATH = 384;
constexpr i32 VFB_REGIONS_ENABLED = 828;
constexpr i32 DENOISE_DURING_RENDER = 990;
constexpr i32 AUTO_BUMP = 834;
constexpr i32 GRID_DISPLACEMENT = 998;
constexpr i32 SHADE_ALL = 814;
constexpr i32 NOT_NET_SERVER = 824;
constexpr i32 HOST_NAME = 825;
constexpr i32 SCENE_FILE = 966;
constexpr i32 OUTPUT_FILE = 969;
constexpr i32 HOST_XML = 970;
constexpr i32 GI_CACHE_AFTER_RENDER = 313;
// This id has no value of its own. Reads derive 0 or 1 from `GI_CACHE_AFTER_RENDER`, and
// `writeProperty` redirects writes there, so both constants matter to the write path too.
constexpr i32 GI_CACHE_AFTER_RENDER_INT = 1053;
constexpr i32 SLAVE_RUNTIME_ID = 816;

/// The interactive-render rules (step 2); none for an id they do not cover.
Optional<Property> interactiveRule(const MaxSettings& s, const i32 id, const TimeValue t) {
    // A rule has to read its own id raw: a full read would come straight back to the same case and
    // never end. `full` is for other ids whose own rules and overrides should count.
    const auto raw = [&](const i32 other) { return s.getPropertyAt(other, t, nullptr, 0); };
    const auto full = [&](const i32 other) { return s.readProperty(other, t, nullptr, 0, false); };
    // The descriptor is dereferenced unchecked, so this may be used only with ids the catalogue
    // contains.
    const auto minimum = [](const i32 other) { return PropertyDescriptor::get(other)->minimum; };
    switch (id) {
    case SystemSettingId::VFB_TITLE:
        if (!raw(SettingId::INTERACTIVE_SHOW_FPS).asBool()) {
            return NONE;
        }
        // With a stored title of "Scene" and 24 frames per second the result is "Scene | FPS: 24".
        return Property(raw(id).asString() + u" | FPS: " + String::fromInt(interactiveFramesPerSecond().load()));
    case PRIMARY_SOLVER:
    case SECONDARY_SOLVER:
        // NONE does not mean "off" here: it lets the read go on to the overrides and the stored
        // solver.
        return full(SettingId::INTERACTIVE_FORCE_PT).asBool() ? Optional<Property>(Property(1)) : NONE;
    case GI_AA_BALANCE:
        // The product is truncated and then raised to at least 1. A stored 16 with a multiplier of
        // 0.5 gives 8, while 1 with 0.25 truncates to 0 and becomes 1.
        return Property(std::max(1, i32(f32(raw(id).asInt()) * raw(SettingId::INTERACTIVE_GI_SAMPLES_MULT).asFloat())));
    case SettingId::IMAGE_FILTER_TYPE:
        // Both reads are raw, so overrides of the filter or of the denoiser switch do not trigger
        // the replacement.
        return raw(id) == Property(7) && raw(DENOISE_DURING_RENDER).asBool() ? Optional<Property>(Property(2)) : NONE;
    case SettingId::PASS_LIMIT:
        return full(SettingId::INTERACTIVE_PASS_LIMIT);
    case SettingId::RENDER_THREADS:
        return full(SystemSettingId::INTERACTIVE_NUM_THREADS);
    case SystemSettingId::VFB_UPDATE_INTERVAL:
    case SettingId::TIME_LIMIT:
        return Property(0);
    case SystemSettingId::VFB_AUTOSAVE_ENABLE:
        return Property(false);
    case UHD_PRECOMP_DENSITY:
        // A ruled value is returned without passing `clampToRange`, so the lower bound has to be
        // applied here. The upper bound is not applied.
        return Property(
            std::max(minimum(id).asFloat(), raw(id).asFloat() * raw(SettingId::INTERACTIVE_GI_PRECOMP_MULT).asFloat()));
    case UHD_RECORD_QUALITY:
        // The scaling is done in floating point and truncated before the comparison: 50 with a
        // multiplier of 0.25 gives 12, unless the catalogue minimum is higher.
        return Property(std::max(minimum(id).asInt(),
                                 i32(f32(raw(id).asInt()) * raw(SettingId::INTERACTIVE_HD_QUALITY_MULT).asFloat())));
    case VFB_REGIONS_ENABLED:
        return Property(raw(id).asBool() && !full(SettingId::INTERACTIVE_DOCKED_VFB).asBool());
    case SettingId::NOISE_LIMIT:
        return Property(0.f);
    case SettingId::DENOISING_MODE:
        return Property(0);
    case SettingId::DR_ENABLE:
    case SettingId::LOCK_MAX:
        return Property(false);
    case SettingId::CLONE_TEXMAPS:
        return Property(true);
    case SettingId::SCENE_EXPORT_PATH:
        return Property(String());
    default:
        return NONE;
    }
}

/// The distributed-rendering slave rules (step 3).
Optional<Property> slaveRule(const MaxSettings& s, const i32 id, const TimeValue t) {
    // These answers hide both stored values and overrides, since a mode rule is consulted before
    // `mOverrides`.
    switch (id) {
    case SettingId::TIME_LIMIT:
    case SettingId::PASS_LIMIT:
    case SettingId::VFB_TYPE:
        return Property(0);
    case STAMP_ENABLED:
    case SystemSettingId::VFB_AUTOSAVE_ENABLE:
    case BLOOM_GLARE_ENABLED:
    case SystemSettingId::VFB_HISTORY_AUTOSAVE:
    case VFB_REGIONS_ENABLED:
    case SettingId::DR_ENABLE:
    case SettingId::DR_RENDER_ON_SLAVES_ONLY:
    case SettingId::LOCK_SAMPLING_PATTERN:
        return Property(false);
    case SettingId::RENDER_THREADS:
        // The thread count comes from the stored `DR_NUM_THREADS`; being a raw read, it ignores an
        // override of that setting.
        return s.getPropertyAt(SettingId::DR_NUM_THREADS, t, nullptr, 0);
    case SLAVE_RUNTIME_ID:
        // This is the value the constructor stores as well. Under this rule a full read gives -2
        // whatever was written later; only a raw read shows the written id.
        return Property(-2);
    case SettingId::NOISE_LIMIT:
        return Property(0.f);
    case SettingId::LOCK_MAX:
        return Property(true);
    default:
        return NONE;
    }
}

/// The bake rules (step 4).
Optional<Property> bakingRule(const i32 id) {
    // The answers are constants, so unlike the other mode rules this one needs neither the
    // settings object nor a time.
    switch (id) {
    case SettingId::IMAGE_FILTER_TYPE:
        return Property(0);
    case STAMP_ENABLED:
    case SettingId::LOCK_MAX:
    case SettingId::MB_USE_CAMERA:
    case SettingId::MB_USE_GEOMETRY:
        return Property(false);
    default:
        return NONE;
    }
}

/// The scene-export rules (step 5).
Optional<Property> sceneExportRule(const i32 id) {
    switch (id) {
    case AUTO_BUMP:
    case GRID_DISPLACEMENT:
    case SettingId::CLONE_TEXMAPS:
        return Property(false);
    default:
        return NONE;
    }
}

/// The rules that hold in every mode after the overrides (step 6).
Optional<Property> commonRule(const MaxSettings& s, const i32 id, const TimeValue t) {
    const auto raw = [&](const i32 other) { return s.getPropertyAt(other, t, nullptr, 0); };
    switch (id) {
    case SystemSettingId::VFB_HISTORY_AUTOSAVE:
        // The frame buffer type is read in full, so an override of `VFB_TYPE` decides here as
        // well. With type 2 the stored autosave setting stands.
        return s.readProperty(SettingId::VFB_TYPE, t, nullptr, 0, false) != Property(2) ? Optional(Property(false))
                                                                                        : NONE;
    case RenderHandlingId::KEEP_UNSELECTED_PIXELS:
        // Only the stored `DR_ENABLE` counts; an override of it has no influence on this rule.
        return raw(SettingId::DR_ENABLE).asBool() ? Optional(Property(false)) : NONE;
    case LUT_PATH:
        // Overrides are returned before this rule, so the replacement applies to a stored path
        // only. The LUT folder is listed again on each read that finds the path empty.
        return raw(id).asString().isEmpty() ? Optional(Property(findDefaultLut().nativeStr())) : NONE;
    case SettingId::DENOISING_MODE:
        return raw(RENDER_ENGINE) != Property(2) ? Optional(Property(0)) : NONE;
    default:
        return NONE;
    }
}

/// What 3ds Max tells the render core about itself: its release and its three gammas.
String hostDescription() {
    // The text is built anew on each read, so a gamma changed in 3ds Max shows up the next time
    // the setting is read.
    XmlNode root(u"Autodesk_3dsmax", String());
    root.addChild(u"max_version", String::fromInt(maxVersionYear()));
    root.addChild(u"display_gamma", String::fromFloat(displayGamma()));
    root.addChild(u"input_gamma", String::fromFloat(fileInputGamma()));
    root.addChild(u"output_gamma", String::fromFloat(fileOutputGamma()));
    return root.toText(XmlLayout::UNFORMATTED);
}

/// The ids without a stored value (step 8).
Optional<Property> computedValue(const MaxSettings& s, const i32 id, const TimeValue t) {
    // `readProperty` asks here before it looks at stored values, so a value stored under one of
    // these ids stays hidden, even from a raw read. The inputs are read in full even when the
    // outer read is raw.
    const auto full = [&](const i32 other) { return s.readProperty(other, t, nullptr, 0, false); };
    switch (id) {
    case SAMPLING_SEED:
        // Where the slave rules apply, `LOCK_SAMPLING_PATTERN` reads false, so the seed there is 0
        // regardless of the stored lock.
        return Property(full(SettingId::LOCK_SAMPLING_PATTERN).asBool() ? 1234 : 0);
    case FINAL_GAMMA:
        // The two gammas are added, not multiplied: an additional gamma of 0.5 on a display gamma
        // of 2.2 gives 2.7.
        return Property(full(SettingId::COLORMAP_ADDITIONAL_GAMMA).asFloat() + displayGamma());
    case PHOTOGRAPHIC_EXPOSURE:
        return Property(full(SettingId::COLORMAP_EXPOSURE_TYPE) == Property(1));
    case SHADE_ALL:
        return Property(!s.getProperty(SettingId::SHADING_ONLY_ELEMENTS).asBool());
    case NOT_NET_SERVER:
        return Property(GetCOREInterface()->IsNetServer() == FALSE);
    case HOST_NAME:
        return Property(u"> Max");
    case SCENE_FILE:
        return Property(String(GetCOREInterface()->GetCurFileName().data()));
    case OUTPUT_FILE: {
        // The name may be null, which must not reach the `String` constructor, so it is answered
        // as an empty string.
        const MCHAR* const name = GetCOREInterface()->GetRendFileName();
        return Property(name != nullptr ? String(name) : String());
    }
    case HOST_XML:
        return Property(hostDescription());
    case GI_CACHE_AFTER_RENDER_INT:
        return Property(full(GI_CACHE_AFTER_RENDER).asBool() ? 1 : 0);
    default:
        return NONE;
    }
}

// Limits a value to the catalogue range on the way out and leaves the block as it is: with a range
// of 1 to 100, a stored 250 reads as 100. Without a range the value passes unchanged. `readStored`
// applies it to single integers and floats, not to array elements, runtime values or defaults.
template <typename T> T clampToRange(const T value, const PropertyDescriptor& descriptor) {
    if (!descriptor.hasRange()) {
        return value;
    }
    if constexpr (std::is_same_v<T, i32>) {
        return std::clamp(value, descriptor.minimum.asInt(), descriptor.maximum.asInt());
    } else {
        return std::clamp(value, descriptor.minimum.asFloat(), descriptor.maximum.asFloat());
    }
}

} // namespace

// Seeds the mode flags so that lookups find them from the start. `readProperty` takes
// `INTERACTIVE` and `IS_BAKING` directly from `mRuntimeValues`, so these ids must not become live
// parameters of the block, or writes to them would no longer switch the mode. A `kind` of 1 makes
// full reads of `VFB_AUTOSAVE_ENABLE` answer false.
MaxSettings::MaxSettings(const i32 kind)
    : mKind(kind) {
    writeProperty(SettingId::INTERACTIVE, Property(false), 0, 0);
    writeProperty(SettingId::IS_RESUMED, Property(false), 0, 0);
    writeProperty(SettingId::IS_BAKING, Property(false), 0, 0);
    writeProperty(SLAVE_RUNTIME_ID, Property(-2), 0, 0);
}

MaxSettings::~MaxSettings() = default;

// A full read at time 0 and table element 0: the result is what the render should use, not
// necessarily what is stored.
Property MaxSettings::getProperty(const i32 id) const {
    Interval scratch;
    return readProperty(id, 0, &scratch, 0, false);
}

void MaxSettings::setProperty(const i32 id, const Property& value) {
    writeProperty(id, value, 0, 0);
}

bool MaxSettings::isSystemProperty(const i32 id) const {
    return isSystemPropertyId(id);
}

// The lock covers fetching the pointer only, not what the caller then does with the block.
IParamBlock2* MaxSettings::getParamBlock() const {
    LockGuard guard(mLock);
    return mParamBlock;
}

// Switching blocks moves no values. An id that is live in the new block is read from there from
// now on, and a runtime value stored earlier under it is hidden until the block no longer has it.
void MaxSettings::setParamBlock(IParamBlock2* const block) {
    LockGuard guard(mLock);
    mParamBlock = block;
}

void MaxSettings::setPropertyAt(const i32 id, const Property& value, const i32 time, const i32 tableIndex) {
    writeProperty(id, value, time, tableIndex);
}

// The raw counterpart of `getProperty`: mode rules, overrides and common rules are skipped, but
// system settings and computed values are still answered. The rule functions rely on this to see a
// setting as stored.
Property MaxSettings::getPropertyAt(const i32 id, const i32 time, Interval* const validity,
                                    const i32 tableIndex) const {
    return readProperty(id, time, validity, tableIndex, true);
}

// The first layer with an answer wins: mode rule, override, common rule, system setting, computed
// value, stored value. For example, while `INTERACTIVE` is set, `TIME_LIMIT` reads 0 even if an
// override says 60. Only `readStored` fills `validity`; the other layers leave it untouched, so a
// caller that uses the interval must initialise it.
Property MaxSettings::readProperty(const i32 id, const TimeValue t, Interval* const validity, const i32 tableIndex,
                                   const bool raw) const {
    bool interactive = false;
    bool baking = false;
    {
        // The flags are looked up in the map directly, because asking `readProperty` for them
        // would lead back to this point without end. A missing flag counts as false.
        LockGuard guard(mLock);
        const auto flag = [this](const i32 key) {
            const auto found = mRuntimeValues.find(key);
            return found != mRuntimeValues.end() && found->second.asBool();
        };
        interactive = flag(SettingId::INTERACTIVE);
        baking = flag(SettingId::IS_BAKING);
    }
    if (!raw) {
        // This read has to be raw: a full one would reach this line again and recurse. An override
        // of the export path therefore does not switch the export rules on.
        const bool sceneExport = !getPropertyAt(SettingId::SCENE_EXPORT_PATH, t, nullptr, 0).asString().isEmpty();
        // Stands ahead of the rules and overrides, so nothing can turn autosave on for this kind
        // in a full read.
        if (id == SystemSettingId::VFB_AUTOSAVE_ENABLE && mKind == 1) {
            return Property(false);
        }
        Optional<Property> ruled;
        // Exactly one mode is chosen, in this order of priority. An interactive render on a slave
        // uses the interactive rules alone; an id they do not cover goes on to the overrides, not
        // to the slave rules.
        if (interactive) {
            ruled = interactiveRule(*this, id, t);
        } else if (isDrSlaveRequested()) {
            ruled = slaveRule(*this, id, t);
        } else if (baking) {
            ruled = bakingRule(id);
        } else if (sceneExport) {
            ruled = sceneExportRule(id);
        }
        if (ruled) {
            return *ruled;
        }
        {
            LockGuard guard(mLock);
            const auto found = mOverrides.find(id);
            if (found != mOverrides.end()) {
                return found->second;
            }
        }
        if (Optional<Property> common = commonRule(*this, id, t)) {
            return *common;
        }
    }
    // System settings belong to the process, not to this object, so time, table index and validity
    // play no part.
    if (isSystemPropertyId(id)) {
        return processSystemSettings().getValue(id);
    }
    if (Optional<Property> computed = computedValue(*this, id, t)) {
        return *computed;
    }
    return readStored(id, t, validity, tableIndex, raw);
}

// Answers -1 when there is no block, when the id does not fit a `ParamID`, or when the parameter
// is unknown or obsolete. The range test comes first because the cast would turn a larger id into
// a different one. Callers hold `mLock` and use only the sign to choose between the block and the
// maps.
i32 MaxSettings::liveParamIndex(const i32 id) const {
    if (mParamBlock == nullptr || id < 0 || id > 0x7fff) {
        return -1;
    }
    const i32 index = mParamBlock->IDtoIndex(ParamID(id));
    if (index < 0 || mParamBlock->GetParamDef(ParamID(id)).IsObsolete()) {
        return -1;
    }
    return index;
}

Property MaxSettings::readStored(const i32 id, const TimeValue t, Interval* const validity, const i32 tableIndex,
                                 const bool raw) const {
    const PropertyDescriptor* const descriptor = PropertyDescriptor::get(id);
    LockGuard guard(mLock);
    // Ids outside the block fall back to the runtime value and then to the catalogue default.
    // Neither varies over time, hence the unlimited validity.
    if (liveParamIndex(id) < 0) {
        if (validity != nullptr) {
            *validity = FOREVER;
        }
        const auto found = mRuntimeValues.find(id);
        if (found != mRuntimeValues.end()) {
            return found->second;
        }
        // Checked only after the runtime lookup, because a runtime value may exist under an id the
        // catalogue does not know.
        if (descriptor == nullptr) {
            throw propertyNotFound(String::fromInt(id));
        }
        return descriptor->defaultValue;
    }
    if (descriptor == nullptr) {
        // A parameter of the block that the catalogue does not know has no type to be read by.
        throw propertyNotFound(String::fromInt(id));
    }
    IParamBlock2* const block = mParamBlock;
    const ParamID param = ParamID(id);
    // `GetValue` needs an interval to narrow, so a scratch one stands in when the caller passes
    // none.
    Interval scratch = FOREVER;
    Interval& valid = validity != nullptr ? *validity : scratch;
    const i32 count = block->Count(param);
    switch (descriptor->type) {
    case PropertyType::INT: {
        int value = 0;
        block->GetValue(param, t, value, valid, tableIndex);
        return Property(clampToRange(i32(value), *descriptor));
    }
    case PropertyType::FLOAT: {
        float value = 0.f;
        block->GetValue(param, t, value, valid, tableIndex);
        return Property(clampToRange(f32(value), *descriptor));
    }
    case PropertyType::BOOL: {
        int value = 0;
        block->GetValue(param, t, value, valid, tableIndex);
        return Property(value != 0);
    }
    case PropertyType::VEC3: {
        const Point3 value = getParamPoint3(block, param, t, &valid, tableIndex);
        return Property(Rgb(value.x, value.y, value.z));
    }
    case PropertyType::STRING: {
        const MCHAR* text = nullptr;
        block->GetValue(param, t, text, valid, tableIndex);
        const String stored = text != nullptr ? String(text) : String();
        const ParamDef& def = block->GetParamDef(param);
        // A full read turns a file name into the full path found by the asset manager. A raw read,
        // or an asset that cannot be resolved, gives the text as stored, so the result is not
        // guaranteed to be an existing file.
        if (!raw && def.type == TYPE_FILENAME && !stored.isEmpty()) {
            using namespace MaxSDK::AssetManagement;
            const AssetUser asset =
                IAssetManager::GetInstance()->GetAsset(MSTR(stored.toWide().c_str()), AssetType(def.asset_type));
            MSTR resolved;
            if (!(asset.GetId() == kInvalidId) && asset.GetFullFilePath(resolved)) {
                return Property(String(resolved.data()));
            }
        }
        return Property(stored);
    }
    case PropertyType::VEC3_ARRAY: {
        Stack<Rgb> values;
        for (i32 i = 0; i < count; ++i) {
            const Point3 p = getParamPoint3(block, param, t, &valid, i);
            values.push(Rgb(p.x, p.y, p.z));
        }
        return Property(std::move(values));
    }
    // Pairs are kept in the block as `Point3`; the third component is dropped here and written as
    // 0 by `writeBlock`.
    case PropertyType::VEC2_ARRAY: {
        Stack<Vector2> values;
        for (i32 i = 0; i < count; ++i) {
            const Point3 p = getParamPoint3(block, param, t, &valid, i);
            values.push(Vector2(p.x, p.y));
        }
        return Property(std::move(values));
    }
    case PropertyType::FLOAT_ARRAY: {
        Stack<f32> values;
        for (i32 i = 0; i < count; ++i) {
            float value = 0.f;
            block->GetValue(param, t, value, valid, i);
            values.push(value);
        }
        return Property(std::move(values));
    }
    case PropertyType::INT_ARRAY:
    case PropertyType::BOOL_ARRAY: {
        // Both array types are stored as integers, so one loop fills both stacks and the
        // descriptor decides which one is returned.
        Stack<i32> ints;
        Stack<bool> bools;
        for (i32 i = 0; i < count; ++i) {
            int value = 0;
            block->GetValue(param, t, value, valid, i);
            ints.push(value);
            bools.push(value != 0);
        }
        return descriptor->type == PropertyType::INT_ARRAY ? Property(std::move(ints)) : Property(std::move(bools));
    }
    case PropertyType::STRING_ARRAY: {
        Stack<String> values;
        for (i32 i = 0; i < count; ++i) {
            values.push(readPbString(block, param, t, i));
        }
        return Property(std::move(values));
    }
    case PropertyType::NONE:
        break;
    }
    throw StopException(u"settings/MaxSettings", UNSUPPORTED_READ_LINE);
}

// Chooses the one store that takes the value: the system settings, the block for a live parameter,
// or the runtime map. Overrides are not changed, so a write to an overridden id does not show in
// full reads until `clearOverrides` runs.
void MaxSettings::writeProperty(const i32 id, const Property& value, const TimeValue t, const i32 tableIndex) {
    if (isSystemPropertyId(id)) {
        processSystemSettings().setValue(id, value);
        return;
    }
    // Only zero or non-zero survives the redirection: writing 5 stores true, and the id then reads
    // back as 1.
    if (id == GI_CACHE_AFTER_RENDER_INT) {
        writeProperty(GI_CACHE_AFTER_RENDER, Property(value.asInt() != 0), t, tableIndex);
        return;
    }
    LockGuard guard(mLock);
    // Runs before the store is chosen, so runtime values go through the same validation as block
    // parameters.
    validateSettingValue(id, value);
    if (liveParamIndex(id) < 0) {
        mRuntimeValues[id] = value;
        return;
    }
    writeBlock(*PropertyDescriptor::get(id), value, t, tableIndex);
}

// Compares before writing, since each `SetValue` makes the block notify its dependents even if
// nothing changed. The caller holds `mLock` and has made sure that the parameter is live.
void MaxSettings::writeBlock(const PropertyDescriptor& descriptor, const Property& value, const TimeValue t,
                             const i32 tableIndex) {
    IParamBlock2* const block = mParamBlock;
    const ParamID param = ParamID(descriptor.id);
    // Single-valued ids are compared with the element being written: a table-backed one (a colour table) holds a
    // different value in each element.
    const i32 element = tableIndex;
    Interval scratch = FOREVER;
    // Leaves an equal table alone and otherwise rewrites all of it: for {1, 2, 3} against {1, 2,
    // 4} the sizes match, the third element differs, and all three are set again. Elements are
    // compared only when the sizes agree, so `equalAt` never reads past the table. An empty value
    // shrinks the table to 0.
    const auto writeArray = [&](const i32 size, const auto& equalAt, const auto& setAt) {
        bool equal = block->Count(param) == size;
        for (i32 i = 0; i < size && equal; ++i) {
            equal = equalAt(i);
        }
        if (equal) {
            return;
        }
        // The size is set first so that each element exists before it is written.
        block->SetCount(param, size);
        for (i32 i = 0; i < size; ++i) {
            setAt(i);
        }
    };
    // Single values are compared and written at time 0, whatever the caller's time: the settings hold one value
    // each, and a write elsewhere on the time line would leave time 0 as it was or set a key there.
    switch (descriptor.type) {
    case PropertyType::INT:
    case PropertyType::BOOL: {
        const int next = descriptor.type == PropertyType::INT ? value.asInt() : (value.asBool() ? 1 : 0);
        int current = 0;
        block->GetValue(param, 0, current, scratch, element);
        // Booleans are compared by truth, not by number: a stored 5 already counts as true and is
        // not rewritten as 1.
        const bool same = descriptor.type == PropertyType::INT ? current == next : (current != 0) == (next != 0);
        if (!same) {
            block->SetValue(param, 0, next, tableIndex);
        }
        return;
    }
    case PropertyType::FLOAT: {
        float current = 0.f;
        block->GetValue(param, 0, current, scratch, element);
        // The comparison is exact, so even the smallest change is written.
        if (current != value.asFloat()) {
            block->SetValue(param, 0, value.asFloat(), tableIndex);
        }
        return;
    }
    case PropertyType::VEC3: {
        const Rgb next = value.asRgb();
        const Point3 current = getParamPoint3(block, param, 0, nullptr, element);
        if (current.x != next.r || current.y != next.g || current.z != next.b) {
            block->SetValue(param, 0, Point3(next.r, next.g, next.b), tableIndex);
        }
        return;
    }
    case PropertyType::STRING:
        if (readPbString(block, param, 0, element) != value.asString()) {
            block->SetValue(param, 0, value.asString().toWide().c_str(), tableIndex);
        }
        return;
    // From here on, array elements are compared and written at the caller's time `t`, unlike the
    // single values above.
    case PropertyType::VEC3_ARRAY: {
        const Stack<Rgb>& values = value.asVec3Array();
        writeArray(
            values.size(),
            [&](const i32 i) {
                const Point3 p = getParamPoint3(block, param, t, nullptr, i);
                return p.x == values[i].r && p.y == values[i].g && p.z == values[i].b;
            },
            [&](const i32 i) { block->SetValue(param, t, Point3(values[i].r, values[i].g, values[i].b), i); });
        return;
    }
    case PropertyType::VEC2_ARRAY: {
        const Stack<Vector2>& values = value.asVec2Array();
        writeArray(
            values.size(),
            [&](const i32 i) {
                const Point3 p = getParamPoint3(block, param, t, nullptr, i);
                // The third component is left out of the comparison because it is not part of the
                // setting.
                return p.x == values[i].x && p.y == values[i].y;
            },
            [&](const i32 i) { block->SetValue(param, t, Point3(values[i].x, values[i].y, 0.f), i); });
        return;
    }
    case PropertyType::FLOAT_ARRAY: {
        const Stack<f32>& values = value.asFloatArray();
        writeArray(
            values.size(), [&](const i32 i) { return block->GetFloat(param, t, i) == values[i]; },
            [&](const i32 i) { block->SetValue(param, t, values[i], i); });
        return;
    }
    case PropertyType::INT_ARRAY: {
        const Stack<i32>& values = value.asIntArray();
        writeArray(
            values.size(), [&](const i32 i) { return block->GetInt(param, t, i) == values[i]; },
            [&](const i32 i) { block->SetValue(param, t, int(values[i]), i); });
        return;
    }
    case PropertyType::BOOL_ARRAY: {
        const Stack<bool>& values = value.asBoolArray();
        writeArray(
            values.size(), [&](const i32 i) { return (block->GetInt(param, t, i) != 0) == values[i]; },
            [&](const i32 i) { block->SetValue(param, t, values[i] ? 1 : 0, i); });
        return;
    }
    case PropertyType::STRING_ARRAY:
        setParamTab(ParamTabTarget{block, t, param}, value.asStringArray());
        return;
    case PropertyType::NONE:
        break;
    }
    throw StopException(u"settings/MaxSettings", UNSUPPORTED_WRITE_LINE);
}

// Ids outside the block are looked up in `mReferenceValues`, where `tableIndex` plays no part
// because the map holds one reference per id. The key is cut to 16 bits just as in
// `setParamOrOverride`; the two must stay alike. The cast gives null for an empty slot or a
// reference that is not a texture map.
Texmap* MaxSettings::getTexmapParam(const i32 id, const i32 tableIndex) const {
    LockGuard guard(mLock);
    if (liveParamIndex(id) >= 0) {
        return dynamic_cast<Texmap*>(mParamBlock->GetReferenceTarget(ParamID(id), 0, tableIndex));
    }
    const auto found = mReferenceValues.find(u16(id));
    return found != mReferenceValues.end() ? dynamic_cast<Texmap*>(found->second) : nullptr;
}

// Unlike `getTexmapParam`, this has no fallback to `mReferenceValues`: a material kept there by
// `setParamOrOverride` is not found here.
Mtl* MaxSettings::getMtlParam(const i32 id, const i32 tableIndex) const {
    LockGuard guard(mLock);
    if (liveParamIndex(id) < 0) {
        return nullptr;
    }
    return dynamic_cast<Mtl*>(mParamBlock->GetReferenceTarget(ParamID(id), 0, tableIndex));
}

// The strict form of `setParamOrOverride`: an id that is not a live parameter stops with an
// exception instead of being kept aside.
void MaxSettings::setPblockParam(const i32 id, ReferenceTarget* const reference, const i32 tableIndex) {
    LockGuard guard(mLock);
    if (liveParamIndex(id) < 0) {
        throw StopException(u"settings/MaxSettings", NOT_A_PARAMETER_LINE);
    }
    mParamBlock->SetValue(ParamID(id), 0, reference, tableIndex);
}

void MaxSettings::setParamOrOverride(const i32 id, ReferenceTarget* const reference, const i32 tableIndex) {
    LockGuard guard(mLock);
    if (liveParamIndex(id) < 0) {
        // The map keeps a plain pointer, so the target has to stay alive for as long as the entry
        // can be read. `tableIndex` is dropped, and a second call for the same id replaces the
        // first reference.
        mReferenceValues[u16(id)] = reference;
        return;
    }
    mParamBlock->SetValue(ParamID(id), 0, reference, tableIndex);
}

// The value is stored without validation and affects full reads only. It ranks below the mode
// rules and above everything else, and the stored setting reappears once overrides are cleared.
void MaxSettings::setOverride(const i32 id, const Property& value) {
    LockGuard guard(mLock);
    mOverrides[id] = value;
}

void MaxSettings::clearOverrides() {
    LockGuard guard(mLock);
    mOverrides.clear();
}

bool MaxSettings::isOverridden(const i32 id) const {
    LockGuard guard(mLock);
    return mOverrides.count(id) != 0;
}

// Gathers the materials and texture maps referenced by the block; those held only in
// `mReferenceValues` are not included. A target used in several slots appears once. Empty slots
// put a null into the set, so callers have to expect one.
std::set<MtlBase*> MaxSettings::collectTexmaps() const {
    std::set<MtlBase*> found;
    IParamBlock2* const block = getParamBlock();
    if (block == nullptr) {
        return found;
    }
    for (int index = 0; index < block->NumParams(); ++index) {
        const ParamID id = block->IndextoID(index);
        const ParamType2 type = block->GetParameterType(id);
        const bool texmap = base_type(type) == TYPE_TEXMAP;
        if (!texmap && base_type(type) != TYPE_MTL) {
            continue;
        }
        // Only tables have a usable count; a plain parameter is read as a single element at index
        // 0.
        const i32 count = is_tab(type) ? block->Count(id) : 1;
        for (i32 i = 0; i < count; ++i) {
            if (texmap) {
                found.insert(getTexmapParam(id, i));
            } else {
                // The lock is taken anew for each element, and an obsolete parameter yields null
                // instead of its old reference.
                LockGuard guard(mLock);
                found.insert(liveParamIndex(id) >= 0 ? dynamic_cast<Mtl*>(block->GetReferenceTarget(id, 0, i))
                                                     : nullptr);
            }
        }
    }
    return found;
}

void MaxSettings::resetToUserDefaults() {
    // Both values are taken before anything is cleared, because the reset and the settings file
    // may change them. They are full reads, so an override in force at this moment is what gets
    // written back at the end.
    const Property interactive = getProperty(SettingId::INTERACTIVE);
    const Property dockedVfb = getProperty(SettingId::INTERACTIVE_DOCKED_VFB);
    clearOverrides();
    if (IParamBlock2* const block = getParamBlock()) {
        block->ResetAll(TRUE, TRUE);
        for (int index = 0; index < block->NumParams(); ++index) {
            const ParamID id = block->IndextoID(index);
            if (is_tab(block->GetParameterType(id))) {
                block->SetCount(id, block->Count(id));
            }
        }
    }
    const Io::Path path = getPluginConfigDir() / Io::Path(Conf::getDefaultFileName());
    // A settings file that cannot be loaded is reported to the user and does not end the reset, so
    // the two saved values are still put back.
    try {
        loadSystemSettingsFile(path, *this);
    } catch (const Exception& error) {
        showConfigFileError(error.message(), path);
    }
    // Restored after the file load, so that nothing in the file can replace the state of the
    // running session.
    writeProperty(SettingId::INTERACTIVE_DOCKED_VFB, dockedVfb, 0, 0);
    writeProperty(SettingId::INTERACTIVE, interactive, 0, 0);
}

// Puts runtime values back to their catalogue defaults but erases no entry. Ids in `kept` and ids
// unknown to the catalogue keep their value. The mode flags live in this map too, so a caller that
// wants to stay in interactive or bake mode must list them in `kept`.
void MaxSettings::resetRuntimeValues(const std::set<i32>& kept) {
    LockGuard guard(mLock);
    for (auto& [id, value] : mRuntimeValues) {
        if (kept.count(id) == 0) {
            if (const PropertyDescriptor* const descriptor = PropertyDescriptor::get(id)) {
                value = descriptor->defaultValue;
            }
        }
    }
}

} // namespace Tulmar::Vantor
