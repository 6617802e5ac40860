#pragma once

#include "max.h"
#include "maxsdk/Light.h"

namespace Tulmar::Vantor::TestSupport {

/// A photometric light: a light class of its own that answers the photometric interface.
class PhotometricLight final : public StdLight, public BaseInterface {
public:
    Class_ID ClassID() override { return Class_ID(0x32375fcc, 0xb025cf0); }
    Interface_ID GetID() override { return Interface_ID(0x30331006, 0x2454bd3); }
    using StdLight::GetInterface;
    BaseInterface* GetInterface(const Interface_ID id) override {
        return id == GetID() ? static_cast<BaseInterface*>(this) : StdLight::GetInterface(id);
    }
};

/// A shadow type of the given class (shadow maps by default).
class ClassShadows final : public ShadowType {
public:
    explicit ClassShadows(const Class_ID id = Class_ID(0x100, 0))
        : mId(id) {}
    Class_ID ClassID() override { return mId; }

private:
    Class_ID mId;
};

} // namespace Tulmar::Vantor::TestSupport
