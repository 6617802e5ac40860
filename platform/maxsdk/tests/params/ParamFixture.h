/*
 * Provides the common ground of the parameter block tests: a descriptor with a wide range of
 * parameter types, an owner that holds one block of it, and helpers that log what the block
 * reports. SetUp builds the descriptor, creates the block and hangs it on the owner as reference
 * 0. From then on changes reach the owner as messages and the accessor as calls, and tests read
 * both logs. Targets carry a tag by which clones and reference order can be recognised. Undo and
 * animate mode are global, so TearDown resets them before it deletes the owner.
 */
#pragma once

#include <iparamb2.h>
#include <maxsdk/Hold.h>
#include <maxsdk/Persist.h>

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

namespace ParamTest {

// Parameter ids of the test block: one of each type and the tables the plug-ins use.
enum : ParamID {
    // Ids run on from 1 without gaps, and the save test walks from pFloat to pNodeTab. A new id
    // placed in that span is compared there too, while one that is not saved belongs after
    // pNodeTab. Tests also rely on 428 and 999 being free.
    pFloat = 1,
    pInt,
    pRgba,
    pPoint3,
    pBool,
    pAngle,
    pPercent,
    pWorld,
    pString,
    pFilename,
    pChannel,
    pTime,
    pMtl,
    pTexmap,
    pBitmap,
    pNode,
    pRefTarg,
    pFrgba,
    pFloatTab,
    pIntTab,
    pRgbaTab,
    pPoint3Tab,
    pBoolTab,
    pStringTab,
    pMtlTab,
    pTexmapTab,
    pNodeTab,
    pTransient,
    pObsolete,
    pPositive,
};

/// Anything a block can refer to; `tag` tells copies apart.
class Target : public ReferenceTarget {
public:
    explicit Target(const SClass_ID sclass = TEXMAP_CLASS_ID, const int tag = 0)
        : tag(tag)
        , mSClass(sclass) {}
    SClass_ID SuperClassID() override { return mSClass; }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new Target(mSClass, tag);
        BaseClone(this, copy, remap);
        return copy;
    }
    // The node validator takes 0 to mean an untagged target and refuses it.
    int tag;

private:
    SClass_ID mSClass;
};

/// An object holding one block as reference 0; records what the block tells it.
class Owner : public ReferenceTarget {
public:
    struct Message {
        RefMessage message;
        PartID part;
        ParamID param;
        int tab;
    };
    // Lets go of the block while this object is still whole; the base destructor could no longer
    // reach the overrides below.
    ~Owner() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return mBlock; }
    // A target that is not a parameter block, or a null one, leaves mBlock null.
    void SetReference(int, RefTargetHandle target) override { mBlock = dynamic_cast<IParamBlock2*>(target); }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID& part, const RefMessage message,
                               BOOL) override {
        int tab = -1;
        // The block is asked for the parameter only on a change message and only while one is
        // held. Other messages are logged with -1 for both the parameter and the element.
        const ParamID param = mBlock && message == REFMSG_CHANGE ? mBlock->LastNotifyParamID(tab) : ParamID(-1);
        messages.push_back(Message{message, part, param, tab});
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new Owner;
        // The copy is entered in the map before the block is cloned, so that the block's link back
        // to its owner can be led to the copy.
        remap.AddEntry(this, copy);
        copy->ReplaceReference(0, remap.CloneRef(mBlock));
        return copy;
    }
    IParamBlock2* block() const { return mBlock; }
    std::vector<Message> messages;

private:
    // Set through SetReference, so that the reference system keeps count of who depends on the
    // block.
    IParamBlock2* mBlock = nullptr;
};

