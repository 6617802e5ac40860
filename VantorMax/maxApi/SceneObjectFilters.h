#pragma once

#include "max.h"

namespace Tulmar::Vantor {

/// Whether a Class_ID is one of the system's scene-object classes that the filters tell apart: the fractal object,
/// the light, the proxy, the scatter object and the sun.
bool isVantorSceneObjectClass(const Class_ID& id);

/// The selection filter "Vantor": only the system's scene objects can be selected.
class VantorSelect final : public SelectFilterCallback {
public:
    const MCHAR* GetName() override { return L"Vantor"; }
    BOOL IsFiltered(SClass_ID, Class_ID id, INode*) override { return isVantorSceneObjectClass(id); }
};

/// The display filter "Non-Vantor": shows everything except the system's scene objects.
class VantorDisplay final : public DisplayFilterCallback {
public:
    const MCHAR* GetName() override { return L"Non-Vantor"; }
    BOOL IsVisible(SClass_ID, Class_ID id, INode*) override { return !isVantorSceneObjectClass(id); }
};

} // namespace Tulmar::Vantor
