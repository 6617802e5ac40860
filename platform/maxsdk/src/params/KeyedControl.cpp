/*
 * Holds one float, Point3 or Point4 value, either as a constant or as keys sorted by time with
 * linear blending between them. Whatever the kind, the arithmetic is done on a Point4; read and
 * write convert at the edges, with mKind telling them what the caller's untyped pointer refers to.
 * SetValue works out the new constant and keys on copies, puts an undo record if the hold is open,
 * and passes the result to restore, which stores it and notifies dependents. Undo and redo go
 * through restore too.
 */
#include "maxsdk/Controller.h"

#include "maxsdk/ClassDesc.h"
#include "maxsdk/Hold.h"
#include "maxsdk/Persist.h"

#include <algorithm>

namespace {

// Load passes over ids it does not know, so changing one of these drops that data from files
// already written.
constexpr USHORT KIND_CHUNK = 0x0100;
constexpr USHORT CONSTANT_CHUNK = 0x0105;
constexpr USHORT KEY_CHUNK = 0x0110;

const Class_ID KEYED_CONTROL_CLASS_ID(0x5f3a0001, 0x2b6e0001);

Point4 lerp(const Point4& a, const Point4& b, const float u) {
    return Point4(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, a.w + (b.w - a.w) * u);
}

Point4 operator+(const Point4& a, const Point4& b) {
    return Point4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}

Point4 operator-(const Point4& a, const Point4& b) {
    return Point4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}

/// Undo of a change to the constant or the keys; does nothing once the controller is gone.
class KeysRestore : public RestoreObj {
public:
    // A full snapshot, since a single SetValue may add a key at time 0, insert another or shift
    // them all.
    struct State {
        Point4 constant;
        std::vector<KeyedControl::Key> keys;
    };
    KeysRestore(KeyedControl* control, State before, State after)
        : mHandle(Animatable::GetHandleByAnim(control))
        , mBefore(std::move(before))
        , mAfter(std::move(after)) {}
    void Restore(int) override { apply(mBefore); }
    void Redo() override { apply(mAfter); }
    MSTR Description() override { return MSTR(L"Keys"); }

private:
    void apply(const State& state) {
        if (auto* control = dynamic_cast<KeyedControl*>(Animatable::GetAnimByHandle(mHandle))) {
            control->restore(state.constant, state.keys);
        }
    }
    AnimHandle mHandle;
    State mBefore;
    State mAfter;
};

class KeyedControlClassDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    // Starts as a Float without keys; Load then takes the kind from its chunk. The cast fixes
    // which base class the untyped pointer refers to.
    void* Create(BOOL) override { return static_cast<Animatable*>(new KeyedControl(KeyedValue::Float)); }
    const MCHAR* ClassName() override { return L"KeyedControl"; }
    SClass_ID SuperClassID() override { return KeyedControl(KeyedValue::Float).SuperClassID(); }
    Class_ID ClassID() override { return KEYED_CONTROL_CLASS_ID; }
    const MCHAR* Category() override { return L""; }
    const MCHAR* InternalName() override { return L"KeyedControl"; }
};

} // namespace

KeyedControl::KeyedControl(const KeyedValue kind, const Point4& constant)
    : mKind(kind)
    , mConstant(constant) {}

Class_ID KeyedControl::ClassID() {
    return KEYED_CONTROL_CLASS_ID;
}

// The pointer must refer to the type mKind names. Components the kind lacks become 0: a Float of 5
// reads as (5, 0, 0, 0).
Point4 KeyedControl::read(const void* value) const {
    switch (mKind) {
    case KeyedValue::Float:
        return Point4(*static_cast<const float*>(value), 0.f, 0.f, 0.f);
    case KeyedValue::Point3:
        return Point4(*static_cast<const Point3*>(value), 0.f);
    case KeyedValue::Point4:
        break;
    }
    return *static_cast<const Point4*>(value);
}

void KeyedControl::write(const Point4& from, void* value) const {
    switch (mKind) {
    case KeyedValue::Float:
        *static_cast<float*>(value) = from.x;
        return;
    case KeyedValue::Point3:
        *static_cast<Point3*>(value) = Point3(from.x, from.y, from.z);
        return;
    case KeyedValue::Point4:
        *static_cast<Point4*>(value) = from;
        return;
    }
}

