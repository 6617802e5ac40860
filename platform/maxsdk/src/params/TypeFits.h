/*
 * Decides by parameter type which typed reads, writes and appends are allowed. The parameter block
 * passes these functions as its Fits argument, and they also steer number conversion and start
 * values, so widening one changes all of those uses.
 */
#pragma once

#include "maxsdk/ParamTypes.h"

// Which parameter types each typed access of a block accepts.
namespace ParamTypeFits {

inline bool floatValue(const int type) {
    switch (base_type(type)) {
    case TYPE_FLOAT:
    case TYPE_ANGLE:
    case TYPE_PCNT_FRAC:
    case TYPE_WORLD:
    case TYPE_COLOR_CHANNEL:
        return true;
    default:
        return false;
    }
}

inline bool intValue(const int type) {
    const ParamType2 base = base_type(type);
    return base == TYPE_INT || base == TYPE_BOOL || base == TYPE_TIMEVALUE;
}

inline bool point3Value(const int type) {
    const ParamType2 base = base_type(type);
    return base == TYPE_POINT3 || base == TYPE_RGBA;
}

// Wider than rgbaValue on purpose of its callers: they handle p and p4 separately, while appending
// colours fills only p and so needs TYPE_RGBA alone.
inline bool colorValue(const int type) {
    const ParamType2 base = base_type(type);
    return base == TYPE_RGBA || base == TYPE_FRGBA;
}

inline bool rgbaValue(const int type) {
    return base_type(type) == TYPE_RGBA;
}

inline bool textValue(const int type) {
    const ParamType2 base = base_type(type);
    return base == TYPE_STRING || base == TYPE_FILENAME;
}

inline bool bitmapValue(const int type) {
    return base_type(type) == TYPE_BITMAP;
}

inline bool targetValue(const int type) {
    return is_ref_type(type);
}

} // namespace ParamTypeFits
