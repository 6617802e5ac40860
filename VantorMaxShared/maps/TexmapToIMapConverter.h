#pragma once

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

/// Turns 3ds Max texture maps into render-core maps, caching each result. The conversion itself is
/// the texmap-conversion layer's; this header is the interface the shared layer calls.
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
        Function<void()> stopRenderCallback;
        ShadeContextSettings shadeContext;
    };

    explicit TexmapToIMapConverter(const Options& options);
    ~TexmapToIMapConverter();

    /// The render-core map of `texmap` (empty for none); the same map each time it is asked.
    SharedPtr<IMap> convert(Texmap* texmap, void* owner, bool flag);
    /// The 3ds Max map that evaluates in place of `texmap` (itself or a substituted copy).
    SharedPtr<Texmap> convertSubstituted(Texmap* texmap, void* owner);
    const Options& options() const;

private:
    struct State;
    std::unique_ptr<State> mState;
};

/// What a conversion hands the maps it converts.
struct ConversionContext {
    TexmapToIMapConverter* converter = nullptr;
    void* owner = nullptr;
    /// The names of the maps being converted, the current one last.
    Stack<String> path;
    bool flag = false;
};

} // namespace Tulmar::Vantor
