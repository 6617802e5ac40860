#pragma once

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

/// The descriptor of the renderer class "VantorRenderer". It owns the two settings blocks and the renderer's
/// MAXScript interfaces, and tells the material browser which materials and maps the renderer renders.
class VantorClassDesc final : public ClassDesc2Common, public IMtlRender_Compatibility_Renderer {
public:
    /// Publishes the compatibility interface as "IMtlRender_Compability_Renderer".
    VantorClassDesc();
    /// Frees the action table (which unregisters itself).
    ~VantorClassDesc() override;

    int IsPublic() override { return TRUE; }
    void* Create(BOOL loading) override;
    const MCHAR* ClassName() override { return L"VantorRenderer"; }
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return VANTOR_RENDERER_CLASS_ID; }
    const MCHAR* Category() override { return L"Vantor"; }
    const MCHAR* InternalName() override { return L"VantorRenderer"; }
    HINSTANCE HInstance() override;

    using ClassDesc2Common::GetInterface;
    /// Through the material-browser filter: category 1 for materials, 2 for everything else.
    bool IsCompatibleWithMtlBase(ClassDesc& mtlBaseClassDesc) override;

    int NumActionTables() override { return 1; }
    /// The action table "Vantor Renderer", built on the first request and kept for the descriptor's lifetime.
    ActionTable* GetActionTable(int index) override;
    void releaseActionTable();

private:
    ActionTable* mActionTable = nullptr;
};

/// The interface id under which the renderer publishes its material compatibility.
inline const Interface_ID MTL_RENDER_COMPATIBILITY_RENDERER_ID(0x25d24114, 0x0dbe505f);

} // namespace Tulmar::Vantor
