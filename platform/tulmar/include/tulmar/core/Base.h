#pragma once

namespace Tulmar {

/// Base of classes whose instances must not be copied or moved.
class Noncopyable {
protected:
    Noncopyable() = default;
    ~Noncopyable() = default;

public:
    Noncopyable(const Noncopyable&) = delete;
    Noncopyable& operator=(const Noncopyable&) = delete;
};

/// Base of classes used through pointers to their base: gives a virtual destructor.
class Polymorphic {
public:
    Polymorphic() = default;
    Polymorphic(const Polymorphic&) = default;
    Polymorphic& operator=(const Polymorphic&) = default;
    virtual ~Polymorphic() = default;
};

/// Base of heap objects that are shared and never copied.
class Object : public Polymorphic, public Noncopyable {};

} // namespace Tulmar
