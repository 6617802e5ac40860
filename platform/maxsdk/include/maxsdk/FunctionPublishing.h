#pragma once

#include "maxsdk/Animatable.h"
#include "maxsdk/FPValue.h"
#include "maxsdk/Tab.h"
#include "maxsdk/Time.h"

class ClassDesc;
class FPInterfaceDesc;

using FunctionID = int;
using FPStatus = int;

inline constexpr FPStatus FPS_FAIL = 0;
inline constexpr FPStatus FPS_OK = 1;
/// The interface publishes no function with the id asked for.
inline constexpr FPStatus FPS_NO_SUCH_FUNCTION = -1;
inline constexpr FunctionID FP_NO_FUNCTION = -1;

// Interface descriptor flags.
/// An interface that the objects of a class carry (reached through the object's GetInterface).
inline constexpr USHORT FP_MIXIN = 0x2;
/// The interface's functions are static methods of its class (reached through the class).
inline constexpr USHORT FP_STATIC_METHODS = 0x8;

// Parameter definition flags.
inline constexpr USHORT FPP_HAS_RANGE = 0x1;

/// The root of the interfaces an object or class answers by id.
class BaseInterface : public InterfaceServer {
public:
    virtual Interface_ID GetID() { return Interface_ID(); }
    /// This interface for its own id, else null.
    BaseInterface* GetInterface(Interface_ID id) override { return id == GetID() ? this : nullptr; }
};

/// The arguments of a call. Reading past the last one raises the out-of-range exception of
/// MaxSDK::Array, which is what a call with too few arguments produces.
class FPParams {
public:
    int Count() const { return int(params.length()); }
    MaxSDK::Array<FPValue> params;
};

/// An interface whose functions can be called by id through Invoke.
class FPInterface : public BaseInterface {
public:
    /// The description of the functions; an interface that is its own descriptor answers itself.
    virtual FPInterfaceDesc* GetDesc() = 0;
    /// The descriptor's id (the empty id without a descriptor).
    Interface_ID GetID() override;

    /// Calls function `fid` at time `t`. A missing argument list counts as an empty one, so that a
    /// function reading an argument raises the short-list exception rather than reading nothing.
    virtual FPStatus Invoke(FunctionID fid, TimeValue t, FPValue& result, FPParams* params = nullptr);
    FPStatus Invoke(FunctionID fid, FPValue& result, FPParams* params = nullptr) {
        return Invoke(fid, TimeValue(0), result, params);
    }
    FPStatus Invoke(FunctionID fid, TimeValue t, FPParams* params) {
        FPValue ignored;
        return Invoke(fid, t, ignored, params);
    }
    FPStatus Invoke(FunctionID fid, FPParams* params = nullptr) { return Invoke(fid, TimeValue(0), params); }

    /// The interface's dispatch: runs function `fid` with the arguments in `p` (never null here),
    /// stores its result in `result` and answers FPS_OK, or FPS_NO_SUCH_FUNCTION for an unknown id.
    virtual FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p);
};

/// One declared argument of a published function.
class FPParamDef {
public:
    /// Declares the range the argument accepts (both ends included).
    FPParamDef& SetRange(const FPValue& low, const FPValue& high);
    bool HasRange() const { return (flags & FPP_HAS_RANGE) != 0; }

    MSTR internal_name;
    StringResID description = 0;
    ParamType2 type = TYPE_VOID;
    USHORT flags = 0;
    FPValue range_low;
    FPValue range_high;
};

/// One published function: id, name, description, result type and its arguments in order.
class FPFunctionDef {
public:
    FPFunctionDef() = default;
    FPFunctionDef(const FPFunctionDef&) = delete;
    FPFunctionDef& operator=(const FPFunctionDef&) = delete;
    ~FPFunctionDef();

    /// Appends an argument and returns it for further settings (a range).
    FPParamDef& AddParam(const MCHAR* name, StringResID descr, ParamType2 paramType);

    FunctionID ID = FP_NO_FUNCTION;
    MSTR internal_name;
    StringResID description = 0;
    ParamType2 result_type = TYPE_VOID;
    /// Owned by the function definition.
    Tab<FPParamDef*> params;
};

/// Describes an interface: id, internal name, description string, owning class and its function
/// table. Built in steps: LoadDescriptor (or the constructor), then AppendFunction for each function.
/// Loading with an owning class lists the interface with that class descriptor (AddInterface); a
/// descriptor that goes away takes itself off that list again.
class FPInterfaceDesc : public FPInterface {
public:
    FPInterfaceDesc() = default;
    FPInterfaceDesc(Interface_ID id, const MCHAR* name, StringResID descr, ClassDesc* owner, USHORT descFlags) {
        LoadDescriptor(id, name, descr, owner, descFlags);
    }
    FPInterfaceDesc(const FPInterfaceDesc&) = delete;
    FPInterfaceDesc& operator=(const FPInterfaceDesc&) = delete;
    ~FPInterfaceDesc() override;

    void LoadDescriptor(Interface_ID id, const MCHAR* name, StringResID descr, ClassDesc* owner, USHORT descFlags);
    /// Appends a function; an id that is already published is refused with
    /// MaxSDK::Util::OutOfRangeException, as dispatch by id could reach only one of them.
    FPFunctionDef& AppendFunction(FunctionID id, const MCHAR* name, StringResID descr, ParamType2 resultType);
    /// Null for an id the interface does not publish.
    FPFunctionDef* GetFnDef(FunctionID fid);
    /// The id of the function with this name (compared without case), FP_NO_FUNCTION when absent.
    FunctionID FindFn(const MCHAR* name);

    FPInterfaceDesc* GetDesc() override { return this; }
    Interface_ID GetID() override { return ID; }

    Interface_ID ID;
    MSTR internal_name;
    StringResID description = 0;
    ClassDesc* cd = nullptr;
    USHORT flags = 0;
    /// Owned by the descriptor, in the order appended.
    Tab<FPFunctionDef*> functions;
};

/// An interface that is its own descriptor, one static object per interface.
class FPStaticInterface : public FPInterfaceDesc {
public:
    using FPInterfaceDesc::FPInterfaceDesc;
};

/// An interface that objects carry; its descriptor is a separate FP_MIXIN descriptor of the class.
class FPMixinInterface : public FPInterface {};
