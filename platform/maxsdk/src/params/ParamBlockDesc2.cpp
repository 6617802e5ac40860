/*
 * Describes a parameter block: its parameters in the order they were added, its rollouts and the
 * class descriptor it registers with. A parameter's position is the index that blocks use for
 * their value rows, so ids and names are turned into indexes by a search from the front. An
 * unknown id or name gives -1, while asking for the definition itself throws.
 */
#include "maxsdk/ParamBlockDesc.h"

#include "maxsdk/ClassDesc.h"

#include <cwctype>

namespace {

bool sameNameNoCase(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(wint_t(*a)) != std::towlower(wint_t(*b))) {
            return false;
        }
    }
    // Equal only if both strings ended together: "Width" matches "WIDTH" but not "Widths".
    return *a == *b;
}

} // namespace

ParamBlockDesc2::ParamBlockDesc2(const BlockID id, const MCHAR* internalName, const StringResID localName,
                                 ClassDesc2* owner, const USHORT blockFlags)
    : ID(id)
    , int_name(internalName)
    , local_name(localName)
    , cd(owner)
    , flags(blockFlags) {
    // A descriptor may be built without a class descriptor and registered later through
    // SetClassDesc.
    if (cd) {
        cd->AddParamBlockDesc(this);
    }
}

void ParamBlockDesc2::SetClassDesc(ClassDesc2* owner) {
    cd = owner;
    if (cd) {
        cd->AddParamBlockDesc(this);
    }
}

ParamBlockDesc2& ParamBlockDesc2::SetVersion(const DWORD blockVersion) {
    version = blockVersion;
    return *this;
}

ParamBlockDesc2& ParamBlockDesc2::SetRefNo(const int referenceNumber) {
    ref_no = referenceNumber;
    return *this;
}

ParamBlockDesc2& ParamBlockDesc2::AddRollout(const ParamBlockRollout& rollout) {
    mRollouts.push_back(rollout);
    return *this;
}

ParamDef& ParamBlockDesc2::AddParam(const ParamID id, const MCHAR* internalName, const ParamType2 type,
                                    const int paramFlags, const StringResID localName) {
    // Ids must be unique, because IDtoIndex returns the first match and a second parameter with
    // the same id could not be reached.
    if (IDtoIndex(id) >= 0) {
        throw MaxSDK::Util::OutOfRangeException(L"Parameter id defined twice in a ParamBlockDesc2");
    }
    mParams.emplace_back(id, internalName, type, paramFlags, localName);
    return mParams.back();
}

int ParamBlockDesc2::IDtoIndex(const ParamID id) const {
    for (size_t i = 0; i < mParams.size(); ++i) {
        if (mParams[i].ID == id) {
            return int(i);
        }
    }
    return -1;
}

// Gives ParamID(-1) for an index out of range.
ParamID ParamBlockDesc2::IndextoID(const int index) const {
    return index >= 0 && index < Count() ? mParams[size_t(index)].ID : ParamID(-1);
}

int ParamBlockDesc2::NameToIndex(const MCHAR* name) const {
    if (!name) {
        return -1;
    }
    for (size_t i = 0; i < mParams.size(); ++i) {
        if (sameNameNoCase(mParams[i].int_name, name)) {
            return int(i);
        }
    }
    return -1;
}

ParamDef& ParamBlockDesc2::GetParamDef(const ParamID id) {
    // An unknown id arrives as -1 and makes GetParamDefByIndex throw.
    return GetParamDefByIndex(IDtoIndex(id));
}

ParamDef& ParamBlockDesc2::GetParamDefByIndex(const int index) {
    if (index < 0 || index >= Count()) {
        throw MaxSDK::Util::OutOfRangeException(L"No such parameter in the ParamBlockDesc2");
    }
    return mParams[size_t(index)];
}

ParamBlockRollout* ParamBlockDesc2::GetRollout(const MapID mapId) {
    for (ParamBlockRollout& rollout : mRollouts) {
        if (rollout.mapId == mapId) {
            return &rollout;
        }
    }
    return nullptr;
}

void ParamBlockDesc2::SetUserDlgProc(const MapID mapId, ParamMap2UserDlgProc* proc) {
    // Without a rollout for this map id, the procedure is not stored.
    if (ParamBlockRollout* rollout = GetRollout(mapId)) {
        rollout->dlgProc = proc;
    }
}

ParamMap2UserDlgProc* ParamBlockDesc2::GetUserDlgProc(const MapID mapId) {
    const ParamBlockRollout* rollout = GetRollout(mapId);
    return rollout ? rollout->dlgProc : nullptr;
}

// Counts the requests and ignores which parameter was named.
void ParamBlockDesc2::InvalidateUI(ParamID) {
    ++mInvalidateCount;
}
