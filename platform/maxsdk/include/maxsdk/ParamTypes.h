#pragma once

#include "maxsdk/BitmapInfo.h"
#include "maxsdk/Point.h"
#include "maxsdk/Reference.h"
#include "maxsdk/Strings.h"
#include "maxsdk/Time.h"

class Bitmap;
class Control;

using ParamID = short;
using MapID = short;
using StringResID = int;

/// Parameter types. A table of a type is the type with TYPE_TAB added.
enum ParamType2 : int {
    TYPE_FLOAT = 0,
    TYPE_INT = 1,
    TYPE_RGBA = 2,
    TYPE_POINT3 = 3,
    TYPE_BOOL = 4,
    /// Stored (and defaulted) in radians; ranges are given in degrees.
    TYPE_ANGLE = 5,
    /// A fraction shown as a percentage: 1.0 is 100 %.
    TYPE_PCNT_FRAC = 6,
    TYPE_WORLD = 7,
    TYPE_STRING = 8,
    TYPE_FILENAME = 9,
    TYPE_COLOR_CHANNEL = 11,
    TYPE_TIMEVALUE = 12,
    TYPE_MTL = 14,
    TYPE_TEXMAP = 15,
    TYPE_BITMAP = 16,
    TYPE_INODE = 17,
    TYPE_REFTARG = 18,
    /// RGB with alpha, as an AColor.
    TYPE_FRGBA = 23,

    TYPE_TAB = 0x800,
    TYPE_FLOAT_TAB = TYPE_FLOAT + TYPE_TAB,
    TYPE_INT_TAB = TYPE_INT + TYPE_TAB,
    TYPE_RGBA_TAB = TYPE_RGBA + TYPE_TAB,
    TYPE_POINT3_TAB = TYPE_POINT3 + TYPE_TAB,
    TYPE_BOOL_TAB = TYPE_BOOL + TYPE_TAB,
    TYPE_ANGLE_TAB = TYPE_ANGLE + TYPE_TAB,
    TYPE_PCNT_FRAC_TAB = TYPE_PCNT_FRAC + TYPE_TAB,
    TYPE_WORLD_TAB = TYPE_WORLD + TYPE_TAB,
    TYPE_STRING_TAB = TYPE_STRING + TYPE_TAB,
    TYPE_FILENAME_TAB = TYPE_FILENAME + TYPE_TAB,
    TYPE_TIMEVALUE_TAB = TYPE_TIMEVALUE + TYPE_TAB,
    TYPE_MTL_TAB = TYPE_MTL + TYPE_TAB,
    TYPE_TEXMAP_TAB = TYPE_TEXMAP + TYPE_TAB,
    TYPE_BITMAP_TAB = TYPE_BITMAP + TYPE_TAB,
    TYPE_INODE_TAB = TYPE_INODE + TYPE_TAB,
    TYPE_REFTARG_TAB = TYPE_REFTARG + TYPE_TAB,
    TYPE_FRGBA_TAB = TYPE_FRGBA + TYPE_TAB,

    // Types that only function-published values carry.
    TYPE_VOID = 25,
    TYPE_INTERVAL = 26,
    TYPE_VALUE = 44,
    TYPE_INT64 = 48,
    TYPE_DOUBLE = 49,
    /// Added to a type: the value is passed by value.
    TYPE_BY_VAL = 0x2000,
    TYPE_POINT3_BV = TYPE_POINT3 | TYPE_BY_VAL,
    TYPE_INODE_TAB_BV = TYPE_INODE_TAB | TYPE_BY_VAL,
};

/// The element type of a parameter type (the type itself when it is no table).
constexpr ParamType2 base_type(const int type) {
    return ParamType2(type & ~TYPE_TAB);
}
constexpr bool is_tab(const int type) {
    return (type & TYPE_TAB) != 0;
}
/// Types whose values are references held by the block.
constexpr bool is_ref_type(const int type) {
    const ParamType2 base = base_type(type);
    return base == TYPE_MTL || base == TYPE_TEXMAP || base == TYPE_INODE || base == TYPE_REFTARG;
}
/// Types that a controller can animate.
constexpr bool is_animatable_type(const int type) {
    switch (base_type(type)) {
    case TYPE_FLOAT:
    case TYPE_INT:
    case TYPE_RGBA:
    case TYPE_POINT3:
    case TYPE_BOOL:
    case TYPE_ANGLE:
    case TYPE_PCNT_FRAC:
    case TYPE_WORLD:
    case TYPE_COLOR_CHANNEL:
    case TYPE_TIMEVALUE:
    case TYPE_FRGBA:
        return true;
    default:
        return false;
    }
}

// Flags of a parameter definition.
inline constexpr int P_ANIMATABLE = 0x1;
inline constexpr int P_TRANSIENT = 0x2;
inline constexpr int P_INVISIBLE = 0x10;
inline constexpr int P_RESET_DEFAULT = 0x20;
inline constexpr int P_SUBANIM = 0x40;
inline constexpr int P_OWNERS_REF = 0x200;
inline constexpr int P_VARIABLE_SIZE = 0x1000;
inline constexpr int P_READ_ONLY = 0x8000;
inline constexpr int P_HAS_DEFAULT = 0x20000;
inline constexpr int P_HAS_RANGE = 0x100000;
/// Read from old files, never saved.
inline constexpr int P_OBSOLETE = 0x40000000;

// Flags of a value.
inline constexpr BYTE P_VALUE_ANIMATED = 0x1;

/// A bitmap parameter's value: the file it comes from, its information (named after the file) and,
/// once loaded, the bitmap (not owned here).
class PBBitmap {
public:
    PBBitmap() = default;
    explicit PBBitmap(MSTR fileName)
        : fileName(std::move(fileName)) {
        bi.SetName(this->fileName.data());
    }
    /// A copy names the same file; the loaded bitmap stays with the original.
    PBBitmap(const PBBitmap& other)
        : fileName(other.fileName)
        , bi(other.bi) {}
    PBBitmap& operator=(const PBBitmap& other) {
        fileName = other.fileName;
        bi = other.bi;
        bm = nullptr;
        return *this;
    }
    PBBitmap* Clone() const { return new PBBitmap(*this); }

    MSTR fileName;
    BitmapInfo bi;
    Bitmap* bm = nullptr;
};

/// One stored value of a parameter (or of one table element). Only the member that matches the
/// parameter's type is meaningful: `f` for float types, `i` for int, bool and time, `p` for RGBA and
/// point3, `p4` for FRGBA, `s` for strings and file names, `r` for references, `bm` for bitmaps.
/// An animated value has P_VALUE_ANIMATED set and normally a controller that supplies it over time.
class PB2Value {
public:
    PB2Value() = default;
    PB2Value(const PB2Value& other);
    PB2Value& operator=(const PB2Value& other);
    ~PB2Value();

    BOOL is_constant() const { return (flags & P_VALUE_ANIMATED) == 0; }

    float f = 0.f;
    int i = 0;
    Point3 p;
    AColor p4;
    MSTR s;
    ReferenceTarget* r = nullptr;
    /// Owned by the value.
    PBBitmap* bm = nullptr;
    /// Held as a reference of the block, not owned by the value.
    Control* control = nullptr;
    BYTE flags = 0;
};
