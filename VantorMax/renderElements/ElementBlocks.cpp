/*
 * Assembles a ParamBlockDesc2 through chained calls. The constructor opens the block with the
 * common parameters, the adding methods append to it, and build() hands the finished block over,
 * after which the builder is empty and must not be used. mLast is the parameter that withAccessor
 * works on, so the order of a chain matters. In the methods with optional controls, an id of 0
 * leaves the parameter without one.
 */
#include "VantorMax/renderElements/ElementBlocks.h"

#include "VantorMax/renderElements/ElementSetup.h"


namespace Tulmar::Vantor {

namespace {
constexpr int ANIMATABLE = 0x1;
} // namespace

ElementBlockBuilder::ElementBlockBuilder(const MCHAR* name, const DWORD version, const int dialogId,
                                         ParamMap2UserDlgProc* proc) {
    // P_AUTO_UI and the rollout go together: both depend on the dialog id, so a block built with 0
    // has values but no panel. P_AUTO_CONSTRUCT lets 3ds Max create the block with its owner,
    // which is why a reference number is set below.
    const USHORT flags = USHORT(P_AUTO_CONSTRUCT | P_VERSION | (dialogId != 0 ? P_AUTO_UI : 0));
    mBlock = std::make_unique<ParamBlockDesc2>(0, name, 0, nullptr, flags);
    mBlock->SetVersion(version).SetRefNo(0);
    if (dialogId != 0) {
        mBlock->AddRollout(ParamBlockRollout{0, dialogId, 0, 0, 0, proc});
    }
    checkBox(ElementParam::ENABLED, L"enabled", 1);
    checkBox(ElementParam::FILTER, L"filter", 1);
    mLast = &mBlock->AddParam(ElementParam::ELEMENT_NAME, L"elementName", TYPE_STRING, ANIMATABLE, 0);
    mLast->Default(L"VantorRenderElement");
    mLast = &mBlock->AddParam(ElementParam::BITMAP, L"bitmap", TYPE_BITMAP, ANIMATABLE, 0);
    checkBox(ElementParam::SHADOWS, L"shadows", 1);
    checkBox(ElementParam::APPLY_ATMOSPHERE, L"applyAtmosphere", 0);
}

ElementBlockBuilder& ElementBlockBuilder::bakeParams() {
    // The equal limits 0, 0 make integer() skip the range, so the size starts at 256 and the block
    // sets no limits on it.
    integer(ElementParam::OUTPUT_SIZE_X, L"outputSzX", 256, 0, 0);
    integer(ElementParam::OUTPUT_SIZE_Y, L"outputSzY", 256, 0, 0);
    mBlock->AddParam(ElementParam::FILENAME, L"filename", TYPE_STRING, ANIMATABLE, 0);
    checkBox(ElementParam::FILENAME_UNIQUE, L"filenameUnique", 1);
    mBlock->AddParam(ElementParam::FILE_TYPE, L"fileType", TYPE_STRING, ANIMATABLE, 0);
    checkBox(ElementParam::LIGHT_APPLIED, L"lightApplied", 1);
    mBlock->AddParam(ElementParam::TARGET_MAP_SLOT, L"targetMapSlotName", TYPE_STRING, ANIMATABLE, 0);
    mBlock->AddParam(ElementParam::BACKGROUND_COLOR, L"backgroundColor", TYPE_FRGBA, ANIMATABLE, 0);
    // Flags 0 make this switch, unlike the other bake parameters, not animatable. It also becomes
    // mLast, which the strings and the colour above do not touch, so a withAccessor after
    // bakeParams() reaches autoSzOn.
    return checkBox(ElementParam::AUTO_SIZE, L"autoSzOn", 0, 0, 0);
}

ElementBlockBuilder& ElementBlockBuilder::checkBox(const ParamID id, const MCHAR* name, const int defaultValue,
                                                   const int control, const int flags) {
    mLast = &mBlock->AddParam(id, name, TYPE_BOOL, flags, 0);
    mLast->Default(defaultValue);
    if (control != 0) {
        mLast->BindControl(TYPE_SINGLECHEKBOX, {control});
    }
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::obsolete(const ParamID id, const int flags) {
    // All removed parameters share one name and get no default, so they are told apart by id
    // alone. An id used here must not be given to a new parameter of the same block.
    mLast = &mBlock->AddParam(id, L"removedParam", TYPE_BOOL, flags, 0);
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::integer(const ParamID id, const MCHAR* name, const int defaultValue,
                                                  const int low, const int high, const int edit, const int spinner) {
    mLast = &mBlock->AddParam(id, name, TYPE_INT, ANIMATABLE, 0);
    mLast->Default(defaultValue);
    // Equal limits mean no range: 0, 0 leaves the value free, while 1, 99 sets limits.
    if (low != high) {
        mLast->Range(low, high);
    }
    if (edit != 0) {
        mLast->BindControl(TYPE_SPINNER, {edit, spinner});
    }
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::radio(const ParamID id, const MCHAR* name, const int defaultValue,
                                                const int low, const int high, std::vector<int> controls,
                                                std::vector<int> values) {
    // Without edit and spinner ids, integer() binds no control, which leaves the parameter free
    // for the radio buttons. Controls and values pair up by position, so both lists need the same
    // length and order: {2211, 2212} with {0, 1} makes button 2212 store 1.
    integer(id, name, defaultValue, low, high);
    mLast->BindControl(TYPE_RADIO, std::move(controls)).RadioValues(std::move(values));
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::combo(const ParamID id, const MCHAR* name, const int defaultValue,
                                                const int low, const int high, const int control,
                                                std::vector<ComboItem> items) {
    integer(id, name, defaultValue, low, high);
    mLast->BindControl(TYPE_INT_COMBOBOX, {control});
    // Each item carries the value it stores, so entries can be reordered without changing what
    // saved scenes mean.
    mLast->ComboItems(std::move(items));
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::floatSpinner(const ParamID id, const MCHAR* name, const float defaultValue,
                                                       const float low, const float high, const int edit,
                                                       const int spinner) {
    mLast = &mBlock->AddParam(id, name, TYPE_FLOAT, ANIMATABLE, 0);
    mLast->Default(defaultValue).Range(low, high);
    if (edit != 0) {
        mLast->BindControl(TYPE_SPINNER, {edit, spinner});
    }
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::worldSpinner(const ParamID id, const MCHAR* name, const float defaultValue,
                                                       const float low, const float high, const int edit,
                                                       const int spinner) {
    mLast = &mBlock->AddParam(id, name, TYPE_WORLD, ANIMATABLE, 0);
    // The world dimension makes the spinner show the value in the scene's display units, which
    // suits distances. The range is set in all cases, with no 0, 0 exception as in integer().
    mLast->Default(defaultValue).Range(low, high).Dimension(stdWorldDim);
    if (edit != 0) {
        mLast->BindControl(TYPE_SPINNER, {edit, spinner});
    }
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::nodeTable(const ParamID id, const MCHAR* name, PBAccessor* accessor,
                                                    PBValidator* validator, const int listBox) {
    mLast = &mBlock->AddParam(id, name, TYPE_INODE_TAB, P_VARIABLE_SIZE, 0);
    // The table starts with no rows and grows as nodes are added, which P_VARIABLE_SIZE allows.
    mLast->TableSize(0);
    if (accessor != nullptr) {
        mLast->Accessor(accessor);
    }
    if (validator != nullptr) {
        mLast->Validator(validator);
    }
    if (listBox != 0) {
        mLast->BindControl(TYPE_NODELISTBOX, {listBox});
    }
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::texmap(const ParamID id, const MCHAR* name, const int button) {
    mLast = &mBlock->AddParam(id, name, TYPE_TEXMAP, P_SUBANIM, 0);
    mLast->BindControl(TYPE_TEXMAPBUTTON, {button});
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::colour(const ParamID id, const MCHAR* name, const int swatch) {
    mLast = &mBlock->AddParam(id, name, TYPE_RGBA, ANIMATABLE, 0);
    mLast->Default(Color(0.f, 0.f, 0.f)).BindControl(TYPE_COLORSWATCH, {swatch});
    return *this;
}

ElementBlockBuilder& ElementBlockBuilder::withAccessor(PBAccessor* accessor) {
    // Reaches only the parameter added last, so the call has to stand directly behind the one it
    // is meant for.
    mLast->Accessor(accessor);
    return *this;
}

} // namespace Tulmar::Vantor
