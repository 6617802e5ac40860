#pragma once

#include "maxsdk/FunctionPublishing.h"
#include "maxsdk/ParamTypes.h"

#include <algorithm>
#include <vector>

#define IPARAMBLOCK2POSTLOADINFO_ID Interface_ID(0x6c7b290a, 0x7c56423c)

/// What a parameter block read from a file: the version it was saved with and its parameters.
class IParamBlock2PostLoadInfo : public BaseInterface {
public:
    IParamBlock2PostLoadInfo(int version, std::vector<ParamID> loaded)
        : mVersion(version)
        , mLoaded(std::move(loaded)) {}
    Interface_ID GetID() override { return IPARAMBLOCK2POSTLOADINFO_ID; }
    /// The version stored in the file; -1 when the file had none.
    int GetVersion() const { return mVersion; }
    int GetParamLoadedCount() const { return int(mLoaded.size()); }
    /// The ids of the parameters read, in file order; -1 outside the list.
    ParamID GetParamLoaded(int i) const { return i >= 0 && i < GetParamLoadedCount() ? mLoaded[size_t(i)] : -1; }
    bool IsParamLoaded(ParamID id) const { return std::find(mLoaded.begin(), mLoaded.end(), id) != mLoaded.end(); }

private:
    int mVersion;
    std::vector<ParamID> mLoaded;
};
