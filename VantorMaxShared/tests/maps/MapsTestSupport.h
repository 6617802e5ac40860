#pragma once

// What the texmap conversion tests share: 3ds Max maps that record what is done to them, a map
// with two sub-map slots that copies like the scene's maps, and a fixture with an empty scene.

#include "VantorMaxShared/maps/NativeMapServices.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "max.h"
#include "maxsdk/StdMaps.h"
#include "maxsdk/TexmapFake.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/MainThread.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace MapsTest {

/// A map that records, from any thread, what 3ds Max asks of it: updates, the render's begin and end,
/// file loads, and whether each happened on the main thread; `onDestroyed` is told of its end.
class RecordingMap : public MaxStandIn::FakeTexmap {
public:
    explicit RecordingMap(const Class_ID id = Class_ID(0x7e57fa4e, 0x1), const wchar_t* name = L"Map")
        : FakeTexmap(id) {
        SetName(name);
    }
    ~RecordingMap() override {
        if (onDestroyed) {
            onDestroyed(Tulmar::isMainThread());
        }
    }
    std::function<void(bool onMainThread)> onDestroyed;

    void Update(const TimeValue t, Interval& valid) override {
        record(u"update", t);
        FakeTexmap::Update(t, valid);
    }
    int RenderBegin(const TimeValue t, const ULONG flags) override {
        record(flags ? u"begin(1)" : u"begin(0)", t);
        return 1;
    }
    int RenderEnd(const TimeValue t) override {
        record(u"end", t);
        return 1;
    }
    int LoadMapFiles(const TimeValue t) override {
        record(u"load", t);
        return 1;
    }
    IParamBlock2* GetParamBlock(const int i) override { return i == 0 ? block : nullptr; }

    struct Event {
        Tulmar::String what;
        TimeValue t;
        bool onMainThread;
    };
    std::vector<Event> events() const {
        const std::lock_guard lock(mMutex);
        return mEvents;
    }
    std::vector<Tulmar::String> eventNames() const {
        std::vector<Tulmar::String> names;
        for (const Event& event : events()) {
            names.push_back(event.what);
        }
        return names;
    }

    IParamBlock2* block = nullptr;

private:
    void record(const char16_t* what, const TimeValue t) {
        const std::lock_guard lock(mMutex);
        mEvents.push_back({Tulmar::String(what), t, Tulmar::isMainThread()});
    }

    mutable std::mutex mMutex;
    std::vector<Event> mEvents;
};

/// A recording map of another maker with two sub-map slots held as references, which copies itself
/// and its slots as the scene's maps do. Made on the heap; `onDestroyed` goes to its copies too.
class SlotMap : public RecordingMap {
public:
    explicit SlotMap(const Class_ID id = Class_ID(0x7e57fa4e, 0x2), const wchar_t* name = L"Slots")
        : RecordingMap(id, name) {}

    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(const int i) override { return i >= 0 && i < 2 ? mSlots[size_t(i)] : nullptr; }
    void SetReference(const int i, RefTargetHandle target) override {
        if (i >= 0 && i < 2) {
            mSlots[size_t(i)] = static_cast<Texmap*>(target);
        }
    }
    int NumSubTexmaps() override { return 2; }
    Texmap* GetSubTexmap(const int i) override { return static_cast<Texmap*>(GetReference(i)); }
    void SetSubTexmap(const int i, Texmap* map) override { ReplaceReference(i, map); }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new SlotMap(ClassID(), GetName().data());
        copy->onDestroyed = onDestroyed;
        for (int i = 0; i < 2; ++i) {
            copy->ReplaceReference(i, remap.CloneRef(mSlots[size_t(i)]));
        }
        BaseClone(this, copy, remap);
        return copy;
    }

private:
    std::array<Texmap*, 2> mSlots{};
};

/// A new standard map of class `id`; 3ds Max's heap owns it.
inline Texmap* newStandardMap(const Class_ID& id) {
    for (ClassDesc* cd : MaxStandIn::mtlAreaClasses()) {
        if (cd->SuperClassID() == TEXMAP_CLASS_ID && cd->ClassID() == id) {
            return static_cast<Texmap*>(cd->Create(FALSE));
        }
    }
    ADD_FAILURE() << "no standard map of that class";
    return nullptr;
}

