/*
 * Runs fluid objects through the parser's fluid conversion and checks what reaches the scene:
 * particle sets, media, geometry or a message that names the node. A test prepares a fake object,
 * converts it as an entry with id 7, then reads the geometry groups and the shown messages.
 * Version, render mode and volume mode decide between refusal, a warning with output, and plain
 * output. Parser and scene are shared by the cases of a loop, so these loops remove object 7
 * before converting again.
 */
#include "VantorMax/tests/render/ParserFixture.h"

#include "VantorMax/core/RendererSettingIds.h"
#include "VantorMax/parsers/EmberonFdMedium.h"

#include "maxsdk/ForeignPluginFakes.h"

namespace Tulmar::Vantor {

namespace {

using MaxStandIn::FakeEmberonFD;

class FluidNodesTest : public ParserFixture {
protected:
    /// A node of `object` named "Fluid" as an entry of the parse, converted by the fluid row.
    ParsedNode& convert(FakeEmberonFD& object) {
        INode* const node = addNode(L"Fluid", &object);
        // The id 7 comes back as the group's seed and is what the looping tests pass to
        // removeObject.
        mParser->entries().push(ParsedNode(node, 7));
        // The conversion must work on the entry stored in the parser, not on the temporary that
        // was pushed, so the reference is taken from the stack afterwards.
        ParsedNode& entry = mParser->entries()[mParser->entries().size() - 1];
        // A translation that is not the identity lets a test tell that the instance took its
        // transform from this override.
        entry.transformOverride = AnimatedType<AffineTm>(AffineTm::translation(Dir(1.f, 2.f, 3.f)));
        // Calls the conversion straight from the table, so no whole scene has to be parsed.
        mParser->conversions()[NodeKind::FLUID](*mParser, entry, &object);
        return entry;
    }
    static IParamBlock2& block(FakeEmberonFD& object) { return *object.GetParamBlockByID(EmberonFD::PARAM_BLOCK_ID); }
    Stack<SharedPtr<IGeometryGroup>> groups() { return mParser->scene().geometryGroups(); }
    // Keeps the texts of one id in the order shown. Comparing the whole list also catches a
    // message that is shown twice, and an id that was not shown gives an empty list.
    std::vector<std::string> messages(const i32 id) const {
        std::vector<std::string> texts;
        for (const auto& [shown, text] : shownMessages()) {
            if (shown == id) {
                texts.push_back(text);
            }
        }
        return texts;
    }
    // Sets no velocities, so a test that needs moving particles has to add that channel itself.
    void withParticles(FakeEmberonFD& object) {
        object.channels["positions"] = {3, {0.f, 0.f, 0.f, 1.f, 1.f, 1.f}};
        object.channels["radii"] = {1, {0.5f, 0.25f}};
        object.particleCount = 2;
    }
    // The interactive state is set in two places, the render parameters and the settings, and the
    // two are kept in agreement here.
    void interactive() {
        mParams.interactive = true;
        settings().setProperty(SettingId::INTERACTIVE, Property(true));
    }
    // The shutter is centred on frame 0 and, at 160 ticks per frame, stays open for one full
    // frame.
    void motionBlur() {
        mParams.motionBlur.geometryBlur = true;
        mParams.motionBlur.intervalStart = -80;
        mParams.motionBlur.intervalEnd = 80;
    }
};

TEST_F(FluidNodesTest, FoamOfAnOldSimulatorIsRefusedWithTheVersionItNeeds) {
    FakeEmberonFD foam;
    // 0x40000 is 4.00.00, below the 4.10.00 named in the message, so the foam is refused although
    // its particles are complete.
    foam.version = 0x40000;
    withParticles(foam);
    convert(foam);
    EXPECT_TRUE(groups().empty());
    EXPECT_EQ(messages(66), std::vector<std::string>{"To render EmberonFD Foam with Vantor, you need to install newer "
                                                     "version of EmberonFD. The minimum supported version of "
                                                     "EmberonFD is 4.10.00\nOffending scene node: Fluid"});
}

TEST_F(FluidNodesTest, InteractiveFoamOfAnEarlierSimulatorIsExportedWithAWarning) {
    interactive();
    FakeEmberonFD foam;
    // 0x41000 is enough for foam but not for interactive foam, which needs 0x41002. That is why a
    // warning appears and the group is still exported.
    foam.version = 0x41000;
    withParticles(foam);
    convert(foam);
    ASSERT_EQ(groups().size(), 1);
    EXPECT_EQ(messages(66), std::vector<std::string>{"To render EmberonFD Foam properly with Vantor interactive, you "
                                                     "need to install newer version of EmberonFD. The minimum "
                                                     "supported version of EmberonFD is 4.10.02\nOffending scene "
                                                     "node: Fluid"});
}

TEST_F(FluidNodesTest, ParticlesBecomeOneParticleSetWithItsMaterial) {
    FakeEmberonFD foam;
    withParticles(foam);
    // Render mode 1 is carried into the set's type and selects the bubble mode of the material;
    // parameter 10 becomes the size and 5 the ior.
    block(foam).SetValue(7, 0, 1);
    block(foam).SetValue(10, 0, 0.3f);
    block(foam).SetValue(5, 0, 1.4f);
    // Switches on the cutter, which is not supported and has to lead to a message without stopping
    // the conversion.
    block(foam).SetValue(25, 0, 1);
    ParsedNode& entry = convert(foam);
    ASSERT_EQ(groups().size(), 1);
    const IGeometryGroup& group = *groups()[0];
    EXPECT_EQ(group.seed(), 7);
    ASSERT_EQ(group.particleSets().size(), 1);
    const ParticleSet& particles = *group.particleSets()[0];
    EXPECT_EQ(particles.type, 1);
    EXPECT_FLOAT_EQ(particles.size, 0.3f);
    EXPECT_FALSE(particles.motion);
    EXPECT_EQ(particles.positions[1], Pos(1.f, 1.f, 1.f));
    EXPECT_EQ(particles.radii[1], 0.25f);
    ASSERT_EQ(group.instances().size(), 1);
    const IInstance& instance = *group.instances()[0];
    // The instance must refer to the very set stored in the group, so the addresses are compared
    // instead of the contents.
    EXPECT_EQ(instance.particleSet().get(), &particles);
    EXPECT_EQ(instance.node().get<INode>(), entry.node);
    ASSERT_EQ(instance.materials().size(), 1);
    // The instance hands out a general material handle; the cast proves that it is the particle
    // kind before its data is read.
    const auto* material = dynamic_cast<const ParticleMtlHandle*>(instance.materials()[0].get());
    ASSERT_NE(material, nullptr);
    const ParticleMtlData& data = material->data();
    const CommonMtlData common = data.get(data.common);
    EXPECT_EQ(common.get(common.name), u"EmberonFdFoam");
    EXPECT_EQ(data.get(data.particleMode), ParticleMtlData::ParticleMode::BUBBLE);
    EXPECT_FLOAT_EQ(data.get(data.ior), 1.4f);
    // The cutter is reported, the particles are still there.
    EXPECT_EQ(messages(66), std::vector<std::string>{"We do not currently support cutter geometry for EmberonFD "
                                                     "Foam. \nOffending scene node: Fluid"});
}

TEST_F(FluidNodesTest, VelocityBlurMovesTheParticlesToTheShuttersEnds) {
    struct Case {
        const char* name;
        bool blur;
        f32 scale;
        bool moving;
    };
    const Case cases[] = {{"blur", true, 2.f, true}, {"blur off", false, 2.f, false}, {"scale 0", true, 0.f, false}};
    for (const Case& c : cases) {
        // Without this, the group of the previous case would still be first and the checks below
        // would read its particles.
        mParser->scene().removeObject(7);
        mParams.motionBlur.geometryBlur = c.blur;
        // The interval is uneven around the frame, so swapping its ends or assuming a centred
        // shutter gives wrong positions.
        mParams.motionBlur.intervalStart = -80;
        mParams.motionBlur.intervalEnd = 40;
        FakeEmberonFD foam;
        withParticles(foam);
        foam.channels["velocities"] = {3, {1.f, 0.f, 0.f, 0.f, 2.f, 0.f}};
        // A scale of 0 cancels the motion even with blur on and velocities present, so the set
        // must be marked as still.
        block(foam).SetValue(37, 0, c.scale);
        convert(foam);
        const ParticleSet& particles = *groups()[0]->particleSets()[0];
        EXPECT_EQ(particles.motion, c.moving) << c.name;
        if (c.moving) {
            // p + v * (shutter - frame) * scale / 160 ticks per frame.
            EXPECT_EQ(particles.positions[0], Pos(-1.f, 0.f, 0.f)) << c.name;
            EXPECT_EQ(particles.closePositions[0], Pos(0.5f, 0.f, 0.f)) << c.name;
            EXPECT_EQ(particles.closePositions[1], Pos(1.f, 2.f, 1.f)) << c.name;
            EXPECT_EQ(particles.radii[0], 0.5f) << c.name;
        } else {
            EXPECT_EQ(particles.positions[0], Pos(0.f, 0.f, 0.f)) << c.name;
            EXPECT_TRUE(particles.closePositions.empty()) << c.name;
        }
    }
}

TEST_F(FluidNodesTest, FoamInVolumeModeBecomesAMedium) {
    FakeEmberonFD foam;
    withParticles(foam);
    // Render mode 4 turns the foam into a volume: the particles are there, yet the result is a
    // grid medium.
    block(foam).SetValue(7, 0, 4);
    ParsedNode& entry = convert(foam);
    ASSERT_EQ(groups().size(), 1);
    const IGeometryGroup& group = *groups()[0];
    EXPECT_EQ(group.mediumKind(), IGeometryGroup::MediumKind::GRID);
    ASSERT_NE(group.volume(), nullptr);
    ASSERT_EQ(group.instances().size(), 1);
    EXPECT_EQ(group.instances()[0]->transform(), *entry.transformOverride);
    const auto* material = dynamic_cast<const NativeMtlHandle*>(group.instances()[0]->materials()[0].get());
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material->data().get(material->data().medium), nullptr);
}

TEST_F(FluidNodesTest, VolumeGridsFollowTheirVersionAndVolumeMode) {
    struct Case {
        const char* name;
        Class_ID id;
        unsigned version;
        int volumeMode;
        i32 message;
        std::string text;
        bool medium;
    };
    // A message of -1 means that none may be shown. The isosurface case uses a recent version, so
    // its refusal comes from the volume mode alone, and the last case uses 3.11.04, the lowest
    // version accepted.
    const Case cases[] = {
        {"own grid too old", EmberonFD::GRID_CLASS_ID_A, 0x31000, 0, 56,
         "The installed version of EmberonFD is not fully supported. The minimum supported version of EmberonFD is "
         "3.11.04\nOffending scene node: Fluid",
         false},
        {"other renderer's grid too old", Orvo::ORVO_VOLUME_GRID_CLASS_ID, 0x31000, 0, 58,
         "The installed version of Orvo is not fully supported. The minimum required version to render "
         "OrvoVolumeGrid is Orvo 4.0.\nOffending scene node: Fluid",
         false},
        {"isosurface", EmberonFD::GRID_CLASS_ID_B, 0x41002, 3, 57,
         "EmberonFD/Orvo VolumeGrid in Isosurface rendering mode is currently not supported.\nOffending scene "
         "node: Fluid",
         false},
        {"volume", EmberonFD::GRID_CLASS_ID_C, 0x31104, 1, -1, "", true},
    };
    for (const Case& c : cases) {
        // Messages pile up in the shared window, so those of the previous case have to go before
        // the lists are compared.
        Ui::getErrorWindow().clear();
        mParser->scene().removeObject(7);
        FakeEmberonFD grid(c.id);
        grid.version = c.version;
        block(grid).SetValue(289, 0, c.volumeMode);
        convert(grid);
        if (c.message >= 0) {
            EXPECT_EQ(messages(c.message), std::vector<std::string>{c.text}) << c.name;
        } else {
            EXPECT_TRUE(shownMessages().empty()) << c.name;
        }
        // The check for an empty scene comes first, because the refused cases leave no group to
        // index.
        EXPECT_EQ(!groups().empty() && groups()[0]->volume() != nullptr, c.medium) << c.name;
    }
}

TEST_F(FluidNodesTest, AGridWithAFlatBoxAddsNothing) {
    FakeEmberonFD grid(EmberonFD::GRID_CLASS_ID_A);
    // The box has no height in y, so it cannot be scaled onto the grid's cells, and the conversion
    // leaves the scene empty.
    grid.grid.box = Box3(Point3(0.f, 0.f, 0.f), Point3(1.f, 0.f, 1.f));
    block(grid).SetValue(289, 0, 1);
    convert(grid);
    EXPECT_TRUE(groups().empty());
}

TEST_F(FluidNodesTest, ASurfaceModeGridIsConvertedAsGeometry) {
    bool converted = false;
    // Replaces the mesh conversion with a recorder that notes whether it was given exactly one
    // entry and returns no instances. It holds a reference to a local, so it must not be called
    // after the test ends.
    mParser->conversions()[GeometryKind::MESH] = [&](SceneParser&, const Stack<i32>& entries, ::Object*,
                                                     const Stack<DisplacementData>&) {
        converted = entries.size() == 1;
        return Stack<SharedPtr<IInstance>>{};
    };
    FakeEmberonFD grid(EmberonFD::GRID_CLASS_ID_A);
    // Volume mode 5 classifies as a surface, which sends the grid to the geometry conversion.
    block(grid).SetValue(289, 0, 5);
    convert(grid);
    EXPECT_TRUE(converted);
}

TEST_F(FluidNodesTest, InteractiveRendersPrepareTheObjectOrReportThatTheyCannot) {
    interactive();
    motionBlur();
    struct Case {
        Class_ID id;
        i32 message;
        std::string text;
    };
    const Case cases[] = {
        {EmberonFD::GRID_CLASS_ID_A, 67,
         "Interactive rendering does not fully support the currently installed version of EmberonFD. The minimum "
         "required version is EmberonFD 3.11.04\nOffending scene node: Fluid"},
        {Orvo::ORVO_VOLUME_GRID_CLASS_ID, 68,
         "Interactive rendering does not fully support OrvoVolumeGrid for the currently installed version of Orvo. "
         "The minimum required version is Orvo 4.0\nOffending scene node: Fluid"},
    };
    for (const Case& c : cases) {
        Ui::getErrorWindow().clear();
        mParser->scene().removeObject(7);
        FakeEmberonFD grid(c.id);
        // Makes the preparation fail; this costs a message, worded by the grid's class, but the
        // grid must still be converted.
        grid.interactiveOn = false;
        block(grid).SetValue(289, 0, 1);
        convert(grid);
        EXPECT_EQ(messages(c.message), std::vector<std::string>{c.text});
        EXPECT_EQ(groups().size(), 1) << "still converted";
    }

    FakeEmberonFD prepared(EmberonFD::GRID_CLASS_ID_A);
    block(prepared).SetValue(289, 0, 1);
    convert(prepared);
    // The companion is prepared before the object, so the last call is the object's own. It
    // carries time 0 and the shutter from -80 to 80 set above.
    EXPECT_EQ(prepared.calls().back(), L"Begin 0 1 1 -80 80");
}

} // namespace

} // namespace Tulmar::Vantor
