#pragma once

// What the material tests share: the material made through its registered descriptor, and test
// doubles of the maps it meets (a bitmap-like map with a viewport bitmap, the normal map and the
// round-edges map, both registered under their Class_IDs until their own classes exist).

#include "VantorMaxShared/ClassDesc.h"
#include "VantorMaxShared/PluginTemplate.h"
#include "VantorMaxUtils/Mtl/Mtl.h"
#include "VantorMaxUtils/Mtl/MtlPostLoad.h"

#include "maxsdk/DllDir.h"
#include "maxsdk/ParamMap.h"
#include "maxsdk/Persist.h"

#include "tulmar/core/Exception.h"
#include "winapi/UiStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace MtlTest {

using namespace Tulmar;
using namespace Tulmar::Vantor;

inline const Class_ID MTL_CLASS_ID(0x70be6506, 0x448931dd);
inline const Class_ID TEST_BITMAP_CLASS_ID(0x7e570001, 0x31);

/// A map whose viewport bitmap is 2 × 1 pixels of fixed bytes, valid over [from, to].
class TestMap : public Texmap {
public:
    explicit TestMap(const Class_ID id = TEST_BITMAP_CLASS_ID)
        : mId(id) {}
    Class_ID ClassID() override { return mId; }
    void GetClassName(MSTR& name) override { name = L"TestMap"; }
    void DeleteThis() override { delete this; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
        return REF_SUCCEED;
    }
    AColor EvalColor(ShadeContext&) override { return AColor(1.f, 1.f, 1.f, 1.f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    BITMAPINFO* GetVPDisplayDIB(TimeValue, TexHandleMaker&, Interval& valid, BOOL mono, int, int) override {
        valid &= validity;
        monoAsked.push_back(mono != 0);
        if (!hasBitmap) {
            return nullptr;
        }
        const size_t bytes = sizeof(BITMAPINFOHEADER) + pixels.size();
        auto* block = new BYTE[bytes]();
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = LONG(pixels.size() / 4);
        header->biHeight = 1;
        header->biPlanes = 1;
        header->biBitCount = 32;
        std::copy(pixels.begin(), pixels.end(), block + sizeof(BITMAPINFOHEADER));
        return reinterpret_cast<BITMAPINFO*>(block);
    }

    Interval validity = FOREVER;
    bool hasBitmap = true;
    std::vector<BYTE> pixels = {0, 100, 255, 7, 40, 40, 40, 9};
    std::vector<bool> monoAsked;

private:
    Class_ID mId;
};

/// The round-edges map as the upgrade sees it: a texmap with the seven parameters 600-606.
class RoundEdgesDouble;
struct RoundEdgesTraits {
    using Class = RoundEdgesDouble;
    using Base = Texmap;
    static constexpr SClass_ID SUPER_CLASS_ID = TEXMAP_CLASS_ID;
};
class RoundEdgesDouble : public TexmapTemplate<RoundEdgesTraits> {
public:
    using TexmapTemplate::TexmapTemplate;
    AColor EvalColor(ShadeContext&) override { return AColor(0.f, 0.f, 0.f, 1.f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.f, 0.f, 0.f); }
};

/// Registers a descriptor with the host's class directory for the life of the object.
class HostClass {
public:
    explicit HostClass(ClassDesc* desc)
        : mDesc(desc) {
        GetCOREInterface()->GetDllDir().ClassDir().addClass(desc);
    }
    ~HostClass() { GetCOREInterface()->GetDllDir().ClassDir().removeClass(mDesc); }

private:
    ClassDesc* mDesc;
};

/// The round-edges double's descriptor and block, registered with the host.
ClassDesc2* roundEdgesDesc();

class MtlFixture : public testing::Test {
protected:
    /// The library's registered descriptor of the class; null when it has none.
    static ClassDescBase* registeredDesc(const Class_ID& id) {
        ClassDescList& list = getRegisteredClassDescs();
        for (int i = 0; i < list.count(); ++i) {
            if (list.at(i)->ClassID() == id) {
                return list.at(i);
            }
        }
        return nullptr;
    }
    static ClassDescBase* mtlDesc() { return registeredDesc(MTL_CLASS_ID); }
    /// A new object of the registered class `id`, owned by the fixture.
    template <typename T> T* makeOf(const Class_ID& id) {
        auto* made = static_cast<T*>(static_cast<::Mtl*>(registeredDesc(id)->Create(FALSE)));
        mKept.keep(made);
        return made;
    }
    /// A new physical material, owned by the fixture.
    Tulmar::Vantor::Mtl* make() { return makeOf<Tulmar::Vantor::Mtl>(MTL_CLASS_ID); }
    /// Saves `source` with its block as block version `version` (placeholders included) and loads
    /// it into `loaded` as a scene load does: the material's Load, the block and its references,
    /// then the post-load calls.
    template <typename T> static T* reloadAs(::Mtl* source, T* loaded, const DWORD version) {
        IParamBlock2* pb = source->GetParamBlock(0);
        MaxStandIn::ChunkWriter mtlChunks;
        EXPECT_EQ(source->Save(&mtlChunks), IO_OK);
        MaxStandIn::ChunkWriter blockChunks;
        blockChunks.BeginChunk(1);
        EXPECT_EQ(MaxStandIn::saveBlockAsVersion(*pb, &blockChunks, version), IO_OK);
        blockChunks.EndChunk();
        std::vector<ReferenceTarget*> refs;
        for (int i = 0; i < pb->NumRefs(); ++i) {
            refs.push_back(pb->GetReference(i));
        }
        MaxStandIn::ChunkReader mtlReader(mtlChunks.bytes());
        EXPECT_EQ(loaded->Load(&mtlReader), IO_OK);
        IParamBlock2* block = loaded->GetParamBlock(0);
        MaxStandIn::ChunkReader blockReader(blockChunks.bytes());
        EXPECT_EQ(blockReader.OpenChunk(), IO_OK);
        EXPECT_EQ(block->Load(&blockReader), IO_OK);
        blockReader.CloseChunk();
        for (int i = 0; i < int(refs.size()); ++i) {
            block->ReplaceReference(i, refs[size_t(i)]);
        }
        mtlReader.runPostLoadCallbacks();
        return loaded;
    }
    /// `target`, kept alive by the fixture until the end of the test.
    template <typename T> T* keep(T* target) {
        mKept.keep(target);
        return target;
    }
    /// A new test map, kept alive by the fixture until the end of the test.
    TestMap* map(const Class_ID id = TEST_BITMAP_CLASS_ID) {
        auto* made = new TestMap(id);
        mKept.keep(made);
        return made;
    }
    void SetUp() override {
        ASSERT_NE(mtlDesc(), nullptr);
        mtl = make();
        pb = mtl->GetParamBlock(0);
        ASSERT_NE(pb, nullptr);
    }

    Tulmar::Vantor::Mtl* mtl = nullptr;
    IParamBlock2* pb = nullptr;

private:
    /// Refers to the test's materials and maps, so that each lives until the end of the test and goes
    /// with its last reference.
    class Keeper : public ReferenceMaker {
    public:
        ~Keeper() override { DeleteAllRefsFromMe(); }
        void keep(ReferenceTarget* target) {
            mTargets.push_back(nullptr);
            ReplaceReference(int(mTargets.size()) - 1, target);
        }
        int NumRefs() override { return int(mTargets.size()); }
        RefTargetHandle GetReference(const int i) override { return mTargets[size_t(i)]; }
        void SetReference(const int i, RefTargetHandle target) override { mTargets[size_t(i)] = target; }
        RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override {
            return REF_SUCCEED;
        }

    private:
        std::vector<RefTargetHandle> mTargets;
    };
    Keeper mKept;
};

/// The one rollout of a material's block, opened in the dialog model with its procedure and
/// painted once.
class SingleRollout {
public:
    SingleRollout(IParamBlock2* pb, const int dialogId) {
        WinApiStandIn_reset();
        InitCustomControls(Tulmar::Vantor::moduleInstance);
        const ParamBlockRollout& rollout = pb->GetDesc()->Rollouts().at(0);
        EXPECT_EQ(rollout.dialogId, dialogId);
        map = CreateCPParamMap2(0, pb, GetCOREInterface(), Tulmar::Vantor::moduleInstance, MAKEINTRESOURCEW(dialogId),
                                L"", 0, rollout.dlgProc);
        EXPECT_NE(map, nullptr);
        paint();
    }
    ~SingleRollout() {
        DestroyCPParamMap2(map);
        WinApiStandIn_reset();
    }
    void paint() { SendMessageW(map->GetHWnd(), WM_PAINT, 0, 0); }
    HWND item(const int control) { return GetDlgItem(map->GetHWnd(), control); }
    bool enabled(const int control) { return IsWindowEnabled(item(control)) != FALSE; }
    /// The control's own visibility, whether or not the rollout itself shows.
    bool visible(const int control) { return (GetWindowLongW(item(control), GWL_STYLE) & WS_VISIBLE) != 0; }
    MSTR buttonText(const int control) {
        ICustButton* button = GetICustButton(item(control));
        MSTR text;
        button->GetText(text);
        ReleaseICustButton(button);
        return text;
    }

    IParamMap2* map = nullptr;
};

/// A dependent that keeps the messages it receives.
class Listener : public ReferenceMaker {
public:
    explicit Listener(ReferenceTarget* target) { ReplaceReference(0, target); }
    ~Listener() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mTarget; }
    void SetReference(int, RefTargetHandle target) override { mTarget = target; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, const RefMessage message, BOOL) override {
        messages.push_back(message);
        return REF_SUCCEED;
    }
    int count(const RefMessage message) const { return int(std::count(messages.begin(), messages.end(), message)); }
    std::vector<RefMessage> messages;

private:
    RefTargetHandle mTarget = nullptr;
};

/// Each call raises the stop exception of `source` (the file as the material names it) at its line.
inline void expectStops(const std::vector<std::pair<std::function<void()>, int>>& calls, const String& source) {
    for (const auto& [call, line] : calls) {
        try {
            call();
            ADD_FAILURE() << "no stop for line " << line;
        } catch (const StopException& stop) {
            EXPECT_EQ(stop.source(), source);
            EXPECT_EQ(stop.line(), line);
        }
    }
}

} // namespace MtlTest
