#pragma once

#include "max.h"

#include "tulmar/core/Function.h"
#include "vantor/core/IRenderingCore.h"

#include <map>

namespace Tulmar::Vantor {

/// A reference-hierarchy enumeration at one 3ds Max time; the time is negative infinity while none is open.
class MyEnum : public RefEnumProc {
public:
    TimeValue time = TIME_NegInfinity;

    /// Opens a 3ds Max enumeration (each maker visited once) at `t`.
    void begin(TimeValue t);
    virtual void end();
};

/// Tells every reference maker of a render that the render begins, loads map files, fixes bitmap alpha and
/// collects the scene's asset files; on a distributed-rendering slave it also replaces missing files by copies
/// fetched from the master.
class BeginEnum : public MyEnum, public IEnumAuxAssetsCallback {
public:
    BeginEnum(IRenderingCore& core, bool inMaterialEditor);

    int proc(ReferenceMaker* maker) override;
    /// Also forgets the missing assets.
    void end() override;

    void RecordAsset(const MaxSDK::AssetManagement::AssetUser& asset) override;
    void DeclareAsset(MaxSDK::AssetManagement::IAssetAccessor& accessor) override;
    void DeclareGroup(MaxSDK::AssetManagement::IAssetAccessor& accessor) override;
    void EndGroup() override {}

    /// The assets met, by file name.
    std::map<MSTR, MaxSDK::AssetManagement::AssetUser> missingAssets;
    /// Set only on a slave: receives every map the enumeration meets.
    Function<void(Texmap*)> slaveHook;

private:
    IRenderingCore& mCore;
    bool mInMaterialEditor;
};

/// Tells every reference maker of a render that the render ended.
class EndEnum : public MyEnum {
public:
    int proc(ReferenceMaker* maker) override;
};

} // namespace Tulmar::Vantor
