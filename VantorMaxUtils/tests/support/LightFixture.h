#pragma once

// A scene for the light's tests: a light in a node, metres as system units, the target class and a stand-in of the
// colour-correction map (registered with its Class_ID) that the light mix wraps texture maps in.

#include "TestClassDesc.h"

#include "VantorMaxUtils/Light/Light.h"

#include <gtest/gtest.h>

#include <memory>

namespace LightTest {

/// A texture map that answers nothing of its own.
class TestMap : public Texmap {
public:
    AColor EvalColor(ShadeContext&) override { return AColor(0.f, 0.f, 0.f, 1.f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
};

/// A texture map with the block the light mix's colour correction fills.
class CorrectionDouble : public TestMap {
public:
    explicit CorrectionDouble(ParamBlockDesc2* desc) { ReplaceReference(0, CreateParameterBlock2(desc, this)); }
    Class_ID ClassID() override;
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return block; }
    void SetReference(int, RefTargetHandle target) override { block = dynamic_cast<IParamBlock2*>(target); }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return block; }
    RefTargetHandle Clone(RemapDir&) override { return nullptr; }
    IParamBlock2* block = nullptr;
};

/// A plain map for the texture-map colour mode.
class PlainMap : public TestMap {
public:
    Class_ID ClassID() override { return Class_ID(0x7e571001, 0x1); }
    RefTargetHandle Clone(RemapDir&) override { return new PlainMap; }
};

using TestClasses::TestClassDesc;

class LightFixture : public testing::Test {
protected:
    LightFixture();
    ~LightFixture() override;
    void SetUp() override;
    void TearDown() override;

    /// A new light of `shape` in a node of its own.
    Tulmar::Vantor::Light& addLight(Tulmar::Vantor::LightShape shape);
    IParamBlock2* block() { return mLight->GetParamBlock(0); }
    Tulmar::Vantor::Light& light() { return *mLight; }

    Tulmar::Vantor::Light* mLight = nullptr;
    INode* mNode = nullptr;

private:
    struct Classes;
    std::unique_ptr<Classes> mClasses;
};

} // namespace LightTest
