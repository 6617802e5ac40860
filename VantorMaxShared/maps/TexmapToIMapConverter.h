#pragma once

#include "VantorMaxShared/TexmapChecks.h"

#include "max.h"

#include "tulmar/core/Base.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/math/Vector2.h"
#include "vantor/scene/IMap.h"

#include <memory>

namespace Tulmar::Vantor {

/// Turns 3ds Max texture maps into render-core maps, caching each result. A map is tried in turn as
/// one of the system's map holders (IMapHolder), through the native dispatch, and otherwise wrapped
/// in the generic adapter (TexmapToVantorMap), which evaluates the 3ds Max map itself, possibly on a
/// substituted copy of its tree.
///
/// `convert` and `convertSubstituted` may be called from several threads at once. Each cache has its
/// own reader-writer lock, never held while a map converts. One thread converts a map while other
/// workers asking for it wait for its result; only the main thread, which never waits for workers,
/// may convert it beside them, and then both answer the first result cached. The work on 3ds Max objects that
/// substitution needs (copying, updating and preparing the copy) runs on the main thread: a worker
/// hands it over and waits, so a main thread that waits on converting workers must pump its queue.
/// A converter lives for one export or one local update; its caches never shrink.
class TexmapToIMapConverter : public Noncopyable {
public:
    /// What the shade contexts of evaluated 3ds Max maps are given.
    struct ShadeContextSettings {
        RenderGlobalContext* globalContext = nullptr;
        u8 flags = 0;
        u8 projection = 0;
        f32 nearRange = 0.f;
        f32 farRange = 100.f;
        f32 value = 0.f;
        Vector2 regionMin{0.f, 0.f};
        Vector2 regionMax{640.f, 480.f};
    };

    struct Options {
        TimeValue time = 0;
        bool interactive = true;
        bool inMaterialEditor = false;
        /// Native conversion of standard maps, and parameter-block snapshots into exportable maps.
        bool nativeStandardMaps = false;
        bool substituteMaps = true;
        Function<void(i32 kind, i32 code, void* owner, String message)> warningCallback;
        /// When set, every generic adapter watches the bitmaps of its tree and calls it with the
        /// file name of a bitmap that 3ds Max releases.
        Function<void(String fileName)> stopRenderCallback;
        ShadeContextSettings shadeContext;
    };

    explicit TexmapToIMapConverter(const Options& options);
    ~TexmapToIMapConverter();

    /// The render-core map of `texmap` (empty for none); the same map each time it is asked. `owner`
    /// and `flag` are handed unchanged to the conversion context (the owner also to warnings).
    SharedPtr<IMap> convert(Texmap* texmap, void* owner, bool flag);
    /// The 3ds Max map that evaluates in place of `texmap` (itself, brought up to date, or a
    /// substituted copy prepared for rendering); empty for none. Cached like `convert`.
    SharedPtr<Texmap> convertSubstituted(Texmap* texmap, void* owner);
    /// The map holder's own map or the native conversion of `texmap`; empty when neither gives one.
    /// Not cached.
    SharedPtr<IMap> convertOwnOrNative(Texmap* texmap, void* owner, bool flag);
    const Options& options() const;

private:
    /// The substitution (or, without one, the update) of `texmap`'s tree; main thread only.
    SharedPtr<Texmap> substituteOrUpdate(Texmap* texmap, void* owner);

    struct State;
    class ConversionClaim;
    std::unique_ptr<State> mState;
};

/// What a conversion hands the maps it converts. Warnings of the conversion (the normal-map check)
/// are suppressed in a material-editor conversion, sent only when `flag` is set, and go to the
/// converter's warning callback (level 1 as kind 0) for the owner.
struct ConversionContext final : MapConversionWarnings {
    ConversionContext(TexmapToIMapConverter* converter, void* owner, Stack<String> path, bool flag)
        : converter(converter)
        , owner(owner)
        , path(std::move(path))
        , flag(flag) {}

    bool warningsSuppressed() const override;
    bool warningsEnabled() const override { return flag; }
    const Stack<String>& mapNames() const override { return path; }
    void logMessage(i32 level, i32 kind, const String& text) override;

    TexmapToIMapConverter* converter = nullptr;
    void* owner = nullptr;
    /// The names of the maps being converted, the current one last.
    Stack<String> path;
    bool flag = false;
};

/// The name of a map as conversion paths and warnings show it.
String texmapName(Texmap* texmap);

} // namespace Tulmar::Vantor
