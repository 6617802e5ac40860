#pragma once

#include "vantor/core/IRenderingCore.h"

namespace Tulmar::Vantor {

/// The instance `Core::createInstance` makes. It holds its settings, logger and name; the scene, frame buffer,
/// statistics and distributed rendering are not part of this stand-in yet, so their accessors answer null and
/// the render operations throw Tulmar::Exception saying so.
class RenderingCore final : public IRenderingCore {
public:
    RenderingCore(SharedPtr<ISettings> settings, SharedPtr<ILogger> logger, String name);

    const String& getName() const override { return mName; }
    SharedPtr<ISettings> getSettings() const override { return mSettings; }
    SharedPtr<ILogger> getLogger() const override { return mLogger; }
    IStatistics* getStatistics() override { return nullptr; }
    IDrMaster* getMaster() override { return nullptr; }
    IDrSlave* getSlave() override { return nullptr; }
    IScene* getScene() override { return nullptr; }
    IFrameBuffer* getFrameBuffer() override { return nullptr; }
    Scheduler* getScheduler() override { return nullptr; }

    void beginInteractive() override { notBuilt(u"beginInteractive"); }
    void setStartFresh(bool) override { notBuilt(u"setStartFresh"); }
    void prepareRender() override { notBuilt(u"prepareRender"); }
    void prepareProductionRender() override { notBuilt(u"prepareProductionRender"); }
    void endInteractive() override { notBuilt(u"endInteractive"); }
    void render() override { notBuilt(u"render"); }
    void exportScene(const Io::Path&, const ISceneExportConfig&) override { notBuilt(u"exportScene"); }
    i32 getEndState() const override { notBuilt(u"getEndState"); }
    void stop() override { notBuilt(u"stop"); }
    void finishGracefully() override { notBuilt(u"finishGracefully"); }
    void stopCurrentPass() override { notBuilt(u"stopCurrentPass"); }
    bool isRendering() const override { notBuilt(u"isRendering"); }
    bool isAborted() const override { notBuilt(u"isAborted"); }
    void stopRender() override { notBuilt(u"stopRender"); }
    i32 getRenderState() const override { notBuilt(u"getRenderState"); }

    /// Nothing is held yet: no geometry, textures or elements.
    MemoryUsage getMemoryUsage() const override { return {}; }
    void onSettingsReset() override { notBuilt(u"onSettingsReset"); }
    void resetFrameBufferDisplay(i32) override { notBuilt(u"resetFrameBufferDisplay"); }
    void reapplyPostProcessing() override { notBuilt(u"reapplyPostProcessing"); }
    void onResumeSettingsChanged() override { notBuilt(u"onResumeSettingsChanged"); }
    void switchDrInterface(i32) override { notBuilt(u"switchDrInterface"); }
    void resetFurtherServices() override { notBuilt(u"resetFurtherServices"); }

    void setupMaterialPreview(const MaterialPreviewParams&, const Stack<SharedPtr<IMaterialHandle>>&) override {
        notBuilt(u"setupMaterialPreview");
    }
    void showProgress(const String&, f32) override { notBuilt(u"showProgress"); }
    SharedPtr<CameraData> getCameraData() const override { return mCamera; }
    void setCameraData(SharedPtr<CameraData> camera) override { mCamera = std::move(camera); }
    void setRenderSaver(const WeakPtr<IRenderSaver>& saver) override { mRenderSaver = saver; }
    SharedPtr<IRenderSaver> getRenderSaver() const override { return mRenderSaver.lock(); }

private:
    [[noreturn]] static void notBuilt(const char16_t* operation);

    SharedPtr<ISettings> mSettings;
    SharedPtr<ILogger> mLogger;
    String mName;
    SharedPtr<CameraData> mCamera;
    WeakPtr<IRenderSaver> mRenderSaver;
};

} // namespace Tulmar::Vantor
