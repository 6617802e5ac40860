#pragma once

#include "max.h"

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "vantor/core/IRenderSaver.h"
#include "vantor/core/IRenderingCore.h"
#include "vantor/props/ISettings.h"

#include <vector>

namespace Tulmar::Vantor {

class VantorMax;

/// The interface id under which the render global context answers the geometry motion-blur interval.
constexpr ULONG MOTION_BLUR_INTERVAL_INTERFACE = 0x4ddc8f23;

/// What the global context answers for MOTION_BLUR_INTERVAL_INTERFACE.
struct MotionBlurInterval {
    bool geometryBlur = false;
    TimeValue start = 0;
    TimeValue end = 0;
};

/// Everything about one render that 3ds Max hands the renderer, in the form the rest of the plug-in reads it. The
/// renderer owns one per render kind (offline and interactive) for its whole life.
class RenderParams : public ViewParams, public RendParams {
public:
    struct MotionBlur {
        /// Fraction (0 to 1) of the shutter interval that lies after the frame time.
        f32 shutterOffset;
        /// Seconds.
        f32 shutterLength;
        bool cameraBlur = true;
        bool geometryBlur = true;
        i32 transformSegments = -1;
        i32 geometrySegments = -1;
        TimeValue sampleTime = 0;
        TimeValue intervalStart = TIME_NegInfinity;
        TimeValue intervalEnd = TIME_NegInfinity;

        MotionBlur();

        /// True when `object` changes within the shutter interval, so it needs motion-blur time samples. The
        /// name reads the other way round, but node conversion depends on exactly this answer: keep it.
        bool isValidOverMotionInterval(::Object& object) const;
    };

    /// The view that 3ds Max objects query while they build their render meshes.
    class VantorView final : public View {
    public:
        Point2 ViewToScreen(Point3 p) override;
        /// True once the render core was asked to end the render.
        BOOL CheckForRenderAbort() override;

        f32 scaleX = 1.f;
        f32 scaleY = 1.f;
        bool orthographic = false;
        Matrix3 viewToWorld;
        i32 imageWidth = 0;
        i32 imageHeight = 0;
        SharedPtr<IRenderingCore> core;
    };

    /// The render global context handed to 3ds Max shaders.
    class MyRenderGlobalContext final : public RenderGlobalContext {
    public:
        explicit MyRenderGlobalContext(RenderParams& owner)
            : mOwner(owner) {}
        AColor EvalGlobalEnvironMap(ShadeContext&, Point3) override { return AColor(0.f, 0.f, 0.f, 1.f); }
        /// Only MOTION_BLUR_INTERVAL_INTERFACE, answered with a MotionBlurInterval; null for any other id.
        void* GetInterface(ULONG id) override;
        RenderParams& getOwner() const { return mOwner; }

    private:
        RenderParams& mOwner;
        MotionBlurInterval mInterval;
    };

    RenderParams();
    RenderParams(const RenderParams&) = delete;
    RenderParams& operator=(const RenderParams&) = delete;

    /// Takes what 3ds Max's Open hands the renderer.
    void open(VantorMax* owner, INode* root, INode* cameraNode, const RendParams& params,
              std::vector<::DefaultLight*> lights);
    /// Takes one frame: its time, its render region in pixels (x0, y0, x1, y1) and its view.
    void updateFromView(TimeValue frameTime, const Box2D& frameRegion, const ViewParams& viewParams);

    /// Takes an interactive render's region and render type from `viewport` (only a view with the extended view
    /// interface).
    void setRegionFromViewport(ViewExp& viewport);

    /// The settings this render reads: the material editor's for a material-editor render.
    IMaxSettings& getSettings() const;
    bool isMtlEditorRender() const { return inMtlEdit != FALSE; }
    /// Whether the render's element manager holds an enabled velocity element (elements switched on).
    bool holdsEnabledVelocityElement();

    VantorMax* renderer = nullptr;
    INode* sceneRoot = nullptr;
    INode* viewNode = nullptr;
    /// The node the render leaves out, or null: the view node when the render looks through a light, whose own
    /// shape would otherwise fill the view.
    INode* leftOutNode = nullptr;
    TimeValue time = 0;
    Box2D region;
    i32 imageWidth = 0;
    i32 imageHeight = 0;
    i32 frameBufferWidth = 0;
    i32 frameBufferHeight = 0;
    f32 imageAspect = 0.f;
    Effect* effects = nullptr;
    std::vector<::DefaultLight*> defaultLights;
    /// The saver of the render core's layered file that the render output's storage output points to (weakly): it
    /// lives with the render parameters, so that the output is written after the frame.
    SharedPtr<IRenderSaver> renderSaver;
    /// The same for the material editor's render core, whose previews share these parameters: a preview keeps the
    /// production render's saver alive, and the production render the preview's.
    SharedPtr<IRenderSaver> mtlEditorRenderSaver;
    ReferenceTarget* toneOperator = nullptr;
    ReferenceTarget* radiosity = nullptr;
    /// The render-to-texture projection of the first baked node.
    Modifier* bakeProjection = nullptr;
    /// The node a texture bake renders (the first selected node); null when the render bakes nothing.
    INode* bakeNode = nullptr;
    /// The further nodes of a bake of several nodes in one render; none for a bake of one node.
    Optional<std::vector<INode*>> furtherBakeNodes;
    bool alphaAlwaysSolid = false;
    bool interactive = false;
    bool standaloneMaps = false;
    bool cloneTexmaps = false;
    bool motionBlurForced = false;
    /// The render fills a velocity element: the element manager holds an enabled one and the render is offline,
    /// outside the material editor, without motion blur of its own. Set when a frame is prepared.
    bool velocityPass = false;
    Mtl* overrideMaterial = nullptr;
    std::vector<INode*> overrideNodes;
    bool overrideNodesInclude = false;
    bool preserveDisplacement = false;
    bool preserveLightMtl = false;
    bool preserveUnsupportedMtl = false;
    bool preserveGlassMtl = false;
    MotionBlur motionBlur;
    VantorView view;
    MyRenderGlobalContext globalContext{*this};
    bool fullExportNeeded = true;
    String drScenePath;
    /// A material-editor preview was refused because an interactive render runs.
    bool mtlEditorPreviewRefused = false;
    /// The animation handle of the node the render looks through, shared with the renderer.
    SharedPtr<u64> cameraHandle;

private:
    void readMotionBlur(const IMaxSettings& settings);
    void readMaterialOverride(const IMaxSettings& settings);
    void readCamera();
    void fillViewAndContext();
    void applyForcedMotionBlur();
};

/// A Box2D that holds no pixel: minimum +infinity, maximum -infinity.
Box2D emptyRenderRegion();

/// `region` (x0, y0, x1, y1) widened on its short side, by equal amounts at both ends, until width / height equals
/// `aspect`.
Box2D widenToAspect(const Box2D& region, f32 aspect);

} // namespace Tulmar::Vantor
