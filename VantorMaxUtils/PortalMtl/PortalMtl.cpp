// The portal material with its descriptor, which keeps the class loadable but out of the lists of
// classes to create, and its empty block "VantorPortalMtlPb".

#include "VantorMaxUtils/PortalMtl/PortalMtl.h"

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/DlgProcBase.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

namespace {

// The unsupported setters report the positions they have always had.
[[noreturn]] void stop(const i32 line) {
    Tulmar::Detail::throwStopException("PortalMtl.h", line);
}

class PortalClassDesc : public RegisteredClassDesc<PortalMtl> {
public:
    using RegisteredClassDesc::RegisteredClassDesc;
    int IsPublic() override { return FALSE; }
};

PortalClassDesc portalMtlDesc(PortalMtlTraits::CLASS_ID, MATERIAL_CLASS_ID, u"VantorPortalMtl", u"Vantor", {},
                              0);

enum : StringResID {
    S_BLOCK = 33400,
    S_ROLLOUT,
};

ParamBlockDesc2 portalMtlBlock(0, L"VantorPortalMtlPb", S_BLOCK, &portalMtlDesc,
                               P_AUTO_CONSTRUCT | P_AUTO_UI | P_VERSION);
[[maybe_unused]] const bool blockBuilt = [] {
    portalMtlBlock.SetVersion(1983712);
    portalMtlBlock.SetRefNo(0);
    portalMtlBlock.AddRollout({0, 5594, S_ROLLOUT, 0, 0, sharedEmptyDlgProc()});
    return true;
}();

} // namespace

PortalMtl::PortalMtl(ClassDesc2* desc)
    : MtlBaseTemplate(desc) {
    declareThreadSafe(*this);
}

void PortalMtl::SetAmbient(Color, TimeValue) {
    stop(81);
}

void PortalMtl::SetSpecular(Color, TimeValue) {
    stop(85);
}

void PortalMtl::SetShininess(float, TimeValue) {
    stop(87);
}

} // namespace Tulmar::Vantor
