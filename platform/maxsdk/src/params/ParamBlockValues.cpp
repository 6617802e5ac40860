/*
 * Reads and writes single parameter values, stored or animated. The SetValue overloads pass a
 * small member setter to storeValue, which checks index and type, asks the validator, and then
 * either keys a controller or commits the changed element. The GetValue overloads go through
 * readValue, which evaluates the element at a time and lets the accessor have the last word. The
 * GetInt, GetFloat and similar calls wrap GetValue for callers that need neither the validity
 * interval nor a success flag. A parameter that is not a table is handled as element 0 of the same
 * list.
 */
#include "maxsdk/ParamBlock.h"

#include "TypeFits.h"

#include "maxsdk/Hold.h"

#include <cmath>

namespace {

// Integers, booleans and times share the Float kind with real floats, so setKey and evaluate have
// to convert them on the way in and out. Types that cannot be animated also end up in the default
// case.
KeyedValue kindOf(const int type) {
    switch (base_type(type)) {
    case TYPE_FRGBA:
        return KeyedValue::Point4;
    case TYPE_RGBA:
    case TYPE_POINT3:
        return KeyedValue::Point3;
    default:
        return KeyedValue::Float;
    }
}

/// Hands `value` to a controller as the kind of value it animates for a parameter of `type`.
void setKey(Control* control, const int type, const TimeValue t, const PB2Value& value) {
    switch (kindOf(type)) {
    case KeyedValue::Float: {
        // SetValue on a controller takes an untyped pointer, so what it points to must match the
        // controller's kind. An integer is therefore converted first and not passed by address.
        float f = ParamTypeFits::intValue(type) ? float(value.i) : value.f;
        control->SetValue(t, &f);
        return;
    }
    case KeyedValue::Point3: {
        Point3 p = value.p;
        control->SetValue(t, &p);
        return;
    }
    case KeyedValue::Point4: {
        Point4 p(value.p4.r, value.p4.g, value.p4.b, value.p4.a);
        control->SetValue(t, &p);
        return;
    }
    }
}

// Compares every kind of value a parameter can hold, whatever its type, so storeValue can skip a
// commit that would change nothing. Bitmaps match by file name, not by pointer, since each value
// may hold its own clone.
bool sameValue(const PB2Value& a, const PB2Value& b) {
    const bool sameBitmap = (!a.bm && !b.bm) || (a.bm && b.bm && a.bm->fileName == b.bm->fileName);
    return a.f == b.f && a.i == b.i && a.p == b.p && a.p4 == b.p4 && a.s == b.s && a.r == b.r &&
           a.control == b.control && a.flags == b.flags && sameBitmap;
}

} // namespace

void IParamBlock2::evaluate(const int index, const int tab, const TimeValue t, Interval& valid, PB2Value& out) {
    const PB2Value& stored = mValues[size_t(index)][tab];
    // The stored value is the answer when there is no controller, and otherwise the starting
    // content of the variable the controller writes to.
    out = stored;
    if (!stored.control) {
        return;
    }
    const int type = mDesc->GetParamDefByIndex(index).type;
    switch (kindOf(type)) {
    case KeyedValue::Float: {
        float f = ParamTypeFits::intValue(type) ? float(stored.i) : stored.f;
        stored.control->GetValue(t, &f, valid);
        out.f = f;
        // Both numeric members are filled, so the int and the float reader each find the result.
        // Rounding goes to the nearest integer: 2.6 reads as 3, where a plain cast would give 2.
        out.i = int(std::lround(f));
        return;
    }
    case KeyedValue::Point3:
        stored.control->GetValue(t, &out.p, valid);
        return;
    case KeyedValue::Point4: {
        Point4 p(out.p4.r, out.p4.g, out.p4.b, out.p4.a);
        stored.control->GetValue(t, &p, valid);
        out.p4 = AColor(p.x, p.y, p.z, p.w);
        return;
    }
    }
}

// Returns FALSE without touching out or valid when the id, the element or the requested type does
// not fit.
BOOL IParamBlock2::readValue(const ParamID id, const TimeValue t, const int tab, const Fits fits, Interval& valid,
                             PB2Value& out) {
    const int index = paramIndex(id);
    if (index < 0 || tab < 0 || tab >= mValues[size_t(index)].Count()) {
        return FALSE;
    }
    const ParamDef& def = mDesc->GetParamDefByIndex(index);
    if (!fits(def.type)) {
        return FALSE;
    }
    evaluate(index, tab, t, valid, out);
    // Comes after the evaluation, so the accessor sees the animated value and can replace it or
    // narrow the interval.
    if (def.accessor) {
        def.accessor->Get(out, mOwner, id, tab, t, valid);
    }
    return TRUE;
}

