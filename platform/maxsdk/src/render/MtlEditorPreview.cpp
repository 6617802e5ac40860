#include "maxsdk/MtlEditorPreview.h"

#include "maxsdk/BitmapManager.h"
#include "maxsdk/ControlTransform.h"
#include "maxsdk/INode.h"
#include "maxsdk/Interface.h"
#include "maxsdk/ObjectTri.h"
#include "maxsdk/SceneText.h"
#include "maxsdk/StdMtls.h"
#include "maxsdk/Texmap.h"

#include <array>
#include <cmath>
#include <exception>
#include <numbers>
#include <utility>

namespace MaxStandIn {

namespace {

constexpr int SPHERE_SEGMENTS = 16;
constexpr int SPHERE_RINGS = 8;
/// The sample camera looks down -z at the sphere from this far above its centre.
constexpr float SAMPLE_VIEW_DISTANCE = 150.f;

std::array<Bitmap*, NUM_MATERIAL_SLOTS>& previews() {
    static std::array<Bitmap*, NUM_MATERIAL_SLOTS> bitmaps{};
    return bitmaps;
}

/// What each preview shows, watched without keeping it alive: a change message from it (or passed
/// on from anything it refers to) puts the preview out of date.
class PreviewWatcher : public ReferenceMaker {
public:
    int NumRefs() override { return NUM_MATERIAL_SLOTS; }
    RefTargetHandle GetReference(const int i) override { return inRange(i) ? shown[size_t(i)] : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        if (inRange(i)) {
            shown[size_t(i)] = target;
        }
    }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, const RefMessage message,
                               BOOL) override {
        for (size_t i = 0; message == REFMSG_CHANGE && i < shown.size(); ++i) {
            if (shown[i] == target) {
                changed[i] = true;
            }
        }
        return REF_SUCCEED;
    }

