#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/io/Path.h"

namespace Tulmar::Vantor {

class IRenderingCore;

/// How a render is saved. The layered file has one layout, so there is nothing to choose yet.
struct RenderSaveOptions {
    friend bool operator==(const RenderSaveOptions&, const RenderSaveOptions&) = default;
};

/// Saves what an instance rendered: its whole frame buffer (beauty, every element and the render figures) as one
/// layered EXR file.
class IRenderSaver : public Polymorphic {
public:
    /// False when the file could not be written; the reason goes to the instance's logger.
    virtual bool save(const Io::Path& path, const RenderSaveOptions& options) = 0;

    /// A saver of `core`'s frame buffer and statistics. The instance must outlive it; the instance itself keeps
    /// its saver only weakly (`IRenderingCore::setRenderSaver`), so its owner decides how long it lives.
    static SharedPtr<IRenderSaver> create(IRenderingCore& core);
};

} // namespace Tulmar::Vantor
