/*
 * Builds the renderer's two 3ds Max parameter block descriptors, one for scene settings and one
 * for machine-wide system settings, from tables of parameter records. registerParamBlocks creates
 * them on its first successful call and has to run before sceneBlockDesc and systemBlockDesc,
 * which assert that they exist. Changes to the scene block go through its accessor, which bundles
 * the changed ids and delivers them to the owning renderer on the main thread. The system block's
 * accessor instead reads and writes the machine-wide store. A notification ahead of each file save
 * stamps version and unit data into the settings.
 */
#include "VantorMax/settings/CoreParamBlockDesc2.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/core/SystemSettingIds.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/maxApi/VantorMaxClassDesc.h"
#include "VantorMax/settings/MaxSystemSettings.h"
#include "VantorMax/settings/ParamBlockTables.h"

#include "VantorMaxShared/HostVersion.h"
#include "tulmar/core/Exception.h"
#include "tulmar/thread/Locks.h"
#include "tulmar/thread/MainThread.h"
#include "tulmar/win/TranslationTable.h"
#include "vantor/core/Core.h"
#include "vantor/props/PropertyDescriptor.h"

#include <map>
#include <set>

namespace Tulmar::Vantor {

namespace {

constexpr const char16_t* SOURCE = u"settings/CoreParamBlockDesc2";
// Passed to StopException together with SOURCE to tell the failing checks apart;
// NO_PARAM_TYPE_LINE is shared by derivedParamType and addLive.
constexpr i32 SYSTEM_SET_LINE = 208;
constexpr i32 SYSTEM_GET_LINE = 238;
constexpr i32 NO_PARAM_TYPE_LINE = 1389;
constexpr i32 FILE_NAME_LINE = 1449;
constexpr i32 UNSUPPORTED_PARAM_TYPE_LINE = 1508;

// One name shared by all removed parameters, so they use up no id of the live sequence.
constexpr StringResID REMOVED_PARAMETER_NAME = 2322;
/// The display names of live parameters, one resource each in table order.
constexpr StringResID FIRST_LOCAL_NAME = 20000;

constexpr int OBSOLETE_HIDDEN_ANIMATABLE = 0x40000011;
constexpr int OBSOLETE_HIDDEN_TABLE = 0x40000010 | P_VARIABLE_SIZE;
// Passed for removed file-name parameters in this order.
constexpr int OBSOLETE_FILE_FLAGS = int(0xc0000011);
constexpr int OBSOLETE_FILE_SECOND = 0x20000;

constexpr i32 GI_CACHE_FILE = 289;
constexpr i32 LUT_FILE = 384;
constexpr int GI_CACHE_ASSET_TYPE = 4;
constexpr int LUT_ASSET_TYPE = 3;

// Being noreturn, it can end a switch default in a function that must return a value.
[[noreturn]] void stop(const i32 line) {
    throw StopException(SOURCE, line);
}

/// Collects the changed parameters of each renderer's scene block and hands them over in one main-thread job per
/// burst of changes.
class ScenePblockAccessor final : public PBAccessor {
public:
    void Set(PB2Value&, ReferenceMaker* owner, const ParamID id, int, TimeValue) override { changed(owner, id); }
    void TabChanged(tab_changes, Tab<PB2Value>*, ReferenceMaker* owner, const ParamID id, int, int) override {
        changed(owner, id);
    }

    // The pending map is keyed by the renderer's address, so a renderer that goes away has to be
    // taken out before the next delivery uses that address.
    void forget(const VantorMax* renderer) {
        LockGuard guard(mLock);
        mPending.erase(const_cast<VantorMax*>(renderer));
    }

private:
    // Owners that are not this renderer are ignored.
    void changed(ReferenceMaker* const owner, const ParamID id) {
        auto* const renderer = dynamic_cast<VantorMax*>(owner);
        if (renderer == nullptr) {
            return;
        }
        bool posted = false;
        {
            LockGuard guard(mLock);
            // The ids form a set, so changes to 362, 363 and 362 again reach the renderer as two
            // ids in one job.
            mPending[renderer].insert(u16(id));
            posted = mPosted;
            mPosted = true;
        }
        // Posted after the lock is released, because deliver takes mLock itself. Only the change
        // that finds no job waiting posts one.
        if (!posted && !executeInMainThread([this] { deliver(); }, MAIN_THREAD_QUEUED)) {
            LockGuard guard(mLock);
            // The job was refused. Clearing the mark lets the next change try again, and the ids
            // collected so far stay in mPending for it.
            mPosted = false;
        }
    }