    std::array<ReferenceTarget*, NUM_MATERIAL_SLOTS> shown{};
    std::array<bool, NUM_MATERIAL_SLOTS> changed{};

private:
    static bool inRange(const int i) { return i >= 0 && i < NUM_MATERIAL_SLOTS; }
};

PreviewWatcher& watcher() {
    // Lives as long as the process, as the previews it watches may.
    static PreviewWatcher* const instance = new PreviewWatcher();
    return *instance;
}

/// A UV sphere: one vertex at each pole, rings of segments in between.
TriObject* newSampleSphere() {
    TriObject* sphere = CreateNewTriObject();
    Mesh& mesh = sphere->GetMesh();
    const int ringVerts = (SPHERE_RINGS - 1) * SPHERE_SEGMENTS;
    mesh.setNumVerts(ringVerts + 2);
    mesh.setNumFaces(2 * SPHERE_SEGMENTS * (SPHERE_RINGS - 1));
    const int top = ringVerts;
    const int bottom = ringVerts + 1;
    mesh.setVert(top, 0.f, 0.f, SAMPLE_SPHERE_RADIUS);
    mesh.setVert(bottom, 0.f, 0.f, -SAMPLE_SPHERE_RADIUS);
    for (int ring = 1; ring < SPHERE_RINGS; ++ring) {
        const float polar = std::numbers::pi_v<float> * float(ring) / float(SPHERE_RINGS);
        for (int seg = 0; seg < SPHERE_SEGMENTS; ++seg) {
            const float around = 2.f * std::numbers::pi_v<float> * float(seg) / float(SPHERE_SEGMENTS);
            mesh.setVert((ring - 1) * SPHERE_SEGMENTS + seg, SAMPLE_SPHERE_RADIUS * std::sin(polar) * std::cos(around),
                         SAMPLE_SPHERE_RADIUS * std::sin(polar) * std::sin(around),
                         SAMPLE_SPHERE_RADIUS * std::cos(polar));
        }
    }
    const auto at = [](const int ring, const int seg) { return ring * SPHERE_SEGMENTS + seg % SPHERE_SEGMENTS; };
    int face = 0;
    for (int seg = 0; seg < SPHERE_SEGMENTS; ++seg) {
        mesh.faces[size_t(face++)].setVerts(top, at(0, seg), at(0, seg + 1));
        mesh.faces[size_t(face++)].setVerts(bottom, at(SPHERE_RINGS - 2, seg + 1), at(SPHERE_RINGS - 2, seg));
        for (int ring = 0; ring + 1 < SPHERE_RINGS - 1; ++ring) {
            mesh.faces[size_t(face++)].setVerts(at(ring, seg), at(ring + 1, seg), at(ring + 1, seg + 1));
            mesh.faces[size_t(face++)].setVerts(at(ring, seg), at(ring + 1, seg + 1), at(ring, seg + 1));
        }
    }
    for (Face& f : mesh.faces) {
        f.setSmGroup(1);
    }
    return sphere;
}

/// The material the sample sphere shows for what the slot holds; null when a map cannot be shown
/// (no standard material class is registered) or the slot holds neither a material nor a map.
Mtl* sampleMaterial(MtlBase* thing) {
    if (auto* mtl = dynamic_cast<Mtl*>(thing)) {
        return mtl;
    }
    auto* map = dynamic_cast<Texmap*>(thing);
    if (!map) {
        return nullptr;
    }
    auto* made = static_cast<Animatable*>(GetCOREInterface()->CreateInstance(MATERIAL_CLASS_ID, DMTL_CLASS_ID));
    auto* standard = dynamic_cast<StdMat2*>(made);
    if (!standard) {
        if (made) {
            made->DeleteThis();
        }
        return nullptr;
    }
    standard->SetSubTexmap(int(standard->StdIDToChannel(ID_DI)), map);
    return standard;
}

/// The sample scene: a root of its own with the sample node; deleting the root releases it all. The
/// editor holds the root by a reference, so a renderer that references the scene and lets go of it
/// again during the render does not delete it.
class SampleScene : public ReferenceMaker {
public:
    explicit SampleScene(MtlBase* thing)
        : mSample(new INode()) {
        ReplaceReference(0, new INode());
        mRoot->makeRoot();
        mSample->SetName(L"Sample");
        mSample->SetTMController(NewDefaultMatrix3Controller());
        mRoot->AttachChild(mSample, FALSE);
        mSample->SetObjectRef(newSampleSphere());
        mSample->SetMtl(sampleMaterial(thing));
    }
    SampleScene(const SampleScene&) = delete;
    SampleScene& operator=(const SampleScene&) = delete;
    ~SampleScene() override { DeleteAllRefsFromMe(); }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(const int i) override { return i == 0 ? mRoot : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i == 0) {
            mRoot = static_cast<INode*>(target);
        }
    }

    INode* root() const { return mRoot; }
    INode* sample() const { return mSample; }

private:
    INode* mRoot = nullptr;
    INode* mSample;
};

/// Calls RenderBegin (with the material-editor flag) or RenderEnd on everything it visits.
class RenderBracket : public RefEnumProc {
public:
    /// Runs over everything under `root`; false with `failure` set (when still empty) when an object
    /// raised an exception, which ends the enumeration.
    static bool run(INode* root, const TimeValue t, const bool begin, std::wstring& failure) {
        RenderBracket bracket(t, begin);
        try {
            root->EnumRefHierarchy(bracket);
            return true;
        } catch (const std::exception& e) {
            if (failure.empty()) {
                failure = std::wstring(begin ? L"RenderBegin" : L"RenderEnd") + L" failed: " + fromUtf8(e.what());
            }
        } catch (...) {
            if (failure.empty()) {
                failure = std::wstring(begin ? L"RenderBegin" : L"RenderEnd") + L" failed with an unknown exception.";
            }
        }
        return false;
    }

    int proc(ReferenceMaker* maker) override {
        if (mBegin) {
            maker->RenderBegin(mT, RENDERBEGIN_IN_MEDIT);
        } else {
            maker->RenderEnd(mT);
        }
        return REF_ENUM_CONTINUE;
    }

private:
    RenderBracket(const TimeValue t, const bool begin)
        : mT(t)
        , mBegin(begin) {}

    TimeValue mT;
    bool mBegin;
};

