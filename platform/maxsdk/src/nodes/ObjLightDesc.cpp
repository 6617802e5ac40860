/*
 * Turns a light node into the values a renderer shades with. Update() comes first, as it evaluates
 * the light and its world matrix; UpdateViewDepParams() then carries that matrix into camera
 * space, and Illuminate() uses the resulting position for each shaded point.
 */
#include "maxsdk/LightObjDesc.h"

#include "maxsdk/INode.h"

#include <cmath>

namespace {

LightObject* lightOf(INode* node, const TimeValue t) {
    return node ? dynamic_cast<LightObject*>(node->EvalWorldState(t).obj) : nullptr;
}

} // namespace

int ObjLightDesc::Update(const TimeValue t, const RendContext&, RenderGlobalContext*, BOOL, BOOL) {
    LightObject* light = lightOf(inode, t);
    if (!light) {
        return 0;
    }
    Interval valid = FOREVER;
    light->EvalLightState(t, valid, &ls);
    lightToWorld = inode->GetObjectTM(t);
    worldToLight = lightToWorld.Inverse();
    // Set after EvalLightState() so that the node's own matrix is the one that stays in the state.
    ls.tm = lightToWorld;
    // The rows are the light's axes in world space. Their lengths ignore sign, so a mirrored light
    // still counts as uniformly scaled, while lengths 2, 2 and 2.1 do not.
    const Point3 scale(lightToWorld.GetRow(0).Length(), lightToWorld.GetRow(1).Length(),
                       lightToWorld.GetRow(2).Length());
    uniformScale = std::abs(scale.x - scale.y) < 1e-5f && std::abs(scale.y - scale.z) < 1e-5f;
    affectDiffuse = ls.affectDiffuse;
    affectSpecular = ls.affectSpecular;
    ambientOnly = ls.ambientOnly;
    extra = ls.extra;
    return 1;
}

int ObjLightDesc::UpdateViewDepParams(const Matrix3& worldToCam) {
    lightToCam = lightToWorld * worldToCam;
    camToLight = lightToCam.Inverse();
    lightPos = lightToCam.GetTrans();
    return 1;
}

BOOL ObjLightDesc::Illuminate(ShadeContext& sc, Point3& normal, Color& color, Point3& dir, float& dotNL,
                              float& diffuseCoef) {
    dir = (lightPos - sc.P()).Normalize();
    dotNL = normal % dir;
    // A surface facing away or edge-on gets no light; `dir` and `dotNL` are filled in even then.
    if (!ls.on || dotNL <= 0.f) {
        color = Color(0.f, 0.f, 0.f);
        diffuseCoef = 0.f;
        return FALSE;
    }
    color = LightColor();
    diffuseCoef = dotNL;
    return TRUE;
}

ExclList* ObjLightDesc::GetExclList() {
    LightObject* light = inode ? dynamic_cast<LightObject*>(inode->GetObjectRef()) : nullptr;
    return light ? light->GetExclList() : nullptr;
}
