#pragma once

#include "tulmar/core/Function.h"

#include "max.h"

namespace Tulmar::Vantor {

/// The creation by mouse of an object drawn as a square icon (the proxy, the volume grid): the first click places
/// the node, the drag sets the icon size to the distance between the two points. One instance per class of object,
/// bound to the object being created each time 3ds Max asks for it.
class IconCreateCallback : public CreateMouseCallBack {
public:
    /// The size a new icon starts with, at the first click.
    static constexpr float INITIAL_SIZE = 0.001f;
    /// The least size the drag sets.
    static constexpr float MINIMUM_SIZE = 0.0001f;

    /// Binds to the float parameter `sizeParam` of `block`; `created` runs when the second click keeps the object.
    void bind(IParamBlock2* block, ParamID sizeParam, Function<void()> created);

    /// Abort on MOUSE_ABORT; a snap preview while the mouse moves freely; on the first point the node goes to the
    /// snapped point; on the second point and while dragging the size follows the distance. The second click stops
    /// the creation when the distance is positive, else aborts it.
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;

private:
    IParamBlock2* mBlock = nullptr;
    ParamID mSizeParam = 0;
    Function<void()> mCreated;
    Point3 mFirst;
};

/// The creation callbacks of the proxy and the volume grid.
using ProxyCreateCallback = IconCreateCallback;
using VolumeGridCreateCallback = IconCreateCallback;

} // namespace Tulmar::Vantor
