#pragma once

// External files the scene refers to (assets), their enumeration and how stored file names are
// resolved to paths on this machine.

#include "maxsdk/Animatable.h"
#include "maxsdk/Strings.h"

#include <cstdint>
#include <vector>

namespace MaxSDK::AssetManagement {

enum AssetType {
    kOtherAsset = 0,
    kBitmapAsset = 1,
    kXRefAsset = 2,
    kPhotometricAsset = 3,
    kAnimationAsset = 4,
    kVideoPost = 5,
    kBatchRender = 6,
    kExternalLink = 7,
    kRenderOutput = 8,
    kPreRenderScript = 9,
    kPostRenderScript = 10,
    kSoundAsset = 11,
    kContainerAsset = 12,
};

/// An asset's identity: 16 bytes; all zero is the null (invalid) id.
struct AssetId {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    bool IsNull() const;
    /// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in upper-case hexadecimal.
    MSTR ToString() const;
    friend bool operator==(const AssetId& a, const AssetId& b);
};

inline const AssetId kInvalidId{};

/// A handle to one asset of the asset manager: its id, type and file name as stored in the scene.
/// The default handle is the null asset.
class AssetUser {
public:
    AssetUser() = default;

    const AssetId& GetId() const { return mId; }
    AssetType GetType() const { return mType; }
    const MSTR& GetFileName() const { return mFileName; }
    /// The file name resolved against this machine (IFileResolutionManager); false, with `path`
    /// empty, when the file cannot be found.
    bool GetFullFilePath(MSTR& path) const;
    /// The resolved path, empty when the file cannot be found.
    MSTR GetFullFilePath() const;
    friend bool operator==(const AssetUser& a, const AssetUser& b) { return a.mId == b.mId; }

private:
    friend class IAssetManager;
    AssetUser(const AssetId& id, AssetType type, MSTR fileName)
        : mId(id)
        , mType(type)
        , mFileName(std::move(fileName)) {}
    AssetId mId;
    AssetType mType = kOtherAsset;
    MSTR mFileName;
};

/// The process's asset table. One asset exists per (file name, type); its id is assigned once.
class IAssetManager {
public:
    static IAssetManager* GetInstance();

    /// The null asset when no asset has this id.
    AssetUser GetAsset(const AssetId& id);
    /// The asset for `fileName` and `type`; with `autoAcquire` a missing one is created, else the
    /// null asset is answered. An empty file name always gives the null asset.
    AssetUser GetAsset(const MSTR& fileName, AssetType type, bool autoAcquire = true);
    /// Every asset of the table, in creation order.
    int NumAssets() const { return int(mAssets.size()); }
    /// Forgets every asset (between tests).
    void Reset() { mAssets.clear(); }

private:
    struct Entry {
        AssetId id;
        AssetType type;
        MSTR fileName;
    };
    std::vector<Entry> mAssets;
    std::uint32_t mNextId = 1;
};

/// Lets the asset enumeration read and re-point one asset of an object.
class IAssetAccessor {
public:
    virtual ~IAssetAccessor() = default;
    virtual AssetType GetAssetType() const = 0;
    virtual AssetUser GetAsset() const = 0;
    /// False when the asset cannot be changed.
    virtual bool SetAsset(const AssetUser& asset) = 0;
    virtual bool IsInputAsset() const { return true; }
    virtual int GetAssetClientDescId() const { return 0; }
    virtual bool IsAssetPathWritable() const { return true; }
    virtual bool RetargetAsset(const AssetUser&) { return false; }
};

} // namespace MaxSDK::AssetManagement

/// Receives the assets of an enumeration (EnumAuxFiles).
class AssetEnumCallback {
public:
    virtual ~AssetEnumCallback() = default;
    virtual void RecordAsset(const MaxSDK::AssetManagement::AssetUser& asset) = 0;
};

/// An enumeration callback that also takes accessors, so that assets can be re-pointed
/// (FILE_ENUM_ACCESSOR_INTERFACE).
class IEnumAuxAssetsCallback : public AssetEnumCallback {
public:
    virtual void DeclareAsset(MaxSDK::AssetManagement::IAssetAccessor& accessor) = 0;
    virtual void DeclareGroup(MaxSDK::AssetManagement::IAssetAccessor& accessor) = 0;
    virtual void EndGroup() = 0;
};

// Flags of EnumAuxFiles (Animatable::EnumAuxFiles); FILE_ENUM_CHECK_AWORK1 is in Animatable.h.
inline constexpr DWORD FILE_ENUM_INACTIVE = 0x1;
inline constexpr DWORD FILE_ENUM_VP = 0x2;
inline constexpr DWORD FILE_ENUM_RENDER = 0x4;
inline constexpr DWORD FILE_ENUM_ALL = FILE_ENUM_INACTIVE | FILE_ENUM_VP | FILE_ENUM_RENDER;
inline constexpr DWORD FILE_ENUM_CURRENTRENDERER = 0x8;
inline constexpr DWORD FILE_ENUM_MISSING_ONLY = 0x100;
inline constexpr DWORD FILE_ENUM_1STSUB_MISSING = 0x200;
inline constexpr DWORD FILE_ENUM_DONT_RECURSE = 0x400;
inline constexpr DWORD FILE_ENUM_DONTCHECK_CUSTATTR = 0x1000;
inline constexpr DWORD FILE_ENUM_SKIP_VPRENDER_ONLY = 0x2000;
inline constexpr DWORD FILE_ENUM_ACCESSOR_INTERFACE = 0x4000;
/// The enumeration of a file-resolution pass: an object with a sequence of files declares each file on its own.
inline constexpr DWORD FILE_ENUM_FILE_RESOLUTION = 0x8000;

/// Finds the files of stored names on this machine, and gives the form in which a path is stored.
class IFileResolutionManager {
public:
    static IFileResolutionManager* GetInstance();

    /// An absolute name of an existing file gives itself; a relative one (or an absolute one that
    /// does not exist) is looked up by its relative path, then by its bare file name, in the project
    /// folder and then in the search folders in order. Empty when nothing is found.
    MSTR GetFullFilePath(const MCHAR* file, MaxSDK::AssetManagement::AssetType type, bool refresh = false);
    /// The name under which `path` is stored: relative to the project folder when it lies inside it,
    /// else unchanged.
    MSTR GetStoredFilePath(const MCHAR* path);

    void AddSearchFolder(const MCHAR* folder);
    void ClearSearchFolders() { mFolders.clear(); }
    int NumSearchFolders() const { return int(mFolders.size()); }

private:
    std::vector<MSTR> mFolders;
};