/// Records every call with what the block holds at the time of the call.
class RecordingAccessor : public PBAccessor {
public:
    struct Call {
        char kind; // 'g' get, 's' set, 't' table change
        ParamID id;
        int tab;
        int code;
        int count;
        PB2Value value;
        // What the block held when the call came in, set beside the value passed; the two show
        // whether a call came before or after the store.
        PB2Value stored;
    };
    void Get(PB2Value& value, ReferenceMaker* owner, const ParamID id, const int tab, TimeValue, Interval&) override {
        calls.push_back(Call{'g', id, tab, 0, 0, value, storedOf(owner, id, tab)});
        // The value is changed after it was logged, so the log keeps the original text while the
        // caller gets the replacement.
        if (id == pString && replaceText) {
            value.s = MSTR(L"from accessor");
        }
    }
    void Set(PB2Value& value, ReferenceMaker* owner, const ParamID id, const int tab, TimeValue) override {
        calls.push_back(Call{'s', id, tab, 0, 0, value, storedOf(owner, id, tab)});
    }
    void TabChanged(const tab_changes code, Tab<PB2Value>* values, ReferenceMaker*, const ParamID id, const int tab,
                    const int count) override {
        calls.push_back(Call{'t', id, tab, int(code), count, PB2Value(), PB2Value()});
        // Taken from the table passed in, to show whether the call comes before or after the
        // resize.
        tableSizeSeen = values->Count();
    }
    // Returns copies, so the result stays valid when the log is cleared or grows.
    std::vector<Call> of(const char kind) const {
        std::vector<Call> out;
        for (const Call& call : calls) {
            if (call.kind == kind) {
                out.push_back(call);
            }
        }
        return out;
    }
    std::vector<Call> calls;
    bool replaceText = false;
    int tableSizeSeen = -1;

private:
    // Gives an empty value when the owner has no block yet, as during creation in SetUp, or when
    // the element is out of range. Count is checked first so that no missing element is read.
    static PB2Value storedOf(ReferenceMaker* owner, const ParamID id, const int tab) {
        auto* holder = dynamic_cast<Owner*>(owner);
        return holder && holder->block() && tab >= 0 && tab < holder->block()->Count(id)
                   ? holder->block()->GetPB2Value(id, tab)
                   : PB2Value();
    }
};

/// Accepts only non-negative values.
class PositiveValidator : public PBValidator {
public:
    // Looks at the float member alone, so it suits float parameters and not integer or reference
    // ones.
    BOOL Validate(PB2Value& value) override { return value.f >= 0.f; }
};

/// Accepts only targets with a non-zero tag (and clearing).
class TaggedTargetValidator : public PBValidator {
public:
    BOOL Validate(PB2Value& value, ReferenceMaker*, ParamID, int) override {
        auto* target = dynamic_cast<Target*>(value.r);
        // A null reference passes, which lets a parameter be cleared. A target of another class
        // fails the cast and is refused.
        return !value.r || (target && target->tag != 0);
    }
};

inline constexpr DWORD BLOCK_VERSION = 3;

