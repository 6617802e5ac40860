/*
 * Turns 3ds Max parameter blocks into typed group values whose layout is derived from the block at
 * run time. storeMaxParamBlockValue first gets the group type, which is found in the type database
 * or built from the parameter definitions, then walks its properties and reads each value from the
 * block. A property's name is its only link to the parameter, so propertyName and
 * paramIdOfProperty must stay inverse to each other. A type chosen in propertyOf likewise needs a
 * branch in readValue and a call in the copy chain.
 */
#include "VantorMaxShared/MaxDataObjects.h"

#include "tulmar/data/GroupRegistration.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"

#include <limits>

namespace Tulmar::Vantor {

namespace {

using namespace DataObjects;


// The constant exists for its initialiser, which queues the three fixed types during static
// initialisation; the registrations themselves run later, when the database calls back.
[[maybe_unused]] const bool fixedTypesRegistered = [] {
    TypeDatabase& database = TypeDatabase::instance();
    database.addDelayedRegistrationCallback(
        typeid(DummyIMapHolderUser), [] { return registerNativeGroup<DummyIMapHolderUser>(); },
        RegistrationKind::GROUP_TYPE);
    database.addDelayedRegistrationCallback(
        typeid(MaxBitmapInfo), [] { return registerNativeGroup<MaxBitmapInfo>(u"Darvo.MaxBitmapInfo"); },
        RegistrationKind::GROUP_TYPE);
    database.addDelayedRegistrationCallback(
        typeid(MaxINodeInfo), [] { return registerNativeGroup<MaxINodeInfo>(u"Darvo.MaxINodeInfo"); },
        RegistrationKind::GROUP_TYPE);
    return true;
}();

/// The property kinds parameters map to.
enum class ValueKind { NONE, FLOAT, INT, BOOL, RGB, POS, STRING, PATH, MAP, BITMAP, NODE };

// base_type drops the table flag, so a table of floats gives FLOAT just as a single float does;
// makeProperty tells the two apart. A type not listed gives NONE, and its parameter gets no
// property.
ValueKind valueKindOf(const ParamType2 type) {
    switch (base_type(type)) {
    case TYPE_FLOAT:
    case TYPE_ANGLE:
    case TYPE_PCNT_FRAC:
    case TYPE_WORLD:
    case TYPE_COLOR_CHANNEL:
        return ValueKind::FLOAT;
    case TYPE_INT:
    // A time is kept as its integer tick count.
    case TYPE_TIMEVALUE:
        return ValueKind::INT;
    case TYPE_RGBA:
    case TYPE_FRGBA:
        return ValueKind::RGB;
    case TYPE_POINT3:
        return ValueKind::POS;
    case TYPE_BOOL:
        return ValueKind::BOOL;
    case TYPE_STRING:
        return ValueKind::STRING;
    case TYPE_FILENAME:
        return ValueKind::PATH;
    case TYPE_TEXMAP:
        return ValueKind::MAP;
    case TYPE_BITMAP:
        return ValueKind::BITMAP;
    case TYPE_INODE:
        return ValueKind::NODE;
    default:
        return ValueKind::NONE;
    }
}

Pos toPos(const Point3& p) {
    return Pos(p.x, p.y, p.z);
}

// A table becomes a list property without default or range, whatever the definition declares. A
// single value without a declared default starts from T(), for example 0 for a float.
template <typename T> PropertyDefinition makeProperty(String name, const ParamDef& def, Optional<T> defaultValue) {
    if (def.IsTable()) {
        return PropertyDefinition::list<T>(std::move(name));
    }
    PropertyDefinition property = PropertyDefinition::single<T>(std::move(name), defaultValue.value_or(T()));
    // Only floats and integers take over a range: a float parameter declared from 0 to 10 gets a
    // validator with low 0 and high 10. The bounds are read from the float or the integer member
    // to match T.
    if constexpr (std::is_same_v<T, f32> || std::is_same_v<T, i32>) {
        if (def.flags & P_HAS_RANGE) {
            const T low = std::is_same_v<T, f32> ? T(def.range_low.f) : T(def.range_low.i);
            const T high = std::is_same_v<T, f32> ? T(def.range_high.f) : T(def.range_high.i);
            property.addValidator(std::make_shared<ClampValueToRangeValidator<T>>(low, high));
        }
    }
    return property;
}

// An empty result keeps "no default declared" apart from a declared default of 0.
template <typename T> Optional<T> defaultIf(const ParamDef& def, T value) {
    return def.flags & P_HAS_DEFAULT ? Optional<T>(std::move(value)) : NONE;
}

Optional<PropertyDefinition> propertyOf(const ParamDef& def, String name) {
    const ParamType2 type = base_type(def.type);
    switch (valueKindOf(def.type)) {
    case ValueKind::FLOAT:
        return makeProperty<f32>(std::move(name), def, defaultIf(def, def.def.f));
    case ValueKind::INT:
        return makeProperty<i32>(std::move(name), def, defaultIf(def, i32(def.def.i)));
    case ValueKind::BOOL:
        return makeProperty<bool>(std::move(name), def, defaultIf(def, def.def.i != 0));
    case ValueKind::RGB:
        // The two colour types hold their default in different members, p4 and p; of p4 only the
        // three colour channels are used.
        return makeProperty<Rgb>(std::move(name), def,
                                 type == TYPE_FRGBA ? defaultIf(def, Rgb(def.def.p4.r, def.def.p4.g, def.def.p4.b))
                                                    : defaultIf(def, Rgb(def.def.p.x, def.def.p.y, def.def.p.z)));
    case ValueKind::POS:
        return makeProperty<Pos>(std::move(name), def, defaultIf(def, toPos(def.def.p)));
    case ValueKind::STRING:
        return makeProperty<String>(std::move(name), def, defaultIf(def, String(def.def.s.data())));
    case ValueKind::PATH:
        return makeProperty<Io::Path>(std::move(name), def, defaultIf(def, Io::Path(String(def.def.s.data()))));
    case ValueKind::MAP:
        // Maps, bitmaps and nodes take no default from the definition; their single properties
        // start as an empty holder or info value.
        return makeProperty<EntityHolder<IMap>>(std::move(name), def, NONE);
    case ValueKind::BITMAP:
        return makeProperty<MaxBitmapInfo>(std::move(name), def, NONE);
    case ValueKind::NODE:
        return makeProperty<MaxINodeInfo>(std::move(name), def, NONE);
    case ValueKind::NONE:
        break;
    }
    return NONE;
}

// The internal name is preferred. A parameter with id 12 and no such name becomes "paramId_12",
// which paramIdOfProperty parses back into 12.
String propertyName(const ParamDef& def, const ParamID id) {
    if (!def.int_name.isNull()) {
        return String(def.int_name.data());
    }
    return paramIdPropertyPrefix() + String::fromInt(id);
}

/// Reads table entry `tab` of the parameter as the property's element type.
template <typename T>
T readValue(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab, const TexmapConversion& convert) {
    // GetValue narrows this interval, but nothing reads it afterwards: the snapshot is taken for
    // the time t alone.
    Interval valid = FOREVER;
    if constexpr (std::is_same_v<T, f32>) {
        float value = 0.f;
        block->GetValue(id, t, value, valid, tab);
        return value;
    } else if constexpr (std::is_same_v<T, i32> || std::is_same_v<T, bool>) {
        // The block hands out booleans as integers, so both types share this read; for bool, a
        // stored 2 counts as true just as 1 does.
        int value = 0;
        block->GetValue(id, t, value, valid, tab);
        return std::is_same_v<T, bool> ? T(value != 0) : T(value);
    } else if constexpr (std::is_same_v<T, Rgb>) {
        Color value;
        block->GetValue(id, t, value, valid, tab);
        return Rgb(value.r, value.g, value.b);
    } else if constexpr (std::is_same_v<T, Pos>) {
        Point3 value;
        block->GetValue(id, t, value, valid, tab);
        return toPos(value);
    } else if constexpr (std::is_same_v<T, String> || std::is_same_v<T, Io::Path>) {
        const MCHAR* value = nullptr;
        block->GetValue(id, t, value, valid, tab);
        // A null text gives an empty string or path.
        return T(value ? String(std::wstring(value)) : String());
    } else if constexpr (std::is_same_v<T, EntityHolder<IMap>>) {
        Texmap* map = nullptr;
        block->GetValue(id, t, map, valid, tab);
        // The holder is empty for an unset map and also when the caller passed an empty
        // conversion.
        return map && convert ? EntityHolder<IMap>(convert(map)) : EntityHolder<IMap>();
    } else if constexpr (std::is_same_v<T, MaxBitmapInfo>) {
        return readBitmapParam(block, id, t, tab);
    } else {
        // Stops the build when T has no branch above, instead of reading it as a node.
        static_assert(std::is_same_v<T, MaxINodeInfo>);
        return readNodeParam(block, id, t, tab);
    }
}

template <typename T>
bool copyProperty(GroupObject& group, const PropertyDefinition& property, IParamBlock2* block, const TimeValue t,
                  const TexmapConversion& convert) {
    // Makes the chained calls in storeMaxParamBlockValue exclusive: false means that nothing was
    // written and the next type is to be tried.
    if (property.elementType().type != std::type_index(typeid(T))) {
        return false;
    }
    const ParamID id = paramIdOfProperty(block, property);
    if (property.kind() == PropertyKind::LIST) {
        Stack<T> list;
        // The length is the table's present one, so an empty table gives an empty list.
        const int count = block->Count(id);
        list.reserve(count);
        for (int i = 0; i < count; ++i) {
            list.push(readValue<T>(block, id, t, i, convert));
        }
        group.setValue(property, std::move(list));
    } else {
        // A parameter that is not a table is read as entry 0.
        group.setValue(property, readValue<T>(block, id, t, 0, convert));
    }
    return true;
}

} // namespace

const GroupTypeDefinition* maxParamBlockGroupDefinition(IParamBlock2* block) {
    ParamBlockDesc2* desc = block->GetDesc();
    const String className = desc->cd ? String(std::wstring(desc->cd->ClassName())) : String();
    const String name =
        u"Darvo.MaxParamBlock<" + className.toIdentifier() + u"." + String(desc->int_name.data()).toIdentifier() + u">";
    // Without P_VERSION the parameter count stands in, so a block that grew from 11 to 12
    // parameters gets a definition of its own. With the flag, a changed layout needs a new version
    // number, because name and version alone select the definition.
    const i32 version = desc->flags & P_VERSION ? i32(desc->version) : block->NumParams();

    TypeDatabase& database = TypeDatabase::instance();
    if (const GroupTypeDefinition* known = database.lookupGroupDefinition(name, version)) {
        return known;
    }
    GroupLayout layout;
    for (int i = 0; i < block->NumParams(); ++i) {
        const ParamID id = block->IndextoID(i);
        const ParamDef& def = block->GetParamDef(id);
        // Obsolete parameters get no property, although NumParams counts them in the version
        // above.
        if (def.flags & P_OBSOLETE) {
            continue;
        }
        if (Optional<PropertyDefinition> property = propertyOf(def, propertyName(def, id))) {
            layout.addProperty(std::move(*property));
        }
    }
    // Nothing is registered in this case, so the next call for such a block goes through its
    // parameters again.
    if (layout.size() == 0) {
        return nullptr;
    }
    // The definition belongs to the database; callers only borrow the pointer.
    return &database.registerForeignType(GroupTypeDefinition(name, version, std::move(layout)));
}

Optional<GroupObject> storeMaxParamBlockValue(IParamBlock2* block, const TimeValue t, const TexmapConversion& convert) {
    if (!block) {
        return NONE;
    }
    const GroupTypeDefinition* definition = maxParamBlockGroupDefinition(block);
    if (!definition) {
        return NONE;
    }
    GroupObject group(*definition);
    // Each property finds its parameter again by name, since positions in the layout and in the
    // block differ once obsolete or unsupported parameters were left out.
    for (const PropertyDefinition& property : definition->layout()) {
        // The first copy whose type is the property's does the work; a property of no known type keeps its
        // default.
        copyProperty<f32>(group, property, block, t, convert) ||
            copyProperty<i32>(group, property, block, t, convert) ||
            copyProperty<bool>(group, property, block, t, convert) ||
            copyProperty<Rgb>(group, property, block, t, convert) ||
            copyProperty<Pos>(group, property, block, t, convert) ||
            copyProperty<String>(group, property, block, t, convert) ||
            copyProperty<Io::Path>(group, property, block, t, convert) ||
            copyProperty<EntityHolder<IMap>>(group, property, block, t, convert) ||
            copyProperty<MaxBitmapInfo>(group, property, block, t, convert) ||
            copyProperty<MaxINodeInfo>(group, property, block, t, convert);
    }
    return group;
}

ParamID paramIdOfProperty(IParamBlock2* block, const PropertyDefinition& property) {
    const String& name = property.name();
    if (name.startsWith(paramIdPropertyPrefix())) {
        // Written as the signed 16-bit ParamID; read back in that range (and in the unsigned one, as
        // an id may also be given).
        const Optional<i64> number = name.substring(paramIdPropertyPrefix().size()).toInt();
        // The upper half of the unsigned range wraps in the cast: 40000 becomes -25536. A number
        // such as 70000 fits neither range and falls through to the lookup by name.
        if (number && *number >= std::numeric_limits<i16>::min() && *number <= std::numeric_limits<u16>::max()) {
            return ParamID(*number);
        }
    }
    // Reached by ordinary names and by prefixed ones without a usable number. The lookup gives a
    // position in the block, which still has to be turned into an id, as the two need not be
    // equal.
    const int index = block->GetDesc()->NameToIndex(name.toWide().c_str());
    return index >= 0 ? block->IndextoID(index) : ParamID(-1);
}

MaxBitmapInfo readBitmapParam(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab) {
    MaxBitmapInfo info;
    PBBitmap* bitmap = nullptr;
    Interval valid = FOREVER;
    block->GetValue(id, t, bitmap, valid, tab);
    // Without a bitmap the info keeps its defaults, among them a gamma of 1.
    if (bitmap) {
        // The parameter's own description: it carries the gamma chosen for the file and the size a load found.
        const BitmapInfo& bi = bitmap->bi;
        info.set(info.fileName, Io::Path(String(std::wstring(bi.Name()))));
        info.set(info.resolution, Pixel{bi.Width(), bi.Height()});
        info.set(info.gamma, bi.GetEffectiveGamma());
    }
    return info;
}

MaxINodeInfo readNodeParam(IParamBlock2* block, const ParamID id, const TimeValue t, const int tab) {
    MaxINodeInfo info;
    INode* node = nullptr;
    Interval valid = FOREVER;
    block->GetValue(id, t, node, valid, tab);
    // Class and name are copied as text, so the value holds no pointer to the node and stays
    // usable after the node is deleted.
    if (node) {
        MSTR className;
        node->GetClassName(className);
        info.set(info.nodeClass, String(std::wstring(className.data())));
        info.set(info.nodeName, String(std::wstring(node->GetName())));
    }
    return info;
}

// Built on the first call and shared from then on. Names are written and parsed through this one
// function, so the prefix cannot differ between the two.
const String& paramIdPropertyPrefix() {
    static const String prefix = u"paramId_";
    return prefix;
}

} // namespace Tulmar::Vantor
