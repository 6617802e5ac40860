#pragma once

// The retained-mode viewport: render items that realise their geometry into vertex and index
// buffers and draw it through a virtual device. The stand-in's device draws nothing; it records
// every draw call with the vertices (in world space), their colours and the material colour, so a
// test sees exactly the lines, markers and meshes that render items hand the viewport.

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/Matrix3.h"
#include "maxsdk/Time.h"

#include <cstddef>
#include <vector>

class INode;
class Mesh;
class ViewExp;

namespace MaxSDK::Graphics {

enum PrimitiveType { PrimitivePointList = 0, PrimitiveLineList, PrimitiveLineStrip, PrimitiveTriangleList };
enum IndexType { IndexTypeShort = 0, IndexTypeInt };

/// Per-vertex data: bytes, `stride` per vertex.
class VertexBufferHandle {
public:
    /// Makes room for `count` vertices of `stride` bytes, copied from `data` when given.
    bool Initialize(size_t stride, size_t count = 0, const void* data = nullptr);
    bool IsValid() const { return mStride > 0; }
    size_t GetVertexStride() const { return mStride; }
    size_t GetNumberOfVertices() const { return mStride ? mBytes.size() / mStride : 0; }
    void SetNumberOfVertices(size_t count) { mBytes.resize(count * mStride); }
    /// Write access to `count` vertices from `offset` (grows the buffer); null for a bad request.
    unsigned char* Lock(size_t offset, size_t count);
    void Unlock() {}
    const unsigned char* data() const { return mBytes.data(); }

private:
    size_t mStride = 0;
    std::vector<unsigned char> mBytes;
};
using VertexBufferHandleArray = std::vector<VertexBufferHandle>;

class IndexBufferHandle {
public:
    bool Initialize(IndexType type, size_t count = 0, const void* data = nullptr);
    bool IsValid() const { return mValid; }
    IndexType GetType() const { return mType; }
    size_t GetNumberOfIndices() const { return mIndices.size(); }
    void SetIndices(const std::vector<unsigned int>& indices) { mIndices = indices; }
    unsigned int index(size_t i) const { return mIndices[i]; }

private:
    bool mValid = false;
    IndexType mType = IndexTypeShort;
    std::vector<unsigned int> mIndices;
};

struct DepthStencilState {
    bool depthEnable = true;
    bool depthWriteEnable = true;
    friend bool operator==(const DepthStencilState&, const DepthStencilState&) = default;
};

/// The streams a material needs (positions always; colours for vertex-coloured lines).
class MaterialRequiredStreams {
public:
    bool positions = true;
    bool colors = false;
};

/// A material of one colour.
class SolidColorMaterialHandle {
public:
    bool Initialize() { return true; }
    void SetColor(const AColor& color) { mColor = color; }
    AColor GetColor() const { return mColor; }

private:
    AColor mColor{1.f, 1.f, 1.f, 1.f};
};

/// The recording device. Stream 0 holds positions (a Point3 at the start of each vertex); stream 1,
/// when set, colours (an AColor at the start of each vertex).
class VirtualDevice {
public:
    struct Draw {
        PrimitiveType type;
        std::vector<Point3> points;
        std::vector<AColor> colors; // one per point when a colour stream was set
        AColor materialColor;
        DepthStencilState depthStencil;
    };

    void SetStreams(const VertexBufferHandleArray* streams) { mStreams = streams; }
    void SetIndexBuffer(const IndexBufferHandle* indices) { mIndices = indices; }
    void SetMaterialColor(const AColor& color) { mMaterialColor = color; }
    void SetWorldMatrix(const Matrix3& world) { mWorld = world; }
    const Matrix3& GetWorldMatrix() const { return mWorld; }
    DepthStencilState GetDepthStencilState() const { return mDepthStencil; }
    void SetDepthStencilState(const DepthStencilState& state) { mDepthStencil = state; }
    /// Draws `primitiveCount` primitives from element `start` (an index when an index buffer is set,
    /// else a vertex). A draw that reads past the buffers is refused (false) and not recorded.
    bool DrawPrimitive(PrimitiveType type, size_t start, size_t primitiveCount);

