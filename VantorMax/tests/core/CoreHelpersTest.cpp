/*
 * Checks four groups of helpers: the copy from a frame buffer into a 3ds Max bitmap, the search
 * for the material that is really rendered, the matching search for a scripted camera, and the
 * text conversions. The copy tests fill a frame buffer with a known gradient and read the bitmap
 * back pixel by pixel. The material tests build chains of wrapper materials through their
 * parameter blocks, since that is where the resolution reads its choices, and compare the pointer
 * that comes out. A small select material and its class descriptor are defined here for that
 * purpose, and the descriptor has to exist before the first such material is built.
 */
#include "VantorMax/core/RenderedMaterial.h"
#include "VantorMax/core/TextConversions.h"
#include "VantorMax/core/VfbToMax.h"

#include "max.h"

#include "tulmar/core/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace Tulmar::Vantor {
namespace {

// ---- vfbToMax ----------------------------------------------------------------------------------------------------

constexpr i32 WIDTH = 37;
constexpr i32 HEIGHT = 203;

/// A frame buffer whose every pixel differs, and bitmaps of its size to copy it into.
class VfbToMaxTest : public testing::Test {
protected:
    void SetUp() override {
        mFrameBuffer.resize(Pixel{WIDTH, HEIGHT});
        for (i32 y = 0; y < HEIGHT; ++y) {
            for (i32 x = 0; x < WIDTH; ++x) {
                // Red encodes the column and green the row, so a pixel copied to the wrong place
                // shows up as a wrong colour. For example, x = 36, y = 202 gives 36/37 and
                // 202/203.
                mFrameBuffer.setPixel(-1, Pixel{x, y}, Rgb(f32(x) / WIDTH, f32(y) / HEIGHT, 0.5f, 1.f));
            }
        }
    }

    // The bitmap is released through DeleteThis, hence the custom deleter. The 32-bit float format
    // keeps the gradient unrounded, which lets the tests compare colours for exact equality.
    static std::unique_ptr<Bitmap, void (*)(Bitmap*)> makeBitmap() {
        BitmapInfo info;
        info.SetWidth(WIDTH);
        info.SetHeight(HEIGHT);
        info.SetType(BMM_FLOAT_RGBA_32);
        return {TheManager->Create(&info), [](Bitmap* bitmap) { bitmap->DeleteThis(); }};
    }

    // Reads the bitmap one row at a time into a single array, where pixel (x, y) lies at y * WIDTH
    // + x.
    static std::vector<BMM_Color_fl> pixels(const Bitmap& bitmap) {
        std::vector<BMM_Color_fl> all(size_t(WIDTH * HEIGHT));
        for (i32 y = 0; y < HEIGHT; ++y) {
            bitmap.GetPixels(0, y, WIDTH, all.data() + y * WIDTH);
        }
        return all;
    }

