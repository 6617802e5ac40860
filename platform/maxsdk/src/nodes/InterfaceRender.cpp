/*
 * Keeps the scene's render settings in a single state object, built on first use, and serves them
 * through Interface. Plain values are copied in and out, while renderers, maps, materials, the
 * shadow generator and atmospherics are held as references: their setters go through
 * ReplaceReference, which stores the target by way of the state's SetReference. Fixed slots live
 * in an array and atmospherics in a vector behind it, with one running index across both. A size,
 * pixel aspect or slot number out of range is ignored, and the former value stays.
 */
#include "maxsdk/Interface.h"

#include "maxsdk/LightAtmospheric.h"
#include "maxsdk/LightShadow.h"
#include "maxsdk/MtlBase.h"
#include "maxsdk/Renderer.h"
#include "maxsdk/Texmap.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr int RENDERER_SLOTS = 3;
constexpr int ENV_MAP_REF = RENDERER_SLOTS;
constexpr int SHADOW_REF = ENV_MAP_REF + 1;
constexpr int MTL_SLOT_REF = SHADOW_REF + 1;
// The fixed indexes follow one another: renderers 0 to 2, environment map 3, shadow type 4, editor
// slots from 5. Atmospherics start at 5 + NUM_MATERIAL_SLOTS and must stay last, since only their
// number varies.
constexpr int ATMOS_REF = MTL_SLOT_REF + NUM_MATERIAL_SLOTS;

/// The rendering settings of the scene. References: the renderer slots, the environment map, the
/// global shadow type, the material editor slots, then the atmospherics in order.
class RenderState : public ReferenceMaker {
public:
    int NumRefs() override { return ATMOS_REF + int(atmospherics.size()); }
    RefTargetHandle GetReference(const int i) override {
        if (i >= 0 && i < ATMOS_REF) {
            return slots[size_t(i)];
        }
        // An index below zero or past the last atmospheric gives null, so a caller may probe
        // without checking NumRefs first.
        return i >= ATMOS_REF && i < NumRefs() ? atmospherics[size_t(i - ATMOS_REF)] : nullptr;
    }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i >= 0 && i < ATMOS_REF) {
            slots[size_t(i)] = target;
        } else if (i >= ATMOS_REF && i < NumRefs()) {
            // Only atmospherics are held here.
            atmospherics[size_t(i - ATMOS_REF)] = static_cast<Atmospheric*>(target);
        }
    }

    std::array<ReferenceTarget*, ATMOS_REF> slots{};
    std::vector<Atmospheric*> atmospherics;
    int width = 640;
    int height = 480;
    float pixelAspect = 1.f;
    BOOL showVFB = TRUE;
    int type = RENDTYPE_NORMAL;
    BOOL saveFile = FALSE;
    std::wstring fileName;
    BOOL hidden = FALSE;
    BOOL atmosphere = TRUE;
    BOOL displacement = TRUE;
    Point3 background{0.f, 0.f, 0.f};
    BOOL useEnvironmentMap = TRUE;
};

RenderState& renderState() {
    // The object is allocated and not deleted, so no destructor releases its references during
    // static destruction at exit.
    static RenderState* const state = new RenderState();
    return *state;
}

/// A new object of the first registered renderer class; null when there is none.
Renderer* newRenderer(Interface* ip) {
    ClassDirectory& classes = ip->GetDllDir().ClassDir();
    for (int i = 0; i < classes.Count(); ++i) {
        ClassDesc* cd = classes[i]->CD();
        if (cd->SuperClassID() != RENDERER_CLASS_ID) {
            continue;
        }
        auto* made = static_cast<Animatable*>(cd->Create(FALSE));
        // The class descriptor's word is not enough for the downcast: the made object is asked for
        // its super class too. One that answers differently is deleted and the search moves on to
        // the next class.
        if (made && made->SuperClassID() == RENDERER_CLASS_ID) {
            return static_cast<Renderer*>(made);
        }
        if (made) {
            made->DeleteThis();
        }
    }
    return nullptr;
}

} // namespace

Renderer* Interface::GetRenderer(const RenderSettingID id, const bool create) {
    if (id < 0 || id >= RENDERER_SLOTS) {
        return nullptr;
    }
    RenderState& state = renderState();
    // A renderer is made only for an empty slot and only when asked for. If no renderer class is
    // registered the slot stays empty and the result is null, even with create set.
    if (!state.slots[size_t(id)] && create) {
        if (Renderer* made = newRenderer(this)) {
            state.ReplaceReference(id, made);
        }
    }
    return static_cast<Renderer*>(state.slots[size_t(id)]);
}

void Interface::AssignRenderer(const RenderSettingID id, Renderer* renderer) {
    if (id >= 0 && id < RENDERER_SLOTS) {
        renderState().ReplaceReference(id, renderer);
    }
}

int Interface::GetRendWidth() {
    return renderState().width;
}

void Interface::SetRendWidth(const int width) {
    if (width > 0) {
        renderState().width = width;
    }
}

