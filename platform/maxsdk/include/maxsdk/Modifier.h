#pragma once

// Modifiers and the derived objects that hold a modifier stack over a base object.

#include "maxsdk/Object.h"

#include <vector>

using ChannelMask = ULONG;

// Pipeline channels.
inline constexpr ChannelMask TOPO_CHANNEL = 1u << 0;
inline constexpr ChannelMask GEOM_CHANNEL = 1u << 1;
inline constexpr ChannelMask TEXMAP_CHANNEL = 1u << 2;
inline constexpr ChannelMask MTL_CHANNEL = 1u << 3;
inline constexpr ChannelMask SELECT_CHANNEL = 1u << 4;
inline constexpr ChannelMask DISP_ATTRIB_CHANNEL = 1u << 6;
inline constexpr ChannelMask VERTCOLOR_CHANNEL = 1u << 7;
inline constexpr ChannelMask ALL_CHANNELS = 0x7FFF;

/// Where a modifier is applied: its gizmo transform and its per-application data.
class ModContext {
public:
    Matrix3* tm = nullptr;
    Box3* box = nullptr;
    void* localData = nullptr;
    ModContext() = default;
    ModContext(Matrix3* matrix, Box3* bounds, void* data)
        : tm(matrix)
        , box(bounds)
        , localData(data) {}
};

/// Changes the object flowing up a node's pipeline.
class Modifier : public BaseObject {
public:
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    /// The channels the modifier reads and the ones it changes.
    virtual ChannelMask ChannelsUsed() = 0;
    virtual ChannelMask ChannelsChanged() = 0;
    /// The class of object the modifier works on; the pipeline converts to it first.
    virtual Class_ID InputType() { return triObjectClassID; }
    /// Changes os->obj at t (an object of InputType the pipeline owns).
    virtual void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) = 0;
    virtual Interval LocalValidity(TimeValue) { return FOREVER; }

    void EnableMod() { mEnabled = true; }
    void DisableMod() { mEnabled = false; }
    BOOL IsEnabled() const { return mEnabled; }
    void EnableModInViews() { mEnabledInViews = true; }
    void DisableModInViews() { mEnabledInViews = false; }
    BOOL IsEnabledInViews() const { return mEnabledInViews; }
    void EnableModInRender() { mEnabledInRender = true; }
    void DisableModInRender() { mEnabledInRender = false; }
    BOOL IsEnabledInRender() const { return mEnabledInRender; }

    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }

private:
    bool mEnabled = true;
    bool mEnabledInViews = true;
    bool mEnabledInRender = true;
};

/// 3ds Max's own class (0x000c4d32, 0) of a dependent that evaluates its texture maps in the viewport, unless bit
/// 0x100 of its flag word is set. The stand-in keeps the word and one map reference; it evaluates nothing.
inline const Class_ID VIEWPORT_MAP_USER_CLASS_ID(0x000c4d32, 0);
inline constexpr ULONG VIEWPORT_MAP_USER_NO_VIEWPORT = 0x100;

class ViewportMapUser : public ReferenceTarget {
public:
    Class_ID ClassID() override { return VIEWPORT_MAP_USER_CLASS_ID; }
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    /// The flag word (bit 0x100: the maps are not evaluated in the viewport).
    ULONG flagWord() const { return mFlags; }
    void setFlagWord(const ULONG flags) { mFlags = flags; }

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(const int i) override { return i == 0 ? mMap : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i == 0) {
            mMap = target;
        }
    }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }

private:
    ULONG mFlags = 0;
    RefTargetHandle mMap = nullptr;
};

/// An object made of a base object and a modifier stack. Modifier 0 is the top of the stack: it is
/// applied last.
class IDerivedObject : public Object {
public:
    virtual Object* GetObjRef() = 0;
    virtual RefResult ReferenceObject(Object* object) = 0;
    virtual int NumModifiers() = 0;
    virtual Modifier* GetModifier(int index) = 0;
    virtual ModContext* GetModContext(int index) = 0;
    /// Adds `mod` at `before` (-1: on top). The derived object keeps its own copy of `mc` (identity
    /// context when null).
    virtual void AddModifier(Modifier* mod, ModContext* mc = nullptr, int before = -1) = 0;
    virtual void DeleteModifier(int index = 0) = 0;
    /// Runs the stack at t. The object in the result belongs to the derived object (or is the base
    /// object's own result when no modifier applies) and stays valid until the next evaluation.
    ObjectState Eval(TimeValue t) override = 0;
};

/// A new, empty derived object over `object`.
IDerivedObject* CreateDerivedObject(Object* object = nullptr);
ClassDesc* GetDerivedObjDescriptor();