/// The block used by the tests: every parameter type with defaults, a range, an accessor on every
/// parameter and validators on two.
inline std::unique_ptr<ParamBlockDesc2> makeDesc(RecordingAccessor* accessor, PBValidator* positive,
                                                 PBValidator* tagged, const int obsoleteFlags = P_OBSOLETE) {
    auto desc = std::make_unique<ParamBlockDesc2>(0, L"TestPb", 100, nullptr, P_AUTO_CONSTRUCT | P_VERSION);
    desc->SetVersion(BLOCK_VERSION).SetRefNo(0);
    // Gives each parameter the accessor and a last argument derived from its id, such as 201 for
    // pFloat.
    auto add = [&](const ParamID id, const MCHAR* name, const ParamType2 type, const int flags = 0) -> ParamDef& {
        return desc->AddParam(id, name, type, flags, 200 + id).Accessor(accessor);
    };
    add(pFloat, L"float", TYPE_FLOAT, P_ANIMATABLE).Default(0.5f).Range(0.f, 1.f);
    add(pInt, L"int", TYPE_INT, P_ANIMATABLE).Default(3).Range(0, 10);
    add(pRgba, L"rgba", TYPE_RGBA, P_ANIMATABLE).Default(Color(0.1f, 0.2f, 0.3f));
    add(pPoint3, L"point3", TYPE_POINT3, P_ANIMATABLE).Default(Point3(1.f, 2.f, 3.f));
    add(pBool, L"bool", TYPE_BOOL).Default(TRUE);
    add(pAngle, L"angle", TYPE_ANGLE, P_ANIMATABLE).Default(std::numbers::pi_v<float> / 2).Range(-180.f, 180.f);
    add(pPercent, L"percent", TYPE_PCNT_FRAC).Default(0.25f);
    add(pWorld, L"world", TYPE_WORLD, P_ANIMATABLE).Default(12.5f);
    add(pString, L"string", TYPE_STRING).Default(L"hello");
    add(pFilename, L"filename", TYPE_FILENAME).Default(L"/maps/a.png");
    add(pChannel, L"channel", TYPE_COLOR_CHANNEL).Default(0.75f);
    add(pTime, L"time", TYPE_TIMEVALUE).Default(160);
    add(pMtl, L"mtl", TYPE_MTL, P_SUBANIM).SubMtlNo(0);
    add(pTexmap, L"texmap", TYPE_TEXMAP, P_SUBANIM).SubTexNo(0);
    add(pBitmap, L"bitmap", TYPE_BITMAP);
    add(pNode, L"node", TYPE_INODE).Validator(tagged);
    add(pRefTarg, L"refTarg", TYPE_REFTARG);
    add(pFrgba, L"frgba", TYPE_FRGBA, P_ANIMATABLE).Default(AColor(0.4f, 0.5f, 0.6f, 0.7f));
    // Both initial elements start at 2, and so do elements added later by a larger count.
    add(pFloatTab, L"floatTab", TYPE_FLOAT_TAB, P_VARIABLE_SIZE).Default(2.f).TableSize(2);
    add(pIntTab, L"intTab", TYPE_INT_TAB, P_VARIABLE_SIZE).TableSize(1);
    add(pRgbaTab, L"rgbaTab", TYPE_RGBA_TAB, P_VARIABLE_SIZE);
    add(pPoint3Tab, L"point3Tab", TYPE_POINT3_TAB, P_VARIABLE_SIZE);
    add(pBoolTab, L"boolTab", TYPE_BOOL_TAB, P_VARIABLE_SIZE);
    add(pStringTab, L"stringTab", TYPE_STRING_TAB, P_VARIABLE_SIZE);
    add(pMtlTab, L"mtlTab", TYPE_MTL_TAB, P_VARIABLE_SIZE);
    add(pTexmapTab, L"texmapTab", TYPE_TEXMAP_TAB, P_VARIABLE_SIZE).TableSize(3);
    add(pNodeTab, L"nodeTab", TYPE_INODE_TAB, P_VARIABLE_SIZE).Validator(tagged);
    add(pTransient, L"transient", TYPE_FLOAT, P_TRANSIENT).Default(-1.f);
    add(pObsolete, L"obsolete", TYPE_INT, obsoleteFlags).Default(-7);
    add(pPositive, L"positive", TYPE_FLOAT).Default(1.f).Validator(positive);
    return desc;
}

/// A block of the test descriptor held by an owner; theHold and animate mode are cleared after each test.
class ParamFixture : public testing::Test {
protected:
    void SetUp() override {
        desc = makeDesc(&accessor, &positive, &tagged);
        // The block is created with its owner known but is attached afterwards, so calls made
        // during creation find owner->block() still null.
        owner = new Owner;
        owner->ReplaceReference(0, CreateParameterBlock2(desc.get(), owner));
        pb = owner->block();
    }
    void TearDown() override {
        // Undo records can keep targets alive, so they go before the owner and its block.
        theHold.Reset();
        AnimateOff();
        owner->DeleteThis();
    }
    /// Undoable changes, as a user's edit.
    template <typename F> void held(F&& change) {
        // Whatever the callable changes becomes one undo step, which a single theHold.Undo() takes
        // back.
        theHold.Begin();
        change();
        theHold.Accept(L"Parameter Changed");
    }

    // The accessor and validators stand before the descriptor that points to them. Members are
    // destroyed in reverse order, so they outlive it.
    RecordingAccessor accessor;
    PositiveValidator positive;
    TaggedTargetValidator tagged;
    std::unique_ptr<ParamBlockDesc2> desc;
    Owner* owner = nullptr;
    IParamBlock2* pb = nullptr;
};

} // namespace ParamTest
