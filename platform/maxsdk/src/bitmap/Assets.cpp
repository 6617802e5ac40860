/*
 * Keeps a table of assets under generated ids and resolves stored file names to files that exist.
 * An AssetUser carries an id, a type and a name, and asks the resolution manager anew for each
 * full path, so search folders added later count. Both managers are function-local statics that
 * live as long as the program. Searches go through the project folder first and then the added
 * folders in the order they were added.
 */
#include "maxsdk/Assets.h"

#include "maxsdk/Interface.h"
#include "maxsdk/SceneText.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace MaxSDK::AssetManagement {

bool AssetId::IsNull() const {
    return *this == kInvalidId;
}

MSTR AssetId::ToString() const {
    // The text takes 38 characters with its braces and dashes, plus the terminator.
    wchar_t text[40];
    std::swprintf(text, 40, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(Data1), unsigned(Data2),
                  unsigned(Data3), unsigned(Data4[0]), unsigned(Data4[1]), unsigned(Data4[2]), unsigned(Data4[3]),
                  unsigned(Data4[4]), unsigned(Data4[5]), unsigned(Data4[6]), unsigned(Data4[7]));
    return MSTR(text);
}

bool operator==(const AssetId& a, const AssetId& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) {
            return false;
        }
    }
    return true;
}

bool AssetUser::GetFullFilePath(MSTR& path) const {
    path = GetFullFilePath();
    return !path.isNull();
}

MSTR AssetUser::GetFullFilePath() const {
    if (mFileName.isNull()) {
        return MSTR();
    }
    return IFileResolutionManager::GetInstance()->GetFullFilePath(mFileName.data(), mType);
}

IAssetManager* IAssetManager::GetInstance() {
    static IAssetManager manager;
    return &manager;
}

AssetUser IAssetManager::GetAsset(const AssetId& id) {
    if (!id.IsNull()) {
        for (const Entry& entry : mAssets) {
            if (entry.id == id) {
                return AssetUser(entry.id, entry.type, entry.fileName);
            }
        }
    }
    return AssetUser();
}

// The same name and type give back the same id, while one file used under two types gets two
// entries. Without `autoAcquire` this is a pure lookup that returns an empty AssetUser for an
// unknown file.
AssetUser IAssetManager::GetAsset(const MSTR& fileName, const AssetType type, const bool autoAcquire) {
    if (fileName.isNull()) {
        return AssetUser();
    }
    for (const Entry& entry : mAssets) {
        if (entry.type == type && entry.fileName == fileName) {
            return AssetUser(entry.id, entry.type, entry.fileName);
        }
    }
    if (!autoAcquire) {
        return AssetUser();
    }
    Entry entry{AssetId{}, type, fileName};
    entry.id.Data1 = mNextId++;
    // A fixed tag in the last bytes keeps ids of this table apart from hand-made ones.
    entry.id.Data4[6] = 0x4d;
    entry.id.Data4[7] = 0x58;
    mAssets.push_back(entry);
    return AssetUser(entry.id, entry.type, entry.fileName);
}

} // namespace MaxSDK::AssetManagement

namespace {

/// Paths are built from and turned back into UTF-8 (the native form here): the wide forms of std::filesystem go
/// through the program's locale, which cannot convert a name such as "ünïcødé".
fs::path pathOf(const MCHAR* wide) {
    return fs::path(MaxStandIn::toUtf8(wide));
}

MSTR textOf(const fs::path& path) {
    return MSTR(MaxStandIn::fromUtf8(path.string()).c_str());
}

// With the error code overload, a path that cannot be examined counts as no file instead of
// throwing.
bool isFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

IFileResolutionManager* IFileResolutionManager::GetInstance() {
    static IFileResolutionManager manager;
    return &manager;
}

MSTR IFileResolutionManager::GetFullFilePath(const MCHAR* file, MaxSDK::AssetManagement::AssetType, bool) {
    if (!file || !*file) {
        return MSTR();
    }
    const fs::path name = pathOf(file);
    // An absolute name that no longer exists is not given up: its parts are looked for in the
    // folders below.
    if (name.is_absolute() && isFile(name)) {
        return textOf(name.lexically_normal());
    }
    std::vector<fs::path> folders;
    const MCHAR* project = GetCOREInterface()->GetProjectFolderDir();
    if (project && *project) {
        folders.push_back(pathOf(project));
    }
    for (const MSTR& folder : mFolders) {
        folders.push_back(pathOf(folder.data()));
    }
    // The stored name as a relative path first, then its bare file name.
    for (const fs::path& tail : {name.relative_path(), name.filename()}) {
        // The file name part is empty when the stored name ends in a slash; joining it would only
        // name the folder itself.
        if (tail.empty()) {
            continue;
        }
        // The tail is the outer loop, so a longer match in a later folder beats a bare name in an
        // earlier one. For "/maps/wood/a.png" and the folder "/proj", "/proj/maps/wood/a.png" is
        // tried first and "/proj/a.png" only after every folder failed.
        for (const fs::path& folder : folders) {
            const fs::path path = folder / tail;
            if (isFile(path)) {
                return textOf(path.lexically_normal());
            }
        }
    }
    return MSTR();
}

MSTR IFileResolutionManager::GetStoredFilePath(const MCHAR* path) {
    if (!path || !*path) {
        return MSTR();
    }
    const MCHAR* project = GetCOREInterface()->GetProjectFolderDir();
    const fs::path full = pathOf(path).lexically_normal();
    if (project && *project && full.is_absolute()) {
        const fs::path relative = full.lexically_relative(pathOf(project).lexically_normal());
        // Only paths inside the project become relative. With the project "/proj",
        // "/proj/maps/a.png" is stored as "maps/a.png"; "/other/a.png" would become
        // "../other/a.png" and is therefore stored unchanged.
        if (!relative.empty() && *relative.begin() != "..") {
            return textOf(relative);
        }
    }
    return MSTR(path);
}

void IFileResolutionManager::AddSearchFolder(const MCHAR* folder) {
    if (folder && *folder) {
        mFolders.emplace_back(folder);
    }
}
