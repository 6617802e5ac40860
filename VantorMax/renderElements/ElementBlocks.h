#pragma once

#include "max.h"

#include <memory>

namespace Tulmar::Vantor {

/// Block versions of the element blocks: every block is 1983712 but "beautyPb" and "lightSelectPb".
constexpr DWORD ELEMENT_BLOCK_VERSION = 1983712;
constexpr DWORD ELEMENT_BLOCK_VERSION_BLOOM_GLARE = 1983713;

/// Builds one element's parameter-block descriptor: block 0 made automatically as reference 0, the six common
/// parameters first. The class descriptor is attached later.
class ElementBlockBuilder {
public:
    /// `dialogId` 0: no rollout.
    ElementBlockBuilder(const MCHAR* name, DWORD version, int dialogId = 0, ParamMap2UserDlgProc* proc = nullptr);

    /// Adds the nine bake parameters (55, 56, 51, 52, 53, 54, 57, 58, 59).
    ElementBlockBuilder& bakeParams();
    ElementBlockBuilder& checkBox(ParamID id, const MCHAR* name, int defaultValue, int control = 0, int flags = 0x1);
    /// "removedParam", kept so that older scenes load.
    ElementBlockBuilder& obsolete(ParamID id, int flags = 0x40000000);
    ElementBlockBuilder& integer(ParamID id, const MCHAR* name, int defaultValue, int low, int high, int edit = 0,
                                 int spinner = 0);
    /// An integer with radio buttons `controls` storing `values`.
    ElementBlockBuilder& radio(ParamID id, const MCHAR* name, int defaultValue, int low, int high,
                               std::vector<int> controls, std::vector<int> values);
    /// An integer with combo box `control` listing `items` (text string id, stored value).
    ElementBlockBuilder& combo(ParamID id, const MCHAR* name, int defaultValue, int low, int high, int control,
                               std::vector<ComboItem> items);
    ElementBlockBuilder& floatSpinner(ParamID id, const MCHAR* name, float defaultValue, float low, float high,
                                      int edit = 0, int spinner = 0);
    ElementBlockBuilder& worldSpinner(ParamID id, const MCHAR* name, float defaultValue, float low, float high,
                                      int edit = 0, int spinner = 0);
    ElementBlockBuilder& nodeTable(ParamID id, const MCHAR* name, PBAccessor* accessor, PBValidator* validator = nullptr,
                                   int listBox = 0);
    ElementBlockBuilder& texmap(ParamID id, const MCHAR* name, int button);
    ElementBlockBuilder& colour(ParamID id, const MCHAR* name, int swatch);
    ElementBlockBuilder& withAccessor(PBAccessor* accessor);

    std::unique_ptr<ParamBlockDesc2> build() { return std::move(mBlock); }

private:
    std::unique_ptr<ParamBlockDesc2> mBlock;
    ParamDef* mLast = nullptr;
};

} // namespace Tulmar::Vantor
