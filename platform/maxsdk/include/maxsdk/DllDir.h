#pragma once

// The host's directory of loaded plug-in files and of the classes they bring.

#include "maxsdk/ClassDesc.h"

#include <memory>
#include <string>
#include <vector>

// The entry points a plug-in file exports with C linkage. The first four are required; DllMain,
// LibInitialize, LibShutdown and CanAutoDefer may be missing.
using DllMainFn = BOOL (*)(HINSTANCE instance, ULONG reason, LPVOID reserved);
using LibDescriptionFn = const MCHAR* (*)();
using LibNumberClassesFn = int (*)();
using LibClassDescFn = ClassDesc* (*)(int i);
using LibVersionFn = ULONG (*)();
using LibInitializeFn = int (*)();
using LibShutdownFn = int (*)();
using CanAutoDeferFn = ULONG (*)();

/// One loaded plug-in file and the classes it registered.
class DllDesc {
public:
    /// The file name without its folder.
    const MCHAR* GetFileName() const { return mFileName.c_str(); }
    const MCHAR* GetFullPath() const { return mFullPath.c_str(); }
    HINSTANCE GetHandle() const { return mHandle; }
    const MCHAR* Description() const { return mDescription.c_str(); }
    ULONG GetVersion() const { return mVersion; }
    bool CanAutoDefer() const { return mCanAutoDefer; }
    /// The file's descriptors, in LibClassDesc order; null answers are left out.
    int NumberOfClasses() const { return int(mClasses.size()); }
    /// Null for an index outside the list.
    ClassDesc* operator[](int i) const;

private:
    friend class DllDir;
    std::wstring mFileName;
    std::wstring mFullPath;
    HINSTANCE mHandle = nullptr;
    std::wstring mDescription;
    ULONG mVersion = 0;
    bool mCanAutoDefer = false;
    std::vector<ClassDesc*> mClasses;
};

/// One registered class.
class ClassEntry {
public:
    ClassEntry(ClassDesc* cd, int dllNumber)
        : mCd(cd)
        , mDllNumber(dllNumber) {}
    ClassDesc* CD() const { return mCd; }
    /// The index of the file in DllDir; -1 for a class the host registered itself.
    int DllNumber() const { return mDllNumber; }

private:
    ClassDesc* mCd;
    int mDllNumber;
};

/// Every registered class, keyed by super class and Class_ID.
class ClassDirectory {
public:
    int Count() const { return int(mEntries.size()); }
    /// Null for an index outside the list.
    ClassEntry* operator[](int i);
    /// Null when no class with this super class and id is registered.
    ClassEntry* FindClass(SClass_ID superClass, Class_ID id);
    /// The first class whose ClassName or InternalName equals `name` (without case), within
    /// `superClass` unless it is 0; null when there is none.
    ClassEntry* findByName(const std::wstring& name, SClass_ID superClass = 0);

    /// Registers `cd`; false (and nothing registered) for a null descriptor or when a class with
    /// the same super class and id is already registered.
    bool addClass(ClassDesc* cd, int dllNumber = -1);
    /// Forgets the classes of file `dllNumber`, deleting their class-parameter blocks.
    void removeClassesOf(int dllNumber);
    /// Forgets one class, e.g. one a test registered.
    void removeClass(ClassDesc* cd);

private:
    std::vector<ClassEntry> mEntries;
};

namespace MaxStandIn {

/// What loading one plug-in file gave.
struct DllLoadResult {
    /// Empty when the file was loaded; else the reason, as one sentence.
    std::wstring error;
    /// Classes of a loaded file that were not registered, one sentence each.
    std::vector<std::wstring> notes;
    bool loaded() const { return error.empty(); }
};

} // namespace MaxStandIn

/// The loaded plug-in files, in load order, with the class directory they fill.
class DllDir {
public:
    DllDir() = default;
    DllDir(const DllDir&) = delete;
    DllDir& operator=(const DllDir&) = delete;
    ~DllDir();

    int Count() const { return int(mDlls.size()); }
    /// Null for an index outside the list.
    DllDesc* operator[](int i) const;
    ClassDirectory& ClassDir() { return mClasses; }

    // Host side.

    /// Loads a plug-in file through the Windows API: DllMain(ATTACH) when exported, LibVersion,
    /// LibDescription, LibInitialize, LibNumberClasses, LibClassDesc for each index and CanAutoDefer,
    /// then registers its classes. A file that cannot be loaded, lacks a required entry point, refuses
    /// to attach or initialise, or raises an exception from an entry point (or a descriptor) is shut
    /// down when it was initialised, detached and unloaded, and leaves no class behind; one that left
    /// notification registrations in place stays loaded, since a broadcast would call its code.
    MaxStandIn::DllLoadResult loadDll(const std::wstring& path);
    /// Shuts every file down, last loaded first: LibShutdown for each, then DllMain(DETACH) and unload
    /// for each. Returns one sentence per entry point that failed or raised an exception.
    std::vector<std::wstring> unloadAll();

private:
    std::vector<std::unique_ptr<DllDesc>> mDlls;
    ClassDirectory mClasses;
};
