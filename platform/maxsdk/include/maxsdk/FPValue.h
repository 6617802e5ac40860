#pragma once

#include "maxsdk/MaxScriptValues.h"
#include "maxsdk/ParamTypes.h"
#include "maxsdk/Tab.h"

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>

class INode;

/// A typed value passed to or returned from a published function. Only the member that matches
/// `type` is meaningful: `i` for TYPE_INT and TYPE_BOOL, `f` for TYPE_FLOAT, `dbl`, `i64`, `s` for
/// TYPE_STRING and TYPE_FILENAME, `n` for TYPE_INODE, `p` for TYPE_POINT3_BV, `intvl` for
/// TYPE_INTERVAL, `v` for TYPE_VALUE and `n_tab` for TYPE_INODE_TAB_BV.
///
/// The value keeps its own copy of texts, points, intervals and node arrays, so a result never points
/// into the callee's temporaries; a script value (TYPE_VALUE) is taken over (deleted with the last copy
/// that holds it), so one Value must be loaded only once.
class FPValue {
public:
    FPValue() = default;
    FPValue(const FPValue& other) { *this = other; }
    FPValue& operator=(const FPValue& other);
    ~FPValue() = default;

    /// Loads a value of `type` from the arguments that follow: an int for TYPE_INT and TYPE_BOOL, a
    /// double for TYPE_FLOAT and TYPE_DOUBLE (as the language promotes floats), an int64, a text
    /// pointer, an INode pointer, a Value pointer, or a pointer to the Point3, Interval or Tab<INode*>
    /// for the types that hold one. Nothing follows TYPE_VOID.
    void Load(int type, ...);
    /// The same from a list of arguments. With `ptr` the int, float, double and int64 types are
    /// given by pointer as well. An unknown type raises MaxSDK::Util::OutOfRangeException and leaves
    /// the value void.
    void Loadva(int type, va_list ap, bool ptr = false);
    /// Back to TYPE_VOID, dropping what the value held.
    void Free();

    ParamType2 type = TYPE_VOID;
    union {
        int i;
        float f;
        double dbl;
        std::int64_t i64 = 0;
        const MCHAR* s;
        INode* n;
        Point3* p;
        Interval* intvl;
        Value* v;
        Tab<INode*>* n_tab;
    };

private:
    /// Points the union at this value's own storage for the types that keep one.
    void pointAtStorage();

    std::wstring mText;
    Point3 mPoint;
    Interval mInterval;
    Tab<INode*> mNodes;
    std::shared_ptr<Value> mValue;
};