// Shared path of the SetValue overloads. TRUE means that the value was accepted, not that the
// element changed: an equal value commits nothing and still returns TRUE.
BOOL IParamBlock2::storeValue(const ParamID id, const TimeValue t, const int tab, const Fits fits,
                              const std::function<void(PB2Value&)>& apply) {
    const int index = paramIndex(id);
    if (index < 0 || tab < 0 || tab >= mValues[size_t(index)].Count()) {
        return FALSE;
    }
    const ParamDef& def = mDesc->GetParamDefByIndex(index);
    if (!fits(def.type)) {
        return FALSE;
    }
    // Work on a copy, so that a value the validator refuses leaves the block untouched.
    PB2Value value = mValues[size_t(index)][tab];
    apply(value);
    if (def.validator && !def.validator->Validate(value, mOwner, id, tab)) {
        return FALSE;
    }
    // An element that already has a controller is keyed whether or not animating is on; its stored
    // plain value is not updated, as evaluate reads from the controller.
    if (Control* control = value.control) {
        // The controller tells the block (and so its dependents) about the new key.
        setKey(control, def.type, t, value);
    } else if (Animating() && (def.flags & P_ANIMATABLE) && is_animatable_type(def.type)) {
        auto* created = new KeyedControl(kindOf(def.type));
        // Undo recording is off while the new controller gets its first keys, and back on before
        // commitElement attaches it to the element.
        theHold.Suspend();
        // Keeps the old value at time 0. With 10 stored and 20 set at time 4800, the keys are 10
        // at 0 and 20 at 4800. At time 0 itself the new value is the only key.
        if (t != 0) {
            setKey(created, def.type, 0, mValues[size_t(index)][tab]);
        }
        setKey(created, def.type, t, value);
        theHold.Resume();
        // Built from the stored element, not from value: the new value already lives in the
        // controller's key.
        PB2Value animated = mValues[size_t(index)][tab];
        animated.control = created;
        animated.flags |= P_VALUE_ANIMATED;
        commitElement(index, tab, animated);
    } else if (!sameValue(value, mValues[size_t(index)][tab])) {
        commitElement(index, tab, value);
    }
    // Runs on all three paths above, including the one where the value was equal and nothing was
    // committed.
    if (def.accessor) {
        def.accessor->Set(value, mOwner, id, tab, t);
    }
    return TRUE;
}

BOOL IParamBlock2::SetValue(const ParamID id, const TimeValue t, const float value, const int tab) {
    return storeValue(id, t, tab, ParamTypeFits::floatValue, [&](PB2Value& v) { v.f = value; });
}

BOOL IParamBlock2::SetValue(const ParamID id, const TimeValue t, const int value, const int tab) {
    return storeValue(id, t, tab, ParamTypeFits::intValue, [&](PB2Value& v) { v.i = value; });
}

BOOL IParamBlock2::SetValue(const ParamID id, const TimeValue t, const Point3& value, const int tab) {
    return storeValue(id, t, tab, ParamTypeFits::point3Value, [&](PB2Value& v) { v.p = value; });
}

// Goes through the AColor overload with full alpha, which matters only for TYPE_FRGBA; a TYPE_RGBA
// parameter drops it.
BOOL IParamBlock2::SetValue(const ParamID id, const TimeValue t, const Color& value, const int tab) {
    return SetValue(id, t, AColor(value, 1.f), tab);
}

BOOL IParamBlock2::SetValue(const ParamID id, const TimeValue t, const AColor& value, const int tab) {
    // The two colour types live in different members: TYPE_FRGBA in p4 with alpha, TYPE_RGBA in p
    // without it. The AColor overload of GetValue makes the same choice.
    const bool withAlpha = base_type(GetParameterType(id)) == TYPE_FRGBA;
    return storeValue(id, t, tab, ParamTypeFits::colorValue, [&](PB2Value& v) {
        if (withAlpha) {
            v.p4 = value;
        } else {
            v.p = Point3(value.r, value.g, value.b);
        }
    });
}

BOOL IParamBlock2::SetValue(const ParamID id, const TimeValue t, const MCHAR* value, const int tab) {
    return storeValue(id, t, tab, ParamTypeFits::textValue, [&](PB2Value& v) { v.s = MSTR(value); });
}

BOOL IParamBlock2::SetValue(const ParamID id, const TimeValue t, const PBBitmap* value, const int tab) {
    return storeValue(id, t, tab, ParamTypeFits::bitmapValue, [&](PB2Value& v) {
        delete v.bm;
        // The block keeps a clone, so the caller's bitmap stays the caller's. A null pointer
        // clears the parameter.
        v.bm = value ? value->Clone() : nullptr;
    });
}

BOOL IParamBlock2::SetValue(const ParamID id, const TimeValue t, ReferenceTarget* value, const int tab) {
    return storeValue(id, t, tab, ParamTypeFits::targetValue, [&](PB2Value& v) { v.r = value; });
}

