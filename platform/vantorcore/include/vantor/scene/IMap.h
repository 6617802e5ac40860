#pragma once

#include "tulmar/core/Optional.h"
#include "tulmar/core/SharedPtr.h"
#include "tulmar/data/Entity.h"
#include "tulmar/math/Rgb.h"
#include "tulmar/math/Vector3.h"
#include "tulmar/thread/Locks.h"

#include <atomic>

namespace Tulmar {

class IShadeContext;
class MapCache;
class IMap;

/// What a map keeps per colour-or-map input once prepared, and what a constant map reports of itself.
struct PreparedColorOrMap {
    RgbAlpha color;
    f32 mono = 0.f;
    f32 monoAlpha = 1.f;
    SharedPtr<IMap> map;

    friend bool operator==(const PreparedColorOrMap& a, const PreparedColorOrMap& b) = default;
};

/// The render core's texture map. Maps are created shared (makeShared), filled through their data group, prepared
/// once before rendering and then evaluated concurrently from render threads.
class IMap : public Entity {
public:
    /// The class name the entity registry gave the class.
    virtual String getClassName() const { return className(); }
    /// The map's data group (dataGroup, under the name maps use).
    DataObjects::GroupObject* getData() { return dataGroup(); }

    /// The value of a map that is the same everywhere; such a map need not be evaluated at all.
    virtual Optional<PreparedColorOrMap> getConstantValue() const { return NONE; }
    virtual RgbAlpha evalColorImpl(const IShadeContext& context, MapCache* cache) const = 0;
    virtual MonoAlpha evalMonoImpl(const IShadeContext& context, MapCache* cache) const = 0;
    virtual Dir evalBumpImpl(const IShadeContext& context, MapCache* cache) const = 0;
    /// Fills the evaluation caches from the data group; called through ensurePrepared.
    virtual void prepareForRendering() const = 0;

    bool isPrepared() const { return mPrepared.load(std::memory_order_acquire); }
    /// Runs prepareForRendering once however many parents and threads ask. A throwing preparation leaves the map
    /// unprepared (and the lock free), so the next call retries.
    void ensurePrepared() const;

private:
    // Read without the lock first, from any render thread, so it must be atomic.
    mutable std::atomic<bool> mPrepared{false};
    mutable SimpleLock mPrepareLock;
};

} // namespace Tulmar
