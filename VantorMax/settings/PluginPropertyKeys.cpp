// The plug-in's own property keys: settings that only the 3ds Max side uses, with their settings-file keys,
// defaults, ranges and, for enumerations, the serializer that writes them by name.

#include "VantorMax/settings/PluginPropertyKeys.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RenderHandlingIds.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SystemSettingIds.h"

#include "tulmar/core/DebugLogger.h"
#include "vantor/props/EnumSerializer.h"

namespace Tulmar::Vantor {

namespace {

using Items = std::initializer_list<Tulmar::EnumSerializer::Item>;

/// The serializer of an enumeration: its (value, name) items in list order.
SharedPtr<const PropertyDescriptor::ISerializer> enumeration(const Items items) {
    return makeShared<EnumSerializer>(items);
}

// Appends descriptors to a table it only refers to, so that table must outlive the builder. The
// typed helpers all end in add and differ in the property type and in whether they supply a range.
class TableBuilder {
public:
    explicit TableBuilder(Stack<PropertyDescriptor>& table)
        : mTable(table) {}

    // An omitted minimum or maximum stays an empty Property, which is how flags, texts, colours
    // and arrays enter the catalogue without bounds. Properties and serializer are taken by value
    // and moved into the descriptor, so the caller's temporaries are not copied again.
    void add(const PropertyType type, const i32 id, const char16_t* key, Property value, Property minimum = {},
             Property maximum = {}, SharedPtr<const PropertyDescriptor::ISerializer> serializer = nullptr) {
        PropertyDescriptor descriptor;
        descriptor.type = type;
        descriptor.id = id;
        descriptor.key = key;
        descriptor.defaultValue = std::move(value);
        descriptor.minimum = std::move(minimum);
        descriptor.maximum = std::move(maximum);
        descriptor.serializer = std::move(serializer);
        mTable.push(std::move(descriptor));
    }
    void flag(const i32 id, const char16_t* key, const bool value) { add(PropertyType::BOOL, id, key, value); }
    // Unlike the flag and text helpers this one demands both bounds. A serializer is passed just
    // for enumerations; plain numbers leave it null.
    void integer(const i32 id, const char16_t* key, const i32 value, const i32 minimum, const i32 maximum,
                 SharedPtr<const PropertyDescriptor::ISerializer> serializer = nullptr) {
        add(PropertyType::INT, id, key, value, minimum, maximum, std::move(serializer));
    }
    void real(const i32 id, const char16_t* key, const f32 value, const f32 minimum, const f32 maximum) {
        add(PropertyType::FLOAT, id, key, value, minimum, maximum);
    }
    void text(const i32 id, const char16_t* key, const char16_t* value = u"") {
        add(PropertyType::STRING, id, key, String(value));
    }
    // One number fills all three channels, so the helper can only express greys: 1.0 gives white
    // and 0.0 gives black.
    void colour(const i32 id, const char16_t* key, const f32 value) {
        add(PropertyType::VEC3, id, key, Rgb(value, value, value));
    }

private:
    Stack<PropertyDescriptor>& mTable;
};

// Builds the rows in table order. The defaults set here are not yet the final ones, because
// finalizeParamDefaults changes two of them outside a development environment.
Stack<PropertyDescriptor> buildTable() {
    using namespace SettingId;
    using namespace SystemSettingId;
    namespace H = RenderHandlingId;
    // Read once while the table is built; it becomes the default of both devel.enable and
    // interactive.showFps, so a later change of the environment does not reach those two rows.
    const bool development = isDevelopmentEnviro();
    Stack<PropertyDescriptor> table;
    // 93 is the number of rows appended below, so the table is filled without growing. Keep it in
    // step when a row is added or removed.
    table.reserve(93);
    TableBuilder t(table);
    t.flag(SettingId::LOCK_MAX, u"lockMax", false);
    // Off is the development default; finalizeParamDefaults turns it on everywhere else.
    t.flag(H::MTL_EDITOR_CUSTOM, u"mtlEditor.custom", false);
    t.real(MTL_EDITOR_QUALITY, u"mtlEditor.quality", 1.0f, 0.01f, 50.0f);
    // The range 0 to 3 matches the four named items, so each value in range has a name to be
    // written by; the default 2 is written as wx. A new item needs the maximum raised with it.
    t.integer(VFB_TYPE, u"vfb.type", 2, 0, 3, enumeration({{0, u"none"}, {1, u"native"}, {2, u"wx"}, {3, u"docked"}}));
    t.flag(DEVEL_ENABLE, u"devel.enable", development);
    t.flag(TOOLTIPS_ENABLE, u"system.tooltips.enable", true);
    t.text(LANGUAGE, u"system.language", u"English");
    t.flag(INTERACTIVE_MTL_EDITOR, u"interactive.mtlEditor", true);
    t.integer(INTERACTIVE_NUM_THREADS, u"interactive.numThreads", -1, -256, 256);
    t.flag(TELEMETRY_ENABLED, u"telemetry.enabled", false);
    t.real(MTL_EDITOR_LIGHTS_SIZE, u"mtlEditor.lightsSize", 1.0f, 0.01f, 1.5f);
    t.real(MTL_EDITOR_LIGHTS_INTENSITY, u"mtlEditor.lightsIntensity", 1.0f, 0.01f, 99.0f);
    t.text(H::RESUME_FILENAME, u"resumeFilename");
    t.flag(IS_BAKING, u"isBaking", false);
    t.flag(IS_RESUMED, u"isResumed", false);
    t.text(STRING_OPTIONS, u"stringOptions",
           u"# additional string options: one per line, format: [type] [name] = [value]");
    t.text(ROLLOUTS_STATUS, u"rolloutsStatus", u"0001");
    t.flag(LOCK_SAMPLING_PATTERN, u"lockSamplingPattern", true);
    t.flag(SHADING_ONLY_ELEMENTS, u"shading.onlyElements", false);
    t.integer(RENDER_SELECTED_MODE, u"renderSelected.mode", 0, 0, 3,
              enumeration({{0, u"Disabled"}, {1, u"Selection"}, {2, u"ObjectId"}, {3, u"IncludeExclude"}}));
    t.integer(H::RENDER_SELECTED_OBJECT_ID, u"renderSelected.objectId", 0, 0, 999);
    t.flag(H::RENDER_SELECTED_INCLUDE_MODE, u"renderSelected.includeMode", true);
    t.text(SCENE_EXPORT_PATH, u"system.sceneExportPath");
    t.flag(LIGHTS_RENDER_HIDDEN, u"lights.renderHidden", false);
    t.flag(ALPHA_ALWAYS_SOLID, u"alphaAlwaysSolid", false);
    t.flag(MTL_OVERRIDE_ENABLED, u"mtlOverride.enabled", false);
    t.flag(MTL_OVERRIDE_INCLUDE_MODE, u"mtlOverride.includeMode", false);
    t.flag(MTL_OVERRIDE_PRESERVE_DISPLACEMENT, u"mtlOverride.preserveDisplacement", false);
    t.flag(MTL_OVERRIDE_PRESERVE_LIGHT_MTL, u"mtlOverride.preserveLightMtl", false);
    t.flag(MTL_OVERRIDE_PRESERVE_UNSUPPORTED_MTL, u"mtlOverride.preserveUnsupportedMtl", false);
    t.flag(MTL_OVERRIDE_PRESERVE_GLASS_MTL, u"mtlOverride.preserveGlassMtl", false);
    t.flag(MULTITHREADED_PARSING, u"multithreadedParsing", true);
    t.flag(CLONE_TEXMAPS, u"cloneTexmaps", true);
    t.flag(STANDALONE_MAPS, u"standaloneMaps", false);
    t.flag(HAIR_PLANES, u"hairPlanes", true);
    t.flag(DOF_USE, u"dof.use", false);
    t.integer(DOF_BOKEH_SHAPE, u"dof.bokehShape", 0, 0, 2,
              enumeration({{0, u"Circular"}, {1, u"Bladed"}, {2, u"Texmap"}}));
    t.integer(DOF_BOKEH_BLADES, u"dof.bokehBlades", 6, 3, 128);
    t.real(DOF_BOKEH_ROTATION, u"dof.bokehRotation", 0.0f, -360.0f, 360.0f);
    t.integer(DOF_BOKEH_RESOLUTION, u"dof.bokehResolution", 500, 10, 2000);
    // The lower bound lies just above zero, so a width of exactly zero is out of range.
    t.real(DOF_SENSOR_WIDTH, u"dof.sensorWidth", 36.0f, 1e-06f, 100000000.0f);
    t.flag(MB_USE_CAMERA, u"mb.useCamera", false);
    t.flag(MB_USE_GEOMETRY, u"mb.useGeometry", false);
    t.integer(MB_SEGMENTS_TRANSFORM, u"mb.segmentsTransform", 6, 1, 128);
    t.integer(MB_SEGMENTS_GEOMETRY, u"mb.segmentsGeometry", 3, 1, 64);
    t.real(MB_FRAME_OFFSET, u"mb.frameOffset", 0.0f, -1.0f, 1.0f);
    t.flag(VFB_CLEAR_BETWEEN_RENDERS, u"vfb.clearBetweenRenders", true);
    t.real(COLORMAP_ADDITIONAL_GAMMA, u"colormap.additionalGamma", 0.0f, -5.0f, 5.0f);
    t.integer(COLORMAP_EXPOSURE_TYPE, u"colormap.exposureType", 0, 0, 1,
              enumeration({{0, u"Simple"}, {1, u"Photographic"}}));
    // The array rows call add directly because the builder has no helper for them. The default is
    // an empty list of the matching element type, and there is no range.
    t.add(PropertyType::STRING_ARRAY, LIGHTMIX_ELEMENT_NAMES, u"colormap.lightmix.elementNames", Stack<String>());
    t.integer(COLOR_PICKER_SPACE, u"colorpicker.space", 1, 0, 1, enumeration({{0, u"Linear"}, {1, u"sRGB"}}));
    // The items stand in the order 0, 2, 1. Each pair carries its own value, so the position does
    // not change what a name means: Percent is 2 and Unit is 1.
    t.integer(COLOR_PICKER_RANGE, u"colorpicker.range", 0, 0, 2,
              enumeration({{0, u"Byte"}, {2, u"Percent"}, {1, u"Unit"}}));
    t.add(PropertyType::STRING_ARRAY, DR_SLAVE_ADDRESSES, u"dr.slaveAddresses", Stack<String>());
    t.add(PropertyType::STRING_ARRAY, DR_SLAVE_RESOLVED_NAMES, u"dr.slaveResolvedNames", Stack<String>());
    t.add(PropertyType::BOOL_ARRAY, DR_SLAVE_ENABLED, u"dr.slaveEnabled", Stack<bool>());
    t.flag(DR_ENABLE, u"dr.enable", false);
    t.flag(DR_RENDER_ON_SLAVES_ONLY, u"dr.renderOnSlavesOnly", false);
    t.integer(DR_SYNCH_INTERVAL, u"dr.synchInterval", 60, 1, 999);
    t.flag(DR_SEARCH_DURING_RENDER, u"dr.searchDuringRender", false);
    t.flag(DR_RETAIN_EXR, u"dr.retainExr", false);
    t.integer(DR_NUM_THREADS, u"dr.numThreads", 0, -99, 99);
    // The default 1 (Vantor) holds in a development environment; elsewhere finalizeParamDefaults
    // replaces it with 0 (Max).
    t.integer(BG_SOURCE, u"bg.source", 1, 0, 2, enumeration({{0, u"Max"}, {1, u"Vantor"}, {2, u"MultipleMaps"}}));
    t.colour(BG_COLOR, u"bg.color", 1.0f);
    t.colour(BG_COLOR_DIRECT, u"bg.colorDirect", 0.0f);
    t.colour(BG_COLOR_REFLECT, u"bg.colorReflect", 0.0f);
    t.colour(BG_COLOR_REFRACT, u"bg.colorRefract", 0.0f);
    t.flag(H::BG_OVERRIDE_DIRECT, u"bg.overrideDirect", false);
    t.flag(H::BG_OVERRIDE_REFLECT, u"bg.overrideReflect", false);
    t.flag(H::BG_OVERRIDE_REFRACT, u"bg.overrideRefract", false);
    t.flag(BG_TEXMAP_USE_MAIN, u"bg.texmapUseMain", true);
    t.flag(H::BG_TEXMAP_USE_DIRECT, u"bg.texmapUseDirect", true);
    t.flag(H::BG_TEXMAP_USE_REFLECT, u"bg.texmapUseReflect", true);
    t.flag(H::BG_TEXMAP_USE_REFRACT, u"bg.texmapUseRefract", true);
    t.flag(H::GLOBAL_VOLUME_MTL_USE, u"globalVolumeMtl.use", false);
    t.integer(BG_MAP_COUNT, u"bg.mapCount", 2, 1, 10);
    // Registered with a single white value of type VEC3, like the plain colours above, and not as
    // an array type.
    t.colour(BG_COLOR_LIST, u"bg.colorList", 1.0f);
    t.flag(INTERACTIVE_DOCKED_VFB, u"interactive.dockedVfb", true);
    t.real(INTERACTIVE_GI_SAMPLES_MULT, u"interactive.giSamplesMult", 1.0f, 0.01f, 1.0f);
    t.real(INTERACTIVE_GI_PRECOMP_MULT, u"interactive.giPrecompMult", 0.1f, 0.01f, 1.0f);
    t.real(INTERACTIVE_HD_QUALITY_MULT, u"interactive.hdQualityMult", 0.6f, 0.01f, 1.0f);
    t.integer(INTERACTIVE_PASS_LIMIT, u"interactive.passLimit", 0, 0, 9999);
    t.flag(H::INTERACTIVE_DEBUG, u"interactive.debug", false);
    t.integer(H::INTERACTIVE_MIN_RENDER_TIME, u"interactive.minRenderTime", 0, 0, 10000);
    t.integer(H::INTERACTIVE_MIN_RENDER_PASSES, u"interactive.minRenderPasses", 1, 0, 10);
    t.flag(INTERACTIVE_FORCE_PT, u"interactive.forcePt", false);
    t.flag(INTERACTIVE_SHOW_FPS, u"interactive.showFps", development);
    t.flag(H::INTERACTIVE_MEASURE_FPS, u"interactive.measureFps", false);
    t.flag(H::INTERACTIVE_DISSOLVE_WITH_PREVIOUS, u"interactive.dissolveWithPrevious", false);
    t.text(META_LAST_MAX_VERSION, u"meta.lastMaxVersion");
    t.text(META_SAVED_IN_MAX_VERSIONS, u"meta.savedInMaxVersions");
    // Zero is both the default and the minimum, so negative factors are out of range while an
    // untouched zero is valid.
    t.real(META_SYSTEM_UNITS_TO_MM, u"meta.systemUnitsToMm", 0.0f, 0.0f, 100000000.0f);
    t.text(META_DISPLAY_UNITS, u"meta.displayUnits");
    t.text(META_VANTOR_VERSION, u"meta.vantorVersion");
    return table;
}

/// The process-wide array: `finalizeParamDefaults` adjusts it in place before handing out its copy.
Stack<PropertyDescriptor>& sharedTable() {
    // The table is built on the first call, and the language guarantees that this happens once
    // even if threads race for it. Later edits through the returned reference are not covered by
    // that guarantee.
    static Stack<PropertyDescriptor> table = buildTable();
    return table;
}

// Searches the rows one by one and returns null for an id that has none. The pointer leads into
// the shared table itself, so a change through it is seen by everyone who reads the table, and it
// stays valid only while no row is added or removed.
PropertyDescriptor* findEntry(const i32 id) {
    for (PropertyDescriptor& descriptor : sharedTable()) {
        if (descriptor.id == id) {
            return &descriptor;
        }
    }
    return nullptr;
}

} // namespace

// Hands out the live table and not a snapshot: a reference taken before finalizeParamDefaults runs
// shows the adjusted defaults afterwards.
const Stack<PropertyDescriptor>& pluginPropertyDescriptors() {
    return sharedTable();
}

// Adjusts the shared rows first and copies them last, so the returned catalogue and
// pluginPropertyDescriptors agree. A second call writes the same values again and changes nothing
// more.
Stack<PropertyDescriptor> finalizeParamDefaults() {
    for (const i32 id : {SettingId::DR_SLAVE_ADDRESSES, SettingId::DR_SLAVE_RESOLVED_NAMES}) {
        // The result is used without a null test, which relies on buildTable having a row for both
        // ids; the same holds for the two lookups below. The mask clears bit 8 alone and keeps the
        // other flags of the descriptor.
        findEntry(id)->flags &= ~PLUGIN_DESCRIPTOR_FLAG_BIT_8;
    }
    // Outside a development environment the custom material editor defaults to on and the
    // background source goes from 1 to 0. Only the defaults change here; the ranges and
    // serializers stay as built.
    if (!isDevelopmentEnviro()) {
        findEntry(RenderHandlingId::MTL_EDITOR_CUSTOM)->defaultValue = true;
        findEntry(SettingId::BG_SOURCE)->defaultValue = i32(0);
    }
    // The return type is a value, so the caller gets its own copy, which does not follow later
    // edits of the shared table.
    return sharedTable();
}

} // namespace Tulmar::Vantor
