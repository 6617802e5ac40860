#pragma once

#include "maxsdk/Point.h"
#include "maxsdk/Reference.h"

#include <vector>

class ClassDesc;

enum GetSetMethod { CTRL_RELATIVE = 0, CTRL_ABSOLUTE = 1 };

/// Supplies a value that changes over time. GetValue narrows `valid` to the interval over which the
/// returned value holds; SetValue with animate on (or when the controller has keys) sets a key.
class Control : public ReferenceTarget {
public:
    virtual void GetValue(TimeValue t, void* value, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) = 0;
    virtual void SetValue(TimeValue t, void* value, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) = 0;
    virtual int NumKeys() { return 0; }
    virtual TimeValue GetKeyTime(int) { return 0; }
    /// The sub-controllers of a transform controller; null for other controllers.
    virtual Control* GetPositionController() { return nullptr; }
    virtual Control* GetRotationController() { return nullptr; }
    virtual Control* GetScaleController() { return nullptr; }
};

/// What a keyed controller animates; decides what GetValue and SetValue point to.
enum class KeyedValue { Float, Point3, Point4 };

/// Linear keys of one, three or four floats (float, Point3/Color, AColor). Before the first key the
/// value is that key's, after the last the last key's; without keys the controller holds a constant.
/// Key changes notify dependents and can be undone.
class KeyedControl : public Control {
public:
    explicit KeyedControl(KeyedValue kind, const Point4& constant = Point4());

    Class_ID ClassID() override;
    void GetClassName(MSTR& name) override { name = MSTR(L"KeyedControl"); }
    KeyedValue Kind() const { return mKind; }

    void GetValue(TimeValue t, void* value, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    /// In animate mode sets (or replaces) the key at t; the first key set away from time 0 also keys
    /// the former constant at 0. Otherwise no key is added: the constant changes, or every key moves
    /// by the same amount so that the value at t becomes the new one. A relative set adds to the
    /// value at t.
    void SetValue(TimeValue t, void* value, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;
    int NumKeys() override { return int(mKeys.size()); }
    TimeValue GetKeyTime(int i) override;

    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    struct Key {
        TimeValue time;
        Point4 value;
    };
    const std::vector<Key>& Keys() const { return mKeys; }
    Point4 Constant() const { return mConstant; }
    /// Replaces the constant and every key, and tells the dependents; used by undo.
    void restore(const Point4& constant, std::vector<Key> keys);

private:
    Point4 read(const void* value) const;
    void write(const Point4& from, void* value) const;
    Point4 valueAt(TimeValue t, Interval& valid) const;

    KeyedValue mKind;
    Point4 mConstant;
    std::vector<Key> mKeys;
};

/// The descriptor that makes keyed controllers when a scene is loaded (the kind is read back by Load).
ClassDesc* GetKeyedControlDescriptor();
