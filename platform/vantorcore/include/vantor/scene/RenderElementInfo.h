#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Flags.h"

#include <variant>

namespace Tulmar::Vantor {

/// Bits of an element description; the editor reads bits 0, 4 and 5: bit 0 set marks an element that holds light
/// (colour mapped), bit 4 and bit 5 one that takes bloom and glare.
enum class RenderElementFlag : u32 {
    BIT_0 = 1u << 0,
    BIT_4 = 1u << 4,
    BIT_5 = 1u << 5,
};

/// An element's type: empty, or one of three 32-bit codes told apart by their alternative (1 to 3). Alternative 1
/// holds the render core's element codes (1006 light select, 2003 and 2004 the interactive elements).
class ElementTypeWrapper {
public:
    ElementTypeWrapper() = default;
    /// Stops on an alternative outside 1 to 3.
    ElementTypeWrapper(i32 alternative, i32 value);
    static ElementTypeWrapper elementType(const i32 code) { return ElementTypeWrapper(1, code); }

    /// 0 for the empty type.
    i32 alternative() const { return i32(mValue.index()); }
    /// The code; 0 for the empty type.
    i32 value() const;

    friend bool operator==(const ElementTypeWrapper& a, const ElementTypeWrapper& b) = default;

private:
    template <i32 N> struct Code {
        i32 value = 0;
        friend bool operator==(const Code& a, const Code& b) = default;
    };
    std::variant<std::monostate, Code<1>, Code<2>, Code<3>> mValue;
};

/// The description of a rendered element stored with an image.
class RenderElementInfo {
public:
    RenderElementInfo() = default;
    RenderElementInfo(ElementTypeWrapper type, String name, Flags<RenderElementFlag> flags)
        : mName(std::move(name))
        , mFlags(flags)
        , mType(type) {}
    virtual ~RenderElementInfo() = default;
    RenderElementInfo(const RenderElementInfo&) = default;
    RenderElementInfo& operator=(const RenderElementInfo&) = default;

    const String& name() const { return mName; }
    Flags<RenderElementFlag> flags() const { return mFlags; }
    const ElementTypeWrapper& type() const { return mType; }

    /// One line of text that deserialize reads back with name, flags and type unchanged.
    String serializeToString() const;
    /// Refuses, with a sentence, text that serializeToString did not make.
    static Expected<RenderElementInfo> deserialize(const String& text);

    friend bool operator==(const RenderElementInfo& a, const RenderElementInfo& b) {
        return a.mName == b.mName && a.mFlags == b.mFlags && a.mType == b.mType;
    }

private:
    String mName;
    Flags<RenderElementFlag> mFlags;
    ElementTypeWrapper mType;
};

} // namespace Tulmar::Vantor
