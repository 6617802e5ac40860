#pragma once

// Scene references to other files: XRef objects, materials and their manager.

#include "maxsdk/Ids.h"
#include "maxsdk/StdMtls.h" // XREFMATERIAL_CLASS_ID

/// The XRef object (a reference to an object in another scene file).
inline const Class_ID XREFOBJ_CLASS_ID(0x92aab38c, 0);
/// The function-published XRef object manager.
#define IID_XREF_OBJECT_MGR Interface_ID(0x38575E56, 0x3B852A63)
