#pragma once

// A stand-in of the texmap converter, which the texmap-conversion layer provides: it records each
// conversion and answers a new counting map per texmap.

#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "vantor/scene/IMap.h"

#include <atomic>
#include <vector>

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

struct ConvertCall {
    Texmap* texmap;
    void* owner;
    bool flag;
    Tulmar::SharedPtr<Tulmar::IMap> result;
};
std::vector<ConvertCall>& convertCalls();
/// The options of the converters made, in order.
std::vector<Tulmar::Vantor::TexmapToIMapConverter::Options>& convertersMade();
