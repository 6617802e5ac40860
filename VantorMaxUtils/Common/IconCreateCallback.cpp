#include "VantorMaxUtils/Common/IconCreateCallback.h"

#include <algorithm>

namespace Tulmar::Vantor {

void IconCreateCallback::bind(IParamBlock2* block, const ParamID sizeParam, Function<void()> created) {
    mBlock = block;
    mSizeParam = sizeParam;
    mCreated = std::move(created);
}

int IconCreateCallback::proc(ViewExp* vpt, const int msg, const int point, int, IPoint2 m, Matrix3& mat) {
    if (msg == MOUSE_ABORT || vpt == nullptr || mBlock == nullptr) {
        return CREATE_ABORT;
    }
    IPoint2 snapped;
    if (msg == MOUSE_FREEMOVE) {
        vpt->SnapPreview(m, snapped, nullptr, 0);
        return CREATE_CONTINUE;
    }
    if (msg != MOUSE_POINT && msg != MOUSE_MOVE) {
        return CREATE_CONTINUE;
    }
    const Point3 at = vpt->SnapPoint(m, snapped, nullptr, 0);
    if (point == 0) {
        mFirst = at;
        mat.SetTrans(at);
        mBlock->SetValue(mSizeParam, 0, INITIAL_SIZE);
        return CREATE_CONTINUE;
    }
    const float distance = Length(at - mFirst);
    mBlock->SetValue(mSizeParam, 0, std::max(distance, MINIMUM_SIZE));
    if (msg == MOUSE_POINT && point == 1) {
        if (mCreated) {
            mCreated();
        }
        return distance > 0.f ? CREATE_STOP : CREATE_ABORT;
    }
    return CREATE_CONTINUE;
}

} // namespace Tulmar::Vantor
