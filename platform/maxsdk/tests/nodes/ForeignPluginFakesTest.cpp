/*
 * Tests the fakes that play the part of plugins such as scatterers, hair, instancers, lights and
 * fluid simulators. The tests reach them as a renderer would, through parameter blocks, interface
 * ids, exported functions or core interfaces, and check both the answers and the limits. Many
 * fakes keep a log of calls, which is compared as a whole and in order, so inserting or moving a
 * logged call in such a test means changing the expected list too.
 */
#include "NodesTestSupport.h"

#include <maxsdk/CoreInterfaces.h>
#include <maxsdk/DllDir.h>
#include <maxsdk/ForeignPluginFakes.h>
#include <maxsdk/FunctionPublishing.h>

#include <cstring>

namespace {

using namespace NodesTest;

class ForeignPluginFakesTest : public SceneFixture {};

TEST_F(ForeignPluginFakesTest, TheHostedScatterGivesItsNodesThroughBlockZeroAndTwoMatricesPerInstance) {
    MaxStandIn::FakeHostedScatter scatter;
    INode* host = GetCOREInterface()->CreateObjectNode(triangle());
    INode* source = GetCOREInterface()->CreateObjectNode(triangle());
    IParamBlock2* block = scatter.GetParamBlockByID(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(scatter.GetParamBlockByID(1), nullptr);
    ASSERT_TRUE(block->SetValue(MaxStandIn::FakeHostedScatter::PARAM_HOST, 0, host));
    ASSERT_TRUE(block->SetValue(MaxStandIn::FakeHostedScatter::PARAM_SOURCE, 0, source));
    EXPECT_EQ(block->GetReferenceTarget(MaxStandIn::FakeHostedScatter::PARAM_SOURCE, 160), source);
    EXPECT_EQ(block->GetReferenceTarget(MaxStandIn::FakeHostedScatter::PARAM_HOST, 0), host);

    // An instance is a pair of matrices: the base matrix first, then the instance's own.
    scatter.instances = {{TransMatrix(Point3(1.f, 0.f, 0.f)), RotateZMatrix(1.f)}};
    auto* found = static_cast<IHostedScatter*>(scatter.GetInterface(HOSTED_SCATTER_INTERFACE_ID));
    ASSERT_EQ(found, static_cast<IHostedScatter*>(&scatter));
    ASSERT_EQ(found->GetInstanceCount(), 1);
    expectNear(Point3(1.f, 0.f, 0.f), found->GetInstanceBaseTM(0).GetTrans());
    expectNear(RotateZMatrix(1.f), found->GetInstanceTM(0));
    // Index 1 is past the only instance and gives the identity. The request is still logged, which
    // is why the list below ends with it.
    expectNear(Matrix3(), found->GetInstanceTM(1));
    EXPECT_EQ(scatter.calls(), (std::vector<std::wstring>{L"GetInstanceCount", L"GetInstanceBaseTM 0",
                                                          L"GetInstanceTM 0", L"GetInstanceTM 1"}));
}

TEST_F(ForeignPluginFakesTest, TheMultiScatterModuleIsLoadedAsAPluginFileAndAnswersItsProxies) {
    MaxStandIn::FakeMultiScatterModule fake;
    MultiScatter::Proxy proxy{};
    INode* node = GetCOREInterface()->CreateObjectNode(triangle());
    proxy.tm = PluginMatrix::from(TransMatrix(Point3(0.f, 0.f, 4.f)));
    proxy.node = node;
    proxy.id = 9;
    fake.proxies = {proxy};

    DllDir dir;
    ASSERT_TRUE(dir.loadDll(MultiScatter::MODULE_NAME).loaded());
    ASSERT_EQ(dir.Count(), 1);
    EXPECT_EQ(std::wstring(dir[0]->GetFileName()), L"MultiScatter.dlo");
    const HMODULE module = dir[0]->GetHandle();
    // The handle found through the plugin directory must be the fake's own module, because the
    // exports are looked up on it next.
    ASSERT_EQ(module, fake.module());

    // GetProcAddress gives an untyped function pointer, and the cast checks nothing. The function
    // types must therefore match the exports, and the names must match letter for letter.
    const auto calculate =
        reinterpret_cast<MultiScatter::CalculateScatterProxyFn>(GetProcAddress(module, "calculateScatterProxy"));
    const auto count =
        reinterpret_cast<MultiScatter::GetScatterProxyCountFn>(GetProcAddress(module, "getScatterProxyCount"));
    const auto get = reinterpret_cast<MultiScatter::GetScatterProxyFn>(GetProcAddress(module, "getScatterProxy"));
    const auto release = reinterpret_cast<MultiScatter::FreeScatterProxyFn>(GetProcAddress(module, "freeScatterProxy"));
    ASSERT_TRUE(calculate && count && get && release);
    // The exports are used in a fixed sequence: calculate for a time, ask for the count, get the
    // array, free it.
    calculate(160);
    ASSERT_EQ(count(), 1);
    const MultiScatter::Proxy* proxies = get();
    release();

    // Read as the renderer does: by byte offset.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(proxies);
    INode* read = nullptr;
    std::uint32_t id = 0;
    // This pins the memory layout of Proxy: the node pointer at byte 56 and the id at byte 72.
    // Reordering or resizing its fields breaks the reading even if everything still compiles.
    // Copying with memcpy avoids reading through a pointer of the wrong type.
    std::memcpy(&read, bytes + 56, sizeof(read));
    std::memcpy(&id, bytes + 72, sizeof(id));
    EXPECT_EQ(read, node);
    EXPECT_EQ(id, 9u);
    EXPECT_EQ(fake.calls(), (std::vector<std::wstring>{L"Calculate 160", L"Count", L"Proxies", L"Free"}));
    dir.unloadAll();
}

TEST_F(ForeignPluginFakesTest, TheHairModifierReadsNoneAndItsMaterialFromBlockZero) {
    auto* hair = new MaxStandIn::FakeHairModifier();
    IParamBlock2* block = hair->GetParamBlockByID(0);
    ASSERT_NE(block, nullptr);
    // These are the defaults of a new modifier: export mode "None", no use of its own material,
    // and no material set.
    EXPECT_EQ(std::wstring(block->GetStr(HairAndFur::PARAM_EXPORT_MODE, 0)), L"None");
    EXPECT_EQ(block->GetInt(HairAndFur::PARAM_USE_OWN_MTL, 0), 0);
    EXPECT_EQ(block->GetReferenceTarget(HairAndFur::PARAM_MTL, 0), nullptr);
    ASSERT_TRUE(block->SetValue(HairAndFur::PARAM_USE_OWN_MTL, 0, 1));
    EXPECT_EQ(block->GetInt(HairAndFur::PARAM_USE_OWN_MTL, 0), 1);
    EXPECT_EQ(hair->ClassID(), HairAndFur::HAIR_MOD_CLASS_ID);
    hair->DeleteThis();
}

TEST_F(ForeignPluginFakesTest, TheHairExporterIsACoreInterfaceWhileItLivesAndRecordsTheExport) {
    {
        // The inner scope sets the exporter's lifetime: it can be found as a core interface from
        // here to the closing brace, and the lookup after that gives null.
        MaxStandIn::FakeHairExporter exporter;
        FPInterface* found = GetCOREInterface(HAIR_FP_INTERFACE_ID);
        ASSERT_EQ(found, &exporter);

        FPParams params;
        FPValue path;
        path.Load(TYPE_STRING, L"/tmp/hair.bin");
        FPValue time;
        time.Load(TYPE_INT, 320);
        FPValue flag;
        flag.Load(TYPE_INT, 1);
        // Arguments are matched by position: path, time, flag. The first must be a string and the
        // others integers.
        params.params.append(path);
        params.params.append(time);
        params.params.append(flag);
        FPValue result;
        EXPECT_EQ(found->Invoke(HairAndFur::FN_WRITE_STRANDS, 320, result, &params), FPS_OK);
        EXPECT_EQ(result.i, TRUE);
        // An unknown function id gets an answer of its own, distinct from the failure that bad
        // arguments cause below.
        EXPECT_EQ(found->Invoke(14, 320, result, &params), FPS_NO_SUCH_FUNCTION);

        // The number of arguments is right, but the first is an integer where the path belongs, so
        // the call fails on the type.
        FPParams wrongTypes;
        wrongTypes.params.append(time);
        wrongTypes.params.append(time);
        wrongTypes.params.append(time);
        EXPECT_EQ(found->Invoke(HairAndFur::FN_WRITE_STRANDS, 320, result, &wrongTypes), FPS_FAIL);
        // Only the successful call is logged; neither the unknown function nor the wrong types
        // leave a trace.
        EXPECT_EQ(exporter.calls(), (std::vector<std::wstring>{L"WriteStrands /tmp/hair.bin 320 1"}));
    }
    EXPECT_EQ(GetCOREInterface(HAIR_FP_INTERFACE_ID), nullptr);
}

} // namespace

namespace {

TEST_F(ForeignPluginFakesTest, TheInstancerClassInterfaceGivesANodesElementsDuringTheRenderOnly) {
    MaxStandIn::FakeInstancerDesc desc;
    MaxStandIn::FakeInstancerClass instancerClass(&desc);
    auto* instancer = new MaxStandIn::FakeInstancer();
    INode* source = GetCOREInterface()->CreateObjectNode(triangle());
    instancer->elements = {{source, TransMatrix(Point3(2.f, 0.f, 0.f)), nullptr}};
    INode* node = GetCOREInterface()->CreateObjectNode(instancer);
    INode* plain = GetCOREInterface()->CreateObjectNode(triangle());

    EXPECT_NE(instancer->GetInterface(INSTANCER_INTERFACE_ID), nullptr);
    // The render interface belongs to the class and not to an object, so it is found by super
    // class, class id and interface id.
    auto* render = static_cast<Instancer::IInstancerRender*>(
        GetInterface(GEOMOBJECT_CLASS_ID, INSTANCER_PLUGIN_CLASS_ID, INSTANCER_INTERFACE_ID));
    ASSERT_EQ(render, &instancerClass);
    // A node without an instancer is refused. The attempt is logged all the same, which accounts
    // for the first of the two BeginRender entries.
    EXPECT_FALSE(render->BeginRender(plain, 160));
    ASSERT_TRUE(render->BeginRender(node, 160));
    MaxSDK::Array<Instancer::Element>& elements = render->GetElements(node);
    ASSERT_EQ(elements.length(), 1u);
    EXPECT_EQ(elements.at(0).source, source);
    // Access past the end throws instead of returning an empty element.
    EXPECT_THROW(elements.at(1), MaxSDK::Util::OutOfRangeException);
    EXPECT_TRUE(render->GetElements(plain).isEmpty());
    render->EndRender(node);
    // Elements are available only between BeginRender and EndRender; afterwards the same node
    // gives an empty array.
    EXPECT_TRUE(render->GetElements(node).isEmpty());
    EXPECT_EQ(instancerClass.calls(),
              (std::vector<std::wstring>{L"BeginRender 160", L"BeginRender 160", L"EndRender"}));
}

} // namespace

namespace {

TEST_F(ForeignPluginFakesTest, TheOrvoLightReadsItsFortyParametersWithRangedIntegers) {
    auto* light = new MaxStandIn::FakeOrvoLight();
    EXPECT_EQ(light->SuperClassID(), LIGHT_CLASS_ID);
    IParamBlock2* block = light->GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->NumParams(), int(Orvo::LIGHT_PARAM_COUNT));
    // The values read here, before anything is set, are the defaults: switched on, temperature
    // 6500, white.
    EXPECT_EQ(block->GetInt(Orvo::LIGHT_ON), TRUE);
    EXPECT_FLOAT_EQ(block->GetFloat(Orvo::LIGHT_TEMPERATURE), 6500.f);
    EXPECT_EQ(block->GetColor(Orvo::LIGHT_COLOR), Color(1.f, 1.f, 1.f));
    EXPECT_TRUE(block->SetValue(Orvo::LIGHT_TYPE, 0, Orvo::LIGHT_DISC));
    EXPECT_EQ(block->GetInt(Orvo::LIGHT_TYPE), Orvo::LIGHT_DISC);
    // The upper limit comes from the parameter's definition, so a reader can learn the valid range
    // without setting a value.
    EXPECT_EQ(block->GetParamDef(Orvo::LIGHT_UNIT).range_high.i, 4);

