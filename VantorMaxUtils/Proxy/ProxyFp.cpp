/*
 * Publishes the proxy functions to MAXScript and translates between script values and the C++
 * calls. The constructor describes each function, and _dispatch_fn() receives a call by its id,
 * unpacks the arguments by position and stores the answer. The methods find the proxy behind the
 * given node and pass the work to the creation functions or read names from the open file. Ids,
 * parameter order and argument indexes must therefore agree between the constructor and the
 * dispatcher.
 */
#include "VantorMaxUtils/Proxy/ProxyFp.h"

#include "VantorMaxShared/SceneHelpers.h"
#include "VantorMaxUtils/Proxy/Proxy.h"
#include "VantorMaxUtils/Proxy/ProxyClassDesc.h"
#include "VantorMaxUtils/Proxy/ProxyCreation.h"

#include <limits>
#include <string>

namespace Tulmar::Vantor {

namespace {

namespace Fn {
// These numbers tie the descriptions in the constructor to the cases of _dispatch_fn(), so a new
// function needs an entry in all three places.
enum : FunctionID {
    FROM_SCENE = 0,
    FROM_SCENE_ANIMATED = 1,
    ORIGINAL_OBJECT_NAME = 2,
    ORIGINAL_MATERIAL_NAME = 3,
    DUPLICATE_TO_MESH = 4
};
} // namespace Fn

// String ids of the descriptions.
enum : StringResID {
    // Each id has to be distinct, and the texts they refer to are looked up in the string
    // resources.
    IDS_PROXY_FP = 8280,
    IDS_FROM_SCENE = 8281,
    IDS_FROM_SCENE_ANIMATED = 8282,
    IDS_ORIGINAL_OBJECT_NAME = 8283,
    IDS_ORIGINAL_MATERIAL_NAME = 8284,
    IDS_DUPLICATE_TO_MESH = 8285,
    IDS_PROXY_ARG = 8286,
    IDS_NODE_ARG = 8287,
    IDS_FILENAME_ARG = 8288,
    IDS_FRAME_FROM_ARG = 8289,
    IDS_FRAME_TO_ARG = 8290,
    IDS_POINT_CLOUD_ARG = 8291,
    IDS_SAMPLES_ARG = 8292,
};

// Used by fromScene(), whose script signature has no parameter for the size.
constexpr i32 SCRIPT_POINT_CLOUD_SIZE = 10000;

/// The proxy whose node `node` is; null for no node or another object.
Proxy* proxyOf(INode* node) {
    // The cast also turns an object of another class into null, so callers need only one check for
    // both cases.
    return node != nullptr ? dynamic_cast<Proxy*>(findBaseObject(node, GetCOREInterface()->GetTime())) : nullptr;
}

// Scripts see two values only: a cancelled creation gives 0 just like a success.
i32 scriptResult(const CreateProxyResult result) {
    return result == CreateProxyResult::FAILURE ? 1 : 0;
}

class ProxyFpImp final : public ProxyFp {
public:
    // The order of the AddParam calls is the order of the script arguments. _dispatch_fn() reads
    // them by index, so inserting a parameter shifts the later indexes there.
    ProxyFpImp()
        : ProxyFp(PROXY_FP_INTERFACE_ID, L"ProxyFp", IDS_PROXY_FP, &proxyClassDesc(), FP_STATIC_METHODS) {
        const auto proxyParam = [](FPFunctionDef& function) { function.AddParam(L"proxy", IDS_PROXY_ARG, TYPE_INODE); };
        FPFunctionDef& fromScene = AppendFunction(Fn::FROM_SCENE, L"fromScene", IDS_FROM_SCENE, TYPE_INT);
        proxyParam(fromScene);
        fromScene.AddParam(L"node", IDS_NODE_ARG, TYPE_INODE);
        fromScene.AddParam(L"filename", IDS_FILENAME_ARG, TYPE_FILENAME);
        FPFunctionDef& animated =
            AppendFunction(Fn::FROM_SCENE_ANIMATED, L"fromSceneAnimated", IDS_FROM_SCENE_ANIMATED, TYPE_INT);
        proxyParam(animated);
        animated.AddParam(L"node", IDS_NODE_ARG, TYPE_INODE);
        animated.AddParam(L"filename", IDS_FILENAME_ARG, TYPE_FILENAME);
        animated.AddParam(L"frameFrom", IDS_FRAME_FROM_ARG, TYPE_INT);
        animated.AddParam(L"frameTo", IDS_FRAME_TO_ARG, TYPE_INT);
        FPValue low;
        FPValue high;
        low.Load(TYPE_INT, 0);
        high.Load(TYPE_INT, std::numeric_limits<i32>::max());
        // The range starts at 0, so a script can ask for an empty point cloud but not for a
        // negative one.
        animated.AddParam(L"precomputedPointcloudSize", IDS_POINT_CLOUD_ARG, TYPE_INT).SetRange(low, high);
        low.Load(TYPE_INT, 1);
        high.Load(TYPE_INT, 200);
        // At least one sample per frame is required, and 200 is the largest number accepted from a
        // script.
        animated.AddParam(L"samplesPerFrame", IDS_SAMPLES_ARG, TYPE_INT).SetRange(low, high);
        proxyParam(
            AppendFunction(Fn::ORIGINAL_OBJECT_NAME, L"originalObjectName", IDS_ORIGINAL_OBJECT_NAME, TYPE_STRING));
        proxyParam(AppendFunction(Fn::ORIGINAL_MATERIAL_NAME, L"originalMaterialName", IDS_ORIGINAL_MATERIAL_NAME,
                                  TYPE_STRING));
        proxyParam(AppendFunction(Fn::DUPLICATE_TO_MESH, L"duplicateToMesh", IDS_DUPLICATE_TO_MESH, TYPE_INT));
    }

