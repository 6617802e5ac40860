#pragma once

// The shading point as materials and maps see it, the renderer's global context and lights.

#include "maxsdk/Matrix3.h"
#include "maxsdk/Texmap.h"

#include <cstdio>

class Atmospheric;
class INode;
class IRenderElement;
class Object;
class Renderer;
class ToneOperator;

/// Coordinate frames of PointTo, PointFrom, VectorTo and VectorFrom.
enum RefFrame { REF_CAMERA = 0, REF_WORLD = 1, REF_OBJECT = 2 };

// Shade context modes.
inline constexpr int SCMODE_NORMAL = 0;
inline constexpr int SCMODE_SHADOW = 1;

// Projection types of the render.
inline constexpr int PROJ_PERSPECTIVE = 0;
inline constexpr int PROJ_PARALLEL = 1;

// Commands of ShadeContext::Execute that the renderers of the host know.
inline constexpr int SC_EXECUTE_SHADING_POINT = 0x457b23aa;
inline constexpr int SC_EXECUTE_PERSISTENT_ID = 0x389a7625;
inline constexpr int SC_EXECUTE_SCATTER_DATA = 0x23124ace;
inline constexpr int SC_EXECUTE_INSTANCE_INFO = 0x983672dc;
inline constexpr int SC_EXECUTE_INSTANCE_INFO2 = 0x568151ae;

/// What shading writes: colour, transparency, index of refraction and render-element values.
class ShadeOutput {
public:
    static constexpr int MAX_ELEMENTS = 10;

    ULONG flags = 0;
    Color c;
    /// Transparency: (0, 0, 0) is opaque.
    Color t;
    float ior = 1.f;
    int gbufId = 0;
    int nElements = 0;
    AColor elementVals[MAX_ELEMENTS];

    /// Clears the colours and keeps `n` render elements (at most MAX_ELEMENTS), each cleared.
    void Reset(int n = -1);
    /// Blends `other` over this: this = this × (1 − f) + other × f.
    void MixIn(const ShadeOutput& other, float f);
};

class ShadeContext;

/// A light as the renderer hands it to shading.
class LightDesc : public InterfaceServer {
public:
    BOOL affectDiffuse = TRUE;
    BOOL affectSpecular = TRUE;
    BOOL ambientOnly = FALSE;
    DWORD extra = 0;

    /// The light reaching the shading point: its colour, the direction to the light, the cosine with
    /// `normal` and the diffuse coefficient. FALSE when the light does not reach the point; the base
    /// reaches nothing.
    virtual BOOL Illuminate(ShadeContext&, Point3&, Color& color, Point3& dir, float& dotNL, float& diffuseCoef) {
        color = Color(0.f, 0.f, 0.f);
        dir = Point3(0.f, 0.f, 1.f);
        dotNL = 0.f;
        diffuseCoef = 0.f;
        return FALSE;
    }
    /// The light's position in camera space.
    virtual Point3 LightPosition() { return Point3(0.f, 0.f, 0.f); }
    virtual Color LightColor() { return Color(0.f, 0.f, 0.f); }
};

/// The renderer's settings that shading reads. A renderer fills the members and may answer its own
/// extensions through GetInterface.
class RenderGlobalContext {
public:
    virtual ~RenderGlobalContext() = default;

    Renderer* renderer = nullptr;
    int projType = PROJ_PERSPECTIVE;
    int devWidth = 640;
    int devHeight = 480;
    float xscale = 1.f;
    float yscale = 1.f;
    float xc = 320.f;
    float yc = 240.f;
    BOOL antialias = TRUE;
    Matrix3 camToWorld;
    Matrix3 worldToCam;
    float nearRange = 0.f;
    float farRange = 1000.f;
    float devAspect = 1.f;
    float frameDur = 1.f;
    Texmap* envMap = nullptr;
    Color globalLightLevel = Color(1.f, 1.f, 1.f);
    Atmospheric* atmos = nullptr;
    ToneOperator* pToneOp = nullptr;
    TimeValue time = 0;
    BOOL wireMode = FALSE;
    float wire_thick = 1.f;
    BOOL force2Side = FALSE;
    BOOL inMtlEdit = FALSE;
    BOOL fieldRender = FALSE;
    BOOL first_field = TRUE;
    BOOL field_order = FALSE;
    BOOL objMotBlur = FALSE;
    int nBlurFrames = 0;

    /// The screen position of a camera-space point.
    virtual Point2 MapToScreen(Point3 p);
    virtual int NRenderElements() { return 0; }
    virtual IRenderElement* GetRenderElement(int) { return nullptr; }
    /// The environment colour seen along `dir` (world space): the environment map's, black without one.
    virtual AColor EvalGlobalEnvironMap(ShadeContext& sc, Point3 dir);
    /// The renderer's own extensions; none here.
    virtual void* GetInterface(ULONG) { return nullptr; }
};

/// What a renderer hands to objects and lights while it prepares them.
class RendContext {
public:
    virtual ~RendContext() = default;
    /// Sets the progress of the preparation; answers non-zero to continue.
    virtual int Progress(int, int) const { return 1; }
    virtual Color GlobalLightLevel() const { return Color(1.f, 1.f, 1.f); }
};

/// The shading point as materials and maps see it. Renderers derive from it and answer the pure
/// operations; the others give neutral defaults. A context lives for one evaluation on one thread.
class ShadeContext : public InterfaceServer {
public:
    ShadeContext() = default;
    ~ShadeContext() override = default;

