#include "maxsdk/Particles.h"

Object* GetPFObject(Object* obj) {
    // A delegate chain cannot loop back, but a damaged one is cut off rather than followed forever.
    for (int depth = 0; obj && depth < 64; ++depth, obj = obj->GetScriptedDelegate()) {
        if (obj->ClassID() == PARTICLEGROUP_CLASSID) {
            return obj;
        }
    }
    return nullptr;
}