/// The slot's preview bitmap at `size`; a bitmap of another size is replaced.
Bitmap* previewOf(const int slot, const int size) {
    Bitmap*& bitmap = previews()[size_t(slot)];
    if (bitmap && (bitmap->Width() != size || bitmap->Height() != size)) {
        bitmap->DeleteThis();
        bitmap = nullptr;
    }
    if (!bitmap) {
        BitmapInfo bi;
        bi.SetWidth(size);
        bi.SetHeight(size);
        bi.SetType(BMM_FLOAT_RGBA_32);
        bitmap = TheManager->Create(&bi);
    }
    return bitmap;
}

void releasePreview(const int slot) {
    if (slot < 0 || slot >= NUM_MATERIAL_SLOTS) {
        return;
    }
    if (Bitmap* old = std::exchange(previews()[size_t(slot)], nullptr)) {
        old->DeleteThis();
    }
    watcher().ReplaceReference(slot, nullptr, FALSE);
}

} // namespace

Renderer* mtlEditorRenderer() {
    Interface* ip = GetCOREInterface();
    Renderer* own = ip->GetRenderer(RS_MEdit, false);
    return own ? own : ip->GetRenderer(RS_Production, false);
}

int renderSampleSlot(Renderer* renderer, const int slot, TimeValue t, const int size, RendProgressCallback* prog,
                     std::wstring* error) {
    std::wstring failure;
    Interface* ip = GetCOREInterface();
    MtlBase* thing = ip->GetMtlSlot(slot);
    if (slot < 0 || slot >= NUM_MATERIAL_SLOTS) {
        failure = L"There is no sample slot " + std::to_wstring(slot) + L".";
    } else if (!thing) {
        failure = L"Sample slot " + std::to_wstring(slot) + L" holds no material or map.";
    } else if (!renderer) {
        failure = L"There is no renderer to render the sample slot with.";
    } else if (size < 1) {
        failure = L"A sample slot preview needs at least one pixel.";
    }
    if (!failure.empty()) {
        releasePreview(slot);
        if (error) {
            *error = failure;
        }
        return 0;
    }
    if (t == TIME_PosInfinity) {
        t = ip->GetTime();
    }
    const SampleScene scene(thing);
    ViewParams view;
    view.affineTM.SetTrans(Point3(0.f, 0.f, -SAMPLE_VIEW_DISTANCE));
    view.distance = SAMPLE_VIEW_DISTANCE;
    RendParams rp;
    rp.inMtlEdit = TRUE;
    rp.width = size;
    rp.height = size;
    FrameRendParams frp;
    frp.regxmax = size;
    frp.regymax = size;
    // The sample scene has no light of its own: the material editor lights it with the default lights.
    DefaultLight lights[DEFAULT_LIGHT_COUNT];
    placeDefaultLights(view, lights);
    const RenderCall call{scene.root(), scene.sample(), view, rp, frp, t, prog, lights, DEFAULT_LIGHT_COUNT};
    // The renderer draws once it has the bitmap, which it gets only after a successful Open.
    bool drawing = false;
    bool rendered = RenderBracket::run(scene.root(), t, true, failure) && openRenderClose(
                                                                              renderer, call,
                                                                              [&] {
                                                                                  drawing = true;
                                                                                  return previewOf(slot, size);
                                                                              },
                                                                              failure);
    // Whatever began gets its end, also after a failure.
    rendered = RenderBracket::run(scene.root(), t, false, failure) && rendered;
    if (!drawing) {
        releasePreview(slot);
    } else {
        // What changed while the preview rendered is in it.
        watcher().ReplaceReference(slot, thing, FALSE);
        watcher().changed[size_t(slot)] = false;
    }
    if (error) {
        *error = failure;
    }
    return rendered ? 1 : 0;
}

bool sampleSlotOutOfDate(const int slot) {
    MtlBase* thing = GetCOREInterface()->GetMtlSlot(slot);
    PreviewWatcher& watched = watcher();
    return thing &&
           (!previews()[size_t(slot)] || watched.shown[size_t(slot)] != thing || watched.changed[size_t(slot)]);
}

Bitmap* sampleSlotPreview(const int slot) {
    return slot >= 0 && slot < NUM_MATERIAL_SLOTS ? previews()[size_t(slot)] : nullptr;
}

void releaseSampleSlotPreviews() {
    for (int slot = 0; slot < NUM_MATERIAL_SLOTS; ++slot) {
        releasePreview(slot);
    }
}

} // namespace MaxStandIn
