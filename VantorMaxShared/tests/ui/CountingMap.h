#pragma once

#include "vantor/scene/IMap.h"

#include <atomic>

/// A render-core map that counts its preparations and may report a constant value.
class CountingMap : public Tulmar::IMap {
public:
    Tulmar::Optional<Tulmar::PreparedColorOrMap> getConstantValue() const override { return constant; }
    Tulmar::RgbAlpha evalColorImpl(const Tulmar::IShadeContext&, Tulmar::MapCache*) const override { return {}; }
    Tulmar::MonoAlpha evalMonoImpl(const Tulmar::IShadeContext&, Tulmar::MapCache*) const override { return {}; }
    Tulmar::Dir evalBumpImpl(const Tulmar::IShadeContext&, Tulmar::MapCache*) const override { return {}; }
    void prepareForRendering() const override { ++preparations; }

    Tulmar::Optional<Tulmar::PreparedColorOrMap> constant;
    mutable std::atomic<int> preparations{0};
};
