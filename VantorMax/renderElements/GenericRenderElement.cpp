/*
 * Holds the parts of the element template that need no knowledge of its 3ds Max base class.
 * GenericRenderElement calls in here for a name at construction, for the common render data before
 * its own fillElementParams step, and for the copy of a channel into the output bitmap after the
 * render. The casts at the end recognise the plug-in's elements by their C++ type.
 */
#include "VantorMax/renderElements/GenericRenderElement.h"

#include "VantorMax/core/LogFunctions.h"
#include "VantorMax/core/VfbToMax.h"
#include "VantorMax/renderElements/RenderElementsHandler.h"

#include "vantor/render/ErrorMsg.h"

#include <algorithm>

namespace Tulmar::Vantor {

namespace {

/// The element kinds that are shading results and cannot go without antialiasing.
constexpr i32 SHADING_KINDS[] = {1002, 1003, 1005, 1006, 2000, 2002, 2003, 2004};

constexpr i32 MESSAGE_SHADING_ANTIALIASING = 13;
constexpr i32 MESSAGE_INTERNAL_ERROR = 3;
/// The help page of failed element saving.
constexpr i32 ELEMENT_SAVE_HELP_ID = 2001;

/// The copy of an element's channel into its output bitmap, as the element save makes it.
constexpr u32 ELEMENT_COPY_FLAGS = 14;

} // namespace

namespace ElementCommon {

MSTR uniqueElementName(const String& className) {
    MSTR name(className.toWide().c_str());
    // FALSE starts the name maker empty instead of with the scene's node names, so just element
    // names can collide. Without a manager nothing is added and the class name is returned
    // unchanged.
    NameMaker* const names = NewNameMaker(FALSE);
    if (IRenderElementMgr* const manager = GetCurRenderElementMgr()) {
        for (int i = 0; i < manager->NumRenderElements(); ++i) {
            if (IRenderElement* const element = manager->GetRenderElement(i)) {
                names->AddName(MSTR(element->ElementName()));
            }
        }
    }
    // A class name that is still free is kept as it is; just a taken one is altered.
    if (names->NameExists(name)) {
        names->MakeUniqueName(name);
    }
    names->DeleteThis();
    return name;
}

void fillCommonData(const RenderElementClassDescBase& desc, const MCHAR* name, bool filter, RenderElementData& data) {
    const i32 type = desc.coreElementType();
    const String elementName = String(name);
    data.setElementType(type);
    data.set(data.name, elementName);
    // Type 1002 with the filter off logs the error and is rendered with antialiasing, while a type
    // outside the list, such as 1004, keeps its false. The correction reaches just the render
    // data, not the element's parameter, so the message returns at each set-up until the user
    // changes the setting.
    if (!filter && std::ranges::find(SHADING_KINDS, type) != std::end(SHADING_KINDS)) {
        logError(MESSAGE_SHADING_ANTIALIASING,
                 u"Shading render element " + elementName + u" cannot have antialiasing disabled.");
        filter = true;
    }
    data.set(data.antialias, filter);
}

i32 copyToBitmap(const IFrameBuffer& frameBuffer, const i32 channel, const Bucket& region, PBBitmap* bitmap) {
    // Either level can be missing: the parameter may hold no PBBitmap, or the PBBitmap no bitmap
    // behind it. Both report the error and return 0 before anything is dereferenced.
    if (bitmap == nullptr || bitmap->bm == nullptr) {
        const String link = ErrorMsg::getFreshdeskUrl(ELEMENT_SAVE_HELP_ID);
        logErrorWithAction(MESSAGE_INTERNAL_ERROR,
                           u"Internal error: Unable to save render elements. Please report us this problem at " +
                               link + u".",
                           LogAction{[] { return openElementSaveHelp(); }, u"Go to website"}, 1);
        return 0;
    }
    return vfbToMax(frameBuffer, channel, *bitmap->bm, region, ELEMENT_COPY_FLAGS);
}

} // namespace ElementCommon

RenderElementBase* asOwnRenderElement(IRenderElement* element) {
    // Null for a null pointer and for elements of other plug-ins, so callers can test the result
    // directly.
    return dynamic_cast<RenderElementBase*>(element);
}

BakeElementBase* asOwnBakeElement(IRenderElement* element) {
    return dynamic_cast<BakeElementBase*>(element);
}

bool isOwnRenderElement(IRenderElement* element) {
    // Render and bake elements are separate instantiations of the template with no common own
    // base, so both casts have to be tried.
    return asOwnRenderElement(element) != nullptr || asOwnBakeElement(element) != nullptr;
}

} // namespace Tulmar::Vantor