    void deliver() {
        std::map<VantorMax*, std::set<u16>> pending;
        {
            LockGuard guard(mLock);
            // Swapping the map out and clearing the mark under one lock means that a change
            // arriving from here on posts a new job and is not lost.
            pending.swap(mPending);
            mPosted = false;
        }
        for (const auto& [renderer, ids] : pending) {
            // Called without the lock, since a parameter set from inside this call would come back
            // to changed() and take mLock.
            renderer->onSettingsChanged(ids);
        }
    }

    SimpleLock mLock;
    std::map<VantorMax*, std::set<u16>> mPending;
    bool mPosted = false;
};

/// Shows the machine-wide settings as the system block's values and stores what the block is given there.
class SystemPblockAccessor final : public PBAccessor {
public:
    void Get(PB2Value& value, ReferenceMaker*, const ParamID id, int, TimeValue, Interval& valid) override {
        const Property stored = settings().getValue(id);
        // The type held by the store decides which member of the value is filled; INT and BOOL
        // both travel in `i`.
        switch (stored.getType()) {
        case PropertyType::INT:
        case PropertyType::BOOL:
            value.i = stored.asInt();
            break;
        case PropertyType::FLOAT:
            value.f = stored.asFloat();
            break;
        case PropertyType::STRING:
            mText = stored.asString();
            value.s = MSTR(mText.toWide().c_str());
            break;
        default:
            stop(SYSTEM_GET_LINE);
        }
        // The stored settings do not vary with time, so the value holds for the whole time line.
        valid = FOREVER;
    }

    void Set(PB2Value& value, ReferenceMaker*, const ParamID id, int, TimeValue) override {
        MaxSystemSettings& system = settings();
        Property next;
        // The stored value's type, not the block's, decides how the input is read. For a BOOL any
        // non-zero number counts as true, so 5 is stored as true.
        switch (system.getValue(id).getType()) {
        case PropertyType::INT:
            next = Property(i32(value.i));
            break;
        case PropertyType::FLOAT:
            next = Property(value.f);
            break;
        case PropertyType::BOOL:
            next = Property(value.i != 0);
            break;
        case PropertyType::STRING:
            next = Property(String(value.s.data()));
            break;
        default:
            stop(SYSTEM_SET_LINE);
        }
        try {
            system.setValue(id, next);
        } catch (const Exception&) {
            // The store refused it: the block keeps showing the stored value.
            return;
        }
        // Reached only once the store has accepted the value, so a refused language leaves the
        // translations as they are.
        if (id == SystemSettingId::LANGUAGE) {
            TranslationTable::getInstance().switchLanguage(next.asString());
        }
    }

private:
    static MaxSystemSettings& settings() { return processSystemSettings(); }

