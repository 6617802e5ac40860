#pragma once

// What the host hands a renderer for a render: the view, the render parameters, the per-frame
// parameters and the progress callback.

#include "maxsdk/Interface.h"
#include "maxsdk/Matrix3.h"
#include "maxsdk/ShadeContext.h"
#include "maxsdk/Time.h"

#include <map>

class Atmospheric;
class Effect;
class RadiosityEffect;
class IRenderElementMgr;
class ToneOperator;

/// The view of a render (the camera or viewport).
class ViewParams {
public:
    virtual ~ViewParams() = default;
    /// The view transform of the previous frame (motion blur).
    Matrix3 prevAffineTM;
    /// World to view.
    Matrix3 affineTM;
    int projType = PROJ_PERSPECTIVE;
    float hither = 0.1f;
    float yon = 1.0e30f;
    float distance = 0.f;
    /// Orthographic views: the width of the view in system units per 400 units of zoom 1.
    float zoom = 1.f;
    /// Horizontal field of view in radians.
    float fov = 0.7853982f;
    float nearRange = 0.f;
    float farRange = 1000.f;
    virtual INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }
};

/// The view objects are asked to build their render meshes for.
class View : public InterfaceServer {
public:
    float screenW = 640.f;
    float screenH = 480.f;
    Matrix3 worldToView;
    int projType = PROJ_PERSPECTIVE;
    float fov = 0.7853982f;
    float pixelAspect = 1.f;
    int flags = 0;
    Matrix3 affineTM;
    /// The screen position of a view-space point.
    virtual Point2 ViewToScreen(Point3 p) = 0;
    /// True when the user asked to stop the render.
    virtual BOOL CheckForRenderAbort() { return FALSE; }
    virtual INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }
};

/// A 640 x 480 view whose projection keeps a point's x and y.
class NullView : public View {
public:
    Point2 ViewToScreen(Point3 p) override { return Point2(p.x, p.y); }
};

// Bits of RendParams::extraFlags.
/// Frozen objects are hidden from the render, as hidden ones are.
inline constexpr ULONG RENDER_HIDE_FROZEN = 1ul << 2;

/// The render parameters: output, modes and the scene-wide plug-ins a render uses.
class RendParams {
public:
    virtual ~RendParams() = default;

    /// RENDTYPE_NORMAL, RENDTYPE_SELECT, ... (Interface.h).
    int rendType = RENDTYPE_NORMAL;
    BOOL isNetRender = FALSE;
    BOOL fieldRender = FALSE;
    int fieldOrder = 0;
    TimeValue frameDur = TIME_TICKSPERSEC / 30;
    BOOL colorCheck = FALSE;
    int vidCorrectMethod = 0;
    int ntscPAL = 0;
    BOOL superBlack = FALSE;
    int sbThresh = 15;
    BOOL rendHidden = FALSE;
    BOOL force2Side = FALSE;
    BOOL inMtlEdit = FALSE;
    float mtlEditTile = 1.f;
    BOOL mtlEditAA = FALSE;
    BOOL multiThread = TRUE;
    BOOL useEnvironAlpha = TRUE;
    BOOL dontAntialiasBG = FALSE;
    BOOL useDisplacement = TRUE;
    bool useRadiosity = false;
    bool computeRadiosity = false;
    Texmap* envMap = nullptr;
    Atmospheric* atmos = nullptr;
    Effect* effect = nullptr;
    RadiosityEffect* pRadiosity = nullptr;
    ToneOperator* pToneOp = nullptr;
    MSTR rendFilePath;
    TimeValue firstFrame = 0;
    int scanBandHeight = 0;
    /// RENDER_HIDE_FROZEN, ...
    ULONG extraFlags = 0;
    int width = 640;
    int height = 480;
    BOOL filterBG = FALSE;
    BOOL alphaOnly = FALSE;
    BOOL useDefaultLights = FALSE;
    int numDefaultLights = 0;

    /// The render element manager of the render (set by the host); null when it has none.
    IRenderElementMgr* GetRenderElementMgr() { return renderElementMgr; }
    IRenderElementMgr* renderElementMgr = nullptr;
    /// The host's extension commands: the answer the host set in `executeAnswers`, 0 for any other command.
    virtual INT_PTR Execute(ULONG_PTR cmd, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0);
    std::map<ULONG_PTR, INT_PTR> executeAnswers;
};

/// What changes per frame: the region, blow-up and the frame's duration.
class FrameRendParams {
public:
    virtual ~FrameRendParams() = default;
    Color ambient = Color(0.f, 0.f, 0.f);
    Color background = Color(0.f, 0.f, 0.f);
    Color globalLightLevel = Color(1.f, 1.f, 1.f);
    float frameDuration = 1.f;
    float relSubFrameDuration = 1.f;
    int regxmin = 0;
    int regxmax = 0;
    int regymin = 0;
    int regymax = 0;
    Point2 blowupCenter;
    Point2 blowupFactor = Point2(1.f, 1.f);
    virtual INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }
};

// Answers of RendProgressCallback::Progress.
inline constexpr int RENDPROG_CONTINUE = 1;
inline constexpr int RENDPROG_ABORT = 0;

/// The host's progress display for a render.
class RendProgressCallback {
public:
    virtual ~RendProgressCallback() = default;
    virtual void SetTitle(const MCHAR* title) = 0;
    /// RENDPROG_CONTINUE to go on, RENDPROG_ABORT when the user stopped the render.
    virtual int Progress(int done, int total) = 0;
    virtual void SetCurField(int) {}
    virtual void SetSceneStats(int, int, int, int, int) {}
    virtual void SetStep(int, int) {}
};