    IFrameBuffer mFrameBuffer;
};

TEST_F(VfbToMaxTest, ParallelCopyEqualsTheSerialOne) {
    const auto serial = makeBitmap();
    const auto parallel = makeBitmap();
    const Bucket whole{0, 0, WIDTH, HEIGHT};
    EXPECT_EQ(vfbToMax(mFrameBuffer, -1, *serial, whole, 0), 0);
    EXPECT_EQ(vfbToMax(mFrameBuffer, -1, *parallel, whole, VfbToMaxFlag::PARALLEL), 0);
    EXPECT_EQ(pixels(*serial), pixels(*parallel));
    // Two copies that were equally wrong would still match each other, so the last pixel is also
    // compared with the value the gradient gives there.
    BMM_Color_fl corner;
    serial->GetPixels(WIDTH - 1, HEIGHT - 1, 1, &corner);
    EXPECT_EQ(corner, (BMM_Color_fl{f32(WIDTH - 1) / WIDTH, f32(HEIGHT - 1) / HEIGHT, 0.5f, 1.f}));
}

TEST_F(VfbToMaxTest, RegionRowsCountFromTheBottomAndOnlyItsPixelsAreWritten) {
    const auto bitmap = makeBitmap();
    // Rows 10 to 60 from the bottom are rows HEIGHT - 60 to HEIGHT - 10 from the top, in both images.
    vfbToMax(mFrameBuffer, -1, *bitmap, Bucket{5, 10, 12, 60}, VfbToMaxFlag::PARALLEL);
    const std::vector<BMM_Color_fl> written = pixels(*bitmap);
    for (i32 y = 0; y < HEIGHT; ++y) {
        for (i32 x = 0; x < WIDTH; ++x) {
            // The region's right and top edges are exclusive: columns 5 to 11 are written. Counted
            // from the bottom, row 10 is y = 203 - 1 - 10 = 192 and row 59 is y = 143, so y runs
            // from 143 to 192. All other pixels must keep the zero colour of a new bitmap.
            const bool inside = x >= 5 && x < 12 && y >= HEIGHT - 60 && y < HEIGHT - 10;
            const BMM_Color_fl expected =
                inside ? BMM_Color_fl{f32(x) / WIDTH, f32(y) / HEIGHT, 0.5f, 1.f} : BMM_Color_fl{};
            ASSERT_EQ(written[size_t(y * WIDTH + x)], expected) << x << ", " << y;
        }
    }
}

TEST_F(VfbToMaxTest, EmptyRegionCopiesNothing) {
    const auto bitmap = makeBitmap();
    // Both row bounds are 20 and the upper one is exclusive, so no row is left. The call still
    // reports 0, as a full copy does.
    EXPECT_EQ(vfbToMax(mFrameBuffer, -1, *bitmap, Bucket{0, 20, WIDTH, 20}, VfbToMaxFlag::PARALLEL), 0);
    EXPECT_EQ(pixels(*bitmap), std::vector<BMM_Color_fl>(size_t(WIDTH * HEIGHT)));
}

// ---- resolveRenderedMtl -----------------------------------------------------------------------------------------

/// The system's select material as the resolution reads it: slots used (311), materials (312), selected (313).
class SelectMtlDesc final : public ClassDesc2 {
public:
    SelectMtlDesc()
        : mBlock(0, L"params", 0, this, P_AUTO_CONSTRUCT) {
        // The automatically made block is handed to the material through SetReference under this
        // number, so it has to be a valid reference index there; SelectMtl has one reference,
        // index 0.
        mBlock.SetRefNo(0);
        mBlock.AddParam(311, L"used", TYPE_INT, 0, 0);
        mBlock.AddParam(312, L"materials", TYPE_MTL_TAB, 0, 0);
        mBlock.AddParam(313, L"selected", TYPE_INT, 0, 0);
        AddParamBlockDesc(&mBlock);
    }
    int IsPublic() override { return FALSE; }
    // Only declared here because SelectMtl is not yet defined; the body follows that class.
    void* Create(BOOL) override;
    const MCHAR* ClassName() override { return L"Select Mtl double"; }
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    Class_ID ClassID() override { return VANTOR_SELECT_MTL_CLASS_ID; }
    const MCHAR* Category() override { return L""; }

private:
    ParamBlockDesc2 mBlock;
};

// One descriptor, built on first use, serves every SelectMtl.
SelectMtlDesc& selectMtlDesc() {
    static SelectMtlDesc desc;
    return desc;
}

class SelectMtl final : public Mtl {
public:
    // Making the blocks calls back into SetReference, which fills mBlock. The member's null
    // initializer has already run by then and cannot wipe it.
    SelectMtl() { selectMtlDesc().MakeAutoParamBlocks(this); }
    Class_ID ClassID() override { return VANTOR_SELECT_MTL_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mBlock; }
    void SetReference(int, RefTargetHandle target) override { mBlock = static_cast<IParamBlock2*>(target); }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return mBlock; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }

