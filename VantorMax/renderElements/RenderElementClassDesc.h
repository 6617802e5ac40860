#pragma once

#include "VantorMaxShared/ClassDesc.h"

#include "max.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"

#include <new>
#include <string>

namespace Tulmar::Vantor {

/// One parameter of a bake element as 3ds Max's render-to-texture tools list it.
struct BakeParamRecord {
    /// 1 check box (bool), 2 integer, 3 float.
    i32 type = 0;
    String name;
    ParamID paramId = 0;
    FPValue min;
    FPValue max;
};

/// The denoise check box of the beauty, diffuse and ambient-occlusion bake elements.
const BakeParamRecord& denoiseBakeParam();
/// The maximum distance of the ambient-occlusion bake element.
const BakeParamRecord& aoDistanceBakeParam();

/// What every render- and bake-element descriptor holds: identity, the render core's element type code, the one
/// parameter-block descriptor of the class and the bake parameters its elements list.
class RenderElementClassDescBase : public ClassDesc2Common {
public:
    RenderElementClassDescBase(const Class_ID& classId, String className, i32 coreElementType, SClass_ID superClassId,
                               ParamBlockDesc2& block, Stack<BakeParamRecord> bakeParams);

    int IsPublic() override { return TRUE; }
    const MCHAR* ClassName() override { return mClassNameWide.c_str(); }
    SClass_ID SuperClassID() override { return mSuperClassId; }
    Class_ID ClassID() override { return mClassId; }
    const MCHAR* Category() override { return L"Vantor"; }
    const MCHAR* InternalName() override { return ClassName(); }
    HINSTANCE HInstance() override { return moduleInstance; }
    Class_ID SubClassID() override { return Class_ID(0xFFFFFFFF, 0xFFFFFFFF); }

    const String& className() const { return mClassName; }
    i32 coreElementType() const { return mCoreElementType; }
    ParamBlockDesc2& blockDesc() const { return mBlock; }
    const Stack<BakeParamRecord>& bakeParams() const { return mBakeParams; }

private:
    Class_ID mClassId;
    String mClassName;
    i32 mCoreElementType;
    SClass_ID mSuperClassId;
    ParamBlockDesc2& mBlock;
    Stack<BakeParamRecord> mBakeParams;
    std::wstring mClassNameWide;
};

/// The descriptor of element class `X`; `BAKE` 1 for bake elements (super class 0x1151), 0 for render elements
/// (0x1150). Attaches itself to its block descriptor as its last construction step.
template <typename X, int BAKE> class RenderElementClassDesc final : public RenderElementClassDescBase {
public:
    RenderElementClassDesc(const Class_ID& classId, String className, const i32 coreElementType,
                           ParamBlockDesc2& block, Stack<BakeParamRecord> bakeParams = {})
        : RenderElementClassDescBase(classId, std::move(className), coreElementType,
                                     BAKE ? BAKE_ELEMENT_CLASS_ID : RENDER_ELEMENT_CLASS_ID, block,
                                     std::move(bakeParams)) {
        block.SetClassDesc(this);
    }

    /// A new element on the host's heap, named after the class; the loading flag makes no difference.
    void* Create(BOOL = FALSE) override { return new (std::nothrow) X(this); }
};

} // namespace Tulmar::Vantor
