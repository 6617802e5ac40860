/*
 * Describes published functions and routes calls to them. An FPInterfaceDesc owns its
 * FPFunctionDefs, which own their FPParamDefs, and it stays listed with its ClassDesc while both
 * exist. Callers look up an ID with FindFn and pass it to Invoke, which forwards to the
 * _dispatch_fn override of the interface.
 */
#include "maxsdk/FunctionPublishing.h"

#include "maxsdk/ClassDesc.h"
#include "maxsdk/Exceptions.h"

#include "NameCompare.h"

Interface_ID FPInterface::GetID() {
    FPInterfaceDesc* desc = GetDesc();
    return desc ? desc->ID : Interface_ID();
}

FPStatus FPInterface::Invoke(const FunctionID fid, const TimeValue t, FPValue& result, FPParams* params) {
    // A null `params` is replaced by an empty list, so implementations of _dispatch_fn can use the
    // pointer without testing it.
    FPParams none;
    return _dispatch_fn(fid, t, result, params ? params : &none);
}

// Reached when an interface does not override the dispatch; `result` is left untouched.
FPStatus FPInterface::_dispatch_fn(FunctionID, TimeValue, FPValue&, FPParams*) {
    return FPS_NO_SUCH_FUNCTION;
}

FPParamDef& FPParamDef::SetRange(const FPValue& low, const FPValue& high) {
    range_low = low;
    range_high = high;
    flags |= FPP_HAS_RANGE;
    return *this;
}

FPFunctionDef::~FPFunctionDef() {
    for (FPParamDef* param : params) {
        delete param;
    }
}

// The table stores pointers, so the returned reference stays valid as more parameters are added
// and can be used for calls such as SetRange.
FPParamDef& FPFunctionDef::AddParam(const MCHAR* name, const StringResID descr, const ParamType2 paramType) {
    auto* param = new FPParamDef;
    param->internal_name = MSTR(name);
    param->description = descr;
    param->type = paramType;
    params.Append(1, &param);
    return *param;
}

FPInterfaceDesc::~FPInterfaceDesc() {
    // cd is null here if the class descriptor was destroyed first, as ~ClassDesc clears it.
    if (cd) {
        cd->removeInterface(this);
    }
    for (FPFunctionDef* function : functions) {
        delete function;
    }
}

// May be called again to rename or move the interface: it leaves its old owner's list before
// joining the new one, and a null owner only detaches it. Functions already appended are kept.
void FPInterfaceDesc::LoadDescriptor(const Interface_ID id, const MCHAR* name, const StringResID descr,
                                     ClassDesc* owner, const USHORT descFlags) {
    if (cd && cd != owner) {
        cd->removeInterface(this);
    }
    ID = id;
    internal_name = MSTR(name);
    description = descr;
    cd = owner;
    flags = descFlags;
    if (cd) {
        cd->AddInterface(this);
    }
}

FPFunctionDef& FPInterfaceDesc::AppendFunction(const FunctionID id, const MCHAR* name, const StringResID descr,
                                               const ParamType2 resultType) {
    // Tested before anything is allocated, so a refused ID leaves the table unchanged. Only IDs
    // must be unique; when two functions share a name, FindFn returns the one appended first.
    if (GetFnDef(id)) {
        throw MaxSDK::Util::OutOfRangeException(L"Function id " + std::to_wstring(id) + L" is already published by " +
                                                internal_name.str());
    }
    auto* function = new FPFunctionDef;
    function->ID = id;
    function->internal_name = MSTR(name);
    function->description = descr;
    function->result_type = resultType;
    functions.Append(1, &function);
    return *function;
}

FPFunctionDef* FPInterfaceDesc::GetFnDef(const FunctionID fid) {
    for (FPFunctionDef* function : functions) {
        if (function->ID == fid) {
            return function;
        }
    }
    return nullptr;
}

// Case is ignored in the comparison. Returns FP_NO_FUNCTION when no name matches.
FunctionID FPInterfaceDesc::FindFn(const MCHAR* name) {
    for (FPFunctionDef* function : functions) {
        if (MaxStandIn::Detail::sameNameIgnoringCase(function->internal_name.str(), name)) {
            return function->ID;
        }
    }
    return FP_NO_FUNCTION;
}
