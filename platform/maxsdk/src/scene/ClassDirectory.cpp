/*
 * Keeps the list of plug-in classes, each stored with the number of the DLL it came from. Classes
 * are found by super class and Class_ID, a pair that addClass keeps unique, or by name without
 * regard to case. DllDir adds classes as it loads a file and removes them by DLL number before the
 * module is unloaded, since the descriptors live in it.
 */
#include "maxsdk/DllDir.h"

#include <algorithm>
#include <cwctype>

namespace {

bool sameWithoutCase(const MCHAR* text, const std::wstring& name) {
    if (!text) {
        return false;
    }
    const std::wstring value(text);
    return value.size() == name.size() &&
           std::equal(value.begin(), value.end(), name.begin(),
                      [](wchar_t a, wchar_t b) { return std::towlower(wint_t(a)) == std::towlower(wint_t(b)); });
}

} // namespace

ClassEntry* ClassDirectory::operator[](const int i) {
    return i >= 0 && i < Count() ? &mEntries[size_t(i)] : nullptr;
}

ClassEntry* ClassDirectory::FindClass(const SClass_ID superClass, const Class_ID id) {
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [&](const ClassEntry& entry) {
        return entry.CD()->SuperClassID() == superClass && entry.CD()->ClassID() == id;
    });
    return found == mEntries.end() ? nullptr : &*found;
}

ClassEntry* ClassDirectory::findByName(const std::wstring& name, const SClass_ID superClass) {
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [&](const ClassEntry& entry) {
        ClassDesc* cd = entry.CD();
        // A super class of 0 matches any. Names need not be unique, so the first entry whose class
        // name or internal name matches is returned.
        return (superClass == 0 || cd->SuperClassID() == superClass) &&
               (sameWithoutCase(cd->ClassName(), name) || sameWithoutCase(cd->InternalName(), name));
    });
    return found == mEntries.end() ? nullptr : &*found;
}

bool ClassDirectory::addClass(ClassDesc* cd, const int dllNumber) {
    // The same Class_ID under another super class is accepted.
    if (!cd || FindClass(cd->SuperClassID(), cd->ClassID())) {
        return false;
    }
    mEntries.emplace_back(cd, dllNumber);
    return true;
}

void ClassDirectory::removeClassesOf(const int dllNumber) {
    // Parameter blocks are released while the entries still lead to their descriptors; only then
    // are the entries erased.
    for (const ClassEntry& entry : mEntries) {
        if (auto* cd2 = entry.DllNumber() == dllNumber ? dynamic_cast<ClassDesc2*>(entry.CD()) : nullptr) {
            cd2->releaseClassParamBlocks();
        }
    }
    std::erase_if(mEntries, [&](const ClassEntry& entry) { return entry.DllNumber() == dllNumber; });
}

// Drops the entry only: the descriptor is not deleted, and its parameter blocks are not released
// here.
void ClassDirectory::removeClass(ClassDesc* cd) {
    std::erase_if(mEntries, [&](const ClassEntry& entry) { return entry.CD() == cd; });
}