    ULONG mode = SCMODE_NORMAL;
    BOOL doMaps = TRUE;
    BOOL filterMaps = TRUE;
    BOOL shadow = TRUE;
    BOOL backFace = FALSE;
    int mtlNum = 0;
    Color ambientLight;
    int nLights = 0;
    int rayLevel = 0;
    int xshadeID = 0;
    LightDesc* atmosSkipLight = nullptr;
    RenderGlobalContext* globContext = nullptr;
    ShadeOutput out;

    /// The exact class of a context, for code that needs to know which context it was handed.
    virtual Class_ID ClassID() { return Class_ID(0, 0); }
    virtual BOOL InMtlEditor() = 0;
    virtual int Antialias() { return 0; }
    virtual int ProjType() { return PROJ_PERSPECTIVE; }
    virtual LightDesc* Light(int) { return nullptr; }
    virtual TimeValue CurTime() = 0;
    virtual int NodeID() { return -1; }
    virtual INode* Node() { return nullptr; }
    virtual Object* GetEvalObject() { return nullptr; }
    virtual Point3 BarycentricCoords() { return Point3(0.f, 0.f, 0.f); }
    virtual int FaceNumber() = 0;
    virtual Point3 Normal() = 0;
    virtual void SetNormal(Point3) {}
    virtual Point3 OrigNormal() { return Normal(); }
    virtual Point3 GNormal() = 0;
    virtual float Curve() { return 0.f; }
    virtual Point3 V() = 0;
    virtual void SetView(Point3) = 0;
    virtual Point3 OrigView() { return V(); }
    virtual Point3 ReflectVector() = 0;
    virtual Point3 RefractVector(float ior) = 0;
    virtual void SetIOR(float) {}
    virtual float GetIOR() { return 1.f; }
    virtual Point3 CamPos() = 0;
    virtual Point3 P() = 0;
    virtual Point3 DP() = 0;
    virtual void DP(Point3& dpdx, Point3& dpdy) { dpdx = dpdy = DP(); }
    virtual Point3 PObj() = 0;
    virtual Point3 DPObj() = 0;
    virtual Box3 ObjectBox() = 0;
    virtual Point3 PObjRelBox() = 0;
    virtual Point3 DPObjRelBox() = 0;
    virtual void ScreenUV(Point2& uv, Point2& duv) = 0;
    virtual IPoint2 ScreenCoord() = 0;
    virtual Point2 SurfacePtScreen() { return Point2(0.f, 0.f); }
    virtual Point3 UVW(int channel = 0) = 0;
    virtual Point3 DUVW(int channel = 0) = 0;
    virtual void DPdUVW(Point3 dP[3], int channel = 0) = 0;
    /// Answers 1 when dP holds the two bump vectors, 0 when the context has none.
    virtual int BumpBasisVectors(Point3 dP[2], int axis, int channel = 0);
    virtual BOOL IsSuperSampleOn() { return FALSE; }
    virtual BOOL IsTextureSuperSampleOn() { return FALSE; }
    virtual int GetNSuperSample() { return 0; }
    virtual float GetSampleSizeScale() { return 1.f; }
    virtual Point3 UVWNormal(int = 0) { return Point3(0.f, 0.f, 1.f); }
    virtual float RayDiam() { return Length(DP()); }
    virtual float RayConeAngle() { return 0.f; }
    /// The colour of `map` as seen along `view`; black without a map.
    virtual AColor EvalEnvironMap(Texmap* map, Point3 view);
    virtual void GetBGColor(Color& bgcol, Color& transp, BOOL fogBG = TRUE) = 0;
    virtual float CamNearRange() { return 0.f; }
    virtual float CamFarRange() { return 0.f; }
    virtual Point3 PointTo(const Point3& p, RefFrame ito) = 0;
    virtual Point3 PointFrom(const Point3& p, RefFrame ifrom) = 0;
    virtual Point3 VectorTo(const Point3& p, RefFrame ito) = 0;
    virtual Point3 VectorFrom(const Point3& p, RefFrame ifrom) = 0;
    /// VectorTo keeping the vector's length.
    virtual Point3 VectorToNoScale(const Point3& p, RefFrame ito);
    virtual Point3 VectorFromNoScale(const Point3& p, RefFrame ifrom);
    virtual void SetGBufferID(int id) { out.gbufId = id; }
    virtual FILE* DebugFile() { return nullptr; }
    /// The environment behind the point along `dir`: the global context's, black without one.
    virtual AColor EvalGlobalEnvironMap(Point3 dir);
    // A cache of map results for one evaluation; the base keeps none.
    virtual BOOL GetCache(Texmap*, AColor&) { return FALSE; }
    virtual BOOL GetCache(Texmap*, float&) { return FALSE; }
    virtual BOOL GetCache(Texmap*, Point3&) { return FALSE; }
    virtual void PutCache(Texmap*, const AColor&) {}
    virtual void PutCache(Texmap*, const float) {}
    virtual void PutCache(Texmap*, const Point3&) {}
    virtual void TossCache(Texmap*) {}
    /// Renderer-specific commands; unknown commands answer 0.
    virtual INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }
    /// Render elements through the global context; none without one.
    virtual int NRenderElements();
    virtual IRenderElement* GetRenderElement(int n);
    /// The diffuse light reaching the point from the context's lights (Light(0 .. nLights − 1)).
    virtual Color DiffuseIllum();

    /// Clears the output, keeping `n` render elements.
    void ResetOutput(int n = -1) { out.Reset(n); }
};
