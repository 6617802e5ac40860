#pragma once

// How the host runs a render through a renderer plug-in (QuickRender), the bitmap it renders into
// when none is given, and a progress callback that records what a renderer reports.

#include "maxsdk/Effects.h"
#include "maxsdk/LightAtmospheric.h"
#include "maxsdk/Renderer.h"

#include <functional>
#include <string>
#include <vector>

namespace MaxStandIn {

/// A progress callback that records every call, one line each: "title <text>",
/// "progress <done> <total>", "field <field>", "stats <lights> <rayTraced> <shadowed> <objects>
/// <faces>", "step <current> <total>". It answers RENDPROG_CONTINUE until told to abort.
class RecordingProgress : public RendProgressCallback {
public:
    void SetTitle(const MCHAR* title) override;
    int Progress(int done, int total) override;
    void SetCurField(int field) override;
    void SetSceneStats(int lights, int rayTraced, int shadowed, int objects, int faces) override;
    void SetStep(int current, int total) override;

    /// From the `n`th Progress call on (counting from 1), answer RENDPROG_ABORT.
    void abortAt(const int n) { mAbortAt = n; }
    const std::vector<std::wstring>& calls() const { return mCalls; }

private:
    std::vector<std::wstring> mCalls;
    int mProgressCalls = 0;
    int mAbortAt = 0;
};

/// Renders frame `t` (TIME_PosInfinity: the current time) of the scene with `renderer`:
/// 1. the render parameters come from the core interface: output size, render type, hidden,
///    displacement, the environment map (when switched on), the first atmospheric (when
///    atmospherics are on), the scene's effects list, the network-server flag and the current
///    render element manager; the view is a default perspective view; the frame parameters cover
///    the whole output with the scene's background colour;
/// 2. Open with the scene root, `viewNode` and, when no node of the scene holds a light, the
///    default lights (placeDefaultLights); when it succeeds, Render into `target` (or into the
///    host's frame bitmap, a float RGBA bitmap of the output size, shown unless the renderer
///    asks for no frame window);
/// 3. Close, whenever Open was called, so that a renderer can undo what a failed Open began;
/// 4. after a successful frame, the output file (when saving is on and the renderer does not
///    ask otherwise) is written through the bitmap's outputs.
/// Answers 1 when every step succeeded. An exception from the renderer is caught: the render
/// fails and `error` (when given) receives its text; so does any other failure.
int quickRender(Renderer* renderer, TimeValue t, Bitmap* target = nullptr, RendProgressCallback* prog = nullptr,
                INode* viewNode = nullptr, std::wstring* error = nullptr);
/// quickRender with the production renderer (made when missing); fails without one.
int quickRender(TimeValue t, Bitmap* target = nullptr, RendProgressCallback* prog = nullptr,
                std::wstring* error = nullptr);

/// What one render hands the renderer; `defaultLights` (`numDefaultLights` of them) are the lights
/// of a scene that has none.
struct RenderCall {
    INode* scene;
    INode* viewNode;
    ViewParams& view;
    RendParams& rp;
    FrameRendParams& frp;
    TimeValue t;
    RendProgressCallback* prog;
    DefaultLight* defaultLights = nullptr;
    int numDefaultLights = 0;
};

/// How many default lights a render gets: a key light and a fill light.
inline constexpr int DEFAULT_LIGHT_COUNT = 2;
/// Whether a node below `root` holds a light object at `t`.
bool sceneHasLights(INode* root, TimeValue t);
/// The default lights of a render seen through `view`, as 3ds Max places them: a white key light
/// above and to the left of the viewer at full intensity and a fill light below and to the right at
/// half, both `distance` (or, when that is 0, 100 units) from the viewer in the view plane.
void placeDefaultLights(const ViewParams& view, DefaultLight (&lights)[DEFAULT_LIGHT_COUNT]);
/// The renderer's Open, then Render into the bitmap `bitmapFor` gives once Open succeeded, then
/// Close whenever Open was called. True when all three succeeded; else `failure` says why. No
/// exception from the renderer passes.
bool openRenderClose(Renderer* renderer, const RenderCall& call, const std::function<Bitmap*()>& bitmapFor,
                     std::wstring& failure);
/// Writes `bitmap` to `fileName` through the image format of its extension; false with `error` set
/// when it cannot be written.
bool writeBitmapFile(Bitmap* bitmap, const MCHAR* fileName, std::wstring& error);

/// The host's frame bitmap of the last render without a target; null before the first.
Bitmap* lastRenderedImage();
/// Deletes the host's frame bitmap (its outputs with it).
void releaseLastRenderedImage();

/// The scene's render effects list (RendParams::effect of the host's renders); made on first use.
EffectsList* sceneEffects();
/// Deletes the scene's effects list with its effects (at the end of a session or a test).
void releaseSceneEffects();

} // namespace MaxStandIn
