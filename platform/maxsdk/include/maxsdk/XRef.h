#pragma once

// Scene references to other files: XRef objects, materials, the object manager, and what came from
// XRef scenes.

#include "maxsdk/Assets.h"
#include "maxsdk/CoreInterfaces.h"

#include <memory>
#include <vector>

/// The XRef object (a reference to an object in another scene file).
inline const Class_ID XREFOBJ_CLASS_ID(0x92aab38c, 0);
// The XRef material (XREFMATERIAL_CLASS_ID) is one of the standard materials (StdMtls.h).
/// The function-published XRef object manager.
#define IID_XREF_OBJECT_MGR Interface_ID(0x38575E56, 0x3B852A63)

/// Whether an animatable came from an XRef scene.
class IXRefItem {
public:
    /// True for a node of one of the scene's XRef scene trees (its root included), and for the
    /// object, base object and material of such a node.
    static bool IsIXRefItem(Animatable& anim);
};

/// One file the XRef object manager reads objects from.
class IObjXRefRecord {
public:
    virtual ~IObjXRefRecord() = default;
    virtual const MSTR& GetSrcFileName() const = 0;
    virtual void SetSrcFileName(const MSTR& file) = 0;
    /// Re-reads the objects from the file; FALSE when the file name is empty.
    virtual BOOL Update() = 0;
    /// How often the record was updated.
    virtual int GetUpdateCount() const = 0;

    /// The source file as an asset of the asset manager.
    MaxSDK::AssetManagement::AssetUser GetSrcFile() const {
        return MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(GetSrcFileName(),
                                                                               MaxSDK::AssetManagement::kXRefAsset);
    }
    void SetSrcFile(const MaxSDK::AssetManagement::AssetUser& file) { SetSrcFileName(file.GetFileName()); }
};

/// Reached through GetCOREInterface(IID_XREF_OBJECT_MGR): the records of the scene's XRef objects.
class IObjXRefManager : public FPStaticInterface {
public:
    virtual int GetNumRecords() = 0;
    /// Null for an index outside the records.
    virtual IObjXRefRecord* GetRecord(int i) = 0;
    /// A new record for objects read from `file` (done by the host when XRef objects are added).
    virtual IObjXRefRecord* AddRecord(const MSTR& file) = 0;
    /// FALSE for an index outside the records.
    virtual BOOL RemoveRecord(int i) = 0;
    /// Updates every record; FALSE when one of them failed.
    virtual BOOL UpdateAllRecords() = 0;

protected:
    using FPStaticInterface::FPStaticInterface;
};
