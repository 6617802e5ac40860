#pragma once

#include "base/core/Accumulator.h"
#include "base/image/ChannelImage.h"
#include "base/pipeline/AsyncMixin.h"
#include "base/pipeline/IColorPlanes.h"
#include "base/pipeline/IImageInfoProvider.h"
#include "base/pipeline/OperatorMixins.h"
#include "base/pipeline/ProgressMixin.h"
#include "tulmar/io/Path.h"
#include "tulmar/thread/Locks.h"

namespace Tulmar::Vantor::Pipeline {

/// The source of the graph: loads one layered EXR file, or merges several into one image, on its own thread, and
/// serves regions of the image it shows. After each load the post-processing settings stored in the file (or
/// their defaults) are written to the settings store.
class LoadOperator : public SettingsMixin<AsyncMixin<ProgressMixin<IOperator>>>,
                     public IImageInfoProvider,
                     public IColorPlanes {
public:
    /// A constant weight for every pixel, or the name of the image's float channel of per-pixel weights.
    using Weight = Accumulator::Weight;
    using Loader = Function<Expected<ChannelImage>(const Io::Path& path)>;

    /// Without a loader, reads files with the layered EXR reader.
    explicit LoadOperator(Loader loader = {});
    ~LoadOperator() override;

    i64 getStamp() override;
    Stack<ElementInfo> getElements() override;
    Bucket getDisplayWindow() override;
    Bucket getDataWindow() override;
    OptionalColor computeColor(const String& element, const Bucket& region, f32 zoom,
                               ImageOperatorsFlags flags) override;
    OptionalMono computeMono(const String& element, const Bucket& region, f32 zoom, ImageOperatorsFlags flags) override;

    Optional<RenderElementInfo> getRenderElementInfo(const String& name) override;
    bool withColorPlanes(const Stack<String>& elements, const Bucket& region, ImageOperatorsFlags flags,
                         const Use& use) override;
    ImageCameraData getCameraData() override;
    void copyRenderAttributes(ChannelImage& target) override;

    /// Starts loading: one path opens a file, several merge. No weight means each file's "VANTOR_FB_WEIGHTS"
    /// channel; one weight serves every file; otherwise one weight per file.
    void load(Stack<Weight> weights, Stack<Io::Path> paths);
    /// The files whose image is shown.
    Stack<Io::Path> getInputPaths();
    /// What the save dialog proposes: the opened file's name with "_Post"; empty after a merge.
    String getDefaultSavePath();
    /// Writes the listed settings again from the shown image's attributes (or their defaults).
    void reapplySettings(const Stack<i32>& ids);
    /// Sets `mask` in the flags of the named elements and clears it in all others; renews the stamp.
    void setElementFlags(u32 mask, const Stack<String>& names);

protected:
    void run() override;

private:
    struct Loaded;

    Loaded loadSingle(const Io::Path& path);
    Loaded merge(const Stack<Weight>& weights, const Stack<Io::Path>& paths);
    void show(Loaded loaded);
    /// The values that `ids` take from the shown image; read under the image lock, written after it. A stored
    /// value the property registry refuses gives the default, and its reason goes to `refused` when given.
    Stack<std::pair<i32, Property>> imageSettings(const Stack<i32>& ids, Stack<String>* refused = nullptr);
    void applySettings(const Stack<std::pair<i32, Property>>& values);
    i64 nextStamp();

    Loader mLoader;

    SimpleLock mInputLock;
    Stack<Weight> mWeights;
    Stack<Io::Path> mPaths;

    SimpleLock mImageLock;
    ChannelImage mImage;
    Stack<ElementInfo> mElements;
    i64 mStamp = NO_STAMP;
    Stack<Weight> mUsedWeights;
    Stack<Io::Path> mLoadedPaths;
    String mDefaultSavePath;
};

/// The opened file's path with "_Post" before its extension ("vxr" when it has none); empty for an empty path.
String defaultSavePath(const Io::Path& path);

} // namespace Tulmar::Vantor::Pipeline
