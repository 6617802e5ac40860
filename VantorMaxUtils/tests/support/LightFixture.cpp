/*
 * Builds a fresh scene for each light test: time 0, metre units, two registered test classes and a
 * sphere light in a node. The colour-correction doubles take their parameter block from one
 * descriptor that they share. SetUp registers class descriptors that the fixture owns, and
 * TearDown clears the scene before it removes them.
 */
#include "LightFixture.h"

#include "VantorMaxShared/TargetableObject.h"
#include "VantorMaxShared/TexmapHelpers.h"
#include "VantorMaxUtils/Light/LightClassDesc.h"

namespace LightTest {

using namespace Tulmar::Vantor;
using TestClasses::makeTarget;

Class_ID CorrectionDouble::ClassID() {
    return VANTOR_COLOR_CORRECT_CLASS_ID;
}

namespace {

ParamBlockDesc2& correctionBlock() {
    static ParamBlockDesc2 d(0, L"correction", 0, nullptr, 0);
    // The static flag runs the lambda on the first call only, so the parameters are added once
    // however many doubles are made.
    static const bool built = [] {
        d.AddParam(ColorCorrectParams::INPUT_TEXMAP, L"input", TYPE_TEXMAP, 0, 0);
        d.AddParam(ColorCorrectParams::AFFECTED_BY_COLOR_MAPPING, L"affected", TYPE_BOOL, 0, 0).Default(0);
        d.AddParam(ColorCorrectParams::EXPOSURE, L"exposure", TYPE_FLOAT, 0, 0).Default(0.f);
        d.AddParam(ColorCorrectParams::TINT, L"tint", TYPE_RGBA, 0, 0).Default(Color(1.f, 1.f, 1.f));
        return true;
    }();
    (void)built;
    return d;
}

auto makeCorrection = [] { return static_cast<void*>(new CorrectionDouble(&correctionBlock())); };

} // namespace

struct LightFixture::Classes {
    TestClassDesc<decltype(makeTarget)> target{GEOMOBJECT_CLASS_ID, TARGET_OBJECT_CLASS_ID, makeTarget};
    TestClassDesc<decltype(makeCorrection)> correction{TEXMAP_CLASS_ID, VANTOR_COLOR_CORRECT_CLASS_ID, makeCorrection};
};

// Defaulted here and not in the header, because the unique_ptr member needs the complete Classes
// type to destroy it.
LightFixture::LightFixture() = default;
LightFixture::~LightFixture() = default;

void LightFixture::SetUp() {
    MaxStandIn::resetScene();
    GetCOREInterface()->SetTime(0, FALSE);
    GetCOREInterface()->SetMasterUnitInfo(UNITS_METERS, 1.f);
    mClasses = std::make_unique<Classes>();
    GetCOREInterface()->GetDllDir().ClassDir().addClass(&mClasses->target);
    GetCOREInterface()->GetDllDir().ClassDir().addClass(&mClasses->correction);
    addLight(LightShape::SPHERE);
}

void LightFixture::TearDown() {
    MaxStandIn::resetScene();
    GetCOREInterface()->GetDllDir().ClassDir().removeClass(&mClasses->target);
    GetCOREInterface()->GetDllDir().ClassDir().removeClass(&mClasses->correction);
}

// mLight and mNode move on to the new light, so light() and block() no longer reach the one added
// before.
Light& LightFixture::addLight(const LightShape shape) {
    mLight = static_cast<Light*>(lightClassDesc().Create());
    mNode = GetCOREInterface()->CreateObjectNode(mLight);
    mLight->GetParamBlock(0)->SetValue(LIGHT_SHAPE, 0, int(shape));
    return *mLight;
}

} // namespace LightTest
