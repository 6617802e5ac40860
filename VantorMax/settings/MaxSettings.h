#pragma once

#include "VantorMaxShared/SettingsOverrides.h"

#include "max.h"

#include "tulmar/thread/Locks.h"
#include "vantor/props/ISettings.h"
#include "vantor/props/PropertyDescriptor.h"

#include <map>
#include <set>

namespace Tulmar::Vantor {

/// The settings store of one renderer object: it reads and writes the renderer's scene block "VantorPb", keeps the
/// values of ids that are no parameters of the block, applies per-render overrides, forwards the machine-wide ids
/// to the process-wide system settings and computes a set of ids from 3ds Max state. The render core, the render
/// handler and the rest of the plug-in read settings only through it; any thread may read.
class MaxSettings final : public IMaxSettings, public ISettingsOverrides {
public:
    /// Kind 0 for a renderer's production settings, 1 for its material-editor core (no frame-buffer autosave).
    explicit MaxSettings(i32 kind);
    ~MaxSettings() override;

    Property getProperty(i32 id) const override;
    void setProperty(i32 id, const Property& value) override;
    bool isSystemProperty(i32 id) const override;
    IParamBlock2* getParamBlock() const override;
    void setPropertyAt(i32 id, const Property& value, i32 time, i32 tableIndex) override;
    /// A raw read: the situational rules of interactive, slave, bake and scene-export renders do not apply.
    Property getPropertyAt(i32 id, i32 time, Interval* validity, i32 tableIndex) const override;

    /// The value of `id` at `t`: unless `raw`, the rules of the running render mode and the overrides first; then
    /// the system settings, the computed ids and the stored values. `validity`, when given, is narrowed by a block
    /// read and set to forever for a value that does not animate.
    Property readProperty(i32 id, TimeValue t, Interval* validity, i32 tableIndex, bool raw) const;
    /// Validates and stores `value`; an unchanged value produces no block change. Throws the base library's
    /// property errors and then changes nothing.
    void writeProperty(i32 id, const Property& value, TimeValue t, i32 tableIndex);

    /// The renderer binds its scene block after constructing the store; null unbinds it.
    void setParamBlock(IParamBlock2* block);
    i32 getKind() const { return mKind; }

    /// A texture-map parameter of the block at time 0, else the reference stored for the id, else null.
    Texmap* getTexmapParam(i32 id, i32 tableIndex) const;
    /// A material parameter of the block at time 0, else null.
    Mtl* getMtlParam(i32 id, i32 tableIndex) const;
    /// Sets a reference parameter of the block; an id that is no live parameter is a broken invariant.
    void setPblockParam(i32 id, ReferenceTarget* reference, i32 tableIndex);
    /// Sets a reference parameter of the block, or keeps the reference for an id that is no parameter.
    void setParamOrOverride(i32 id, ReferenceTarget* reference, i32 tableIndex);

    void setOverride(i32 id, const Property& value) override;
    void clearOverrides() override;
    /// Whether this render overrides `id`.
    bool isOverridden(i32 id) const;

    /// Every texture map and material the block references, each once (null included once).
    std::set<MtlBase*> collectTexmaps() const;
    /// The block and the overrides back to the defaults, then the user's default configuration file; the
    /// interactive flag (812) and the docked frame buffer choice (1059) are kept.
    void resetToUserDefaults();
    /// Every run-time value back to its catalogue default, except the ids in `kept`.
    void resetRuntimeValues(const std::set<i32>& kept);

private:
    /// Step 9 of the read path: the block's or the run-time value, under the lock.
    Property readStored(i32 id, TimeValue t, Interval* validity, i32 tableIndex, bool raw) const;
    void writeBlock(const PropertyDescriptor& descriptor, const Property& value, TimeValue t, i32 tableIndex);
    /// The block's parameter index of `id` when it is a live (not obsolete) parameter, else -1. Under the lock.
    i32 liveParamIndex(i32 id) const;

    mutable RecursiveLock mLock;
    IParamBlock2* mParamBlock = nullptr;
    std::map<i32, Property> mRuntimeValues;
    std::map<u16, ReferenceTarget*> mReferenceValues;
    std::map<i32, Property> mOverrides;
    i32 mKind;
};

} // namespace Tulmar::Vantor