    String mText;
};

// A static object, because the descriptors keep the accessor's address for as long as they exist.
ScenePblockAccessor& sceneAccessor() {
    static ScenePblockAccessor accessor;
    return accessor;
}

SystemPblockAccessor& systemAccessor() {
    static SystemPblockAccessor accessor;
    return accessor;
}

// Used for records that name no type of their own. Two- and three-component vector arrays both
// become Point3 tables. A property type not listed here stops the set-up, so its record must give
// paramType itself.
int derivedParamType(const PropertyType type) {
    switch (type) {
    case PropertyType::INT:
        return TYPE_INT;
    case PropertyType::FLOAT:
        return TYPE_FLOAT;
    case PropertyType::BOOL:
        return TYPE_BOOL;
    case PropertyType::STRING:
        return TYPE_STRING;
    case PropertyType::VEC3_ARRAY:
    case PropertyType::VEC2_ARRAY:
        return TYPE_POINT3_TAB;
    case PropertyType::FLOAT_ARRAY:
        return TYPE_FLOAT_TAB;
    case PropertyType::INT_ARRAY:
        return TYPE_INT_TAB;
    case PropertyType::BOOL_ARRAY:
        return TYPE_BOOL_TAB;
    case PropertyType::STRING_ARRAY:
        return TYPE_STRING_TAB;
    default:
        stop(NO_PARAM_TYPE_LINE);
    }
}

// A removed parameter stays declared under its recorded id and type, but with an obsolete internal
// name. Its table form starts with no entries.
void addRemoved(ParamBlockDesc2& desc, const ParamRecord& record) {
    const ParamType2 type = ParamType2(record.paramType);
    if (is_tab(type)) {
        desc.AddParam(record.id, L"obsoleteTabParam", type, OBSOLETE_HIDDEN_TABLE, REMOVED_PARAMETER_NAME).TableSize(0);
    } else if (type == TYPE_FILENAME) {
        desc.AddParam(record.id, L"obsoleteParam", type, OBSOLETE_FILE_FLAGS, OBSOLETE_FILE_SECOND)
            .Tag(DWORD(REMOVED_PARAMETER_NAME), 0);
    } else {
        desc.AddParam(record.id, L"obsoleteParam", type, OBSOLETE_HIDDEN_ANIMATABLE, REMOVED_PARAMETER_NAME);
    }
}

// The property descriptor supplies the key, type, default and range; the record can override the
// internal name and the type.
void addLive(ParamBlockDesc2& desc, const ParamRecord& record, const StringResID localName, PBAccessor& accessor) {
    const PropertyDescriptor* const descriptor = PropertyDescriptor::get(record.id);
    if (descriptor == nullptr) {
        stop(NO_PARAM_TYPE_LINE);
    }
    // Held as a string of its own, because the wide form of the key is a temporary and its text
    // must still exist when `add` passes it on.
    const std::wstring internalName =
        record.internalName != nullptr ? std::wstring(record.internalName) : descriptor->key.toWide();
    // derivedParamType yields numbers, booleans, strings and plain tables. File names, world
    // units, colours, materials, maps and node tables get here only through the record's explicit
    // type.
    const int type = record.paramType != DERIVED_PARAM_TYPE ? record.paramType : derivedParamType(descriptor->type);
    const auto add = [&](const int flags) -> ParamDef& {
        return desc.AddParam(record.id, internalName.c_str(), ParamType2(type), flags, localName).Accessor(&accessor);
    };
    const Property& value = descriptor->defaultValue;
    switch (type) {
    case TYPE_FLOAT:
    case TYPE_WORLD: {
        ParamDef& def = add(P_ANIMATABLE).Default(value.asFloat());
        // Without a range in the descriptor, no limits are set on the parameter.
        if (descriptor->hasRange()) {
            def.Range(descriptor->minimum.asFloat(), descriptor->maximum.asFloat());
        }
        return;
    }
    case TYPE_INT: {
        ParamDef& def = add(P_ANIMATABLE).Default(value.asInt());
        if (descriptor->hasRange()) {
            def.Range(descriptor->minimum.asInt(), descriptor->maximum.asInt());
        }
        return;
    }
    case TYPE_RGBA: {
        const Rgb colour = value.asRgb();
        add(P_ANIMATABLE).Default(Color(colour.r, colour.g, colour.b));
        return;
    }
    case TYPE_BOOL:
        add(P_ANIMATABLE).Default(value.asBool() ? 1 : 0);
        return;
    case TYPE_STRING:
        add(P_ANIMATABLE).Default(value.asString().toWide().c_str());
        return;
    case TYPE_FILENAME:
        // The asset type below is chosen by id, so a further file-name parameter stops here until
        // it is given one.
        if (record.id != GI_CACHE_FILE && record.id != LUT_FILE) {
            stop(FILE_NAME_LINE);
        }
        add(P_ANIMATABLE)
            .Default(value.asString().toWide().c_str())
            .AssetType(record.id == GI_CACHE_FILE ? GI_CACHE_ASSET_TYPE : LUT_ASSET_TYPE);
        return;
    case TYPE_MTL:
    case TYPE_TEXMAP:
        add(P_SUBANIM);
        return;
    case TYPE_RGBA_TAB: {
        const Rgb colour = value.asRgb();
        // The one default colour serves for the entries of the table, whose starting size comes
        // from the record.
        add(P_VARIABLE_SIZE).TableSize(record.tableSize).Default(Color(colour.r, colour.g, colour.b));
        return;
    }
    case TYPE_TEXMAP_TAB:
        add(P_VARIABLE_SIZE).TableSize(record.tableSize);
        return;
    case TYPE_FLOAT_TAB:
    case TYPE_INT_TAB:
    case TYPE_POINT3_TAB:
    case TYPE_BOOL_TAB:
    case TYPE_STRING_TAB:
    case TYPE_INODE_TAB:
        // These tables start empty, and the descriptor's default value is not handed to the block.
        add(P_VARIABLE_SIZE).TableSize(0);
        return;
    default:
        stop(UNSUPPORTED_PARAM_TYPE_LINE);
    }
}

ParamBlockDesc2* makeDesc(const BlockID id, const MCHAR* name, const StringResID localName, const USHORT flags,
                          const DWORD version) {
    auto* const desc = new ParamBlockDesc2(id, name, localName, vantorMaxClassDesc(), flags);
    desc->SetVersion(version).SetRefNo(0);
    return desc;
}

// Returns a reference to the pointer so that registerParamBlocks can fill it; until then it is
// null.
ParamBlockDesc2*& sceneDescSlot() {
    static ParamBlockDesc2* desc = nullptr;
    return desc;
}

ParamBlockDesc2*& systemDescSlot() {
    static ParamBlockDesc2* desc = nullptr;
    return desc;
}

void onPreSave(void*, NotifyInfo*) {
    stampSceneMetadata();
}

String displayUnitsText(const int type) {
    switch (type) {
    case 0:
        return u"Generic";
    case 1:
        return u"Metric";
    case 2:
        return u"US";
    case 3:
        return u"Custom";
    default:
        return u"Unknown Unit";
    }
}

} // namespace

// Hands out display-name ids in table order, and only to live records. Starting at 20000, the
// records live, removed, live get 20000, none and 20001, and 20002 is returned. Adding a live
// record therefore shifts the names of all live records after it, and the string resources must
// follow.
StringResID generateParams(ParamBlockDesc2& desc, const std::span<const ParamRecord> records, PBAccessor& accessor,
                           StringResID nextLocalName) {
    for (const ParamRecord& record : records) {
        if (record.localName == nullptr) {
            addRemoved(desc, record);
        } else {
            addLive(desc, record, nextLocalName++, accessor);
        }
    }
    return nextLocalName;
}

void registerParamBlocks() {
    // Placed before the early return, because unregisterParamBlockNotification removes the
    // callback at shutdown and a later start-up needs it again.
    RegisterNotification(onPreSave, nullptr, NOTIFY_FILE_PRE_SAVE);
    // The descriptors are made once per process; a later start-up of the library finds them in place.
    if (sceneDescSlot() != nullptr) {
        return;
    }

    ParamBlockDesc2* const scene = makeDesc(0, L"VantorPb", 2312, P_AUTO_CONSTRUCT | 0x40 | P_VERSION, 938506);
    const StringResID nextLocalName = generateParams(*scene, sceneParamRecords(), sceneAccessor(), FIRST_LOCAL_NAME);
    // Stored after all parameters were added; if one of them stops the set-up, the slot stays
    // null.
    sceneDescSlot() = scene;
    ParamBlockDesc2* const system =
        makeDesc(1, L"VantorSystemPb", 2361, P_CLASS_PARAMS | P_AUTO_CONSTRUCT | P_VERSION, 20181024);
    // The system names continue where the scene names ended, so the size of the scene table
    // affects them too.
    generateParams(*system, systemParamRecords(), systemAccessor(), nextLocalName);
    systemDescSlot() = system;
}

void unregisterParamBlockNotification() {
    UnRegisterNotification(onPreSave, nullptr, NOTIFY_FILE_PRE_SAVE);
}

ParamBlockDesc2& sceneBlockDesc() {
    TULMAR_ASSERT(sceneDescSlot() != nullptr);
    return *sceneDescSlot();
}

ParamBlockDesc2& systemBlockDesc() {
    TULMAR_ASSERT(systemDescSlot() != nullptr);
    return *systemDescSlot();
}

ParamDef* findParamDef(const i32 id) {
    // The scene block is searched first and wins if both blocks know the id. Empty slots are
    // skipped, so a call before registration gives null.
    for (ParamBlockDesc2* const desc : {sceneDescSlot(), systemDescSlot()}) {
        if (desc != nullptr && desc->IDtoIndex(ParamID(id)) >= 0) {
            return &desc->GetParamDef(ParamID(id));
        }
    }
    return nullptr;
}

void clearGlobalParamMap(const VantorMax* const renderer) {
    sceneAccessor().forget(renderer);
}

void stampSceneMetadata() {
    // The `false` asks for the production renderer without creating one. If another renderer is
    // assigned, nothing is stamped.
    auto* const renderer = dynamic_cast<VantorMax*>(GetCOREInterface()->GetRenderer(RS_Production, false));
    if (renderer == nullptr) {
        return;
    }
    IMaxSettings& settings = renderer->getSettings();
    const String year = String::fromInt(maxVersionYear());
    settings.setProperty(SettingId::META_LAST_MAX_VERSION, Property(year));
    // A scene never saved before has an empty list, which holds no version yet.
    Stack<String> versions = settings.getProperty(SettingId::META_SAVED_IN_MAX_VERSIONS)
                                 .asString()
                                 .split(u";", String::SplitMode::SKIP_EMPTY);
    // Each year is listed once, in the order of first saving: "2022;2024" stays as it is when
    // saved in 2022 and becomes "2022;2024;2025" in 2025.
    if (!versions.contains(year)) {
        versions.push(year);
    }
    settings.setProperty(SettingId::META_SAVED_IN_MAX_VERSIONS, Property(String::join(versions, u";")));
    // The length of one system unit in millimetres, for example 10 when the system unit is a
    // centimetre.
    settings.setProperty(SettingId::META_SYSTEM_UNITS_TO_MM,
                         Property(f32(GetCOREInterface()->GetMasterScale(UNITS_MILLIMETERS))));
    settings.setProperty(SettingId::META_DISPLAY_UNITS,
                         Property(displayUnitsText(GetCOREInterface()->GetUnitDisplayType())));
    settings.setProperty(SettingId::META_VANTOR_VERSION, Property(Core::getLibVersion()));
}

} // namespace Tulmar::Vantor
