/*
 * Handles the mouse while a scatter object is created in a viewport. `GetCreateMouseCallBack`
 * binds one shared callback to the object, and `proc` then turns the clicks and the drag into the
 * icon's position and size.
 */
#include "VantorMaxUtils/Scatter/ScatterObject.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

/// The icon is placed by the first point; the drag to the second point sets its size.
class ScatterCallback final : public CreateMouseCallBack {
public:
    void bind(ScatterObject* object) { mObject = object; }

    int proc(ViewExp* vpt, const int msg, const int point, int, IPoint2 m, Matrix3& mat) override {
        if (msg == MOUSE_ABORT) {
            return CREATE_ABORT;
        }
        if (!vpt || !mObject) {
            return CREATE_CONTINUE;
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
            // Keeps the icon tiny until the drag gives it a size.
            mat.Scale(Point3(0.01f, 0.01f, 0.01f));
            return CREATE_CONTINUE;
        }
        if (point != 1) {
            return CREATE_CONTINUE;
        }
        const float d = Length(at - mFirst);
        // Drops the scale set at the first point, so that the size comes from the parameter alone.
        mat.IdentityMatrix();
        mat.SetTrans(mFirst);
        mObject->getParamBlock()->SetValue(Scatter::SP_ICON_SIZE, 0, std::max(1e-4f, d));
        if (msg == MOUSE_MOVE) {
            return CREATE_CONTINUE;
        }
        // The parameter is held at 1e-4 or more during the drag, but a second click exactly on the
        // first point cancels the creation.
        return d > 0.f ? CREATE_STOP : CREATE_ABORT;
    }

private:
    ScatterObject* mObject = nullptr;
    Point3 mFirst;
};

} // namespace

CreateMouseCallBack* ScatterObject::GetCreateMouseCallBack() {
    static ScatterCallback callback;
    callback.bind(this);
    return &callback;
}

} // namespace Tulmar::Vantor
