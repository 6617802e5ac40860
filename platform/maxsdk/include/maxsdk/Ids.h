/*
 * Defines the two-word ids that name classes and interfaces, and the super-class numbers that go
 * with them. Both id types are plain values with equality, a strict order and a std::hash, so
 * either can key an ordered or a hashed container. They are separate types with no conversion
 * between them, so a class id cannot be passed where an interface id is expected.
 */
#pragma once

#include "maxsdk/Types.h"

#include <functional>

/// A class's identity: two 32-bit words. The empty id is (0xFFFFFFFF, 0xFFFFFFFF).
class Class_ID {
public:
    Class_ID()
        : mA(0xFFFFFFFF)
        , mB(0xFFFFFFFF) {}
    // Keeps the low 32 bits of each word, so ids compare alike even where ULONG is wider than 32
    // bits.
    Class_ID(const ULONG a, const ULONG b)
        : mA(std::uint32_t(a))
        , mB(std::uint32_t(b)) {}
    ULONG PartA() const { return mA; }
    ULONG PartB() const { return mB; }
    void SetPartA(const ULONG a) { mA = std::uint32_t(a); }
    void SetPartB(const ULONG b) { mB = std::uint32_t(b); }
    friend bool operator==(const Class_ID& x, const Class_ID& y) { return x.mA == y.mA && x.mB == y.mB; }
    // Orders by the first word and uses the second only to break ties: (1, 9) < (2, 0) and (2, 0)
    // < (2, 5). Two ids that are equal are never less than each other, as std::map and std::set
    // require.
    friend bool operator<(const Class_ID& x, const Class_ID& y) { return x.mA < y.mA || (x.mA == y.mA && x.mB < y.mB); }

private:
    std::uint32_t mA;
    std::uint32_t mB;
};

using SClass_ID = ULONG;

/// An interface's identity: two 32-bit words.
class Interface_ID {
public:
    Interface_ID()
        : mA(0xFFFFFFFF)
        , mB(0xFFFFFFFF) {}
    Interface_ID(const ULONG a, const ULONG b)
        : mA(std::uint32_t(a))
        , mB(std::uint32_t(b)) {}
    ULONG PartA() const { return mA; }
    ULONG PartB() const { return mB; }
    friend bool operator==(const Interface_ID& x, const Interface_ID& y) { return x.mA == y.mA && x.mB == y.mB; }
    friend bool operator<(const Interface_ID& x, const Interface_ID& y) {
        return x.mA < y.mA || (x.mA == y.mA && x.mB < y.mB);
    }

private:
    std::uint32_t mA;
    std::uint32_t mB;
};

// Super-class ids.
inline constexpr SClass_ID GEN_DERIVOB_CLASS_ID = 0x2;
// A super-class id is used together with a Class_ID, as in Interface::CreateInstance.
inline constexpr SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
inline constexpr SClass_ID CAMERA_CLASS_ID = 0x20;
inline constexpr SClass_ID LIGHT_CLASS_ID = 0x30;
inline constexpr SClass_ID HELPER_CLASS_ID = 0x50;
inline constexpr SClass_ID OSM_CLASS_ID = 0x810;
inline constexpr SClass_ID MATERIAL_CLASS_ID = 0xC00;
inline constexpr SClass_ID TEXMAP_CLASS_ID = 0xC10;
inline constexpr SClass_ID BMM_IO_CLASS_ID = 0xB30;
inline constexpr SClass_ID RENDERER_CLASS_ID = 0xF00;
inline constexpr SClass_ID COLPICK_CLASS_ID = 0x10C0;
inline constexpr SClass_ID SHADOW_TYPE_CLASS_ID = 0x10D0;
inline constexpr SClass_ID GUP_CLASS_ID = 0x10E0;
inline constexpr SClass_ID RENDER_ELEMENT_CLASS_ID = 0x1150;
inline constexpr SClass_ID BAKE_ELEMENT_CLASS_ID = 0x1151;
inline constexpr SClass_ID TAB_CLASS_ID = 0x1170;
inline constexpr SClass_ID NOTIFY_ALL = 0xFFFFFFF0;

template <> struct std::hash<Class_ID> {
    // With a 64-bit size_t the words land in separate halves, so different ids give different
    // hashes: (1, 2) becomes 0x0000000100000002.
    size_t operator()(const Class_ID& id) const noexcept { return (size_t(id.PartA()) << 32) ^ size_t(id.PartB()); }
};
template <> struct std::hash<Interface_ID> {
    size_t operator()(const Interface_ID& id) const noexcept { return (size_t(id.PartA()) << 32) ^ size_t(id.PartB()); }
};
