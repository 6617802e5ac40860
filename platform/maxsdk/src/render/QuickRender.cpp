/*
 * Renders one frame of the current scene through a renderer plug-in, using the host's render
 * settings, and optionally writes the picture and its render elements to disk. quickRender gathers
 * settings, view and lights into a RenderCall, openRenderClose takes the renderer through Open,
 * Render and Close, and files are written only after a successful frame. A caller without a bitmap
 * of its own gets the picture in one shared frame bitmap, which stays available until it is
 * released or a render of another size replaces it. The scene's effects list is kept the same way,
 * in a function static made on first request.
 */
#include "maxsdk/RendererQuickRender.h"

#include "maxsdk/BitmapManager.h"
#include "maxsdk/INode.h"
#include "maxsdk/ParamTypes.h"
#include "maxsdk/Interface.h"
#include "maxsdk/RenderElements.h"
#include "maxsdk/SceneText.h"
#include "maxsdk/Texmap.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace MaxStandIn {

namespace {

// Hands out the slot itself by reference, so callers can fill or clear it; null means there is no
// frame bitmap.
Bitmap*& frameBitmap() {
    static Bitmap* bitmap = nullptr;
    return bitmap;
}

/// The host's frame bitmap at the output size; a bitmap of another size is replaced.
Bitmap* frameBitmapOf(const int width, const int height) {
    Bitmap*& bitmap = frameBitmap();
    if (bitmap && (bitmap->Width() != width || bitmap->Height() != height)) {
        // This clears the slot that `bitmap` refers to, so the next test sees null and creates the
        // replacement. With 640x480 held and 800x600 asked for, the old bitmap goes and a new one
        // is made.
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

/// 3ds Max's part in saving render elements: each enabled element that names a file gets a bitmap of
/// the output size before the render, which the renderer fills, and its file is written from that
/// bitmap after a successful frame. The bitmaps go again at the end.
class ElementOutputs {
public:
    ElementOutputs(IRenderElementMgr* manager, const int width, const int height) {
        // Without a manager, or with elements switched off as a whole, nothing is recorded and
        // write succeeds with no work.
        for (int i = 0; manager && manager->GetElementsActive() && i < manager->NumRenderElements(); ++i) {
            IRenderElement* element = manager->GetRenderElement(i);
            PBBitmap* output = nullptr;
            element->GetPBBitmap(output);
            // An output that already carries a bitmap is left alone, so the destructor deletes
            // only bitmaps made here.
            if (!element->IsEnabled() || !output || output->fileName.isNull() || output->bm) {
                continue;
            }
            BitmapInfo bi;
            bi.SetWidth(width);
            bi.SetHeight(height);
            bi.SetType(BMM_FLOAT_RGBA_32);
            output->bm = TheManager->Create(&bi);
            if (output->bm) {
                mOutputs.push_back(output);
            }
        }
    }
    // A copy would delete the same bitmaps a second time.
    ElementOutputs(const ElementOutputs&) = delete;
    ElementOutputs& operator=(const ElementOutputs&) = delete;
    ~ElementOutputs() {
        for (PBBitmap* output : mOutputs) {
            Bitmap* bitmap = output->bm;
            // The element outlives this object, so its pointer is cleared before the bitmap goes
            // and is not left dangling.
            output->bm = nullptr;
            bitmap->DeleteThis();
        }
    }
    /// Writes every element's file; false with `failure` set at the first that cannot be written.
    bool write(std::wstring& failure) const {
        for (PBBitmap* output : mOutputs) {
            if (!writeBitmapFile(output->bm, output->fileName.data(), failure)) {
                return false;
            }
        }
        return true;
    }

private:
    // Borrowed from the elements, which must keep these objects until this one is destroyed.
    std::vector<PBBitmap*> mOutputs;
};

void fillRendParams(Interface* ip, RendParams& rp) {
    rp.width = ip->GetRendWidth();
    rp.height = ip->GetRendHeight();
    rp.rendType = ip->GetRendType();
    rp.rendHidden = ip->GetRendHidden();
    rp.useDisplacement = ip->GetRendDisplacement();
    rp.isNetRender = ip->IsNetServer();
    rp.envMap = ip->GetUseEnvironmentMap() ? ip->GetEnvironmentMap() : nullptr;
    // Only the first atmospheric is passed on, and it is asked for only when there is at least
    // one.
    rp.atmos = ip->GetRendAtmosphere() && ip->NumAtmospheric() > 0 ? ip->GetAtmospheric(0) : nullptr;
    rp.effect = sceneEffects();
    rp.renderElementMgr = GetCurRenderElementMgr();
}

} // namespace

// A null title is recorded as an empty one, since a std::wstring cannot be built from null.
void RecordingProgress::SetTitle(const MCHAR* title) {
    mCalls.push_back(L"title " + std::wstring(title ? title : L""));
}

int RecordingProgress::Progress(const int done, const int total) {
    mCalls.push_back(L"progress " + std::to_wstring(done) + L" " + std::to_wstring(total));
    ++mProgressCalls;
    // The current call is already counted: with mAbortAt 3, calls 1 and 2 continue and the third
    // and later ones abort. Zero or a negative value never aborts.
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
    // The manager's list may already hold errors from earlier work, so only growth past this size
    // is attributed to this write.
    const size_t reported = TheManager->ioErrors().size();
    BMMRES result = bitmap->OpenOutput(&bi);
    if (result == BMMRES_SUCCESS) {
        result = bitmap->Write(&bi, BMM_SINGLEFRAME);
        // Close is paired with a successful OpenOutput only. After a failed Write it abandons the
        // output, while `result` keeps the code of Write for the message.
        bitmap->Close(&bi, result == BMMRES_SUCCESS ? BMM_CLOSE_COMPLETE : BMM_CLOSE_ABANDON);
    }
    if (result != BMMRES_SUCCESS) {
        error = L"The render output could not be written to " + std::wstring(fileName) + L" (error " +
                std::to_wstring(result);
        // 3ds Max shows what a format reported through ProcessImageIOError; without a window it joins the text.
        if (TheManager->ioErrors().size() > reported) {
            const BitmapManager::IoError& last = TheManager->ioErrors().back();
            // A code of zero or more is shown as a number, and a negative one means the entry's
            // text is used. Code 5 ends the message with ": the format reported 5).".
            error += L": " + (last.code >= 0 ? L"the format reported " + std::to_wstring(last.code) : last.text);
        }
        error += L").";
        return false;
    }
    return true;
}

// Searches depth first and stops at the first light. The root itself is not tested, and a null
// root counts as a scene without lights.
bool sceneHasLights(INode* root, const TimeValue t) {
    for (int i = 0; root && i < root->NumberOfChildren(); ++i) {
        INode* node = root->GetChildNode(i);
        // A node is judged by the object it evaluates to at time t, which may be none.
        const ObjectState& state = node->EvalWorldState(t);
        if ((state.obj && state.obj->SuperClassID() == LIGHT_CLASS_ID) || sceneHasLights(node, t)) {
            return true;
        }
    }
    return false;
}

void placeDefaultLights(const ViewParams& view, DefaultLight (&lights)[DEFAULT_LIGHT_COUNT]) {
    // A view without a positive distance uses 100, which puts the lights at (-100, 100, 0) and
    // (100, -100, 0) in view space, on opposite sides of the view's origin.
    const float distance = view.distance > 0.f ? view.distance : 100.f;
    // The positions are given relative to the view, so the inverse of the view's matrix is needed
    // to bring them into the world.
    const Matrix3 viewToWorld = Inverse(view.affineTM);
    const Point3 inView[DEFAULT_LIGHT_COUNT] = {Point3(-distance, distance, 0.f), Point3(distance, -distance, 0.f)};
    for (int i = 0; i < DEFAULT_LIGHT_COUNT; ++i) {
        lights[i].ls.color = Color(1.f, 1.f, 1.f);
        lights[i].ls.intens = i == 0 ? 1.f : 0.5f;
        lights[i].tm = Matrix3();
        lights[i].tm.SetTrans(viewToWorld.PointTransform(inView[i]));
    }
}

// Returns true only if Render succeeded and Close did not throw. `failure` must come in empty,
// because an exception from Close is described only when no earlier failure is.
bool openRenderClose(Renderer* renderer, const RenderCall& call, const std::function<Bitmap*()>& bitmapFor,
                     std::wstring& failure) {
    if (!renderer) {
        failure = L"There is no renderer to render with.";
        return false;
    }
    const HWND hwnd = GetCOREInterface()->GetMAXHWnd();
    bool rendered = false;
    try {
        if (!renderer->Open(call.scene, call.viewNode, &call.view, call.rp, hwnd, call.defaultLights,
                            call.numDefaultLights, call.prog)) {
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
        // An exception from Close fails even a finished frame, so no file is written from it.
        rendered = false;
        // An earlier failure is the more useful one to report, so it is kept.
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

// Returns 1 when the frame was rendered and, if saving is on, every recorded file was written;
// otherwise 0.
int quickRender(Renderer* renderer, TimeValue t, Bitmap* target, RendProgressCallback* prog, INode* viewNode,
                std::wstring* error) {
    std::wstring failure;
    Interface* ip = GetCOREInterface();
    // TIME_PosInfinity stands for the current time of the host.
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
    // GetBackGround needs an interval to work on; its value is not used afterwards.
    const Point3 background = ip->GetBackGround(t, valid);
    frp.background = Color(background.x, background.y, background.z);

    Bitmap* bitmap = target;
    // Saving needs the switch on, a non-empty file name and a renderer that does not ask for its
    // output to be left unsaved.
    const bool saving = ip->GetRendSaveFile() && *ip->GetRendFileName() &&
                        !RendererHasRequirement(renderer, Renderer::kRequirement_DontSaveRenderOutput);
    // Filled before the render so that the renderer finds the element bitmaps, and destroyed on
    // return, after the files are written.
    std::optional<ElementOutputs> elements;
    if (saving) {
        elements.emplace(rp.renderElementMgr, rp.width, rp.height);
    }
    DefaultLight lights[DEFAULT_LIGHT_COUNT];
    placeDefaultLights(view, lights);
    // One light anywhere in the scene turns the default lights off: the renderer then gets a null
    // array and a count of 0.
    const bool lit = sceneHasLights(ip->GetRootNode(), t);
    const RenderCall call{ip->GetRootNode(), viewNode, view, rp, frp, t, prog, lit ? nullptr : lights,
                          lit ? 0 : DEFAULT_LIGHT_COUNT};
    bool rendered = openRenderClose(
        renderer, call,
        [&]() {
            // `bitmap` is captured by reference, so a frame bitmap made here is also the one saved
            // below.
            if (!bitmap) {
                bitmap = frameBitmapOf(rp.width, rp.height);
                if (bitmap && ip->GetRendShowVFB() && !RendererHasRequirement(renderer, Renderer::kRequirement_NoVFB)) {
                    bitmap->Display(L"Rendered Frame");
                }
            }
            return bitmap;
        },
        failure);
    if (rendered && saving) {
        // The element files follow only if the main file was written. `elements` holds a value
        // whenever `saving` is true, so it can be dereferenced.
        rendered = writeBitmapFile(bitmap, ip->GetRendFileName(), failure) && elements->write(failure);
    }
    // Written on success too, where the text is empty and replaces whatever the caller's string
    // held.
    if (error) {
        *error = failure;
    }
    return rendered ? 1 : 0;
}

int quickRender(const TimeValue t, Bitmap* target, RendProgressCallback* prog, std::wstring* error) {
    return quickRender(GetCOREInterface()->GetRenderer(RS_Production, true), t, target, prog, nullptr, error);
}

// Null before the first frame bitmap is made and after a release. A render into a caller's own
// bitmap does not change it.
Bitmap* lastRenderedImage() {
    return frameBitmap();
}

// Pointers obtained earlier from lastRenderedImage are invalid after this. The slot is emptied
// before the deletion, so it never refers to a bitmap being destroyed.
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

// Makes an empty list when there is none, so a call after releaseSceneEffects starts a new one.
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

// The failure text is dropped here; callers see only 1 or 0.
int Interface::QuickRender(const TimeValue t, Bitmap* rtarget, RendProgressCallback* prog) {
    return MaxStandIn::quickRender(t, rtarget, prog);
}

Bitmap* Interface::GetLastRenderedImage() {
    return MaxStandIn::lastRenderedImage();
}