    i32 fromScene(INode* proxyNode, INode* node, const String& filename) override {
        // The integer division drops a part of a frame: at 160 ticks per frame, time 1650 gives
        // frame 10. Using it as both ends with one sample per frame makes the file static.
        const i32 frame = GetCOREInterface()->GetTime() / GetTicksPerFrame();
        return fromSceneAnimated(proxyNode, node, filename, frame, frame, SCRIPT_POINT_CLOUD_SIZE, 1);
    }

    i32 fromSceneAnimated(INode* proxyNode, INode* node, const String& filename, const i32 frameFrom, const i32 frameTo,
                          const i32 pointCloudSize, const i32 samplesPerFrame) override {
        Proxy* const proxy = proxyOf(proxyNode);
        if (proxy == nullptr) {
            return 1;
        }
        // A negative size is raised to 0 before the conversion, as -1 would otherwise become the
        // largest 64-bit value. Here `node` is the source of the mesh, while `proxyNode` only
        // leads to the proxy that will show it.
        return scriptResult(createProxyFromNode(*proxy, Tulmar::Io::Path(filename), node, frameFrom, frameTo,
                                                u64(std::max(pointCloudSize, 0)), samplesPerFrame));
    }

    String originalObjectName(INode* proxyNode) override {
        return storedName(proxyNode, [](Io::IMeshFile& file) { return file.objectName(); });
    }

    String originalMaterialName(INode* proxyNode) override {
        return storedName(proxyNode, [](Io::IMeshFile& file) { return file.materialName(); });
    }

    // The checks run in the order of their codes, so a script can tell a missing node (1) from a
    // node of another kind (2) and from a proxy without a mesh (3).
    i32 duplicateToMesh(INode* proxyNode) override {
        if (proxyNode == nullptr) {
            return 1;
        }
        Proxy* const proxy = proxyOf(proxyNode);
        if (proxy == nullptr) {
            return 2;
        }
        return duplicateProxyToMesh(*proxy) ? 0 : 3;
    }

    FPStatus _dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams* p) override {
        const auto arg = [p](const int index) -> const FPValue& { return p->params[index]; };
        // A null string argument is read as an empty text.
        const auto text = [&arg](const int index) { return String(arg(index).s != nullptr ? arg(index).s : L""); };
        // Each text method keeps its own answer, valid until its next call.
        const auto storeText = [&result](std::wstring& kept, const String& value) {
            // The result holds a pointer to the characters, and `value` is gone once the call
            // ends, so the text is first moved into a member that outlives it.
            kept = value.toWide();
            result.Load(TYPE_STRING, kept.c_str());
        };
        switch (fid) {
        case Fn::FROM_SCENE:
            result.Load(TYPE_INT, fromScene(arg(0).n, arg(1).n, text(2)));
            break;
        case Fn::FROM_SCENE_ANIMATED:
            result.Load(TYPE_INT,
                        fromSceneAnimated(arg(0).n, arg(1).n, text(2), arg(3).i, arg(4).i, arg(5).i, arg(6).i));
            break;
        case Fn::ORIGINAL_OBJECT_NAME:
            // A script may call this without arguments. The missing node is passed on as null,
            // which storedName() answers with its error text.
            storeText(mObjectName, originalObjectName(p->Count() > 0 ? arg(0).n : nullptr));
            break;
        case Fn::ORIGINAL_MATERIAL_NAME:
            storeText(mMaterialName, originalMaterialName(p->Count() > 0 ? arg(0).n : nullptr));
            break;
        case Fn::DUPLICATE_TO_MESH:
            result.Load(TYPE_INT, duplicateToMesh(p->Count() > 0 ? arg(0).n : nullptr));
            break;
        default:
            // Leaves `result` untouched and tells the caller that the id is unknown.
            return FPS_NO_SUCH_FUNCTION;
        }
        return FPS_OK;
    }

private:
    // Shared body of the two name methods: it settles the error cases once and calls `read` only
    // with an open file. A proxy without one gives an empty text, which a script can tell apart
    // from the "[ERROR]" texts.
    template <typename Read> static String storedName(INode* proxyNode, Read read) {
        if (proxyNode == nullptr) {
            return u"[ERROR] 1 parameter - pointer to proxy node - is required";
        }
        Proxy* const proxy = proxyOf(proxyNode);
        if (proxy == nullptr) {
            return u"[ERROR] Provided node is not a Vantor Proxy";
        }
        return proxy->hasOpenFile() ? read(*proxy->getFile()) : String();
    }

    // Two buffers, so asking for the material name does not invalidate an object name fetched
    // before it.
    std::wstring mObjectName;
    std::wstring mMaterialName;
};

} // namespace

ProxyFp& proxyFpInterface() {
    // Built on the first call, so code that runs earlier during static initialisation than the
    // reference below still gets a finished object.
    static ProxyFpImp fp;
    return fp;
}

namespace {
// The interface is published when the library loads.
[[maybe_unused]] ProxyFp& publishedProxyFp = proxyFpInterface();
} // namespace

} // namespace Tulmar::Vantor
