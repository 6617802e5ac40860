#pragma once

#include "tulmar/core/String.h"

namespace Tulmar::Vantor {

/// One render element of an image: its layer name, what its channels form and what the editor may do with it.
struct ElementInfo {
    enum Kind : i32 { RGB = 0, RGBA = 1, MONO = 2, OTHER = 3 };
    enum Flag : u32 {
        HIDDEN = 0x2,
        LIGHT_SELECT = 0x4,
        HAS_SQUARED = 0x8 | 0x10,
        HAS_DENOISED = 0x20,
        SEPARATE_FILE = 0x40,
        NO_BLOOM = 0x80,
        NO_GLARE = 0x100,
        OTHER_POST = 0x200,
    };

    String name;
    i32 kind = RGB;
    u32 flags = 0;

    ElementInfo withName(String other) const { return {std::move(other), kind, flags}; }
    friend bool operator==(const ElementInfo&, const ElementInfo&) = default;
};

} // namespace Tulmar::Vantor
