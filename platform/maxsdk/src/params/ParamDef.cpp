/*
 * Builds parameter definitions through chained setters and derives the first value of a parameter
 * from them. The constructor picks a display dimension from the type; each setter then changes its
 * own fields and returns the same object, so a definition can be written as one expression.
 * Default and Range also raise a flag, which tells a value that was given apart from one left as
 * constructed. StartValue turns the finished definition into the value a new element begins with,
 * which ParamBlock tables use when they grow.
 */
#include "maxsdk/ParamDef.h"

#include "TypeFits.h"

#include <algorithm>

namespace {

// Types without a unit of their own get defaultDim, so the result comes from one of the std
// pointers in every case. Dimension can replace it later.
ParamDimension* dimensionOf(const ParamType2 type) {
    switch (base_type(type)) {
    case TYPE_ANGLE:
        return stdAngleDim;
    case TYPE_PCNT_FRAC:
        return stdPercentDim;
    case TYPE_WORLD:
        return stdWorldDim;
    case TYPE_TIMEVALUE:
        return stdTimeDim;
    default:
        return defaultDim;
    }
}

} // namespace

ParamDef::ParamDef(const ParamID id, const MCHAR* internalName, const ParamType2 paramType, const int paramFlags,
                   const StringResID localName)
    : ID(id)
    , int_name(internalName)
    , type(paramType)
    , flags(paramFlags)
    , local_name(localName)
    , dim(dimensionOf(paramType)) {}

// Numbers are kept in both numeric members so that a definition written with an int for a float
// parameter (or the reverse) still has the intended value.
ParamDef& ParamDef::Default(const int value) {
    def.i = value;
    def.f = float(value);
    flags |= P_HAS_DEFAULT;
    return *this;
}

ParamDef& ParamDef::Default(const float value) {
    def.f = value;
    // The cast drops the fraction, so a default of 2.9 on an integer parameter starts as 2, and
    // -2.9 as -2.
    def.i = int(value);
    flags |= P_HAS_DEFAULT;
    return *this;
}

ParamDef& ParamDef::Default(const Point3& value) {
    def.p = value;
    // Point and colour are kept side by side for the same reason as the numbers: StartValue reads
    // p or p4 by type, whichever overload was used. Alpha is 1 here, as a point has none.
    def.p4 = AColor(value.x, value.y, value.z, 1.f);
    flags |= P_HAS_DEFAULT;
    return *this;
}

ParamDef& ParamDef::Default(const AColor& value) {
    def.p4 = value;
    def.p = Point3(value.r, value.g, value.b);
    flags |= P_HAS_DEFAULT;
    return *this;
}

ParamDef& ParamDef::Default(const MCHAR* value) {
    def.s = MSTR(value);
    flags |= P_HAS_DEFAULT;
    return *this;
}

// Records the limits only; nothing here clamps a default or a later value to them. Calling Default
// before or after Range makes no difference.
ParamDef& ParamDef::Range(const int low, const int high) {
    range_low.i = low;
    range_low.f = float(low);
    range_high.i = high;
    range_high.f = float(high);
    flags |= P_HAS_RANGE;
    return *this;
}

ParamDef& ParamDef::Range(const float low, const float high) {
    range_low.f = low;
    range_low.i = int(low);
    range_high.f = high;
    range_high.i = int(high);
    flags |= P_HAS_RANGE;
    return *this;
}

ParamDef& ParamDef::Range(const Point3& low, const Point3& high) {
    range_low.p = low;
    range_high.p = high;
    flags |= P_HAS_RANGE;
    return *this;
}

ParamDef& ParamDef::Dimension(ParamDimension* dimension) {
    dim = dimension;
    return *this;
}

ParamDef& ParamDef::Accessor(PBAccessor* accessorIn) {
    accessor = accessorIn;
    return *this;
}

ParamDef& ParamDef::Validator(PBValidator* validatorIn) {
    validator = validatorIn;
    return *this;
}

ParamDef& ParamDef::BindControl(const ControlType2 controlType, std::vector<int> ids, const MapID mapId) {
    ctrl_type = controlType;
    ctrl_IDs = std::move(ids);
    map_id = mapId;
    return *this;
}

ParamDef& ParamDef::RadioValues(std::vector<int> values) {
    radio_values = std::move(values);
    return *this;
}

ParamDef& ParamDef::ComboItems(std::vector<ComboItem> items) {
    combo_items = std::move(items);
    return *this;
}

ParamDef& ParamDef::SubTexNo(const int number) {
    sub_texno = number;
    return *this;
}

ParamDef& ParamDef::SubMtlNo(const int number) {
    sub_mtlno = number;
    return *this;
}

ParamDef& ParamDef::AssetType(const int assetType) {
    asset_type = assetType;
    return *this;
}

ParamDef& ParamDef::TableSize(const int size) {
    // A negative size counts as an empty table.
    tab_size = std::max(size, 0);
    return *this;
}

ParamDef& ParamDef::RefNo(const int number) {
    ref_no = number;
    return *this;
}

// Adds without looking for an earlier entry. When a tag is given twice, TagValue returns the first
// value, as it searches from the front.
ParamDef& ParamDef::Tag(const DWORD tag, const int value) {
    tags.push_back(ParamTag{tag, value});
    return *this;
}

bool ParamDef::HasTag(const DWORD tag) const {
    return std::any_of(tags.begin(), tags.end(), [tag](const ParamTag& t) { return t.tag == tag; });
}

// The fallback is returned only when the tag is absent, so a tag stored with the value 0 gives 0.
// HasTag is needed only when presence itself matters.
int ParamDef::TagValue(const DWORD tag, const int fallback) const {
    const auto found = std::find_if(tags.begin(), tags.end(), [tag](const ParamTag& t) { return t.tag == tag; });
    return found == tags.end() ? fallback : found->value;
}

// Copies just the member that belongs to the type. Reference and bitmap parameters match no branch
// and start as a default-constructed PB2Value.
PB2Value ParamDef::StartValue() const {
    PB2Value value;
    if (ParamTypeFits::floatValue(type)) {
        value.f = def.f;
    } else if (ParamTypeFits::intValue(type)) {
        value.i = def.i;
    } else if (ParamTypeFits::point3Value(type)) {
        value.p = def.p;
    } else if (base_type(type) == TYPE_FRGBA) {
        value.p4 = def.p4;
    } else if (ParamTypeFits::textValue(type)) {
        value.s = def.s;
    }
    return value;
}
