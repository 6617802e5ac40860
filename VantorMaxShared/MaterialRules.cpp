/*
 * Decides which material and map classes the browser lists. The filter's includeImpl reads a
 * class's id, names and categories, then walks a chain of tests in which the first match settles
 * the answer. A material is refused unless a test accepts it, while a map is accepted unless a
 * test refuses it. The id tables behind the chain are built on first use and searched from front
 * to back. Refusals by a general rule are traced to the debug log; those by a listed id or a name
 * prefix are silent.
 */
#include "VantorMaxShared/MaterialRules.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/MtlFilter.h"
#include "VantorMaxShared/ParamBlockHelpers.h"

#include "tulmar/core/DebugLogger.h"

#include <algorithm>
#include <array>

namespace Tulmar::Vantor {

namespace {

const Class_ID MULTI_SUB_OBJECT_CLASS_ID(0x200, 0);

template <size_t N> bool contains(const std::array<Class_ID, N>& ids, const Class_ID& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Null becomes the empty string, so callers can compare and join the result without a check.
String text(const MCHAR* value) {
    return value ? String(value) : String();
}

/// The category the class's browser entry declares; empty without one.
String entryCategory(ClassDesc& classDesc) {
    auto* entry =
        dynamic_cast<IMaterialBrowserEntryInfo*>(classDesc.GetInterface(IMATERIAL_BROWSER_ENTRY_INFO_INTERFACE));
    return entry ? text(entry->GetEntryCategory()) : String();
}

/// Whether the class says it cannot be rendered by the renderer (when both can be asked).
bool declaresIncompatible(ClassDesc& classDesc) {
    auto* compatibility = dynamic_cast<IMtlRender_Compatibility_MtlBase*>(
        classDesc.GetInterface(IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID));
    if (!compatibility) {
        return false;
    }
    // The compatibility interface has to be asked about a renderer description, which comes from
    // the class directory. When the renderer is not registered there, the question cannot be put
    // and the class does not count as incompatible.
    ClassEntry* renderer =
        GetCOREInterface()->GetDllDir().ClassDir().FindClass(RENDERER_CLASS_ID, VANTOR_RENDERER_CLASS_ID);
    return renderer && renderer->CD() && !compatibility->IsCompatibleWithRenderer(*renderer->CD());
}

void traceExcluded(const i32 line, const String& message) {
    DebugLogger::instance().log(u"debug", u"Tulmar::Vantor::VantorMtlFilter::includeImpl", u"MtlFilter", line, message);
}

} // namespace

bool isCompatibleMaterialClass(const Class_ID& id) {
    static const std::array<Class_ID, 10> ids = {
        Class_ID(0x3d6b1cec, 0xdeadc001),
        Class_ID(0x250, 0),
        Class_ID(0x0ed995e4, 0x6133daf2),
        Class_ID(0x210, 0),
        Class_ID(0x255, 0),
        Class_ID(0x100, 0),
        Class_ID(0x272c0d4b, 0x432a414b),
        Class_ID(2, 0),
        Class_ID(0x200, 0),
        Class_ID(0x37bf3f2f, 0x7034695c),
    };
    return contains(ids, id);
}

bool isCompatibleMapClass(const Class_ID& id) {
    static const std::array<Class_ID, 7> ids = {
        Class_ID(0x60ec7a41, 0x0a20dc7e), Class_ID(0x5b823d4f, 0x3908364a), Class_ID(0x724a4566, 0x501e75c1),
        Class_ID(0x93a92749, 0x6b8d470a), Class_ID(0x152c55c7, 0x26160e93), Class_ID(0x3d8b586d, 0x31b655be),
        Class_ID(0x57e51fcd, 0x337f3717),
    };
    return contains(ids, id);
}

bool isIncompatibleMapClass(const Class_ID& id) {
    static const std::array<Class_ID, 6> ids = {
        Class_ID(0x250, 0),      Class_ID(0x8a746be5, 0x81163ef6), Class_ID(0, 0x284441bc),
        Class_ID(0xd1f5a804, 0), Class_ID(0x3eb35e16, 0x6b49578b), Class_ID(0x260, 0),
    };
    return contains(ids, id);
}

// The whole text must match: "Maps\Vantor" passes, "Maps\Vantor\Other" does not.
bool isAllowedMapCategory(const String& category) {
    static const std::array<String, 5> categories = {String(), String(u"Maps\\Vantor"), String(u"Maps\\Scatter Pro"),
                                                     String(u"Maps\\Standard"), String(u"Maps\\General")};
    return std::find(categories.begin(), categories.end(), category) != categories.end();
}

bool VantorMtlFilter::includeImpl(ClassDesc& classDesc, const DWORD flags) {
    const Class_ID id = classDesc.ClassID();
    const String className = text(classDesc.ClassName());
    const String category = entryCategory(classDesc);
    // Bit 0 selects the rules for materials; without it the class is judged as a map.
    if (flags & 1) {
        const String internalName = text(classDesc.InternalName());
        if (text(classDesc.Category()) == String(u"Vantor")) {
            return true;
        }
        // Both ends of the internal name count: "VP_Glass_VTR" passes, "VP_Glass" goes on to the
        // next test.
        if (internalName.startsWith(u"VP_") && (internalName.endsWith(u"_VTR") || internalName.endsWith(u"_STD"))) {
            return true;
        }
        // Must come before the list of compatible materials, which holds the same id (0x200, 0)
        // and would accept it.
        if (hidesMultiSubObject() && id == MULTI_SUB_OBJECT_CLASS_ID) {
            return false;
        }
        if (isCompatibleMaterialClass(id)) {
            return true;
        }
        traceExcluded(77, String(u"IMtlRender_Compatibility_MtlBase incompatible material: ") + classIdText(id) +
                              String(u" (") + className + String(u", category:") + text(classDesc.Category()) +
                              String(u", ") + category + String(u")"));
        return false;
    }
    // Tested ahead of the category, so a map listed here is accepted even from a category that
    // isAllowedMapCategory refuses.
    if (isCompatibleMapClass(id)) {
        return true;
    }
    if (isIncompatibleMapClass(id) || className.startsWith(u"FStorm")) {
        return false;
    }
    // A class without a browser entry has the empty category, passes here and is left to its own
    // declaration below.
    if (!isAllowedMapCategory(category)) {
        traceExcluded(123, String(u"Incompatible category:") + category + String(u"(map:") + className + String(u")"));
        return false;
    }
    if (declaresIncompatible(classDesc)) {
        traceExcluded(133, String(u"IMtlRender_Compatibility_MtlBase Incompatible map: ") + className);
        return false;
    }
    return true;
}

} // namespace Tulmar::Vantor
