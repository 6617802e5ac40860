#pragma once

#include "tulmar/core/String.h"
#include "tulmar/core/Types.h"

#include "max.h"

namespace Tulmar::Vantor {

#define PROXY_FP_INTERFACE_ID Interface_ID(0x000adea4, 0x00668468)

/// The proxy's MAXScript interface "ProxyFp", a static interface of its class. Methods answer a result code or a
/// text instead of raising.
class ProxyFp : public FPStaticInterface {
public:
    using FPStaticInterface::FPStaticInterface;

    /// A static proxy file of `node` at the current frame: 0 on success or cancellation, 1 on failure or when
    /// `proxy` is no proxy.
    virtual i32 fromScene(INode* proxy, INode* node, const String& filename) = 0;
    /// The same over a frame range: frames, point-cloud size and samples per frame as given.
    virtual i32 fromSceneAnimated(INode* proxy, INode* node, const String& filename, i32 frameFrom, i32 frameTo,
                                  i32 pointCloudSize, i32 samplesPerFrame) = 0;
    /// The object name stored in the proxy's file (empty without one), or an "[ERROR] ..." text.
    virtual String originalObjectName(INode* proxy) = 0;
    /// The material name stored in the proxy's file, as originalObjectName.
    virtual String originalMaterialName(INode* proxy) = 0;
    /// 0 success, 1 no node, 2 not a proxy, 3 nothing loaded.
    virtual i32 duplicateToMesh(INode* proxy) = 0;
};

/// The one "ProxyFp" object, built with the library.
ProxyFp& proxyFpInterface();

} // namespace Tulmar::Vantor
