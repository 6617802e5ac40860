#pragma once

#include "maxsdk/FunctionPublishing.h"

class Bitmap;

#define IMATERIAL_BROWSER_ENTRY_INFO_INTERFACE Interface_ID(0x5e19378b, 0x55535e13)
#define IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID Interface_ID(0x5537445b, 0x70a97e02)
#define IMTLRENDER_COMPATIBILITY_RENDERER_INTERFACEID Interface_ID(0x25d24114, 0x0dbe505f)

/// How a material or map class appears in the material browser. A class descriptor answers it for
/// its id when its classes are to be listed under their own entry and category.
class IMaterialBrowserEntryInfo : public FPStaticInterface {
public:
    Interface_ID GetID() override { return IMATERIAL_BROWSER_ENTRY_INFO_INTERFACE; }
    virtual const MCHAR* GetEntryName() const = 0;
    /// The browser group, such as "Materials\\Standard"; an empty text for the default group.
    virtual const MCHAR* GetEntryCategory() const = 0;
    virtual bool HasEntryThumbnail() const { return false; }
    /// Only asked when HasEntryThumbnail answers true.
    virtual Bitmap* GetEntryThumbnail() const { return nullptr; }
};

/// Published by a material or map class descriptor: which renderers the class works with.
class IMtlRender_Compatibility_MtlBase : public FPStaticInterface {
public:
    virtual bool IsCompatibleWithRenderer(ClassDesc& rendererClassDesc) = 0;
};

/// Published by a renderer's class descriptor: which material and map classes it renders.
class IMtlRender_Compatibility_Renderer : public FPStaticInterface {
public:
    virtual bool IsCompatibleWithMtlBase(ClassDesc& mtlBaseClassDesc) = 0;
};