BOOL IParamBlock2::GetValue(const ParamID id, const TimeValue t, float& value, Interval& valid, const int tab) {
    PB2Value v;
    if (!readValue(id, t, tab, ParamTypeFits::floatValue, valid, v)) {
        return FALSE;
    }
    value = v.f;
    return TRUE;
}

BOOL IParamBlock2::GetValue(const ParamID id, const TimeValue t, int& value, Interval& valid, const int tab) {
    PB2Value v;
    if (!readValue(id, t, tab, ParamTypeFits::intValue, valid, v)) {
        return FALSE;
    }
    value = v.i;
    return TRUE;
}

BOOL IParamBlock2::GetValue(const ParamID id, const TimeValue t, Point3& value, Interval& valid, const int tab) {
    PB2Value v;
    if (!readValue(id, t, tab, ParamTypeFits::point3Value, valid, v)) {
        return FALSE;
    }
    value = v.p;
    return TRUE;
}

BOOL IParamBlock2::GetValue(const ParamID id, const TimeValue t, Color& value, Interval& valid, const int tab) {
    AColor colour;
    if (!GetValue(id, t, colour, valid, tab)) {
        return FALSE;
    }
    value = Color(colour.r, colour.g, colour.b);
    return TRUE;
}

BOOL IParamBlock2::GetValue(const ParamID id, const TimeValue t, AColor& value, Interval& valid, const int tab) {
    PB2Value v;
    if (!readValue(id, t, tab, ParamTypeFits::colorValue, valid, v)) {
        return FALSE;
    }
    // A TYPE_RGBA parameter has no alpha to give, so it reads as opaque.
    value = base_type(GetParameterType(id)) == TYPE_FRGBA ? v.p4 : AColor(v.p.x, v.p.y, v.p.z, 1.f);
    return TRUE;
}

BOOL IParamBlock2::GetValue(const ParamID id, const TimeValue t, const MCHAR*& value, Interval& valid, const int tab) {
    PB2Value v;
    if (!readValue(id, t, tab, ParamTypeFits::textValue, valid, v)) {
        return FALSE;
    }
    // v is local and its text ends with this call, so the pointer handed out must refer to text
    // the block holds. The stored element serves when the accessor left the text alone.
    const PB2Value& stored = mValues[size_t(paramIndex(id))][tab];
    if (v.s == stored.s) {
        value = stored.s.data();
    } else {
        // The accessor gave another text: kept per element until that element is read again.
        MSTR& text = mReadTexts[{paramIndex(id), tab}];
        text = v.s;
        value = text.data();
    }
    return TRUE;
}

BOOL IParamBlock2::GetValue(const ParamID id, const TimeValue t, PBBitmap*& value, Interval& valid, const int tab) {
    PB2Value v;
    if (!readValue(id, t, tab, ParamTypeFits::bitmapValue, valid, v)) {
        return FALSE;
    }
    // Taken from the element for the same reason: v does not outlive the call. The bitmap stays
    // the block's, so the caller must not delete it.
    value = mValues[size_t(paramIndex(id))][tab].bm;
    return TRUE;
}

BOOL IParamBlock2::GetValue(const ParamID id, const TimeValue t, ReferenceTarget*& value, Interval& valid,
                            const int tab) {
    PB2Value v;
    if (!readValue(id, t, tab, ParamTypeFits::targetValue, valid, v)) {
        return FALSE;
    }
    value = v.r;
    return TRUE;
}

// A failed read gives 0, which looks the same as a stored 0. Callers that need to tell them apart
// use GetValue. The other short getters fall back in the same way, to a default-constructed value
// or to null.
int IParamBlock2::GetInt(const ParamID id, const TimeValue t, const int tab) {
    int value = 0;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tab) ? value : 0;
}

float IParamBlock2::GetFloat(const ParamID id, const TimeValue t, const int tab) {
    float value = 0.f;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tab) ? value : 0.f;
}

Point3 IParamBlock2::GetPoint3(const ParamID id, const TimeValue t, const int tab) {
    Point3 value;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tab) ? value : Point3();
}

Color IParamBlock2::GetColor(const ParamID id, const TimeValue t, const int tab) {
    Color value;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tab) ? value : Color();
}

AColor IParamBlock2::GetAColor(const ParamID id, const TimeValue t, const int tab) {
    AColor value;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tab) ? value : AColor();
}

const MCHAR* IParamBlock2::GetStr(const ParamID id, const TimeValue t, const int tab) {
    const MCHAR* value = nullptr;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tab) ? value : nullptr;
}

PBBitmap* IParamBlock2::GetBitmap(const ParamID id, const TimeValue t, const int tab) {
    PBBitmap* value = nullptr;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tab) ? value : nullptr;
}

ReferenceTarget* IParamBlock2::GetReferenceTarget(const ParamID id, const TimeValue t, const int tab) {
    ReferenceTarget* value = nullptr;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tab) ? value : nullptr;
}
