#pragma once

// The material editor's sample slots (Interface::GetMtlSlot) and their previews. A preview renders
// through the renderer's material-editor path: a sample scene of its own (a sphere carrying the
// slot's material), render parameters flagged `inMtlEdit`, and RenderBegin/RenderEnd with
// RENDERBEGIN_IN_MEDIT over everything the sample scene holds.

#include "maxsdk/RendererQuickRender.h"

#include <string>

class Bitmap;

namespace MaxStandIn {

/// The editor's sample slots are this many pixels square.
inline constexpr int SAMPLE_SLOT_SIZE = 88;
/// The radius of the sample sphere, centred at the origin.
inline constexpr float SAMPLE_SPHERE_RADIUS = 50.f;

/// The renderer the material editor renders with: the one assigned to RS_MEdit, else the
/// production renderer (the two are locked together unless a plug-in assigns one).
Renderer* mtlEditorRenderer();

/// Renders the preview of sample slot `slot` (0..23) at `t` (TIME_PosInfinity: the current time)
/// with `renderer` into the slot's preview bitmap of `size` x `size` pixels. The sample scene is a
/// root node and one node named "Sample" holding a triangle-mesh sphere; a material in the slot is
/// the node's material, a map is shown as the diffuse map of a standard material made for the
/// render. Open gets the sample root as the scene and the sample node as the second node. Answers 1
/// on success; otherwise 0 with `error` (when given) saying why: an empty or unknown slot, no
/// renderer, a renderer that refused or failed. Nothing the sample scene made outlives the call.
int renderSampleSlot(Renderer* renderer, int slot, TimeValue t = TIME_PosInfinity, int size = SAMPLE_SLOT_SIZE,
                     RendProgressCallback* prog = nullptr, std::wstring* error = nullptr);
/// The slot's preview bitmap: what the renderer drew in the last render of the slot, also when its
/// Render then answered a failure (the editor shows it either way); null before the first render
/// and after one that failed before the renderer could draw.
Bitmap* sampleSlotPreview(int slot);
/// True when the slot holds a material or map that its preview does not show as it is now: there
/// is no preview, it shows what the slot held before, or a change message (REFMSG_CHANGE) came from
/// what it shows (or, passed on, from anything it refers to) since it was rendered. This is how the
/// editor knows which slots to render again.
bool sampleSlotOutOfDate(int slot);
/// Deletes the previews (at the end of a session or a test).
void releaseSampleSlotPreviews();

} // namespace MaxStandIn