Point4 KeyedControl::valueAt(const TimeValue t, Interval& valid) const {
    // A constant or a single key gives the same value at all times, so valid stays as the caller
    // passed it.
    if (mKeys.empty()) {
        return mConstant;
    }
    if (mKeys.size() == 1) {
        return mKeys.front().value;
    }
    if (t <= mKeys.front().time) {
        valid &= Interval(TIME_NegInfinity, mKeys.front().time);
        return mKeys.front().value;
    }
    if (t >= mKeys.back().time) {
        valid &= Interval(mKeys.back().time, TIME_PosInfinity);
        return mKeys.back().value;
    }
    // Here t lies strictly between the first and last key times, so next is neither begin nor end
    // and next - 1 exists.
    const auto next = std::upper_bound(mKeys.begin(), mKeys.end(), t,
                                       [](const TimeValue time, const Key& key) { return time < key.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    // The value may differ at the next tick, so it holds for this instant only. With value 0 at
    // time 0 and 10 at time 100, time 25 gives 2.5.
    valid &= Interval(t, t);
    // In double: keys at the ends of the time range are further apart than a TimeValue can count.
    return lerp(a.value, b.value, float((double(t) - a.time) / (double(b.time) - a.time)));
}

void KeyedControl::GetValue(const TimeValue t, void* value, Interval& valid, const GetSetMethod method) {
    Point4 result = valueAt(t, valid);
    // For a relative get, value is also an input: the controller's result is added to what the
    // caller put there.
    if (method == CTRL_RELATIVE) {
        result = read(value) + result;
    }
    write(result, value);
}

void KeyedControl::SetValue(const TimeValue t, void* value, int, const GetSetMethod method) {
    Interval ignored = FOREVER;
    const Point4 current = valueAt(t, ignored);
    const Point4 next = method == CTRL_RELATIVE ? current + read(value) : read(value);
    Point4 constant = mConstant;
    std::vector<Key> keys = mKeys;
    if (Animating()) {
        // The first key away from time 0 also pins the old constant at 0. With constant 5, setting
        // 8 at time 100 gives the keys 0:5 and 100:8.
        if (keys.empty() && t != 0) {
            keys.push_back(Key{0, mConstant});
        }
        // Finds the key at t or the place where a new one keeps the keys sorted, as valueAt's
        // binary search requires.
        const auto at = std::lower_bound(keys.begin(), keys.end(), t,
                                         [](const Key& key, const TimeValue time) { return key.time < time; });
        if (at != keys.end() && at->time == t) {
            at->value = next;
        } else {
            keys.insert(at, Key{t, next});
        }
    } else if (keys.empty()) {
        constant = next;
    } else {
        // Without animating, the whole curve moves so that it passes through next at t. Keys of 0
        // and 10 with a current value of 5 become 3 and 13 when 8 is set.
        const Point4 shift = next - current;
        for (Key& key : keys) {
            key.value = key.value + shift;
        }
    }
    // Must come before restore, which overwrites the members that serve as the earlier state.
    if (theHold.Holding()) {
        theHold.Put(new KeysRestore(this, {mConstant, mKeys}, {constant, keys}));
    }
    restore(constant, std::move(keys));
}

TimeValue KeyedControl::GetKeyTime(const int i) {
    return i >= 0 && i < NumKeys() ? mKeys[size_t(i)].time : TIME_NegInfinity;
}

void KeyedControl::restore(const Point4& constant, std::vector<Key> keys) {
    mConstant = constant;
    mKeys = std::move(keys);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

RefTargetHandle KeyedControl::Clone(RemapDir& remap) {
    auto* copy = new KeyedControl(mKind, mConstant);
    copy->mKeys = mKeys;
    BaseClone(this, copy, remap);
    return copy;
}

IOResult KeyedControl::Save(ISave* isave) {
    ULONG written = 0;
    isave->BeginChunk(KIND_CHUNK);
    const int kind = int(mKind);
    isave->Write(&kind, sizeof(kind), &written);
    isave->EndChunk();
    isave->BeginChunk(CONSTANT_CHUNK);
    isave->Write(&mConstant, sizeof(mConstant), &written);
    isave->EndChunk();
    // One chunk per key, time before value; Load reads the two in the same order.
    for (const Key& key : mKeys) {
        isave->BeginChunk(KEY_CHUNK);
        isave->Write(&key.time, sizeof(key.time), &written);
        isave->Write(&key.value, sizeof(key.value), &written);
        isave->EndChunk();
    }
    return IO_OK;
}

IOResult KeyedControl::Load(ILoad* iload) {
    // Keys and constant are gathered here and reach the members only once the chunks have been
    // read to the end.
    std::vector<Key> keys;
    Point4 constant = mConstant;
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        ULONG read = 0;
        if (iload->CurChunkID() == KIND_CHUNK) {
            int kind = 0;
            result = iload->Read(&kind, sizeof(kind), &read);
            // A number outside the known kinds leaves mKind as it was.
            if (result == IO_OK && kind >= int(KeyedValue::Float) && kind <= int(KeyedValue::Point4)) {
                mKind = KeyedValue(kind);
            }
        } else if (iload->CurChunkID() == CONSTANT_CHUNK) {
            result = iload->Read(&constant, sizeof(constant), &read);
        } else if (iload->CurChunkID() == KEY_CHUNK) {
            Key key{};
            result = iload->Read(&key.time, sizeof(key.time), &read);
            if (result == IO_OK) {
                result = iload->Read(&key.value, sizeof(key.value), &read);
            }
            keys.push_back(key);
        }
        if (result != IO_OK) {
            return IO_ERROR;
        }
        iload->CloseChunk();
    }
    if (result == IO_ERROR) {
        return IO_ERROR;
    }
    // Puts the keys in time order whatever their order in the file, because valueAt and SetValue
    // search them by bisection.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    mConstant = constant;
    mKeys = std::move(keys);
    return IO_OK;
}

ClassDesc* GetKeyedControlDescriptor() {
    static KeyedControlClassDesc desc;
    return &desc;
}