    // The table is sized first, so that each index exists when it is set. The used count and the
    // selection are stored unchecked, which lets a test give values that do not fit the list.
    void setSlots(const std::vector<Mtl*>& materials, const int used, const int selected) {
        mBlock->SetCount(312, int(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i) {
            mBlock->SetValue(312, 0, materials[i], int(i));
        }
        mBlock->SetValue(311, 0, used);
        mBlock->SetValue(313, 0, selected);
    }

private:
    IParamBlock2* mBlock = nullptr;
};

void* SelectMtlDesc::Create(BOOL) {
    return new SelectMtl();
}

Mtl* makeStandardMtl(const Class_ID& id) {
    for (ClassDesc* desc : MaxStandIn::mtlAreaClasses()) {
        // A class ID is unique only within its superclass, so both are compared. Null means that
        // no such class is registered.
        if (desc->SuperClassID() == MATERIAL_CLASS_ID && desc->ClassID() == id) {
            return static_cast<Mtl*>(desc->Create(FALSE));
        }
    }
    return nullptr;
}

class ResolveRenderedMtlTest : public testing::Test {
protected:
    Mtl* standard() { return keep(makeStandardMtl(DMTL_CLASS_ID)); }
    // Parameter 0 holds the two sub-materials and parameter 1 the index of the one to render.
    Mtl* shell(Mtl* first, Mtl* second, const int renderIndex) {
        Mtl* const mtl = keep(makeStandardMtl(BAKE_SHELL_CLASS_ID));
        IParamBlock2* const block = mtl->GetParamBlock(0);
        block->SetValue(0, 0, first, 0);
        block->SetValue(0, 0, second, 1);
        block->SetValue(1, 0, renderIndex);
        return mtl;
    }
    Mtl* xref(Mtl* source) {
        Mtl* const mtl = keep(makeStandardMtl(XREFMATERIAL_CLASS_ID));
        mtl->GetParamBlock(0)->SetValue(0, 0, source);
        return mtl;
    }
    SelectMtl* select(const std::vector<Mtl*>& materials, const int used, const int selected) {
        auto* const mtl = static_cast<SelectMtl*>(keep(new SelectMtl()));
        mtl->setSlots(materials, used, selected);
        return mtl;
    }
    // Returns its argument so that the builders can be nested in one expression, and records a
    // failure when the material could not be made.
    Mtl* keep(Mtl* mtl) {
        EXPECT_NE(mtl, nullptr);
        mKept.push_back(mtl);
        return mtl;
    }

