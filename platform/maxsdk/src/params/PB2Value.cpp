/*
 * Makes each PB2Value the owner of its bitmap, cloned on copy and deleted on destruction, while r
 * and control are copied as plain pointers.
 */
#include "maxsdk/ParamTypes.h"

PB2Value::PB2Value(const PB2Value& other)
    : f(other.f)
    , i(other.i)
    , p(other.p)
    , p4(other.p4)
    , s(other.s)
    , r(other.r)
    , bm(other.bm ? other.bm->Clone() : nullptr)
    , control(other.control)
    , flags(other.flags) {}

PB2Value& PB2Value::operator=(const PB2Value& other) {
    if (this != &other) {
        // The swap leaves the old bitmap in copy, whose destructor deletes it.
        PB2Value copy(other);
        std::swap(f, copy.f);
        std::swap(i, copy.i);
        std::swap(p, copy.p);
        std::swap(p4, copy.p4);
        std::swap(s, copy.s);
        std::swap(r, copy.r);
        std::swap(bm, copy.bm);
        std::swap(control, copy.control);
        std::swap(flags, copy.flags);
    }
    return *this;
}

PB2Value::~PB2Value() {
    delete bm;
}
