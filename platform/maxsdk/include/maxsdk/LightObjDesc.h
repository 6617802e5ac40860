#pragma once

// A light as a renderer keeps it during a render.

#include "maxsdk/Light.h"
#include "maxsdk/ShadeContext.h"

/// The renderer-side copy of a scene light: its state and placement at the render time. Update
/// reads them from the node; UpdateViewDepParams places the light in camera space, which is where
/// Illuminate and LightPosition work.
class ObjLightDesc : public LightDesc {
public:
    LightState ls;
    INode* inode;
    BOOL uniformScale = TRUE;
    /// The light's position in camera space.
    Point3 lightPos;
    Matrix3 lightToWorld;
    Matrix3 worldToLight;
    Matrix3 lightToCam;
    Matrix3 camToLight;
    int renderNo = 0;

    explicit ObjLightDesc(INode* node)
        : inode(node) {}

    /// Reads the light's state and world placement at t; 0 when the node holds no light.
    virtual int Update(TimeValue t, const RendContext& rc, RenderGlobalContext* rgc, BOOL shadows,
                       BOOL shadowGeomChanged);
    virtual int UpdateViewDepParams(const Matrix3& worldToCam);
    /// The light of an omni: `dir` from the point towards the light and its cosine with `normal`
    /// (camera space); FALSE with black when the light is off or behind the surface. Attenuation
    /// and cones are the renderer's business.
    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& color, Point3& dir, float& dotNL,
                    float& diffuseCoef) override;
    Point3 LightPosition() override { return lightPos; }
    Color LightColor() override { return ls.color * ls.intens; }
    /// The exclusion list of the node's light; null when it has none.
    virtual ExclList* GetExclList();
    virtual void DeleteThis() { delete this; }
};