    TriObject* geometry = triangle();
    light->setGeometry(geometry);
    // The geometry is held as the second of two references, at index 1.
    EXPECT_EQ(light->NumRefs(), 2);
    EXPECT_EQ(light->GetReference(1), geometry);
    light->DeleteThis();
}

} // namespace

namespace {

TEST_F(ForeignPluginFakesTest, TheFluidSimulatorAnswersItsNumericInterfacesAndItsBlock) {
    MaxStandIn::FakeEmberonFD fluid;
    // Interfaces are asked for by number here and the result is cast without a check, so the
    // number and the type have to belong together.
    auto* version = static_cast<EmberonFD::IVersion*>(fluid.GetInterface(EmberonFD::I_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetVersion(), 0x41002u);

    IParamBlock2* block = fluid.GetParamBlockByID(EmberonFD::PARAM_BLOCK_ID);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetInt(7), 0);
    EXPECT_EQ(block->GetParamDef(289).range_high.i, 6);
    EXPECT_FLOAT_EQ(block->GetFloat(5), 1.f);
    EXPECT_EQ(block->GetColor(3), Color(1.f, 1.f, 1.f));

    // Pairs an interface number with the switch that controls it. The pointer to member lets one
    // loop flip a different field in each row.
    struct Case {
        ULONG id;
        bool MaxStandIn::FakeEmberonFD::*on;
    };
    const Case switches[] = {
        {EmberonFD::I_PARTICLES, &MaxStandIn::FakeEmberonFD::particlesOn},
        {EmberonFD::I_FOAM_GRID, &MaxStandIn::FakeEmberonFD::foamGridOn},
        {EmberonFD::I_VOLUME_GRID, &MaxStandIn::FakeEmberonFD::volumeGridOn},
        {EmberonFD::I_INTERACTIVE, &MaxStandIn::FakeEmberonFD::interactiveOn},
    };
    for (const Case& c : switches) {
        SCOPED_TRACE(c.id);
        EXPECT_NE(fluid.GetInterface(c.id), nullptr);
        // Switched off, the fake behaves like a plugin that lacks the interface and gives null.
        // The switch is turned on again, so each row is tested with the others on.
        fluid.*c.on = false;
        EXPECT_EQ(fluid.GetInterface(c.id), nullptr);
        fluid.*c.on = true;
    }
}

TEST_F(ForeignPluginFakesTest, TheFluidParticlesComeAsNamedChannelsThatTheCallerReleases) {
    MaxStandIn::FakeEmberonFD fluid;
    auto* particles = static_cast<EmberonFD::IParticles*>(fluid.GetInterface(EmberonFD::I_PARTICLES));
    EXPECT_EQ(particles->GetChannelSource(nullptr), nullptr) << "no channels, no source";

    fluid.particleCount = 2;
    // Three components per particle in one flat array: component c of particle i is at 3 * i + c.
    // Index 5, read below, is thus the z of particle 1, which is 3.
    fluid.channels["positions"] = {3, {0.f, 0.f, 0.f, 1.f, 2.f, 3.f}};
    EmberonFD::IChannelSource* source = particles->GetChannelSource(nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->HasData());
    EXPECT_TRUE(source->HasChannel("positions"));
    EXPECT_FALSE(source->HasChannel("radii"));
    // Starting from -1 shows that a missing channel really writes 0 components, besides returning
    // null.
    int components = -1;
    EXPECT_EQ(source->GetChannel("radii", components), nullptr);
    EXPECT_EQ(components, 0);
    const float* positions = source->GetChannel("positions", components);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(components, 3);
    EXPECT_FLOAT_EQ(positions[5], 3.f);
    // The caller has to give the source back. The log shows two requests but one release, since
    // the first request returned nothing to release.
    source->Release();
    EXPECT_EQ(fluid.calls(), (std::vector<std::wstring>{L"GetChannelSource", L"GetChannelSource", L"ReleaseChannels"}));
}

TEST_F(ForeignPluginFakesTest, TheFluidGridsAndTheInteractivePreparationAreRecorded) {
    MaxStandIn::FakeEmberonFD fluid(EmberonFD::GRID_CLASS_ID_A);
    EXPECT_EQ(fluid.ClassID(), EmberonFD::GRID_CLASS_ID_A);
    fluid.grid.sample[4] = 0.25f;
    fluid.grid.hasTransform = false;
    auto* volume = static_cast<EmberonFD::IGridSource*>(fluid.GetInterface(EmberonFD::I_VOLUME_GRID));
    EmberonFD::IGrid* grid = volume->GetGrid(nullptr);
    ASSERT_NE(grid, nullptr);
    float out[9] = {};
    // Evaluate fills the caller's array from the grid's sample, so the 0.25 stored at index 4 is
    // found at index 4.
    grid->Evaluate(Point3(), 7, 0, out);
    EXPECT_FLOAT_EQ(out[4], 0.25f);
    Matrix3 tm = TransMatrix(Point3(1.f, 1.f, 1.f));
    // Without a transform the function returns false and leaves the matrix as it was, so the
    // caller's own (1, 1, 1) survives.
    EXPECT_FALSE(grid->GetTransform(tm));
    expectNear(Point3(1.f, 1.f, 1.f), tm.GetTrans());

    auto* interactive = static_cast<EmberonFD::IInteractive*>(fluid.GetInterface(EmberonFD::I_INTERACTIVE));
    // The companion is a second interface of the same simulator and writes to the same log, its
    // entries marked with "companion". It has no companion of its own, so following them ends
    // after one step.
    EmberonFD::IInteractive* companion = interactive->GetCompanion();
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->GetCompanion(), nullptr);
    companion->PrepareFirst();
    interactive->PrepareFirst();
    companion->Enable(1);
    interactive->Begin(160.0, 1, 0, 120.0, 200.0);
    EXPECT_EQ(fluid.calls(), (std::vector<std::wstring>{L"companion PrepareFirst", L"PrepareFirst",
                                                        L"companion Enable 1", L"Begin 160 1 0 120 200"}));
}

