#pragma once

#include "maxsdk/PBAccessor.h"
#include "maxsdk/ParamDimension.h"
#include "maxsdk/ParamTypes.h"

#include <vector>

// Control types of a parameter's user interface. The combo box number differs between host versions.
enum ControlType2 : int {
    TYPE_SPINNER = 0,
    TYPE_RADIO = 1,
    TYPE_SINGLECHEKBOX = 2,
    TYPE_COLORSWATCH = 3,
    TYPE_EDITBOX = 4,
    TYPE_CHECKBUTTON = 5,
    TYPE_PICKNODEBUTTON = 6,
    TYPE_TEXMAPBUTTON = 7,
    TYPE_MTLBUTTON = 8,
    TYPE_BITMAPBUTTON = 9,
    TYPE_FILEOPENBUTTON = 10,
    TYPE_FILESAVEBUTTON = 11,
    TYPE_SLIDER = 12,
    TYPE_NODELISTBOX = 13,
#if defined(VANTOR_MAX_VERSION) && VANTOR_MAX_VERSION == 2014
    TYPE_INT_COMBOBOX = 26,
#else
    TYPE_INT_COMBOBOX = 23,
#endif
};

/// The tag of a file-name parameter's file types: the string id of the filter list.
inline constexpr DWORD p_file_types = 0x14;

/// A descriptor tag and its argument, kept as given (for tags the stand-in does not interpret).
struct ParamTag {
    DWORD tag = 0;
    int value = 0;
};

/// One combo box item: the text's string id and the value it stands for.
struct ComboItem {
    StringResID text = 0;
    int value = 0;
};

/// The definition of one parameter. Built through ParamBlockDesc2::AddParam and the setters below,
/// which return the definition so that calls can be chained; the members stay writable (a range
/// may be changed after construction).
class ParamDef {
public:
    ParamDef() = default;
    ParamDef(ParamID id, const MCHAR* internalName, ParamType2 paramType, int paramFlags, StringResID localName);

    /// The default value, in stored units (ANGLE in radians).
    ParamDef& Default(int value);
    ParamDef& Default(float value);
    ParamDef& Default(const Point3& value);
    ParamDef& Default(const Color& value) { return Default(Point3(value.r, value.g, value.b)); }
    ParamDef& Default(const AColor& value);
    ParamDef& Default(const MCHAR* value);
    /// Range for int and float types (ANGLE in degrees). Values are checked against it by callers
    /// that want to; SetValue stores out-of-range values unchanged.
    ParamDef& Range(int low, int high);
    ParamDef& Range(float low, float high);
    ParamDef& Range(const Point3& low, const Point3& high);
    ParamDef& Dimension(ParamDimension* dimension);
    ParamDef& Accessor(PBAccessor* accessorIn);
    ParamDef& Validator(PBValidator* validatorIn);
    /// Binds the parameter to a control in the rollout of `mapId`.
    ParamDef& BindControl(ControlType2 type, std::vector<int> ids, MapID mapId = 0);
    /// Radio buttons: one value per button.
    ParamDef& RadioValues(std::vector<int> values);
    ParamDef& ComboItems(std::vector<ComboItem> items);
    ParamDef& SubTexNo(int number);
    ParamDef& SubMtlNo(int number);
    ParamDef& AssetType(int type);
    /// Initial element count of a table.
    ParamDef& TableSize(int size);
    /// For P_OWNERS_REF: the owner's reference number that holds the value.
    ParamDef& RefNo(int number);
    ParamDef& Tag(DWORD tag, int value);

    bool HasTag(DWORD tag) const;
    int TagValue(DWORD tag, int fallback = 0) const;
    /// The value a new element starts with: the default, in the member the type uses.
    PB2Value StartValue() const;
    bool IsObsolete() const { return (flags & P_OBSOLETE) != 0; }
    bool IsTable() const { return is_tab(type); }

    ParamID ID = -1;
    MSTR int_name;
    ParamType2 type = TYPE_FLOAT;
    int flags = 0;
    StringResID local_name = 0;
    PB2Value def;
    PB2Value range_low;
    PB2Value range_high;
    ParamDimension* dim = nullptr;
    PBAccessor* accessor = nullptr;
    PBValidator* validator = nullptr;
    int ctrl_type = -1;
    std::vector<int> ctrl_IDs;
    MapID map_id = 0;
    std::vector<int> radio_values;
    std::vector<ComboItem> combo_items;
    int sub_texno = -1;
    int sub_mtlno = -1;
    int asset_type = 0;
    int tab_size = 0;
    int ref_no = -1;
    std::vector<ParamTag> tags;
};
