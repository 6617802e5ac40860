/*
 * Checks the published render and bake element descriptors and the parameter blocks behind them
 * against fixed tables of ids, names, defaults, ranges and versions. Descriptors are fetched by
 * list index, or by class name through renderElementIndex, and their blockDesc() leads to the
 * parameter definitions. Other tests create real elements from the same indexes, read their blocks
 * and release them with DeleteThis. The expected ids and versions are literals on purpose of
 * comparison, so changing a descriptor means changing its row here too. The save and load test
 * covers values stored under removed parameters.
 */
#include "VantorMax/tests/renderElements/ElementsFixture.h"

#include "VantorMax/core/PluginServices.h"
#include "VantorMax/renderElements/ElementAccessors.h"
#include "VantorMax/renderElements/ElementBlocks.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"

#include <cmath>
#include <set>

namespace Tulmar::Vantor {

namespace {

using DescriptorsTest = ElementsFixture;

// The cast is unchecked and relies on every entry of the list deriving from
// RenderElementClassDescBase. An index outside the list stops inside the lookup, before the result
// is dereferenced.
RenderElementClassDescBase& renderDesc(const i32 index) {
    return *static_cast<RenderElementClassDescBase*>(renderElementClassDesc(index));
}

RenderElementClassDescBase& bakeDesc(const i32 index) {
    return *static_cast<RenderElementClassDescBase*>(bakeElementClassDesc(index));
}

// Passes when the call throws a StopException carrying exactly this file label and line. Returning
// normally is recorded as a failure, and another exception type is not caught here, so the test
// framework reports it.
void expectStop(const Function<void()>& call, const char16_t* file, const i32 line) {
    try {
        call();
        ADD_FAILURE() << "no stop";
    } catch (const StopException& stop) {
        EXPECT_EQ(stop.file(), String(file));
        EXPECT_EQ(stop.line(), line);
    }
}

TEST_F(DescriptorsTest, ClassListsPublishElementsInOrderAndStopOutsideThem) {
    EXPECT_EQ(renderElementClassCount(), 32);
    // The switch is global state, so it is turned off again right after the count. It adds two
    // elements to the count, from 32 to 34.
    setDevelopmentEnviro(true);
    EXPECT_EQ(renderElementClassCount(), 34);
    setDevelopmentEnviro(false);
    EXPECT_EQ(renderDesc(31).className(), String(u"VShading_Caustics"));
    // Indexes 32 and 33 lie beyond the normal count of 32 but still resolve with the switch off.
    // The lookup is bounded by the full list, so 34 is the first index that stops.
    EXPECT_EQ(renderDesc(32).className(), String(u"VGeometry_PrimitiveCoords"));
    EXPECT_EQ(renderDesc(33).className(), String(u"VGeometry_NormalsDiscrepancy"));
    EXPECT_EQ(renderDesc(8).className(), String(u"VMasking_Mask"));
    EXPECT_EQ(bakeElementClassCount(), 9);
    EXPECT_EQ(bakeDesc(7).className(), String(u"Vantor_AO"));
    expectStop([] { renderElementClassDesc(34); }, u"RenderElements", 1515);
    expectStop([] { renderElementClassDesc(-1); }, u"RenderElements", 1515);
    expectStop([] { bakeElementClassDesc(9); }, u"BakeElements", 426);
}

TEST_F(DescriptorsTest, DescriptorsHaveDistinctIdsAndTheElementIdentity) {
    // Collects the ids of both lists in one set, so a clash between a render and a bake element
    // also shows: 34 + 9 descriptors must leave 43 distinct pairs.
    std::set<std::pair<ULONG, ULONG>> ids;
    const auto check = [&](RenderElementClassDescBase& desc, const SClass_ID superClass) {
        ids.insert({desc.ClassID().PartA(), desc.ClassID().PartB()});
        EXPECT_EQ(desc.SuperClassID(), superClass);
        EXPECT_EQ(std::wstring(desc.Category()), L"Vantor");
        EXPECT_EQ(desc.InitialRollupPageState(), DWORD(0x7FFFFFFF));
        EXPECT_EQ(desc.SubClassID(), Class_ID(0xFFFFFFFF, 0xFFFFFFFF));
        EXPECT_EQ(std::wstring(desc.InternalName()), std::wstring(desc.ClassName()));
        EXPECT_EQ(desc.IsPublic(), TRUE);
        // The block description has to point back at the very descriptor that owns it; a copy or a
        // neighbour's descriptor would fail this address check.
        EXPECT_EQ(desc.blockDesc().cd, &desc);
    };
    // Runs to the full 34 and not to renderElementClassCount(), which gives 32 here and would skip
    // the last two descriptors.
    for (i32 i = 0; i < 34; ++i) {
        check(renderDesc(i), 0x1150);
    }
    for (i32 i = 0; i < 9; ++i) {
        check(bakeDesc(i), 0x1151);
        // Bake ids follow the list position: index 7 must have 0x06481007 as its second part.
        // Reordering the bake list would therefore change ids.
        EXPECT_EQ(bakeDesc(i).ClassID(), Class_ID(0x00AEDCAD, 0x06481000 + ULONG(i)));
    }
    EXPECT_EQ(ids.size(), 43u);
    try {
        // Valid positions end at NumInterfaces() - 1, so this asks for the first one past the end
        // and expects the SDK's range exception.
        renderDesc(0).GetInterfaceAt(renderDesc(0).NumInterfaces());
        ADD_FAILURE() << "no range error";
    } catch (const MaxSDK::Util::TabOutOfRangeException& error) {
        EXPECT_EQ(error.GetMessage(), L"Invalid index passed into a Max SDK Tab::operator[]");
    }
}

TEST_F(DescriptorsTest, NewElementsHaveTheCommonDefaultsAndTheirBlockVersion) {
    for (i32 i = 0; i < 34; ++i) {
        RenderElementBase* const element = newElement(i, false);
        IParamBlock2& block = blockOf(element);
        SCOPED_TRACE(block.GetDesc()->int_name.str());
        EXPECT_EQ(block.GetInt(100), 1);
        EXPECT_EQ(block.GetInt(101), 1);
        // Read from the definition's default, unlike its neighbours, which are read from the
        // values in the new block.
        EXPECT_EQ(block.GetDesc()->GetParamDef(102).def.s, MSTR(L"VantorRenderElement").str());
        EXPECT_EQ(block.GetBitmap(103), nullptr);
        EXPECT_EQ(block.GetInt(105), 1);
        EXPECT_EQ(block.GetInt(106), 0);
        EXPECT_EQ(block.IndextoID(0), 100);
        // Position 5 holds id 106, not 105, so positions and ids cannot be converted into each
        // other by adding 100.
        EXPECT_EQ(block.IndextoID(5), 106);
        const std::wstring name = block.GetDesc()->int_name.str();
        // Two blocks carry a version one higher than the rest. They are told apart by the block's
        // internal name, not by class name or index.
        const DWORD version = name == L"beautyPb" || name == L"lightSelectPb" ? 1983713 : 1983712;
        EXPECT_EQ(block.GetDesc()->version, version);
        // A new element is named after its class.
        EXPECT_EQ(std::wstring(element->ElementName()), std::wstring(renderDesc(i).ClassName()));
        element->DeleteThis();
    }
}

TEST_F(DescriptorsTest, ElementParametersHaveTheirIdsDefaultsRangesAndControls) {
    // Defaults and ranges are written as floats for every type, including integers and booleans. A
    // range of NONE demands that the definition has no range flag, and an empty radioValues
    // demands that it has no radio values.
    struct Row {
        const wchar_t* element;
        ParamID id;
        const wchar_t* name;
        ParamType2 type;
        float defaultValue;
        Optional<std::pair<float, float>> range;
        std::vector<int> radioValues;
    };
    // Stands for an open bound: minZ may not go below 0 but has no upper limit, while
    // enviroDistance is open on both sides.
    const float inf = INFINITY;
    const Row rows[] = {
        {L"VGeometry_ZDepth", 200, L"minZ", TYPE_WORLD, 0.f, std::pair{0.f, inf}, {}},
        {L"VGeometry_ZDepth", 201, L"maxZ", TYPE_WORLD, 100.f, std::pair{0.f, inf}, {}},
        {L"VGeometry_ZDepth", 199, L"clipping", TYPE_BOOL, 1.f, NONE, {}},
        {L"VGeometry_ZDepth", 198, L"useCameraEnvironmentRange", TYPE_BOOL, 0.f, NONE, {}},
        {L"VGeometry_ZDepth", 1204, L"overrideEnviroDistance", TYPE_BOOL, 0.f, NONE, {}},
        {L"VGeometry_ZDepth", 1203, L"enviroDistance", TYPE_WORLD, 1000.f, std::pair{-inf, inf}, {}},
        {L"VGeometry_UvwCoords", 202, L"uvwChannel", TYPE_INT, 1.f, std::pair{1.f, 99.f}, {}},
        {L"VShading_RawComponent", 607, L"which", TYPE_INT, 0.f, std::pair{0.f, 3.f}, {0, 2, 3, 1}},
        {L"VShading_SourceColor", 605, L"which", TYPE_INT, 0.f, std::pair{0.f, 4.f}, {0, 2, 3, 1, 4}},
        {L"VInfo_SamplingFocus", 701, L"samplingFocusIntensity", TYPE_FLOAT, 0.3f, std::pair{0.001f, 1000.f}, {}},
        {L"VMasking_ID", 600, L"what", TYPE_INT, 2.f, std::pair{0.f, 4.f}, {0, 1, 2, 3, 4}},
        {L"VGeometry_Velocity", 72, L"mode", TYPE_INT, 1.f, std::pair{0.f, 1.f}, {}},
        {L"VShading_Albedo", 801, L"brightThreshold", TYPE_FLOAT, 0.85f, std::pair{0.f, 1.f}, {}},
        {L"VShading_Beauty", 700, L"beautyBlend", TYPE_FLOAT, 0.f, std::pair{0.f, 1.f}, {}},
        {L"VShading_Caustics", 850, L"denoiseBlend", TYPE_BOOL, 1.f, NONE, {}},
        {L"VShading_LightSelect", 754, L"environmentIndex", TYPE_INT, 0.f, std::pair{0.f, 10.f}, {}},
        {L"VMasking_Mask", 204, L"objectMono", TYPE_INT, 0.f, std::pair{0.f, 9001.f}, {}},
        {L"VMasking_Mask", 522, L"materialB", TYPE_INT, 0.f, std::pair{0.f, 9999.f}, {}},
        {L"VMasking_Mask", 562, L"nodesBIncludeMod", TYPE_BOOL, 1.f, NONE, {}},
        {L"VShading_Components", 621, L"useDenoise", TYPE_BOOL, 1.f, NONE, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::wstring(row.element) + L" " + row.name);
        ParamBlockDesc2& block = renderDesc(renderElementIndex(row.element)).blockDesc();
        const ParamDef& def = block.GetParamDef(row.id);
        EXPECT_EQ(def.int_name.str(), row.name);
        EXPECT_EQ(def.type, row.type);
        // The default sits in a union, so it must be read through the member that fits the type.
        // The 1 of uvwChannel is stored as an integer and converted to 1.0; reading its bits as a
        // float would give a value close to zero.
        const float stored = row.type == TYPE_INT || row.type == TYPE_BOOL ? float(def.def.i) : def.def.f;
        EXPECT_FLOAT_EQ(stored, row.defaultValue);
        EXPECT_EQ((def.flags & P_HAS_RANGE) != 0, row.range.has_value());
        if (row.range) {
            // Unlike the default, the bounds are read as floats whatever the type, so the integer
            // uvwChannel has 1.0 and 99.0 here.
            EXPECT_FLOAT_EQ(def.range_low.f, row.range->first);
            EXPECT_FLOAT_EQ(def.range_high.f, row.range->second);
        }
        // The order counts, not just the members: {0, 2, 3, 1} means that the second entry stands
        // for value 2 and the last for value 1.
        EXPECT_EQ(def.radio_values, row.radioValues);
    }
}

TEST_F(DescriptorsTest, AccessorsValidatorAndObsoleteParametersSitOnTheirIds) {
    ParamBlockDesc2& mask = renderDesc(renderElementIndex(L"VMasking_Mask")).blockDesc();
    for (const ParamID id : {208, 232, 540, 541, 542, 560, 561, 562}) {
        // Compares addresses, so all eight parameters must share the one accessor object that
        // maskAccessor() returns.
        EXPECT_EQ(mask.GetParamDef(id).accessor, &maskAccessor()) << id;
    }
    ParamBlockDesc2& texmap = renderDesc(renderElementIndex(L"VTexmap")).blockDesc();
    EXPECT_EQ(texmap.GetParamDef(261).accessor, &texmapAccessor());
    EXPECT_EQ(texmap.GetParamDef(262).accessor, &texmapAccessor());
    ParamBlockDesc2& lightSelect = renderDesc(renderElementIndex(L"VShading_LightSelect")).blockDesc();
    EXPECT_EQ(lightSelect.GetParamDef(753).accessor, &nodeSourceAccessor());
    EXPECT_EQ(lightSelect.GetParamDef(750).validator, &lightEmitterValidator());
    struct Obsolete {
        const wchar_t* element;
        ParamID id;
    };
    // Ids are scoped to their block, which is why 703 can appear for two different elements.
    for (const Obsolete& o : {Obsolete{L"VESSENTIAL_Direct", 703}, Obsolete{L"VESSENTIAL_Emission", 704},
                              Obsolete{L"VShading_Beauty", 702}, Obsolete{L"VShading_LightSelect", 703}}) {
        const ParamDef& def = renderDesc(renderElementIndex(o.element)).blockDesc().GetParamDef(o.id);
        EXPECT_TRUE(def.IsObsolete()) << o.id;
        EXPECT_EQ(def.int_name.str(), L"removedParam");
    }
}

TEST_F(DescriptorsTest, BlocksSavedWithValuesInRemovedParametersLoad) {
    RenderElementBase* const source = newElement(renderElementIndex(L"VESSENTIAL_Direct"), false);
    // Puts values into the removed parameters so that the saved block really contains them, then
    // sets 563, which serves as the witness that an ordinary value still arrives.
    blockOf(source).SetValue(703, 0, 1);
    blockOf(source).SetValue(704, 0, 1);
    blockOf(source).SetValue(563, 0, 0);
    MaxStandIn::ChunkWriter writer;
    writer.BeginChunk(1);
    ASSERT_EQ(MaxStandIn::saveBlockAsVersion(blockOf(source), &writer, ELEMENT_BLOCK_VERSION), IO_OK);
    // The chunk has to be closed before its bytes are handed to the reader, which in turn must
    // open it before the block can load from it.
    writer.EndChunk();
    RenderElementBase* const target = newElement(renderElementIndex(L"VESSENTIAL_Direct"), false);
    MaxStandIn::ChunkReader reader(writer.bytes());
    ASSERT_EQ(reader.OpenChunk(), IO_OK);
    EXPECT_EQ(blockOf(target).Load(&reader), IO_OK);
    reader.CloseChunk();
    EXPECT_EQ(blockOf(target).GetInt(563), 0);
    source->DeleteThis();
    target->DeleteThis();
}

TEST_F(DescriptorsTest, NewAoBakeElementHasTheBakeDefaultsAndItsRecords) {
    VantorBakeElement* const ao = newBakeElement(7);
    // Starts at 0 so that a GetOutputSz that left its reference arguments untouched would be
    // caught.
    int x = 0;
    int y = 0;
    ao->GetOutputSz(x, y);
    EXPECT_EQ(x, 256);
    EXPECT_EQ(y, 256);
    EXPECT_TRUE(ao->IsFileNameUnique());
    EXPECT_TRUE(ao->IsLightApplied());
    EXPECT_EQ(blockOf(ao).GetInt(59), 0);
    EXPECT_FLOAT_EQ(blockOf(ao).GetFloat(20), 50.f);
    EXPECT_EQ(blockOf(ao).GetInt(563), 1);
    EXPECT_EQ(std::wstring(ao->ElementName()), L"Vantor_AO");
    ao->DeleteThis();

    // The parameter names expected for each bake element, in order. An empty list means the
    // element must report no parameters at all.
    struct Records {
        i32 index;
        std::vector<std::wstring> names;
    };
    const std::wstring denoise = L"Apply denoising also to this render element";
    for (const Records& r : {Records{0, {denoise}}, Records{1, {denoise}}, Records{2, {}}, Records{3, {}},
                             Records{4, {}}, Records{5, {}}, Records{6, {}}, Records{7, {L"Max dist.", denoise}},
                             Records{8, {}}}) {
        VantorBakeElement* const element = newBakeElement(r.index);
        // Ends the test on a mismatch, so the loop below does not ask for a name beyond the
        // element's count.
        ASSERT_EQ(element->GetNParams(), int(r.names.size())) << r.index;
        for (size_t i = 0; i < r.names.size(); ++i) {
            // Names are numbered from 1: for index 7, i = 0 asks for name 1, "Max dist.", and i =
            // 1 asks for name 2, the denoising text.
            EXPECT_EQ(std::wstring(element->GetParamName(int(i) + 1)), r.names[i]);
        }
        element->DeleteThis();
    }
    const BakeParamRecord& record = denoiseBakeParam();
    EXPECT_EQ(record.type, 1);
    EXPECT_EQ(record.paramId, 563);
    // TYPE_VOID on both ends marks a record without limits, as suits an on/off parameter.
    EXPECT_EQ(record.min.type, TYPE_VOID);
    EXPECT_EQ(record.max.type, TYPE_VOID);
}

} // namespace

} // namespace Tulmar::Vantor