TEST_F(ForeignPluginFakesTest, TheStrandObjectGivesItsSegmentsAndChannelsThroughTheStrandInterface) {
    MaxStandIn::FakeStrandObject hair;
    Strands::Segment first;
    first.points[0] = Point3(0.f, 0.f, 0.f);
    first.points[3] = Point3(0.f, 0.f, 3.f);
    first.startThickness = 2.f;
    first.endThickness = 1.f;
    // Two strands: the first has two segments and one channel, the second is empty, which makes
    // segment 0 of strand 1 an out-of-range index below.
    hair.strands = {{{first, Strands::Segment{}}, {{10.f, 0.f, 4.f}}}, {{}, {}}};

    auto* strands = static_cast<Strands::IStrandSource*>(hair.GetInterface(STRAND_INTERFACE_ID));
    ASSERT_EQ(strands, static_cast<Strands::IStrandSource*>(&hair));
    EXPECT_EQ(hair.GetInterface(Interface_ID(0x6694463, 0)), nullptr);
    ASSERT_EQ(strands->NumStrands(), 2);
    EXPECT_EQ(strands->NumSegments(0), 2);
    EXPECT_EQ(strands->NumChannels(0), 1);
    EXPECT_EQ(strands->NumSegments(1), 0);
    EXPECT_EQ(strands->GetSegment(0, 0).points[3], Point3(0.f, 0.f, 3.f));
    EXPECT_FLOAT_EQ(strands->GetSegment(0, 0).startThickness, 2.f);
    // The channel's base value is separate from its values along the strand: the base is 10, while
    // evaluation gives 2 at the middle and 4 at the end.
    EXPECT_FLOAT_EQ(strands->GetChannelBase(0, 0), 10.f);
    EXPECT_FLOAT_EQ(strands->EvalChannel(0, 0, 0.5f), 2.f);
    EXPECT_FLOAT_EQ(strands->EvalChannel(0, 0, 1.f), 4.f);

    // Indices outside the object answer empty values instead of reading past the arrays.
    EXPECT_EQ(strands->NumSegments(2), 0);
    EXPECT_EQ(strands->NumChannels(-1), 0);
    EXPECT_EQ(strands->GetSegment(1, 0).points[3], Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(strands->GetSegment(0, 2).endThickness, 0.f);
    EXPECT_EQ(strands->EvalChannel(0, 1, 0.5f), 0.f);
    EXPECT_EQ(strands->GetChannelBase(5, 0), 0.f);

    // Only GetSegment and EvalChannel are logged, including requests that were out of range.
    // Counts and base values leave no entry.
    EXPECT_EQ(hair.calls(),
              (std::vector<std::wstring>{L"GetSegment 0 0", L"GetSegment 0 0", L"EvalChannel 0 0 0.500000",
                                         L"EvalChannel 0 0 1.000000", L"GetSegment 1 0", L"GetSegment 0 2",
                                         L"EvalChannel 0 1 0.500000"}));
}

TEST_F(ForeignPluginFakesTest, TheElementObjectAnswersItsGroupsAsLastEvaluatedAndTheirMapping) {
    MaxStandIn::FakeElementObject object;
    const Elements::Element a{1, TransMatrix(Point3(1.f, 0.f, 0.f)), 0.25f};
    const Elements::Element b{2, TransMatrix(Point3(2.f, 0.f, 0.f)), 0.75f};
    // Two steps: at time 0 one group holds both elements, and from time 80 they are split into two
    // groups of one.
    object.steps = {{0, {{a, b}}}, {80, {{a}, {b}}}};
    object.uvw = {{1, {{Point3(0.1f, 0.2f, 0.f), Point3(0.3f, 0.4f, 0.f)}}}};
    object.baseValue = 2.f;

    auto* groups = static_cast<Elements::IElementGroups*>(object.GetInterface(I_ELEMENT_GROUPS));
    auto* mapping = static_cast<Elements::IElementMapping*>(object.GetInterface(I_ELEMENT_MAPPING));
    ASSERT_EQ(groups, static_cast<Elements::IElementGroups*>(&object));
    ASSERT_EQ(mapping, static_cast<Elements::IElementMapping*>(&object));
    EXPECT_EQ(object.GetInterface(ULONG(69961)), nullptr);
    EXPECT_FLOAT_EQ(groups->GetBaseValue(), 2.f);
    EXPECT_EQ(groups->GetValueCurve(), nullptr);
    EXPECT_EQ(groups->GetValueMap(), nullptr);

    // Before any evaluation there are no elements; each evaluation picks the step at or before t.
    EXPECT_EQ(groups->NumGroups(), 0);
    const struct {
        TimeValue t;
        int groups;
        int firstGroupElements;
    } cases[] = {{-160, 1, 2}, {0, 1, 2}, {40, 1, 2}, {80, 2, 1}, {4800, 2, 1}};
    // Time 40 still uses the step at 0, and 4800 the step at 80. Time -160 has no step before it
    // and falls back to the first, giving one group of two elements.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        object.Eval(c.t);
        EXPECT_EQ(groups->NumGroups(), c.groups);
        EXPECT_EQ(groups->NumElements(0), c.firstGroupElements);
    }
    // These lines depend on the loop's last evaluation at 4800, which left the step of time 80
    // current; there, group 1 holds `b` alone.
    EXPECT_EQ(groups->GetElement(1, 0).shape, 2);
    expectNear(Point3(2.f, 0.f, 0.f), groups->GetElement(1, 0).tm.GetTrans());
    EXPECT_FLOAT_EQ(groups->GetElement(1, 0).curvePosition, 0.75f);
    // An element or group outside the current step gives empty values: shape 0 here, and no
    // elements for group 2.
    EXPECT_EQ(groups->GetElement(1, 1).shape, 0);
    EXPECT_EQ(groups->NumElements(2), 0);

    ASSERT_EQ(mapping->NumMapChannels(), 1);
    EXPECT_EQ(mapping->GetUVW(0, 1, 1), Point3(0.3f, 0.4f, 0.f));
    // Lookups that lead outside the stored coordinates give zero.
    EXPECT_EQ(mapping->GetUVW(0, 1, 2), Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(mapping->GetUVW(1, 0, 1), Point3(0.f, 0.f, 0.f));
    // Only evaluations are logged, so the queries of groups and mapping can be extended without
    // touching this list.
    EXPECT_EQ(object.calls(),
              (std::vector<std::wstring>{L"Eval -160", L"Eval 0", L"Eval 40", L"Eval 80", L"Eval 4800"}));
}

} // namespace
