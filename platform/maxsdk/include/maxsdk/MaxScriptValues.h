#pragma once

#include "maxsdk/Point.h"

class Bitmap;

/// A script value handed back through function publishing (type TYPE_VALUE). Values are immutable
/// once built, so holders may share them.
class Value {
public:
    Value() = default;
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    virtual ~Value() = default;
};

/// A bitmap as a script value. The bitmap stays with its creator; the value only names it.
class MAXBitMap : public Value {
public:
    explicit MAXBitMap(Bitmap* bitmap)
        : bm(bitmap) {}
    Bitmap* const bm;
};

/// A screen rectangle as a script value: origin and size in pixels. The default one is empty.
class Box2Value : public Value {
public:
    Box2Value() = default;
    Box2Value(const int x, const int y, const int w, const int h)
        : x(x)
        , y(y)
        , w(w)
        , h(h) {}
    bool IsEmpty() const { return w <= 0 || h <= 0; }
    const int x = 0, y = 0, w = 0, h = 0;
};

class Point2Value : public Value {
public:
    explicit Point2Value(const Point2& p)
        : p(p) {}
    const Point2 p;
};

class Point3Value : public Value {
public:
    explicit Point3Value(const Point3& p)
        : p(p) {}
    const Point3 p;
};
