#pragma once

#include "VantorMax/core/RenderParams.h"
#include "VantorMax/parsers/MaterialFactory.h"

#include "VantorMaxShared/maps/IMapHolder.h"
#include "VantorMaxShared/maps/TexmapToIMapConverter.h"

#include "max.h"
#include "maxsdk/ForeignPluginFakes.h"
#include "maxsdk/StdMtls.h"
#include "maxsdk/TexmapFake.h"

#include "tulmar/thread/MainThread.h"
#include "vantor/render/Logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Tulmar::Vantor::MaterialTest {

/// A render-core map with a constant answer that counts its evaluations and preparations.
class ConstMap : public IMap {
public:
    explicit ConstMap(const Rgb& colour = Rgb(0.f, 0.f, 0.f, 0.f), const f32 mono = 0.f, const f32 alpha = 1.f)
        : colour(colour)
        , mono(mono)
        , alpha(alpha) {}
    RgbAlpha evalColorImpl(const IShadeContext&, MapCache*) const override {
        ++evaluations;
        return RgbAlpha{colour, alpha};
    }
    MonoAlpha evalMonoImpl(const IShadeContext&, MapCache*) const override {
        ++evaluations;
        return MonoAlpha{mono, alpha};
    }
    Dir evalBumpImpl(const IShadeContext&, MapCache*) const override { return {}; }
    void prepareForRendering() const override { ++preparations; }

    Rgb colour;
    f32 mono;
    f32 alpha;
    mutable std::atomic<i32> evaluations{0};
    mutable std::atomic<i32> preparations{0};
};

/// A 3ds Max map of the system's kind: the texmap converter takes its render-core map from it, and it records
/// the flag of each conversion.
class HolderTexmap : public MaxStandIn::FakeTexmap, public IMapHolder {
public:
    explicit HolderTexmap(SharedPtr<IMap> map = makeShared<ConstMap>())
        : map(std::move(map)) {}
    SharedPtr<IMap> getMap(TimeValue, ConversionContext& context) override {
        flags.push_back(context.flag);
        return map;
    }
    SharedPtr<IMap> map;
    std::vector<bool> flags;
};

/// A material whose block is made from a descriptor a test builds, of any class a test names.
class BlockMtl : public MaxStandIn::WithParamBlock<::Mtl> {
public:
    BlockMtl(ParamBlockDesc2& desc, const Class_ID id)
        : WithParamBlock(desc)
        , mId(id) {}
    Class_ID ClassID() override { return mId; }
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    void GetClassName(MSTR& name) override { name = MSTR(L"BlockMtl"); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    int NumSubTexmaps() override { return int(subMaps.size()); }
    Texmap* GetSubTexmap(const int i) override { return subMaps[size_t(i)]; }

    std::vector<Texmap*> subMaps;

private:
    Class_ID mId;
};

/// A standard material of a class of its own and without a shader; its specular colour is white.
class OwnClassStdMat final : public StdMat2 {
public:
    Class_ID ClassID() override { return Class_ID(0x1234, 0x5678); }
    Color GetSpecular(int, BOOL) override { return Color(1.f, 1.f, 1.f); }
    float GetOpacity(TimeValue) override { return 1.f; }
    void SetOpacity(float, TimeValue) override {}
    void SetSelfIllumColorOn(BOOL) override {}
    void SetSelfIllumColor(Color, TimeValue) override {}
    long StdIDToChannel(long) override { return -1; }
    float GetTexmapAmt(int, TimeValue) override { return 1.f; }
    void SetTexmapAmt(int, float, TimeValue) override {}
    void EnableMap(int, BOOL) override {}
    Shader* GetShader() override { return nullptr; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
};

/// Builds a block descriptor parameter by parameter (names are generated from the ids).
class BlockBuilder {
public:
    BlockBuilder();
    ParamBlockDesc2& desc() { return *mDesc; }
    BlockBuilder& colour(ParamID id, const Color& value = Color(1.f, 1.f, 1.f));
    BlockBuilder& number(ParamID id, f32 value = 0.f, f32 low = -1e6f, f32 high = 1e6f);
    BlockBuilder& integer(ParamID id, int value = 0, int low = -1000000, int high = 1000000);
    BlockBuilder& boolean(ParamID id, bool value = true);
    BlockBuilder& texmap(ParamID id);
    BlockBuilder& material(ParamID id);
    BlockBuilder& nodeTable(ParamID id);
    /// value (colour or float), map, switch and amount, then the level when it is a parameter.
    BlockBuilder& slot(bool colourValue, ParamID value, ParamID map, ParamID on, ParamID amount, ParamID level = 0);

private:
    std::unique_ptr<ParamBlockDesc2> mDesc;
    std::vector<std::unique_ptr<std::wstring>> mNames;
    const MCHAR* name(ParamID id);
};

/// A node, an environment with its logger, render parameters and a texmap converter per test.
class MaterialFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MaterialFactory factory() { return MaterialFactory(mParams, *mConverter); }
    INode* newNode(const MCHAR* name, DWORD wireColour = 0);
    /// A new block descriptor, kept until the test ends.
    BlockBuilder& newBlock();
    /// The messages shown so far.
    std::vector<LogMessage> messages() const;
    i32 countMessages(i32 kind) const;

    MainThreadBinding mMainThread;
    RenderParams mParams;
    std::unique_ptr<TexmapToIMapConverter> mConverter =
        std::make_unique<TexmapToIMapConverter>(TexmapToIMapConverter::Options());
    std::vector<std::unique_ptr<BlockBuilder>> mBuilders;
};

/// A new material or map of one of the host's own classes.
::Mtl* hostMaterial(const Class_ID& id);
Texmap* hostTexmap(const Class_ID& id);

/// A copy of the data of `handle` as a handle of class H; a handle of another class fails the test.
template <typename H> auto dataOf(const SharedPtr<IMaterialHandle>& handle) {
    H* const typed = dynamic_cast<H*>(handle.get());
    if (typed == nullptr) {
        throw std::runtime_error("the handle is of another class");
    }
    return typed->data();
}

} // namespace Tulmar::Vantor::MaterialTest
