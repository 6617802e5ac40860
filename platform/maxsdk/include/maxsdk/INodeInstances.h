#pragma once

// The instance manager: which nodes share an object, and giving nodes objects of their own.

#include "maxsdk/CoreInterfaces.h"
#include "maxsdk/Interface.h"

#define INSTANCE_MGR_INTERFACE Interface_ID(0x5ECD70B5, 0x59092257)

/// Reached through IInstanceMgr::GetInstanceMgr() or GetCOREInterface(INSTANCE_MGR_INTERFACE).
/// Two nodes are instances when they refer to the same object.
class IInstanceMgr : public FPStaticInterface {
public:
    /// How MakeObjectsUnique treats nodes of the table that share an object with each other.
    enum MakeUniqueMode {
        /// Every node gets its own copy.
        MAKE_UNIQUE_INDIVIDUALLY = 0,
        /// Nodes of the table that shared an object share one new copy.
        MAKE_UNIQUE_AS_GROUP = 1,
    };

    static IInstanceMgr* GetInstanceMgr();

    /// Every node of the scene whose object is `node`'s, `node` first; the count. A node without an
    /// object is its own only instance.
    virtual unsigned long GetInstances(INode& node, INodeTab& instances) const = 0;
    /// True when a node of the table shares its object with another node.
    virtual bool CanMakeObjectsUnique(INodeTab& nodes) const = 0;
    /// Gives the nodes of the table that share their object with other nodes copies of it. True
    /// when an object was copied.
    virtual bool MakeObjectsUnique(INodeTab& nodes, int mode = MAKE_UNIQUE_INDIVIDUALLY) = 0;

protected:
    IInstanceMgr();
    ~IInstanceMgr() override;
};
