#pragma once

// What the texmap tests share: maps made and deleted by descriptor, their render-core maps built as the renderer's
// converter builds them, and blocks round-tripped through a scene's chunks.

#include "VantorMaxShared/maps/IMapHolder.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "max.h"

#include "tulmar/core/SharedPtr.h"
#include "vantor/scene/IMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace TexmapTest {

/// A new map of the descriptor's class, deleted with the holder.
template <typename Map> struct NewMap {
    explicit NewMap(ClassDesc2& desc)
        : map(static_cast<Map*>(desc.Create())) {}
    ~NewMap() {
        if (map) {
            map->DeleteThis();
        }
    }
    NewMap(const NewMap&) = delete;
    NewMap& operator=(const NewMap&) = delete;
    IParamBlock2* block() const { return map->GetParamBlock(0); }
    Map* operator->() const { return map; }
    Map* map;
};

/// The render-core map that the renderer's converter gets from `holder` at `t`, cast to `T` (null when it is none).
template <typename T> Tulmar::SharedPtr<T> buildMap(Texmap* holder, const TimeValue t = 0) {
    using namespace Tulmar::Vantor;
    TexmapToIMapConverter converter(TexmapToIMapConverter::Options{});
    ConversionContext context(&converter, nullptr, {}, false);
    auto* const mapHolder = dynamic_cast<IMapHolder*>(holder);
    if (mapHolder == nullptr) {
        return {};
    }
    return Tulmar::dynamicPointerCast<T>(mapHolder->getMap(t, context));
}

/// Sets every plain parameter of `block` (numbers, switches, colours, and entry 0 of their lists) to a value other
/// than its default, within its range.
void setNonDefaultValues(IParamBlock2& block);

/// A new map of `desc`'s class whose block was loaded from `block` as saved in a scene, post-load steps run; the
/// caller deletes it. Null when saving or loading failed.
MtlBase* reloadBlock(ClassDesc2& desc, IParamBlock2& block);

/// Whether the plain parameters of both blocks hold the same values (failing the test where they differ).
void expectSameValues(IParamBlock2& expected, IParamBlock2& actual);

/// A grey map on a chosen map channel, for the slots of maps under test.
class GreyMap : public Texmap {
public:
    explicit GreyMap(float grey = 0.5f, int channel = 1)
        : mGrey(grey)
        , mChannel(channel) {}
    Class_ID ClassID() override { return Class_ID(0x7e570005, 1); }
    AColor EvalColor(ShadeContext&) override { return AColor(mGrey, mGrey, mGrey, 1.f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    int GetMapChannel() override { return mChannel; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefTargetHandle Clone(RemapDir&) override { return new GreyMap(mGrey, mChannel); }

private:
    float mGrey;
    int mChannel;
};

/// A handle maker of a chosen preferred size that keeps what it was given to turn into a DIB.
class RecordingMaker : public TexHandleMaker {
public:
    explicit RecordingMaker(const int size)
        : mSize(size) {}
    int Size() override { return mSize; }
    TexHandle* CreateHandle(BITMAPINFO*, int, int) override { return nullptr; }
    TexHandle* CreateHandle(Bitmap*, int, int) override { return nullptr; }
    BITMAPINFO* BitmapToDIB(Bitmap* bm, const int symflags, int, BOOL, BOOL) override {
        width = bm->Width();
        height = bm->Height();
        this->symflags = symflags;
        pixels.assign(size_t(width) * size_t(height), BMM_Color_64{});
        for (int y = 0; y < height; ++y) {
            bm->GetPixels(0, y, width, &pixels[size_t(y) * size_t(width)]);
        }
        return reinterpret_cast<BITMAPINFO*>(new BYTE[sizeof(BITMAPINFOHEADER)]{});
    }

    int width = 0;
    int height = 0;
    int symflags = -1;
    std::vector<BMM_Color_64> pixels;

private:
    int mSize;
};

} // namespace TexmapTest
