/*
 * Supplies default behaviour for shading contexts and the arithmetic of their outputs. A global
 * environment lookup goes from ShadeContext::EvalGlobalEnvironMap through the global context back
 * to EvalEnvironMap, which evaluates the map with the view set to the asked direction. Without a
 * global context or a map the answer is zero or null.
 */
#include "maxsdk/ShadeContext.h"

#include <algorithm>

void ShadeOutput::Reset(const int n) {
    c = Color(0.f, 0.f, 0.f);
    t = Color(0.f, 0.f, 0.f);
    ior = 1.f;
    gbufId = 0;
    flags = 0;
    // A negative n keeps the element count; the element values are cleared either way.
    if (n >= 0) {
        nElements = std::min(n, MAX_ELEMENTS);
    }
    for (AColor& value : elementVals) {
        value = AColor(0.f, 0.f, 0.f, 0.f);
    }
}

void ShadeOutput::MixIn(const ShadeOutput& other, const float f) {
    const float keep = 1.f - f;
    c = c * keep + other.c * f;
    t = t * keep + other.t * f;
    // Elements beyond the smaller count keep their values, and ior, gbufId and flags are not
    // mixed.
    for (int i = 0; i < std::min(nElements, other.nElements); ++i) {
        elementVals[i] = elementVals[i] * keep + other.elementVals[i] * f;
    }
}

Point2 RenderGlobalContext::MapToScreen(const Point3 p) {
    // Depth 0 is projected as parallel, which avoids dividing by zero.
    if (projType == PROJ_PARALLEL || p.z == 0.f) {
        return Point2(xc + xscale * p.x, yc + yscale * p.y);
    }
    return Point2(xc + xscale * p.x / p.z, yc + yscale * p.y / p.z);
}

AColor RenderGlobalContext::EvalGlobalEnvironMap(ShadeContext& sc, const Point3 dir) {
    return envMap ? sc.EvalEnvironMap(envMap, dir) : AColor(0.f, 0.f, 0.f, 0.f);
}

int ShadeContext::BumpBasisVectors(Point3 dP[2], int, int) {
    dP[0] = Point3(0.f, 0.f, 0.f);
    dP[1] = Point3(0.f, 0.f, 0.f);
    return 0;
}

AColor ShadeContext::EvalEnvironMap(Texmap* map, const Point3 view) {
    if (!map) {
        return AColor(0.f, 0.f, 0.f, 0.f);
    }
    // The view goes back also when the map throws.
    struct ViewRestore {
        ShadeContext& sc;
        Point3 before;
        ~ViewRestore() { sc.SetView(before); }
    } restore{*this, V()};
    // This must follow the building of restore, which captures the old view.
    SetView(view);
    return map->EvalColor(*this);
}

Point3 ShadeContext::VectorToNoScale(const Point3& p, const RefFrame ito) {
    // The transform gives the direction and p the length: a vector 2 long stays 2 long in a space
    // scaled by 10.
    return VectorTo(p, ito).Normalize() * Length(p);
}

Point3 ShadeContext::VectorFromNoScale(const Point3& p, const RefFrame ifrom) {
    return VectorFrom(p, ifrom).Normalize() * Length(p);
}

AColor ShadeContext::EvalGlobalEnvironMap(const Point3 dir) {
    return globContext ? globContext->EvalGlobalEnvironMap(*this, dir) : AColor(0.f, 0.f, 0.f, 0.f);
}

int ShadeContext::NRenderElements() {
    return globContext ? globContext->NRenderElements() : 0;
}

IRenderElement* ShadeContext::GetRenderElement(const int n) {
    return globContext ? globContext->GetRenderElement(n) : nullptr;
}

Color ShadeContext::DiffuseIllum() {
    Color sum(0.f, 0.f, 0.f);
    Point3 normal = Normal();
    for (int i = 0; i < nLights; ++i) {
        LightDesc* light = Light(i);
        Color color;
        Point3 dir;
        float dotNL = 0.f;
        float diffuseCoef = 0.f;
        // Ambient-only lights and those whose Illuminate fails add nothing. The weight is
        // diffuseCoef; dotNL is not applied here.
        if (light && light->Illuminate(*this, normal, color, dir, dotNL, diffuseCoef) && !light->ambientOnly) {
            sum = sum + color * diffuseCoef;
        }
    }
    return sum;
}
