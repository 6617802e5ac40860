/*
 * Publishes the scatter to scripts through two function-publishing interfaces. The mixin interface
 * describes methods of a scatter object, and a script call reaches ScatterObject::_dispatch_fn(),
 * which unpacks the arguments and loads the return value. The static interface needs no object and
 * forwards its version queries to the renderer by function name. Both descriptors are
 * function-local statics that namespace-scope references build at module load.
 */
#include "VantorMaxUtils/Scatter/ScatterObject.h"

#include "VantorMaxShared/ClassDesc.h"

namespace Tulmar::Vantor {

using namespace Scatter;

namespace {

namespace Fn {
// These IDs tie the descriptor entries to the cases in ScatterObject::_dispatch_fn(); a new
// function needs an ID, an AppendFunction() call and a case.
enum : FunctionID {
    UPDATE = 0,
    CLEAR = 1,
    GET_MODEL_COUNT = 2,
    GET_MODEL_NODE = 3,
    GET_INSTANCE_COUNT = 4,
    CONVERT_INSTANCES_TO_GEOMETRY = 5
};
// The values overlap those above without conflict, because function IDs count within one
// interface.
enum : FunctionID { GET_VERSION_NUMBER = 0, GET_VERSION_STRING = 1 };
} // namespace Fn

const Interface_ID STATIC_FP_INTERFACE_ID(0x05784ade, 0x6ace5786);
const Interface_ID VANTOR_FP_INTERFACE_ID(0x0ab39874, 0x00937c45);

FPInterfaceDesc& mixinDescriptor() {
    static FPInterfaceDesc desc(SCATTER_FP_INTERFACE_ID, L"ScatterFpInterface", 25016, &scatterClassDesc(), FP_MIXIN);
    // The static initialiser appends the functions once, however often the descriptor is
    // requested. Without it, a second call would add them again.
    static const bool built = [] {
        FPFunctionDef& update = desc.AppendFunction(Fn::UPDATE, L"update", 25007, TYPE_INT);
        update.AddParam(L"timeInterval", 25028, TYPE_INTERVAL);
        update.AddParam(L"referenceTime", 25029, TYPE_INT);
        desc.AppendFunction(Fn::CLEAR, L"clear", 25021, TYPE_VOID);
        desc.AppendFunction(Fn::GET_MODEL_COUNT, L"getModelCount", 25018, TYPE_INT);
        desc.AppendFunction(Fn::GET_MODEL_NODE, L"getModelNode", 25019, TYPE_INODE)
            .AddParam(L"index", 25030, TYPE_INT);
        desc.AppendFunction(Fn::GET_INSTANCE_COUNT, L"getInstanceCount", 25020, TYPE_INT);
        desc.AppendFunction(Fn::CONVERT_INSTANCES_TO_GEOMETRY, L"convertInstancesToGeometry", 25015, TYPE_INT)
            .AddParam(L"time", 25031, TYPE_INT);
        return true;
    }();
    (void)built;
    return desc;
}

/// What the renderer's "VantorFp" answers for function `name`; void without the renderer.
FPValue askRenderer(const MCHAR* name) {
    FPValue result;
    FPInterface* fp = GetInterface(RENDERER_CLASS_ID, VANTOR_RENDERER_CLASS_ID, VANTOR_FP_INTERFACE_ID);
    FPInterfaceDesc* desc = fp ? fp->GetDesc() : nullptr;
    // The ID is looked up by name in the renderer's own descriptor, so the numbering used there
    // need not match the enums here.
    const FunctionID id = desc ? desc->FindFn(name) : FP_NO_FUNCTION;
    if (id != FP_NO_FUNCTION) {
        fp->Invoke(id, result);
    }
    return result;
}

/// "StaticFpInterface": the renderer's version, for scripts that only know the scatter class.
class StaticFpInterfaceImpl final : public FPStaticInterface {
public:
    StaticFpInterfaceImpl()
        : FPStaticInterface(STATIC_FP_INTERFACE_ID, L"StaticFpInterface", 25017, &scatterClassDesc(), 0) {
        AppendFunction(Fn::GET_VERSION_NUMBER, L"getVersionNumber", 25004, TYPE_INT64);
        AppendFunction(Fn::GET_VERSION_STRING, L"getVersionString", 25006, TYPE_STRING);
    }

    // The answer's type is checked before its union member is read. With no renderer, or an answer
    // of another type, scripts get 0 or an empty string, and the status is still FPS_OK.
    FPStatus _dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams*) override {
        switch (fid) {
        case Fn::GET_VERSION_NUMBER: {
            const FPValue answer = askRenderer(L"getVersionNumber");
            result.Load(TYPE_INT64, answer.type == TYPE_INT64 ? answer.i64 : std::int64_t(0));
            return FPS_OK;
        }
        case Fn::GET_VERSION_STRING: {
            const FPValue answer = askRenderer(L"getVersionString");
            result.Load(TYPE_STRING, answer.type == TYPE_STRING && answer.s ? answer.s : L"");
            return FPS_OK;
        }
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }
};

[[maybe_unused]] StaticFpInterfaceImpl& staticInterface() {
    static StaticFpInterfaceImpl impl;
    return impl;
}

// Initialising these references runs both functions while the module loads, instead of on the
// first request for a descriptor.
[[maybe_unused]] FPInterfaceDesc& registeredMixin = mixinDescriptor();
[[maybe_unused]] StaticFpInterfaceImpl& registeredStatic = staticInterface();

} // namespace

FPInterfaceDesc* ScatterObject::GetDesc() {
    return &mixinDescriptor();
}

// Arguments are read by position, in the order of the AddParam() calls, and through the union
// member of the declared type. Changing one side means changing the other.
FPStatus ScatterObject::_dispatch_fn(const FunctionID fid, const TimeValue, FPValue& result, FPParams* p) {
    switch (fid) {
    case Fn::UPDATE: {
        const Interval valid = *p->params[0].intvl;
        result.Load(TYPE_INT, update(valid, p->params[1].i));
        return FPS_OK;
    }
    // Declared TYPE_VOID, so no result is loaded.
    case Fn::CLEAR:
        clear();
        return FPS_OK;
    case Fn::GET_MODEL_COUNT:
        result.Load(TYPE_INT, getModelCount());
        return FPS_OK;
    case Fn::GET_MODEL_NODE:
        result.Load(TYPE_INODE, getModelNode(p->params[0].i));
        return FPS_OK;
    case Fn::GET_INSTANCE_COUNT:
        result.Load(TYPE_INT, getInstanceCount());
        return FPS_OK;
    case Fn::CONVERT_INSTANCES_TO_GEOMETRY:
        result.Load(TYPE_INT, convertInstancesToGeometry(p->params[0].i));
        return FPS_OK;
    default:
        return FPS_NO_SUCH_FUNCTION;
    }
}

} // namespace Tulmar::Vantor
