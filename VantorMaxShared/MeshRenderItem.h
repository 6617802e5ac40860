#pragma once

#include "max.h"
#include "maxsdk/Nitrous.h"

namespace Tulmar::Vantor {

/// A mesh drawn shaded in one solid colour (camera gizmos, proxy previews), from its own copy of
/// the mesh and its own buffers. The colour follows its node's state colour (selected, frozen)
/// unless switched off; the alpha always stays the given one.
class MeshRenderItem : public MaxSDK::Graphics::ICustomRenderItem {
public:
    /// `owner` (may be null): the node through whose view the item is not drawn.
    MeshRenderItem(const ::Mesh& mesh, const AColor& color, INode* owner);

    void setOwner(INode* owner) { mOwner = owner; }
    /// Whether a selected or frozen node draws the item in its state colour (on unless switched off).
    void setFollowsNodeState(bool on) { mFollowsNodeState = on; }

    /// Fills the vertex and index buffers from the mesh copy (each buffer is made once).
    void Realize(MaxSDK::Graphics::DrawContext& dc) override;
    void Display(MaxSDK::Graphics::DrawContext& dc) override;
    size_t GetPrimitiveCount() const override { return size_t(mMesh.getNumFaces()); }
    /// Draws as Display does.
    void HitTest(MaxSDK::Graphics::HitTestContext& hc, MaxSDK::Graphics::DrawContext& dc) override;

private:
    ::Mesh mMesh;
    AColor mColor;
    INode* mOwner;
    bool mFollowsNodeState = true;
    MaxSDK::Graphics::VertexBufferHandleArray mVertexBuffers;
    MaxSDK::Graphics::IndexBufferHandle mIndexBuffer;
    MaxSDK::Graphics::SolidColorMaterialHandle mMaterial;
};

} // namespace Tulmar::Vantor
