#pragma once

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/maxApi/VantorMax.h"
#include "VantorMax/renderElements/BakeElements.h"
#include "VantorMax/renderElements/RenderElements.h"
#include "VantorMax/renderElements/RenderElementsHandler.h"

#include "max.h"

#include "tulmar/thread/MainThread.h"
#include "vantor/render/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tulmar::Vantor {

/// A started render core with the plug-in environment and a renderer object as 3ds Max's production renderer, whose
/// core instance the element handler fills; the current render-element manager starts empty.
class ElementsFixture : public testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    /// A new element of render-element class `index` (or bake-element class with `bake`), added to the current
    /// render-element manager unless `add` is false.
    RenderElementBase* newElement(i32 index, bool add = true);
    VantorBakeElement* newBakeElement(i32 index);
    IParamBlock2& blockOf(IRenderElement* element) { return *element->GetParamBlock(0); }

    /// What the error window shows: (id, text).
    std::vector<std::pair<i32, std::string>> messages() const;
    bool hasMessage(i32 id) const;
    void clearMessages();

    /// Render parameters of an offline render over the current manager at time 0.
    RenderParams& offlineParams();

    IRenderingCore& core() { return *mRenderer->getCore(); }
    MaxSettings& settings() { return mRenderer->getSettings(); }
    IFrameBuffer& frameBuffer() { return *core().getFrameBuffer(); }
    IRenderElementMgr& manager() { return *GetCurRenderElementMgr(); }

    MainThreadBinding mMainThread;
    VantorMax* mRenderer = nullptr;
    RenderParams mParams;
};

/// The index of `name` in the render-element class list.
i32 renderElementIndex(const wchar_t* name);

} // namespace Tulmar::Vantor
