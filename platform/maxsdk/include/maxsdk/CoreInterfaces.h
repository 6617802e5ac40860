#pragma once

#include "maxsdk/FunctionPublishing.h"

// The host's interfaces reached by id alone. The registry never owns its interfaces: whoever
// registers one unregisters it before it goes away.

/// Lists `fpi` under its id, replacing an interface registered earlier with the same id.
void RegisterCOREInterface(FPInterface* fpi);
/// Takes `fpi` off the registry; nothing happens when it is not listed.
void UnRegisterCOREInterface(FPInterface* fpi);
/// The interface registered under `id`; null when there is none.
FPInterface* GetCOREInterface(Interface_ID id);
int NumCOREInterfaces();
/// Raises MaxSDK::Util::TabOutOfRangeException for an index outside the registry.
FPInterface* GetCOREInterfaceAt(int i);

/// The interface `id` of the class (super class, class id): found through that class's descriptor
/// (ClassDesc::GetInterface); null when no live descriptor has that identity or it lacks the interface.
FPInterface* GetInterface(SClass_ID super, Class_ID cls, Interface_ID id);
