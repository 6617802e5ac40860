/*
 * Implements a value tagged with its type. Scalars lie in storage shared with i64, while text,
 * points, intervals, node tables and Value objects are held in members that the public pointers
 * refer to. Loadva fills a value from variable arguments, and assignment copies the members and
 * then points the copy at its own storage.
 */
#include "maxsdk/FPValue.h"

#include "maxsdk/Exceptions.h"

FPValue& FPValue::operator=(const FPValue& other) {
    if (this == &other) {
        return *this;
    }
    type = other.type;
    // Copies the raw bits of whichever scalar is set. For the types held in members these bits are
    // a pointer into `other`, which pointAtStorage must replace.
    i64 = other.i64;
    mText = other.mText;
    mPoint = other.mPoint;
    mInterval = other.mInterval;
    mNodes = other.mNodes;
    mValue = other.mValue;
    pointAtStorage();
    return *this;
}

void FPValue::pointAtStorage() {
    switch (int(type)) {
    case TYPE_STRING:
    case TYPE_FILENAME:
        s = mText.c_str();
        break;
    case TYPE_POINT3_BV:
        p = &mPoint;
        break;
    case TYPE_INTERVAL:
        intvl = &mInterval;
        break;
    case TYPE_INODE_TAB_BV:
        n_tab = &mNodes;
        break;
    case TYPE_VALUE:
        v = mValue.get();
        break;
    // Scalars and TYPE_INODE need nothing more, as their bits came across with i64.
    default:
        break;
    }
}

void FPValue::Free() {
    type = TYPE_VOID;
    i64 = 0;
    mText.clear();
    mNodes.ZeroCount();
    mValue.reset();
}

void FPValue::Load(const int type, ...) {
    va_list ap;
    va_start(ap, type);
    // va_end has to run on the failing path as well, because Loadva throws for types it does not
    // support.
    try {
        Loadva(type, ap);
    } catch (...) {
        va_end(ap);
        throw;
    }
    va_end(ap);
}

namespace {

// With `ptr` set, the argument is the address of the value, and a null address gives zero.
template <typename T> T readScalar(va_list ap, const bool ptr) {
    if (ptr) {
        const T* from = va_arg(ap, T*);
        return from ? *from : T();
    }
    return va_arg(ap, T);
}

} // namespace

// Null text, points, intervals and tables become empty or default values. `ptr` matters only for
// the scalar types; the others are read the same way either way.
void FPValue::Loadva(const int newType, va_list ap, const bool ptr) {
    // Read into a fresh value first: the arguments may point into this value's own storage.
    FPValue next;
    switch (newType) {
    case TYPE_VOID:
        break;
    case TYPE_INT:
    case TYPE_BOOL:
        next.i = readScalar<int>(ap, ptr);
        break;
    case TYPE_FLOAT:
        if (ptr) {
            const float* from = va_arg(ap, const float*);
            next.f = from ? *from : 0.f;
        } else {
            // A float passed through variable arguments arrives as a double, so readScalar<float>
            // would not do here.
            next.f = float(va_arg(ap, double));
        }
        break;
    case TYPE_DOUBLE:
        next.dbl = readScalar<double>(ap, ptr);
        break;
    case TYPE_INT64:
        next.i64 = readScalar<std::int64_t>(ap, ptr);
        break;
    case TYPE_STRING:
    case TYPE_FILENAME: {
        const MCHAR* text = va_arg(ap, const MCHAR*);
        next.mText = text ? text : L"";
        break;
    }
    case TYPE_INODE:
        next.n = va_arg(ap, INode*);
        break;
    case TYPE_POINT3_BV: {
        const Point3* from = va_arg(ap, const Point3*);
        next.mPoint = from ? *from : Point3();
        break;
    }
    case TYPE_INTERVAL: {
        const Interval* from = va_arg(ap, const Interval*);
        next.mInterval = from ? *from : Interval();
        break;
    }
    case TYPE_INODE_TAB_BV: {
        const Tab<INode*>* from = va_arg(ap, const Tab<INode*>*);
        if (from) {
            next.mNodes = *from;
        }
        break;
    }
    case TYPE_VALUE: {
        // The value takes ownership of the Value passed in, and copies of this FPValue share it
        // through the shared_ptr.
        Value* value = va_arg(ap, Value*);
        // Reloading the value this one holds must not give it a second owner.
        next.mValue = value && value == mValue.get() ? mValue : std::shared_ptr<Value>(value);
        break;
    }
    default:
        // After a failed load the old content is gone and the type is TYPE_VOID.
        Free();
        throw MaxSDK::Util::OutOfRangeException(L"FPValue cannot hold a value of type " + std::to_wstring(newType));
    }
    // `next` leaves its pointers for text, points, tables and the like unset; the assignment that
    // follows aims this value's pointers at its own members.
    next.type = ParamType2(newType);
    *this = next;
}
