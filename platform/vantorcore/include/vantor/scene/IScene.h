#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/math/ColorOrMap.h"
#include "tulmar/math/ExcludedNodes.h"
#include "tulmar/thread/Locks.h"
#include "vantor/scene/CameraData.h"
#include "vantor/scene/IGeometryGroup.h"
#include "vantor/scene/Lights.h"
#include "vantor/scene/Sun.h"

#include <map>
#include <unordered_map>

namespace Tulmar::Vantor {

class IMaterialHandle;

/// Everything an export hands the render core, kept so that it can be read back: geometry groups with their
/// instances, lights, suns, environment, media and the camera. Its own lists may be changed from several export
/// threads at once; each geometry group (with its instances) is filled by one thread at a time.
class IScene : public Object {
public:
    struct SunEntry {
        Sun sun;
        OpaqueHandle node;
    };

    SharedPtr<IGeometryGroup> createGeometryGroup(i32 seed, bool flag);
    /// Removes the first group made with the seed; false when there is none.
    bool removeObject(i32 seed);
    bool removeObject(const IGeometryGroup& group);
    Stack<SharedPtr<IGeometryGroup>> geometryGroups() const;

    /// Replaces the node's light shader.
    void addLightShader(OpaqueHandle node, SharedPtr<ILightShader> light);
    bool removeLightShader(const OpaqueHandle& node);
    SharedPtr<ILightShader> lightShader(const OpaqueHandle& node) const;
    i32 lightShaderCount() const;
    /// The light shaders that belong to nodes, in no particular order.
    Stack<SharedPtr<ILightShader>> lightShaders() const;
    /// The nodes that own light shaders, in no particular order.
    Stack<OpaqueHandle> lightShaderNodes() const;
    /// Light shaders that belong to no node (the host's default lights), in the order added.
    void addUnownedLightShader(SharedPtr<ILightShader> light);
    void clearUnownedLightShaders();
    Stack<SharedPtr<ILightShader>> unownedLightShaders() const;

    void addSun(const Sun& sun, OpaqueHandle node);
    /// Removes the first sun added with this data and node; false when there is none.
    bool removeSun(const Sun& sun, const OpaqueHandle& node);
    Stack<SunEntry> suns() const;

    /// Slot -1 is the main environment; 0 and up are further slots (reflection, refraction, multiple maps).
    void setEnvironment(i32 slot, const ColorOrMap& environment);
    Optional<ColorOrMap> environment(i32 slot) const;
    void clearEnvironment();
    /// Null removes it.
    void setGlobalVolumeMaterial(SharedPtr<IMaterialHandle> material);
    SharedPtr<IMaterialHandle> globalVolumeMaterial() const;
    void clearAtmospherics();
    void addAtmospheric(SharedPtr<IVolumeShader> atmospheric);
    Stack<SharedPtr<IVolumeShader>> atmospherics() const;

    void setBakeNodes(Stack<OpaqueHandle> nodes);
    Stack<OpaqueHandle> bakeNodes() const;
    /// The world box of every instance's geometry (its first transform sample).
    AxisBox boundingBox() const;
    void setFallbackLight(Optional<FallbackLight> light);
    Optional<FallbackLight> fallbackLight() const;

    void setCameraData(const CameraData& camera);
    CameraData cameraData() const;
    /// The camera back to its defaults.
    void resetCamera();
    /// Only nodes that pass are rendered, unless the camera bakes (bake cameras render their own objects).
    void setRenderSelectedFilter(Optional<ExcludedNodes> filter, bool keepPrevious);
    Optional<ExcludedNodes> renderSelectedFilter() const;
    bool keepPreviousRenderSelected() const;
    bool isRendered(const OpaqueHandle& node) const;

private:
    mutable SimpleLock mLock;
    Stack<SharedPtr<IGeometryGroup>> mGroups;
    std::unordered_map<OpaqueHandle, SharedPtr<ILightShader>> mLights;
    Stack<SharedPtr<ILightShader>> mUnownedLights;
    Stack<SunEntry> mSuns;
    std::map<i32, ColorOrMap> mEnvironment;
    SharedPtr<IMaterialHandle> mGlobalVolumeMaterial;
    Stack<SharedPtr<IVolumeShader>> mAtmospherics;
    Stack<OpaqueHandle> mBakeNodes;
    Optional<FallbackLight> mFallbackLight;
    CameraData mCamera;
    Optional<ExcludedNodes> mRenderSelected;
    bool mKeepPrevious = false;
};

} // namespace Tulmar::Vantor
