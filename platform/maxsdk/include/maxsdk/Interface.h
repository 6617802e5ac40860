#pragma once

// The core interface: the host application as plug-ins see it.

#include "maxsdk/DllDir.h"

/// The host application. There is one per process; GetCOREInterface() returns it.
class Interface {
public:
    Interface() = default;
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    virtual ~Interface() = default;

    /// The loaded plug-in files and the class directory.
    virtual DllDir& GetDllDir() { return mDllDir; }
    /// A new object of a registered class (ClassDesc::Create(FALSE)); null when the class is unknown.
    virtual void* CreateInstance(SClass_ID superClass, Class_ID id);

private:
    DllDir mDllDir;
};

/// The process's core interface.
Interface* GetCOREInterface();
