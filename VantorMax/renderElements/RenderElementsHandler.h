#pragma once

#include "VantorMax/core/RenderHost.h"
#include "VantorMax/renderElements/ElementSetup.h"

#include "max.h"

#include "tulmar/io/Path.h"

#include <vector>

namespace Tulmar::Vantor {

class RenderParams;

/// Turns the scene's render elements (or the baked node's bake elements) into render-core element records before
/// a render, keeps the light-mix layers in step with the light-select elements, and saves the element outputs
/// after the render. Main thread only.
class RenderElementsHandler final : public IRenderElementsHandler {
public:
    /// One element of the 3ds Max list and what became of it.
    struct ElementSlot {
        /// Null until the element is handed to the render core.
        IRenderElement* element = nullptr;
        /// The element's channel in the render core's frame buffer, or NOT_OWN / NO_TYPE.
        i32 number = NOT_OWN;
    };
    /// Not one of the renderer's elements, or disabled.
    static constexpr i32 NOT_OWN = -1000;
    /// The renderer's, enabled, but its set-up gave no type: nothing reached the render core.
    static constexpr i32 NO_TYPE = -2000;

    /// Does the whole conversion. `params` is the render's copy of what 3ds Max handed the renderer; `context`, the
    /// scene export's conversion context, may be null.
    RenderElementsHandler(IRenderingCore& core, ConversionContext* context, RenderParams& params);

    void saveRenderElements(bool allowed) override;

    const std::vector<ElementSlot>& slots() const { return mSlots; }
    bool isActive() const { return mActive; }
    bool isBaking() const { return mBaking; }

private:
    void convertRenderElements(const ElementSetup& setup, IMaxSettings& settings);
    void convertBakeElements(const ElementSetup& setup, INode* bakeNode, i32 width, i32 height);
    /// Hands `data` to the render core for slot `index`, or marks it NO_TYPE.
    void addToCore(i32 index, IRenderElement* element, i32& flag, RenderElementData& data, i32& added);
    void saveElementOutputs();
    void saveBakeOutputs();

    IRenderingCore* mCore;
    std::vector<ElementSlot> mSlots;
    bool mInteractive = false;
    bool mActive = true;
    bool mBaking = false;
    IRenderElementMgr* mManager = nullptr;
};

/// The bake output folder of 3ds Max's texture baking tool: the MAXScript value "RTT_Data.FileOutput_FilePath",
/// else the "FileOutput_FilePath" line of "BakeTexture.ini" in the plug-in configuration folder; empty without.
Io::Path bakeOutputDirectory();

/// Opens the help page for failed element saving; false (nothing was fixed).
bool openElementSaveHelp();

/// Light-mix layer names: the light-select element names, then the layer of all unassigned light.
inline constexpr const char16_t* REST_LAYER_NAME = u"$$rest_unassigned$$";

} // namespace Tulmar::Vantor