int Interface::GetRendHeight() {
    return renderState().height;
}

void Interface::SetRendHeight(const int height) {
    if (height > 0) {
        renderState().height = height;
    }
}

float Interface::GetRendImageAspect() {
    const RenderState& state = renderState();
    // Width and height are converted before dividing, so the ratio keeps its fraction: the default
    // 640 by 480 with pixel aspect 1 gives about 1.333. The height cannot be zero, as
    // SetRendHeight takes only positive values.
    return float(state.width) / float(state.height) * state.pixelAspect;
}

float Interface::GetRendApect() {
    return renderState().pixelAspect;
}

void Interface::SetRendApect(const float aspect) {
    if (aspect > 0.f) {
        renderState().pixelAspect = aspect;
    }
}

BOOL Interface::GetRendShowVFB() {
    return renderState().showVFB;
}

void Interface::SetRendShowVFB(const BOOL on) {
    renderState().showVFB = on;
}

int Interface::GetRendType() {
    return renderState().type;
}

void Interface::SetRendType(const int type) {
    renderState().type = type;
}

BOOL Interface::GetRendSaveFile() {
    return renderState().saveFile;
}

void Interface::SetRendSaveFile(const BOOL on) {
    renderState().saveFile = on;
}

const MCHAR* Interface::GetRendFileName() {
    // The pointer leads into the stored string, so it is good only until the next SetRendFileName.
    return renderState().fileName.c_str();
}

void Interface::SetRendFileName(const MCHAR* name) {
    renderState().fileName = name ? name : L"";
}

BOOL Interface::GetRendHidden() {
    return renderState().hidden;
}

void Interface::SetRendHidden(const BOOL on) {
    renderState().hidden = on;
}

BOOL Interface::GetRendAtmosphere() {
    return renderState().atmosphere;
}

void Interface::SetRendAtmosphere(const BOOL on) {
    renderState().atmosphere = on;
}

BOOL Interface::GetRendDisplacement() {
    return renderState().displacement;
}

void Interface::SetRendDisplacement(const BOOL on) {
    renderState().displacement = on;
}

// The colour is one constant for the whole animation: the time is ignored and the caller's
// validity interval is left as it came.
Point3 Interface::GetBackGround(TimeValue, Interval&) {
    return renderState().background;
}

void Interface::SetBackGround(TimeValue, const Point3 color) {
    renderState().background = color;
}

BOOL Interface::GetUseEnvironmentMap() {
    return renderState().useEnvironmentMap;
}

void Interface::SetUseEnvironmentMap(const BOOL on) {
    renderState().useEnvironmentMap = on;
}

Texmap* Interface::GetEnvironmentMap() {
    // Only maps are held in this slot.
    return static_cast<Texmap*>(renderState().slots[ENV_MAP_REF]);
}

void Interface::SetEnvironmentMap(Texmap* map) {
    renderState().ReplaceReference(ENV_MAP_REF, map);
}

int Interface::NumAtmospheric() {
    return int(renderState().atmospherics.size());
}

Atmospheric* Interface::GetAtmospheric(const int i) {
    return i >= 0 && i < NumAtmospheric() ? renderState().atmospherics[size_t(i)] : nullptr;
}

void Interface::AddAtmosphere(Atmospheric* atmos) {
    if (!atmos) {
        return;
    }
    RenderState& state = renderState();
    // The empty entry must come first. It raises NumRefs by one, and SetReference ignores an index
    // beyond that count. With two atmospherics present, the new one gets index ATMOS_REF + 2.
    state.atmospherics.push_back(nullptr);
    state.ReplaceReference(state.NumRefs() - 1, atmos);
}

void Interface::DeleteAtmosphere(const int i) {
    if (i < 0 || i >= NumAtmospheric()) {
        return;
    }
    RenderState& state = renderState();
    // The reference is dropped while the index still names this entry. Erasing first would move
    // the next atmospheric into its place, and that one would lose its reference instead. After
    // the erase, later atmospherics move down by one index.
    state.DeleteReference(ATMOS_REF + i);
    state.atmospherics.erase(state.atmospherics.begin() + i);
}

ShadowType* Interface::GetGlobalShadowGenerator() {
    return static_cast<ShadowType*>(renderState().slots[SHADOW_REF]);
}

void Interface::SetGlobalShadowGenerator(ShadowType* generator) {
    renderState().ReplaceReference(SHADOW_REF, generator);
}

MtlBase* Interface::GetMtlSlot(const int slot) {
    if (slot < 0 || slot >= NUM_MATERIAL_SLOTS) {
        return nullptr;
    }
    // Only materials and maps are held in these slots.
    return static_cast<MtlBase*>(renderState().slots[size_t(MTL_SLOT_REF + slot)]);
}

void Interface::PutMtlToMtlEditor(MtlBase* mtl, const int slot) {
    if (slot >= 0 && slot < NUM_MATERIAL_SLOTS) {
        renderState().ReplaceReference(MTL_SLOT_REF + slot, mtl);
    }
}