    const std::vector<Draw>& draws() const { return mDraws; }
    void clearDraws() { mDraws.clear(); }

private:
    const VertexBufferHandleArray* mStreams = nullptr;
    const IndexBufferHandle* mIndices = nullptr;
    AColor mMaterialColor{1.f, 1.f, 1.f, 1.f};
    Matrix3 mWorld;
    DepthStencilState mDepthStencil;
    std::vector<Draw> mDraws;
};

/// What a render item draws with: the node and time being drawn, the view's node and the device.
class DrawContext {
public:
    explicit DrawContext(VirtualDevice& device)
        : mDevice(&device) {}
    INode* GetCurrentNode() const { return mNode; }
    void SetCurrentNode(INode* node) { mNode = node; }
    TimeValue GetTime() const { return mTime; }
    void SetTime(const TimeValue t) { mTime = t; }
    INode* GetViewNode() const { return mViewNode; }
    void SetViewNode(INode* node) { mViewNode = node; }
    const Matrix3& GetWorldMatrix() const { return mDevice->GetWorldMatrix(); }
    void SetWorldMatrix(const Matrix3& world) { mDevice->SetWorldMatrix(world); }
    VirtualDevice& GetVirtualDevice() { return *mDevice; }

private:
    VirtualDevice* mDevice;
    INode* mNode = nullptr;
    INode* mViewNode = nullptr;
    TimeValue mTime = 0;
};

class HitTestContext {
public:
    bool hit = false;
};

/// A render item's own drawing, shared by reference count.
class ICustomRenderItem {
public:
    virtual ~ICustomRenderItem() = default;
    /// Builds the buffers the item draws from.
    virtual void Realize(DrawContext& dc) = 0;
    virtual void Display(DrawContext& dc) = 0;
    virtual size_t GetPrimitiveCount() const = 0;
    virtual void HitTest(HitTestContext&, DrawContext&) {}
    long AddRef() { return ++mRefs; }
    /// Deletes the item when the last reference goes.
    long Release();
    long refCount() const { return mRefs; }

private:
    long mRefs = 0;
};

// Visibility groups of render items.
inline constexpr int RenderItemVisible_Shaded = 1;
inline constexpr int RenderItemVisible_Wireframe = 2;
inline constexpr int RenderItemVisible_Gizmo = 3;

/// What identifies items that the viewport may draw as one batch: items of one strategy whose keys
/// are equal. The item's owner keeps its keys; handles only point at them.
class IConsolidationKey {
public:
    virtual ~IConsolidationKey() = default;
    virtual size_t GetHashCode() const = 0;
    virtual bool Equals(const IConsolidationKey& other) const = 0;
};

/// The stand-in's keys: a key object is equal only to itself, which its owner keeps for as long as
/// its items live.
class IdentityConsolidationKey : public IConsolidationKey {
public:
    size_t GetHashCode() const override { return reinterpret_cast<size_t>(this); }
    bool Equals(const IConsolidationKey& other) const override { return &other == this; }
};

/// How consolidated items are merged (one instance per kind of item).
class IConsolidationStrategy {
public:
    virtual ~IConsolidationStrategy() = default;
};

struct ConsolidationData {
    IConsolidationStrategy* Strategy = nullptr;
    IConsolidationKey* Key = nullptr;
};

/// A handle to a render item: it holds a reference to the item's implementation.
class RenderItemHandle {
public:
    RenderItemHandle() = default;
    RenderItemHandle(const RenderItemHandle& other);
    RenderItemHandle& operator=(const RenderItemHandle& other);
    virtual ~RenderItemHandle();
    bool IsValid() const { return mItem != nullptr; }
    int GetVisibilityGroup() const { return mGroup; }
    void SetVisibilityGroup(const int group) { mGroup = group; }
    ICustomRenderItem* GetCustomImplementation() const { return mItem; }
    /// The world matrix a decorator puts the item at; null for an undecorated item.
    const Matrix3* decoratorMatrix() const { return mHasMatrix ? &mMatrix : nullptr; }
    /// The material the item's handle carries (the stand-in's viewport draws with the item's own).
    void SetCustomMaterial(const SolidColorMaterialHandle& material) {
        mMaterial = material;
        mHasMaterial = true;
    }
    /// Null when no custom material was set.
    const SolidColorMaterialHandle* customMaterial() const { return mHasMaterial ? &mMaterial : nullptr; }
    /// The consolidation data set on the item's handle (empty when none was).
    const ConsolidationData& consolidationData() const { return mConsolidation; }

protected:
    void setItem(ICustomRenderItem* item);
    void setMatrix(const Matrix3& m) {
        mMatrix = m;
        mHasMatrix = true;
    }
    void setConsolidation(const ConsolidationData& data) { mConsolidation = data; }

private:
    ICustomRenderItem* mItem = nullptr;
    int mGroup = 0;
    Matrix3 mMatrix;
    bool mHasMatrix = false;
    SolidColorMaterialHandle mMaterial;
    bool mHasMaterial = false;
    ConsolidationData mConsolidation;
};

class CustomRenderItemHandle : public RenderItemHandle {
public:
    bool Initialize() { return true; }
    void SetCustomImplementation(ICustomRenderItem* item) { setItem(item); }
    /// Lets the viewport batch the item with others of the same strategy and an equal key (the
    /// stand-in's viewport keeps them apart but keeps the data for whoever asks).
    void SetConsolidationData(const ConsolidationData& data) { setConsolidation(data); }
};

/// An item drawn at an absolute world matrix instead of its node's.
class RenderItemHandleDecorator : public RenderItemHandle {
public:
    bool Initialize(const RenderItemHandle& item);
    void SetOffsetMatrix(const Matrix3& world) { setMatrix(world); }
};

class IRenderItemContainer {
public:
    virtual ~IRenderItemContainer() = default;
    virtual size_t GetNumberOfRenderItems() const { return mItems.size(); }
    virtual RenderItemHandle GetRenderItem(const size_t i) const { return mItems.at(i); }
    virtual void AddRenderItem(const RenderItemHandle& item) { mItems.push_back(item); }
    virtual void ClearAllRenderItems() { mItems.clear(); }

private:
    std::vector<RenderItemHandle> mItems;
};
using RenderItemHandleArray = IRenderItemContainer;

class UpdateDisplayContext {
public:
    TimeValue GetDisplayTime() const { return time; }
    TimeValue time = 0;
};

class UpdateNodeContext {
public:
    INode* GetNode() const { return node; }
    INode* node = nullptr;
};

class UpdateViewContext {
public:
    INode* GetViewNode() const { return viewNode; }
    /// The view being updated (null when the host gave none).
    ViewExp* GetView() const { return view; }
    INode* viewNode = nullptr;
    ViewExp* view = nullptr;
};

/// How mesh render items are made.
class GenerateMeshRenderItemsContext {
public:
    /// Leaves out the elements the node's display does not show.
    void RemoveInvisibleMeshElementDescriptions(INode* node);
    bool removedInvisible() const { return mRemovedInvisible; }

private:
    bool mRemovedInvisible = false;
};

inline const Interface_ID IOBJECT_DISPLAY2_INTERFACE_ID(0x471404b6, 0x71ee66a1);
inline const Interface_ID IMESH_DISPLAY2_INTERFACE_ID(0x177b2945, 0x776a1f62);

class IObjectDisplay2 : public BaseInterface {
public:
    virtual bool PrepareDisplay(const UpdateDisplayContext&) { return true; }
    virtual bool UpdatePerNodeItems(const UpdateDisplayContext&, UpdateNodeContext&, IRenderItemContainer&) {
        return false;
    }
    virtual bool UpdatePerViewItems(const UpdateDisplayContext&, UpdateNodeContext&, UpdateViewContext&,
                                    IRenderItemContainer&) {
        return false;
    }
    virtual bool RequiresSupportForLegacyDisplayMode() const { return false; }
};

/// The older (2014) object display: one update that fills the object's own container.
class IObjectDisplay : public BaseInterface {
public:
    virtual bool UpdateDisplay(TimeValue, const UpdateDisplayContext&) { return false; }
    virtual IRenderItemContainer& GetRenderItems() { return mItems; }
    virtual bool RequiresSupportForLegacyDisplayMode() const { return false; }

protected:
    IRenderItemContainer mItems;
};

class IMeshDisplay2 : public BaseInterface {
public:
    virtual bool PrepareDisplay(GenerateMeshRenderItemsContext&) { return true; }
    virtual bool GetRenderItems(GenerateMeshRenderItemsContext&, UpdateNodeContext&, IRenderItemContainer&) {
        return false;
    }
};

namespace Utilities {

/// Lines of given colours.
class SplineRenderItem : public ICustomRenderItem {
public:
    /// A strip through `count` points of one colour (closed back to the first point when `closed`).
    void AddLineStrip(const Point3* points, const AColor& color, size_t count, bool closed, bool dashed = false);
    /// A strip with one colour per point.
    void AddLineStrip(const Point3* points, const AColor* colors, size_t count, bool closed, bool dashed = false);
    /// Separate segments: `indices` pairs into `points`, one colour per point.
    void AddLineList(const Point3* points, const AColor* colors, size_t pointCount, const int* indices,
                     size_t indexCount, bool dashed = false);
    void ClearLines();
    void SetFlags(const int flags) { mFlags = flags; }
    int GetFlags() const { return mFlags; }
    void Realize(DrawContext& dc) override;
    void Display(DrawContext& dc) override;
    size_t GetPrimitiveCount() const override { return mSegments.size(); }

protected:
    // The lines as added; derived items may recolour them before Realize, as the host's vertex
    // buffer lets them.
    struct Segment {
        Point3 a, b;
        AColor ca, cb;
        bool dashed;
    };
    std::vector<Segment> mSegments;

private:
    VertexBufferHandleArray mStreams;
    IndexBufferHandle mIndices;
    int mFlags = 0;
};

/// Identifies a consolidated spline item (see IdentityConsolidationKey).
class SplineItemKey : public IdentityConsolidationKey {};
class SplineConsolidationStrategy : public IConsolidationStrategy {
public:
    static SplineConsolidationStrategy& GetInstance();
};

/// The visible edges of a mesh (not owned, read at Realize) in one colour.
class MeshEdgeRenderItem : public ICustomRenderItem {
public:
    explicit MeshEdgeRenderItem(Mesh* mesh, bool failSafe = false, bool secondaryColor = false);
    void SetColor(const AColor& color) { mColor = color; }
    AColor GetColor() const { return mColor; }
    void Realize(DrawContext& dc) override;
    void Display(DrawContext& dc) override;
    size_t GetPrimitiveCount() const override { return mEdges; }

protected:
    Mesh* mMesh;
    AColor mColor{1.f, 1.f, 1.f, 1.f};
    size_t mEdges = 0;
    VertexBufferHandleArray mStreams;
};

/// Identifies consolidated mesh-edge items (see IdentityConsolidationKey).
class MeshEdgeKey : public IdentityConsolidationKey {};
class MeshEdgeConsolidationStrategy : public IConsolidationStrategy {
public:
    static MeshEdgeConsolidationStrategy& GetInstance();
};

/// The same edges kept at one size on screen (the recording device sees the same lines).
class NoScaleMeshEdgeRenderItem : public MeshEdgeRenderItem {
public:
    using MeshEdgeRenderItem::MeshEdgeRenderItem;
};

/// Markers (points) of one type and colour.
class MarkerRenderItem : public ICustomRenderItem {
public:
    void AddMarker(const Point3& at) { mPoints.push_back(at); }
    void ClearMarkers() { mPoints.clear(); }
    void SetMarkerType(const int type) { mType = type; }
    int GetMarkerType() const { return mType; }
    void SetColor(const AColor& color) { mColor = color; }
    void Realize(DrawContext& dc) override;
    void Display(DrawContext& dc) override;
    size_t GetPrimitiveCount() const override { return mPoints.size(); }

private:
    std::vector<Point3> mPoints;
    int mType = 21;
    AColor mColor{1.f, 1.f, 1.f, 1.f};
    VertexBufferHandleArray mStreams;
};

/// The mesh's visible faces as triangles in the material's colour.
class MeshRenderItem : public ICustomRenderItem {
public:
    explicit MeshRenderItem(Mesh* mesh)
        : mMesh(mesh) {}
    void SetMaterial(const SolidColorMaterialHandle& material) { mMaterial = material; }
    void Realize(DrawContext& dc) override;
    void Display(DrawContext& dc) override;
    size_t GetPrimitiveCount() const override { return mTriangles; }

private:
    Mesh* mMesh;
    SolidColorMaterialHandle mMaterial;
    size_t mTriangles = 0;
    VertexBufferHandleArray mStreams;
};

} // namespace Utilities

/// The mesh's render items (Mesh::GenerateRenderItems): its faces in a white solid material and its
/// visible edges; a context that removed the invisible elements leaves the edge item out. The
/// items refer to `mesh`, which must outlive them.
void GenerateMeshRenderItems(Mesh& mesh, const GenerateMeshRenderItemsContext& context, IRenderItemContainer& items);

/// Whether the viewports run the retained-mode (render item) display.
class IDisplayManager {
public:
    virtual ~IDisplayManager() = default;
    virtual bool IsRetainedModeEnabled() const { return mRetained; }
    void setRetainedMode(const bool on) { mRetained = on; }

private:
    bool mRetained = true;
};
IDisplayManager* GetIDisplayManager();

} // namespace MaxSDK::Graphics

namespace MaxStandIn {

/// Draws every item of `items` as the viewport does: each at the decorator's matrix when it has one,
/// else at `nodeTM`; Realize, then Display.
void displayRenderItems(MaxSDK::Graphics::IRenderItemContainer& items, MaxSDK::Graphics::DrawContext& dc,
                        const Matrix3& nodeTM);

} // namespace MaxStandIn
