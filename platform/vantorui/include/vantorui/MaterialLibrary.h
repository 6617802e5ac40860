#pragma once

#include "tulmar/core/Base.h"
#include "tulmar/core/Expected.h"
#include "tulmar/core/Function.h"
#include "tulmar/core/Stack.h"
#include "tulmar/io/Path.h"

#include <mutex>

namespace Tulmar::Vantor::MaterialLibrary {

/// Where the installed material library lives.
namespace Paths {
/// Tells the library where the installer put its assets; none forgets it.
void setAssetsDirectory(Optional<Io::Path> directory);
/// The assets folder, or a sentence saying it is not known.
Expected<Io::Path> assetsDirectory();
/// The host material-library file of the local materials, "VantorMaterialLibrary.mat" in the assets folder. Its
/// catalogue is the sibling file with the extension "xml".
Expected<Io::Path> localResourceFile();
} // namespace Paths

/// The catalogue of materials the browser shows. Its error reports may come from any thread.
class Library : public Noncopyable {
public:
    Library() = default;

    /// Receives the library's error reports; replaces the previous one.
    void setOnErrorCallback(Function<void(const String&)> callback);
    /// Hands `message` to the error callback, if there is one. Safe from any thread; a failing callback is ignored.
    void reportError(const String& message);

    /// Appends the local materials named in the catalogue beside the local resource file:
    /// `<materials><material name="..."/>...</materials>`. Throws Tulmar::Exception with a sentence when the
    /// catalogue is unknown, unreadable or damaged; nothing is added then.
    void addLocalMaterials();

    i32 getMaterialCount() const;
    /// The name of material `index`, none when there is no such material.
    Optional<String> getMaterialName(i32 index) const;
    /// Counts one use of material `index`; false when there is no such material.
    bool incrementMaterialUsageCount(i32 index);
    i32 getMaterialUsageCount(i32 index) const;

private:
    struct Material {
        String name;
        i32 uses = 0;
    };

    mutable std::mutex mMutex;
    Stack<Material> mMaterials;
    Function<void(const String&)> mOnError;
};

} // namespace Tulmar::Vantor::MaterialLibrary