/// Keeps `target` alive for its own life, as the scene would.
struct Held {
    explicit Held(ReferenceTarget* target) { holder.SetRef(target); }
    ~Held() { holder.SetRef(nullptr); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    SingleRefMaker holder;
};

/// A parameter block 0 as the maps of other makers carry it: integer parameters 8 (Falloff's type)
/// and 10 (MultiTexture's mode) and a float "amount". The block belongs to the object.
class MapBlock {
public:
    MapBlock()
        : mDesc(0, L"map params", 0, nullptr, 0) {
        mDesc.AddParam(1, L"amount", TYPE_FLOAT, 0, 0).Default(0.5f);
        mDesc.AddParam(8, L"type", TYPE_INT, 0, 0).Default(0);
        mDesc.AddParam(10, L"mode", TYPE_INT, 0, 0).Default(0);
        block = CreateParameterBlock2(&mDesc, nullptr);
    }
    ~MapBlock() {
        block->DeleteAllRefs();
        block->DeleteThis();
    }
    MapBlock(const MapBlock&) = delete;
    MapBlock& operator=(const MapBlock&) = delete;

    IParamBlock2* block = nullptr;

private:
    ParamBlockDesc2 mDesc;
};

/// A new 3ds Max Bitmap map named `file` that samples `image` (kept by the caller); 3ds Max's heap
/// owns the map (DeleteThis).
inline BitmapTex* newBitmapMap(const wchar_t* file, Bitmap* image) {
    auto* map = static_cast<BitmapTex*>(newStandardMap(BMTEX_CLASS_ID));
    if (map) {
        map->SetMapName(file);
        map->SetBitmap(image);
    }
    return map;
}

/// A new float RGBA bitmap of 4 × 4 pixels.
inline Bitmap* newBitmap() {
    BitmapInfo info;
    info.SetWidth(4);
    info.SetHeight(4);
    return TheManager->Create(&info);
}

/// Every test starts with an empty scene, and ends the same way.
class MapsFixture : public ::testing::Test {
protected:
    void SetUp() override { MaxStandIn::resetScene(); }
    void TearDown() override { MaxStandIn::resetScene(); }
};

/// Converts standard maps natively (nativeStandardMaps on) and keeps the warnings it is told; the
/// maps it makes live as long as the test.
class NativeConversionFixture : public MapsFixture {
protected:
    void SetUp() override {
        MapsFixture::SetUp();
        Tulmar::Vantor::TexmapToIMapConverter::Options options;
        options.nativeStandardMaps = true;
        options.warningCallback = [this](Tulmar::i32, Tulmar::i32, void*, const Tulmar::String& text) {
            warnings.push_back(text);
        };
        converter = std::make_unique<Tulmar::Vantor::TexmapToIMapConverter>(options);
    }
    void TearDown() override {
        converter.reset();
        held.clear();
        MapsFixture::TearDown();
    }
    Texmap* map(const Class_ID& id) {
        Texmap* made = newStandardMap(id);
        held.push_back(std::make_unique<Held>(made));
        return made;
    }
    /// The native conversion of `texmap`, the warnings of earlier conversions cleared.
    Tulmar::SharedPtr<Tulmar::IMap> convert(Texmap* texmap) {
        warnings.clear();
        return converter->convertOwnOrNative(texmap, nullptr, true);
    }

    std::unique_ptr<Tulmar::Vantor::TexmapToIMapConverter> converter;
    std::vector<std::unique_ptr<Held>> held;
    std::vector<Tulmar::String> warnings;
};

/// Runs `call` and checks that it stops with (file, line); line -1 checks the file only.
template <typename Call> void expectStop(const Call& call, const char16_t* file, const Tulmar::i32 line = -1) {
    try {
        call();
        ADD_FAILURE() << "no stop";
    } catch (const Tulmar::StopException& e) {
        EXPECT_EQ(e.file(), Tulmar::String(file));
        if (line >= 0) {
            EXPECT_EQ(e.line(), line);
        }
    }
}

} // namespace MapsTest
