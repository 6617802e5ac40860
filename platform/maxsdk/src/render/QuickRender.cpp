#include "maxsdk/RendererQuickRender.h"

#include "maxsdk/BitmapManager.h"
#include "maxsdk/Interface.h"
#include "maxsdk/RenderElements.h"
#include "maxsdk/SceneText.h"
#include "maxsdk/Texmap.h"

#include <exception>
#include <functional>
#include <string>

namespace MaxStandIn {

namespace {

Bitmap*& frameBitmap() {
    static Bitmap* bitmap = nullptr;
    return bitmap;
}

/// The host's frame bitmap at the output size; a bitmap of another size is replaced.
Bitmap* frameBitmapOf(const int width, const int height) {
    Bitmap*& bitmap = frameBitmap();
    if (bitmap && (bitmap->Width() != width || bitmap->Height() != height)) {
        releaseLastRenderedImage();
    }
    if (!bitmap) {
        BitmapInfo bi;
        bi.SetWidth(width);
        bi.SetHeight(height);
        bi.SetType(BMM_FLOAT_RGBA_32);
        bitmap = TheManager->Create(&bi);
    }
    return bitmap;
}

void fillRendParams(Interface* ip, RendParams& rp) {
    rp.width = ip->GetRendWidth();
    rp.height = ip->GetRendHeight();
    rp.rendType = ip->GetRendType();
    rp.rendHidden = ip->GetRendHidden();
    rp.useDisplacement = ip->GetRendDisplacement();
    rp.isNetRender = ip->IsNetServer();
    rp.envMap = ip->GetUseEnvironmentMap() ? ip->GetEnvironmentMap() : nullptr;
    rp.atmos = ip->GetRendAtmosphere() && ip->NumAtmospheric() > 0 ? ip->GetAtmospheric(0) : nullptr;
    rp.effect = sceneEffects();
    rp.renderElementMgr = GetCurRenderElementMgr();
}

} // namespace

void RecordingProgress::SetTitle(const MCHAR* title) {
    mCalls.push_back(L"title " + std::wstring(title ? title : L""));
}

int RecordingProgress::Progress(const int done, const int total) {
    mCalls.push_back(L"progress " + std::to_wstring(done) + L" " + std::to_wstring(total));
    ++mProgressCalls;
    return mAbortAt > 0 && mProgressCalls >= mAbortAt ? RENDPROG_ABORT : RENDPROG_CONTINUE;
}

void RecordingProgress::SetCurField(const int field) {
    mCalls.push_back(L"field " + std::to_wstring(field));
}

void RecordingProgress::SetSceneStats(const int lights, const int rayTraced, const int shadowed, const int objects,
                                      const int faces) {
    mCalls.push_back(L"stats " + std::to_wstring(lights) + L" " + std::to_wstring(rayTraced) + L" " +
                     std::to_wstring(shadowed) + L" " + std::to_wstring(objects) + L" " + std::to_wstring(faces));
}

void RecordingProgress::SetStep(const int current, const int total) {
    mCalls.push_back(L"step " + std::to_wstring(current) + L" " + std::to_wstring(total));
}

bool writeBitmapFile(Bitmap* bitmap, const MCHAR* fileName, std::wstring& error) {
    BitmapInfo bi(fileName);
    BMMRES result = bitmap->OpenOutput(&bi);
    if (result == BMMRES_SUCCESS) {
        result = bitmap->Write(&bi, BMM_SINGLEFRAME);
        bitmap->Close(&bi, result == BMMRES_SUCCESS ? BMM_CLOSE_COMPLETE : BMM_CLOSE_ABANDON);
    }
    if (result != BMMRES_SUCCESS) {
        error = L"The render output could not be written to " + std::wstring(fileName) + L" (error " +
                std::to_wstring(result) + L").";
        return false;
    }
    return true;
}

bool openRenderClose(Renderer* renderer, const RenderCall& call, const std::function<Bitmap*()>& bitmapFor,
                     std::wstring& failure) {
    if (!renderer) {
        failure = L"There is no renderer to render with.";
        return false;
    }
    const HWND hwnd = GetCOREInterface()->GetMAXHWnd();
    bool rendered = false;
    try {
        if (!renderer->Open(call.scene, call.viewNode, &call.view, call.rp, hwnd, nullptr, 0, call.prog)) {
            failure = L"The renderer could not start the render.";
        } else if (Bitmap* bitmap = bitmapFor(); !bitmap) {
            failure = L"No bitmap of the output size could be made.";
        } else if (!renderer->Render(call.t, bitmap, call.frp, hwnd, call.prog, &call.view)) {
            failure = L"The renderer could not render the frame.";
        } else {
            rendered = true;
        }
    } catch (const std::exception& e) {
        failure = L"The renderer failed: " + fromUtf8(e.what());
    } catch (...) {
        failure = L"The renderer failed with an unknown exception.";
    }
    // Close follows every Open, so that a renderer can undo what a failed Open began.
    try {
        renderer->Close(hwnd, call.prog);
    } catch (const std::exception& e) {
        rendered = false;
        if (failure.empty()) {
            failure = L"The renderer failed to close: " + fromUtf8(e.what());
        }
    } catch (...) {
        rendered = false;
        if (failure.empty()) {
            failure = L"The renderer failed to close with an unknown exception.";
        }
    }
    return rendered;
}

int quickRender(Renderer* renderer, TimeValue t, Bitmap* target, RendProgressCallback* prog, INode* viewNode,
                std::wstring* error) {
    std::wstring failure;
    Interface* ip = GetCOREInterface();
    if (t == TIME_PosInfinity) {
        t = ip->GetTime();
    }
    ViewParams view;
    RendParams rp;
    FrameRendParams frp;
    fillRendParams(ip, rp);
    frp.regxmax = rp.width;
    frp.regymax = rp.height;
    Interval valid = FOREVER;
    const Point3 background = ip->GetBackGround(t, valid);
    frp.background = Color(background.x, background.y, background.z);

    Bitmap* bitmap = target;
    const RenderCall call{ip->GetRootNode(), viewNode, view, rp, frp, t, prog};
    bool rendered = openRenderClose(
        renderer, call,
        [&]() {
            if (!bitmap) {
                bitmap = frameBitmapOf(rp.width, rp.height);
                if (bitmap && ip->GetRendShowVFB() && !RendererHasRequirement(renderer, Renderer::kRequirement_NoVFB)) {
                    bitmap->Display(L"Rendered Frame");
                }
            }
            return bitmap;
        },
        failure);
    if (rendered && ip->GetRendSaveFile() && *ip->GetRendFileName() &&
        !RendererHasRequirement(renderer, Renderer::kRequirement_DontSaveRenderOutput)) {
        rendered = writeBitmapFile(bitmap, ip->GetRendFileName(), failure);
    }
    if (error) {
        *error = failure;
    }
    return rendered ? 1 : 0;
}

int quickRender(const TimeValue t, Bitmap* target, RendProgressCallback* prog, std::wstring* error) {
    return quickRender(GetCOREInterface()->GetRenderer(RS_Production, true), t, target, prog, nullptr, error);
}

Bitmap* lastRenderedImage() {
    return frameBitmap();
}

void releaseLastRenderedImage() {
    Bitmap*& bitmap = frameBitmap();
    if (bitmap) {
        Bitmap* old = bitmap;
        bitmap = nullptr;
        old->DeleteThis();
    }
}

namespace {

EffectsList*& effectsList() {
    static EffectsList* effects = nullptr;
    return effects;
}

} // namespace

EffectsList* sceneEffects() {
    EffectsList*& effects = effectsList();
    if (!effects) {
        effects = new EffectsList();
    }
    return effects;
}

void releaseSceneEffects() {
    EffectsList*& effects = effectsList();
    if (effects) {
        EffectsList* old = effects;
        effects = nullptr;
        old->DeleteThis();
    }
}

} // namespace MaxStandIn

int Interface::QuickRender(const TimeValue t, Bitmap* rtarget, RendProgressCallback* prog) {
    return MaxStandIn::quickRender(t, rtarget, prog);
}

Bitmap* Interface::GetLastRenderedImage() {
    return MaxStandIn::lastRenderedImage();
}
