#pragma once

#include "max.h"

#include "iparamb2.h"

namespace Tulmar::Vantor::TestSupport {

/// A modifier of any class that holds one parameter block of `desc` as its reference 0 and modifies nothing: the
/// renderer reads the other plug-in's modifiers through their blocks only.
class ModifierDouble final : public Modifier {
public:
    ModifierDouble(const Class_ID id, ParamBlockDesc2& desc)
        : mId(id) {
        ReplaceReference(0, CreateParameterBlock2(&desc, this));
    }
    ~ModifierDouble() override { DeleteAllRefsFromMe(); }
    Class_ID ClassID() override { return mId; }
    ChannelMask ChannelsUsed() override { return GEOM_CHANNEL; }
    ChannelMask ChannelsChanged() override { return GEOM_CHANNEL; }
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mBlock; }
    void SetReference(int, RefTargetHandle target) override { mBlock = dynamic_cast<IParamBlock2*>(target); }
    IParamBlock2* GetParamBlock(int) override { return mBlock; }

private:
    Class_ID mId;
    IParamBlock2* mBlock = nullptr;
};

} // namespace Tulmar::Vantor::TestSupport