    std::vector<Mtl*> mKept;
};

TEST_F(ResolveRenderedMtlTest, ShellInsideXRefInsideSelectResolvesAllTheWayDown) {
    Mtl* const rendered = standard();
    Mtl* const viewport = standard();
    // Selection 1 takes the second slot, the two nested XRefs lead to the shell, and its index 1
    // picks `rendered` rather than `viewport`.
    Mtl* const chain = select({standard(), xref(xref(shell(viewport, rendered, 1)))}, 2, 1);
    EXPECT_EQ(resolveRenderedMtl(chain, 0), rendered);
    EXPECT_EQ(resolveRenderedMtl(rendered, 0), rendered);
    EXPECT_EQ(resolveRenderedMtl(nullptr, 0), nullptr);
}

TEST_F(ResolveRenderedMtlTest, ShellNamingAMissingSubMaterialResolvesToNull) {
    EXPECT_EQ(resolveRenderedMtl(shell(standard(), nullptr, 1), 0), nullptr);
    // Index 5 lies outside the shell's two sub-materials.
    EXPECT_EQ(resolveRenderedMtl(shell(standard(), standard(), 5), 0), nullptr);
    EXPECT_EQ(resolveRenderedMtl(xref(nullptr), 0), nullptr);
}

TEST_F(ResolveRenderedMtlTest, SelectSlotCountIsClampedAndTheSelectionLimitedToIt) {
    Mtl* const a = standard();
    Mtl* const b = standard();
    Mtl* const c = standard();
    struct Case {
        int used;
        int selected;
        Mtl* expected;
    };
    // A count of 0 acts as 1, so selection 2 falls back to slot 0 (a). With a count of 2,
    // selection 2 is lowered to 1 (b), and a selection of -4 is raised to 0 (a).
    const Case cases[] = {{0, 2, a}, {150, 2, c}, {2, 2, b}, {3, -4, a}, {3, 1, b}};
    for (const Case& k : cases) {
        EXPECT_EQ(resolveRenderedMtl(select({a, b, c}, k.used, k.selected), 0), k.expected)
            << k.used << " " << k.selected;
    }
    // A count beyond the listed slots names a slot that does not exist.
    EXPECT_EQ(resolveRenderedMtl(select({a}, 3, 2), 0), nullptr);
}

TEST_F(ResolveRenderedMtlTest, ScriptedMaterialRendersAsItsDelegate) {
    Mtl* const delegate = standard();
    MaxStandIn::ScriptedMtl scripted(Class_ID(0x1234, 0x5678), delegate);
    EXPECT_EQ(resolveRenderedMtl(&scripted, 0), delegate);
    MaxStandIn::ScriptedMtl empty(Class_ID(0x1234, 0x5679));
    // Without a delegate a scripted material resolves to itself, not to null.
    EXPECT_EQ(resolveRenderedMtl(&empty, 0), &empty);
    Mtl* const container = keep(makeStandardMtl(SUBMTL0_CONTAINER_CLASS_ID));
    container->GetParamBlock(0)->SetValue(0, 0, &scripted);
    EXPECT_EQ(resolveRenderedMtl(container, 0), delegate);
}

/// A camera written in the script language that extends `delegate`.
class ScriptedCamera final : public StdCamera, public MSPlugin {
public:
    explicit ScriptedCamera(ReferenceTarget* delegate)
        : mDelegate(delegate) {}
    ReferenceTarget* get_delegate() override { return mDelegate; }
    using GenCamera::GetInterface;
    // The result travels as void*, so it must be converted to MSPlugin* first: with two bases,
    // that part of the object need not start at the object's own address.
    void* GetInterface(const ULONG id) override {
        return id == I_MAXSCRIPTPLUGIN ? static_cast<MSPlugin*>(this) : GenCamera::GetInterface(id);
    }

private:
    ReferenceTarget* mDelegate;
};

TEST(ResolveScriptedCameraTest, ScriptedCameraStandsForItsDelegateWhenThatIsACamera) {
    StdCamera plain;
    ScriptedCamera scripted(&plain);
    std::unique_ptr<Mtl, void (*)(Mtl*)> notACamera(makeStandardMtl(DMTL_CLASS_ID),
                                                    [](Mtl* mtl) { mtl->DeleteThis(); });
    ScriptedCamera scriptedMaterial(notACamera.get());
    EXPECT_EQ(resolveScriptedCamera(&scripted), &plain);
    // A delegate that is not a camera gives null, not the scripted camera itself.
    EXPECT_EQ(resolveScriptedCamera(&scriptedMaterial), nullptr);
    EXPECT_EQ(resolveScriptedCamera(&plain), &plain);
    EXPECT_EQ(resolveScriptedCamera(nullptr), nullptr);
}

// ---- Text conversions -------------------------------------------------------------------------------------------

TEST(TextConversionsTest, ReadWholeValuesOnly) {
    // Starts at a value other than the expected one, so the check proves that the number was
    // written.
    u32 number = 7;
    EXPECT_TRUE(textToUInt(u"4294967295", number));
    EXPECT_EQ(number, 4294967295u);
    EXPECT_FALSE(textToUInt(u"12 13", number));
    EXPECT_FALSE(textToUInt(u"-1", number));
    // The two rejected texts left the earlier result untouched, even "12 13", which begins with a
    // valid number.
    EXPECT_EQ(number, 4294967295u);
    bool flag = false;
    EXPECT_TRUE(textToBool(u"true", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(textToBool(u"yes", flag));
    EXPECT_EQ(floatToText(0.1f), String(u"0.1"));
    EXPECT_EQ(optionalStringValueOr(NONE, "fallback"), String(u"fallback"));
    EXPECT_EQ(optionalStringValueOr(String(u"given"), "fallback"), String(u"given"));
}

TEST(TextConversionsTest, ExportedTokensAreBareWordsOrQuotedTexts) {
    // Unescaped, the stream holds a bare word after two blanks, a quoted text with an escaped
    // quote inside it, and a quote that is never closed.
    std::wistringstream stream(L"  bare \"quoted \\\" text\" \"open");
    EXPECT_EQ(readExportedToken(stream), String(u"bare"));
    EXPECT_EQ(readExportedToken(stream), String(u"quoted \" text"));
    try {
        readExportedToken(stream);
        // Reached only when the call above returns instead of throwing.
        FAIL() << "an open quote must not read as a token";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), String(u"Incorrectly escaped string"));
    }
}

} // namespace
} // namespace Tulmar::Vantor
