#pragma once

#include "maxsdk/Animatable.h"
#include "maxsdk/ParamDef.h"

#include <deque>
#include <vector>

class ClassDesc2;
class ParamMap2UserDlgProc;

// Flags of a block descriptor.
inline constexpr USHORT P_CLASS_PARAMS = 0x1;
inline constexpr USHORT P_AUTO_CONSTRUCT = 0x2;
inline constexpr USHORT P_AUTO_UI = 0x4;
inline constexpr USHORT P_MULTIMAP = 0x20;
inline constexpr USHORT P_VERSION = 0x200;

// Rollup flags of a rollout.
inline constexpr int APPENDROLL_CLOSED = 0x1;

/// One rollout of a block: the parameter map it shows, its dialog template, title and procedure.
struct ParamBlockRollout {
    MapID mapId = 0;
    int dialogId = 0;
    StringResID titleId = 0;
    int flagMask = 0;
    int rollupFlags = 0;
    ParamMap2UserDlgProc* dlgProc = nullptr;
};

/// Describes a parameter block: its id, names, version, where its owner keeps it, its rollouts and
/// its parameters. Built step by step: construct, then AddRollout and AddParam. The owning class
/// descriptor is only remembered here (`cd`); the class descriptor keeps its own list of blocks.
class ParamBlockDesc2 {
public:
    ParamBlockDesc2(BlockID id, const MCHAR* internalName, StringResID localName, ClassDesc2* owner, USHORT blockFlags);
    ParamBlockDesc2(const ParamBlockDesc2&) = delete;
    ParamBlockDesc2& operator=(const ParamBlockDesc2&) = delete;
    virtual ~ParamBlockDesc2() = default;

    /// With P_VERSION.
    ParamBlockDesc2& SetVersion(DWORD blockVersion);
    /// With P_AUTO_CONSTRUCT: the owner's reference number that receives the block.
    ParamBlockDesc2& SetRefNo(int referenceNumber);
    ParamBlockDesc2& AddRollout(const ParamBlockRollout& rollout);
    /// Appends a parameter and returns its definition for further settings. An id that is already
    /// defined is refused with an SDK exception, as two definitions of one id cannot both be stored.
    ParamDef& AddParam(ParamID id, const MCHAR* internalName, ParamType2 type, int paramFlags, StringResID localName);

    /// Attaches the block to its class descriptor, which then makes it for new objects.
    void SetClassDesc(ClassDesc2* owner);
    int Count() const { return int(mParams.size()); }
    /// -1 when there is no such parameter.
    int IDtoIndex(ParamID id) const;
    ParamID IndextoID(int index) const;
    /// Index of the parameter with this internal name (compared without case), -1 when absent.
    int NameToIndex(const MCHAR* name) const;
    /// The definition of `id`; raises the SDK's out-of-range exception when there is none.
    ParamDef& GetParamDef(ParamID id);
    ParamDef& GetParamDefByIndex(int index);
    ParamBlockRollout* GetRollout(MapID mapId);
    const std::vector<ParamBlockRollout>& Rollouts() const { return mRollouts; }
    void SetUserDlgProc(MapID mapId, ParamMap2UserDlgProc* proc);
    ParamMap2UserDlgProc* GetUserDlgProc(MapID mapId = 0);

    /// Asks the open rollouts to show the current values again. The stand-in has no rollouts open
    /// and counts the requests.
    void InvalidateUI(ParamID id = -1);
    int InvalidateUICount() const { return mInvalidateCount; }

    BlockID ID;
    MSTR int_name;
    StringResID local_name;
    ClassDesc2* cd;
    USHORT flags;
    DWORD version = 0;
    int ref_no = 0;

private:
    std::vector<ParamBlockRollout> mRollouts;
    // A deque keeps earlier definitions where they are when parameters are added.
    std::deque<ParamDef> mParams;
    int mInvalidateCount = 0;
};
