#include "MtlFixture.h"

namespace MtlTest {

namespace {

// Not registered with the library's list: the tests add it to the host's directory when they need it.
class RoundEdgesDesc : public ClassDescBase {
public:
    RoundEdgesDesc()
        : ClassDescBase(ROUND_EDGES_CLASS_ID, TEXMAP_CLASS_ID, u"TestRoundEdges", u"Vantor", {}) {}
    void* Create(BOOL) override { return new RoundEdgesDouble(this); }
};

RoundEdgesDesc roundEdges;
ParamBlockDesc2 roundEdgesBlock(0, L"roundEdgesPb", 0, &roundEdges, P_AUTO_CONSTRUCT);

[[maybe_unused]] const bool built = [] {
    roundEdgesBlock.SetRefNo(0);
    roundEdgesBlock.AddParam(600, L"radius", TYPE_WORLD, 0, 0);
    roundEdgesBlock.AddParam(601, L"samples", TYPE_INT, 0, 0);
    roundEdgesBlock.AddParam(602, L"radiusMap", TYPE_TEXMAP, 0, 0);
    roundEdgesBlock.AddParam(603, L"radiusMapOn", TYPE_BOOL, 0, 0);
    roundEdgesBlock.AddParam(604, L"bumpMap", TYPE_TEXMAP, 0, 0);
    roundEdgesBlock.AddParam(605, L"bumpMapOn", TYPE_BOOL, 0, 0);
    roundEdgesBlock.AddParam(606, L"bumpStrength", TYPE_FLOAT, 0, 0);
    return true;
}();

} // namespace

ClassDesc2* roundEdgesDesc() {
    return &roundEdges;
}

} // namespace MtlTest
