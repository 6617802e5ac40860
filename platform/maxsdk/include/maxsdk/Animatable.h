#pragma once

#include "maxsdk/Ids.h"
#include "maxsdk/Strings.h"

#include <map>

class AssetEnumCallback;
class BaseInterface;
class IParamBlock2;

using AnimHandle = ULONG_PTR;
using BlockID = short;

// EnumAuxFiles flag: skip animatables whose A_WORK1 flag is set, and set it on those enumerated.
inline constexpr DWORD FILE_ENUM_CHECK_AWORK1 = 0x800;

// Animatable flags.
inline constexpr DWORD A_WORK1 = 0x10000000;
inline constexpr DWORD A_WORK2 = 0x20000000;
inline constexpr DWORD A_WORK3 = 0x40000000;
inline constexpr DWORD A_WORK4 = 0x80000000;

/// Answers interface queries by id; the root of every SDK object.
class InterfaceServer {
public:
    virtual ~InterfaceServer() = default;
    virtual BaseInterface* GetInterface(Interface_ID) { return nullptr; }
};

class IGraphNode;
class IGraphObjectManager;

/// How the schematic view goes on after asking an animatable for its node.
enum SvReferenceStatusType { SVT_PROCEED = 1, SVT_EXISTS = 2, SVT_DO_NOT_PROCEED = 3 };

/// An animatable's node in the schematic view and how the traversal goes on.
struct SvGraphNodeReference {
    IGraphNode* gNode = nullptr;
    SvReferenceStatusType stat = SVT_PROCEED;
};

/// Anything the host can animate, list and delete. Every live animatable has a unique handle that
/// stays valid until it is destroyed, and destructions are counted so that tests can see leaks.
class Animatable : public InterfaceServer {
public:
    Animatable();
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    ~Animatable() override;

    /// Frees the object; classes allocated in other ways override it.
    virtual void DeleteThis() { delete this; }

    virtual Class_ID ClassID() { return Class_ID(0, 0); }
    virtual SClass_ID SuperClassID() { return 0; }
    virtual void GetClassName(MSTR& name) { name = MSTR(); }

    using InterfaceServer::GetInterface;
    virtual void* GetInterface(ULONG) { return nullptr; }

    virtual int NumSubs() { return 0; }
    virtual Animatable* SubAnim(int) { return nullptr; }
    virtual MSTR SubAnimName(int) { return MSTR(); }

    virtual int NumParamBlocks() { return 0; }
    virtual IParamBlock2* GetParamBlock(int) { return nullptr; }
    virtual IParamBlock2* GetParamBlockByID(BlockID) { return nullptr; }

    virtual void FreeCaches() {}

    /// The schematic view asks each animatable for its node. The stand-in has no schematic view: the
    /// default answers no node and lets the traversal go on.
    virtual SvGraphNodeReference SvTraverseAnimGraph(IGraphObjectManager*, Animatable*, int, DWORD) { return {}; }

    /// Reports the external files this animatable uses. Reference makers pass the call on to the
    /// targets they refer to.
    virtual void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags);

    /// Named properties a plug-in or the host attaches to an animatable (not owned, not saved).
    void SetAProperty(DWORD id, void* property) { mAProperties[id] = property; }
    void* GetAProperty(DWORD id) const;
    void ClearAProperty(DWORD id) { mAProperties.erase(id); }

    void SetAFlag(const DWORD mask) { mAFlags |= mask; }
    void ClearAFlag(const DWORD mask) { mAFlags &= ~mask; }
    bool TestAFlag(const DWORD mask) const { return (mAFlags & mask) != 0; }

    static AnimHandle GetHandleByAnim(Animatable* anim);
    /// Null once the animatable has been destroyed.
    static Animatable* GetAnimByHandle(AnimHandle handle);
    /// How many animatables have been destroyed in this process.
    static long DestroyedCount();
    /// How many animatables are alive.
    static long LiveCount();

protected:
    /// Whether EnumAuxFiles should go on with this animatable under `flags` (the A_WORK1 rule).
    bool enumAuxFilesOnce(DWORD flags);

private:
    DWORD mAFlags = 0;
    AnimHandle mHandle;
    std::map<DWORD, void*> mAProperties;
};
