#include "maxsdk/Controller.h"

#include "maxsdk/Hold.h"
#include "maxsdk/Persist.h"

#include <algorithm>

namespace {

constexpr USHORT KIND_CHUNK = 0x0100;
constexpr USHORT KEY_CHUNK = 0x0110;

Point4 lerp(const Point4& a, const Point4& b, const float u) {
    return Point4(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, a.w + (b.w - a.w) * u);
}

/// Undo of a change to the keys; does nothing once the controller is gone.
class KeysRestore : public RestoreObj {
public:
    KeysRestore(KeyedControl* control, std::vector<KeyedControl::Key> before, std::vector<KeyedControl::Key> after)
        : mHandle(Animatable::GetHandleByAnim(control))
        , mBefore(std::move(before))
        , mAfter(std::move(after)) {}
    void Restore(int) override { apply(mBefore); }
    void Redo() override { apply(mAfter); }
    MSTR Description() override { return MSTR(L"Keys"); }

private:
    void apply(const std::vector<KeyedControl::Key>& keys) {
        if (auto* control = dynamic_cast<KeyedControl*>(Animatable::GetAnimByHandle(mHandle))) {
            control->setKeys(keys);
        }
    }
    AnimHandle mHandle;
    std::vector<KeyedControl::Key> mBefore;
    std::vector<KeyedControl::Key> mAfter;
};

} // namespace

KeyedControl::KeyedControl(const KeyedValue kind)
    : mKind(kind) {}

Class_ID KeyedControl::ClassID() {
    return Class_ID(0x5f3a0001, 0x2b6e0001);
}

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
    if (mKeys.empty()) {
        return Point4();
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
    const auto next = std::upper_bound(mKeys.begin(), mKeys.end(), t,
                                       [](const TimeValue time, const Key& key) { return time < key.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    valid &= Interval(t, t);
    return lerp(a.value, b.value, float(t - a.time) / float(b.time - a.time));
}

void KeyedControl::GetValue(const TimeValue t, void* value, Interval& valid, const GetSetMethod method) {
    Point4 result = valueAt(t, valid);
    if (method == CTRL_RELATIVE) {
        const Point4 base = read(value);
        result = Point4(base.x + result.x, base.y + result.y, base.z + result.z, base.w + result.w);
    }
    write(result, value);
}

void KeyedControl::SetValue(const TimeValue t, void* value, int, const GetSetMethod method) {
    Point4 next = read(value);
    if (method == CTRL_RELATIVE) {
        Interval ignored = FOREVER;
        const Point4 at = valueAt(t, ignored);
        next = Point4(at.x + next.x, at.y + next.y, at.z + next.z, at.w + next.w);
    }
    std::vector<Key> keys = mKeys;
    const auto at = std::lower_bound(keys.begin(), keys.end(), t,
                                     [](const Key& key, const TimeValue time) { return key.time < time; });
    if (at != keys.end() && at->time == t) {
        at->value = next;
    } else {
        keys.insert(at, Key{t, next});
    }
    if (theHold.Holding()) {
        theHold.Put(new KeysRestore(this, mKeys, keys));
    }
    setKeys(std::move(keys));
}

TimeValue KeyedControl::GetKeyTime(const int i) {
    return i >= 0 && i < NumKeys() ? mKeys[size_t(i)].time : TIME_NegInfinity;
}

void KeyedControl::setKeys(std::vector<Key> keys) {
    mKeys = std::move(keys);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

RefTargetHandle KeyedControl::Clone(RemapDir& remap) {
    auto* copy = new KeyedControl(mKind);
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
    for (const Key& key : mKeys) {
        isave->BeginChunk(KEY_CHUNK);
        isave->Write(&key.time, sizeof(key.time), &written);
        isave->Write(&key.value, sizeof(key.value), &written);
        isave->EndChunk();
    }
    return IO_OK;
}

IOResult KeyedControl::Load(ILoad* iload) {
    std::vector<Key> keys;
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        ULONG read = 0;
        if (iload->CurChunkID() == KIND_CHUNK) {
            int kind = 0;
            result = iload->Read(&kind, sizeof(kind), &read);
            if (result == IO_OK && kind >= int(KeyedValue::Float) && kind <= int(KeyedValue::Point4)) {
                mKind = KeyedValue(kind);
            }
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
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    mKeys = std::move(keys);
    return IO_OK;
}
