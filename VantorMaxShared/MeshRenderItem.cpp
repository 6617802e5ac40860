/*
 * Draws a private mesh copy through Nitrous in one solid colour. Realize fills the buffers, and
 * Display binds them, picks the colour, draws and unbinds. Both return early in the owner's view,
 * so buffers may still be unfilled when Display is reached elsewhere; its index count test covers
 * that.
 */
#include "VantorMaxShared/MeshRenderItem.h"

#include "VantorMaxShared/CustomItemBase.h"
#include "VantorMaxShared/NodeColors.h"

#include <cstring>
#include <vector>

namespace Tulmar::Vantor {

using namespace MaxSDK::Graphics;

MeshRenderItem::MeshRenderItem(const Mesh& mesh, const AColor& color, INode* owner)
    : mMesh(mesh)
    , mColor(color)
    , mOwner(owner) {
    mMaterial.Initialize();
}

void MeshRenderItem::Realize(DrawContext& dc) {
    if (isOwnersView(dc, mOwner)) {
        return;
    }
    const size_t vertexCount = size_t(mMesh.getNumVerts());
    // The buffer keeps the size it gets here, which holds because the mesh copy is not changed
    // after construction.
    if (mVertexBuffers.empty()) {
        mVertexBuffers.emplace_back();
        mVertexBuffers.front().Initialize(sizeof(Point3), vertexCount);
    }
    VertexBufferHandle& vertices = mVertexBuffers.front();
    if (unsigned char* bytes = vertices.Lock(0, vertexCount)) {
        // A raw copy works because the buffer's stride is also sizeof(Point3); if the lock fails,
        // the old contents stay.
        std::memcpy(bytes, mMesh.verts.data(), vertexCount * sizeof(Point3));
        vertices.Unlock();
    }
    if (!mIndexBuffer.IsValid()) {
        mIndexBuffer.Initialize(IndexTypeInt, size_t(mMesh.getNumFaces()) * 3);
    }
    std::vector<unsigned int> indices;
    indices.reserve(size_t(mMesh.getNumFaces()) * 3);
    for (const Face& face : mMesh.faces) {
        indices.insert(indices.end(), {face.v[0], face.v[1], face.v[2]});
    }
    mIndexBuffer.SetIndices(indices);
}

void MeshRenderItem::Display(DrawContext& dc) {
    if (isOwnersView(dc, mOwner) || mIndexBuffer.GetNumberOfIndices() == 0) {
        return;
    }
    VirtualDevice& device = dc.GetVirtualDevice();
    device.SetStreams(&mVertexBuffers);
    device.SetIndexBuffer(&mIndexBuffer);
    // Looked up on every draw, so a selection change shows without refilling buffers. State
    // colours come with alpha 1, hence the item's own alpha is put back.
    const Optional<AColor> state = mFollowsNodeState ? nodeStateColor(dc.GetCurrentNode()) : Optional<AColor>();
    mMaterial.SetColor(state ? AColor(state->r, state->g, state->b, mColor.a) : mColor);
    device.SetMaterialColor(mMaterial.GetColor());
    device.DrawPrimitive(PrimitiveTriangleList, 0, size_t(mMesh.getNumFaces()));
    // The device must not keep pointers to this item's buffers once it is gone.
    device.SetStreams(nullptr);
    device.SetIndexBuffer(nullptr);
}

void MeshRenderItem::HitTest(HitTestContext&, DrawContext& dc) {
    Display(dc);
}

} // namespace Tulmar::Vantor
