#include "maxsdk/RendParams.h"

INT_PTR RendParams::Execute(const ULONG_PTR cmd, ULONG_PTR, ULONG_PTR, ULONG_PTR) {
    return cmd == RENDPARAMS_EXECUTE_RENDER_ELEMENT_MGR ? INT_PTR(renderElementMgr) : 0;
}
