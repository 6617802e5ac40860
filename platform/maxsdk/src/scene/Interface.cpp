#include "maxsdk/Interface.h"

void* Interface::CreateInstance(const SClass_ID superClass, const Class_ID id) {
    ClassEntry* entry = GetDllDir().ClassDir().FindClass(superClass, id);
    return entry ? entry->CD()->Create(FALSE) : nullptr;
}

Interface* GetCOREInterface() {
    // Never destroyed: plug-ins may still ask for it while the process ends.
    static Interface* const core = new IObjParam();
    return core;
}
