#pragma once

// The table of modules (loaded shared objects, self-registered libraries and fake modules) with
// their resources, shared by the module and resource functions.

#include "winapi/System.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tulmar::WinApi::Detail {

/// HRSRC and HGLOBAL point at one of these; entries live as long as their module record.
struct ResourceEntry {
    std::vector<BYTE> data;
};

struct ModuleRecord {
    /// The name it was first known by; the file name reported for a fake module.
    std::wstring name;
    /// Case-folded file names it answers to.
    std::vector<std::wstring> aliases;
    /// Canonical UTF-8 path of the shared object; empty for a fake module.
    std::string path;
    bool isMainProgram = false;
    bool isFake = false;
    /// Known through an address inside it (so loaded for as long as the process can tell).
    bool isResident = false;
    void* dlHandle = nullptr;
    int loadCount = 0;
    std::map<std::string, FARPROC> symbols;
    std::map<UINT, std::wstring> strings;
    /// Keyed by (type, name): "#<id>" for numeric ids, the case-folded text otherwise.
    std::map<std::pair<std::wstring, std::wstring>, std::unique_ptr<ResourceEntry>> resources;

    bool answersTo(const std::wstring& foldedName) const;
    void addAlias(std::wstring_view moduleName);
};

/// The case-folded file-name part of a module name or path.
std::wstring moduleAlias(std::wstring_view moduleName);

class ModuleTable {
public:
    std::mutex mutex;

    /// Callers hold `mutex` for all of these.
    ModuleRecord* find(HMODULE handle);
    /// Null handle: the main program.
    ModuleRecord* findOrMain(HMODULE handle);
    ModuleRecord* findByAlias(const std::wstring& foldedName);
    ModuleRecord* findByPath(const std::string& path);
    std::pair<HMODULE, ModuleRecord*> add(std::unique_ptr<ModuleRecord> record);
    HMODULE handleOf(const ModuleRecord* record) const;
    /// The record of the shared object holding `address`, made resident; null when none does.
    ModuleRecord* forAddress(const void* address);
    bool remove(HMODULE handle);

    /// Folders added by AddDllDirectory, by cookie, in the order added.
    std::vector<std::pair<ULONG_PTR, std::string>> dllDirectories;
    ULONG_PTR nextCookie = 1;

private:
    std::map<ULONG_PTR, std::unique_ptr<ModuleRecord>> mRecords;
    ULONG_PTR mNextId = 0x10000;
};

/// The table, holding the Kernel32 pseudo-module from the start.
ModuleTable& moduleTable();

} // namespace Tulmar::WinApi::Detail
