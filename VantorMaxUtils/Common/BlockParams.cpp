#include "VantorMaxUtils/Common/BlockParams.h"

namespace Tulmar::Vantor {

namespace {
ParamDef& addSpinner(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const ParamType2 type,
                     const StringResID localName, const float value, const float low, const float high,
                     std::vector<int> controls) {
    return block.AddParam(id, name, type, P_ANIMATABLE, localName)
        .Default(value)
        .Range(low, high)
        .BindControl(TYPE_SPINNER, std::move(controls));
}
} // namespace

ParamDef& addFloatSpinner(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const StringResID localName,
                          const float value, const float low, const float high, std::vector<int> controls) {
    return addSpinner(block, id, name, TYPE_FLOAT, localName, value, low, high, std::move(controls));
}

ParamDef& addWorldSpinner(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const StringResID localName,
                          const float value, const float low, const float high, std::vector<int> controls) {
    return addSpinner(block, id, name, TYPE_WORLD, localName, value, low, high, std::move(controls));
}

ParamDef& addCheckbox(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const StringResID localName,
                      const bool value, const int control, const int flags, const MapID map) {
    ParamDef& def = block.AddParam(id, name, TYPE_BOOL, flags, localName).Default(value ? 1 : 0);
    return control != 0 ? def.BindControl(TYPE_SINGLECHEKBOX, {control}, map) : def;
}

ParamDef& addColorSwatch(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const StringResID localName,
                         const Color& value, const int control) {
    return block.AddParam(id, name, TYPE_RGBA, P_ANIMATABLE, localName)
        .Default(value)
        .BindControl(TYPE_COLORSWATCH, {control});
}

ParamDef& addTexmapButton(ParamBlockDesc2& block, const ParamID id, const MCHAR* name, const StringResID localName,
                          const int slot, const int control) {
    return block.AddParam(id, name, TYPE_TEXMAP, P_SUBANIM, localName)
        .SubTexNo(slot)
        .BindControl(TYPE_TEXMAPBUTTON, {control});
}

IParamBlock2PostLoadInfo* postLoadInfo(IParamBlock2* block) {
    return block != nullptr ? static_cast<IParamBlock2PostLoadInfo*>(block->GetInterface(IPARAMBLOCK2POSTLOADINFO_ID))
                            : nullptr;
}

int getIntInRange(IParamBlock2& block, const ParamID id, const TimeValue t) {
    const int value = block.GetInt(id, t);
    const ParamDef& def = block.GetParamDef(id);
    return value < def.range_low.i || value > def.range_high.i ? def.def.i : value;
}

DWORD loadedBlockVersion(IParamBlock2* const block) {
    IParamBlock2PostLoadInfo* const info = postLoadInfo(block);
    return info != nullptr ? DWORD(info->GetVersion()) : 0;
}

bool loadedBeforeVersionWindow(IParamBlock2* const block, const DWORD current) {
    const DWORD version = loadedBlockVersion(block);
    return version != 0 && version - current > 100;
}

} // namespace Tulmar::Vantor
