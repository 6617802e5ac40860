#pragma once

// What the material-library tests share: an assets folder of their own with a local material resource written from
// real materials, the host's class directory holding the library's and the host's classes, and one started plug-in.

#include "VantorMaxUtils/MaterialLibrary/MaterialLibraryPlugin.h"

#include "maxsdk/MtlEditor.h"
#include "maxsdk/StdMtls.h"
#include "tulmarwx/DialogScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace MaterialLibraryTest {

using namespace Tulmar;
using namespace Tulmar::Vantor;
using namespace Tulmar::Vantor::MaterialLibrary;

inline const Class_ID VANTOR_MTL_CLASS_ID(0x70be6506, 0x448931dd);

class MaterialLibraryFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new object of a class in the host's directory.
    template <typename T> static T* create(const SClass_ID superClass, const Class_ID& id) {
        return static_cast<T*>(static_cast<Animatable*>(GetCOREInterface()->CreateInstance(superClass, id)));
    }
    static ::Mtl* material(const Class_ID& id, const wchar_t* name);
    /// The system's physical material carrying a material-library id.
    static ::Mtl* libraryMaterial(const wchar_t* name, const wchar_t* libraryId);

    /// Writes the local resource with `materials` (which it then releases) and the catalogue naming `catalogue`.
    void writeLibrary(const std::vector<::Mtl*>& materials, const std::vector<std::wstring>& catalogue);
    /// The catalogue only, without the resource file.
    void writeCatalogue(const std::vector<std::wstring>& names);
    std::filesystem::path resourcePath() const { return assets / "VantorMaterialLibrary.mat"; }

    /// Creates and starts the plug-in as the host does; null when Start failed (it is deleted then).
    Plugin* startPlugin();
    /// Opens the browser through the plug-in and fills the catalogue.
    BrowserFrame& openBrowser();

    /// Queues the OK answer of one message box.
    static void answerOk();
    static Stack<Wx::DialogRecord> messages() { return Wx::DialogScript::shown(); }

    static INode* node(const wchar_t* name, ::Mtl* mtl = nullptr);

    std::filesystem::path assets;
    Plugin* plugin = nullptr;
    Wx::ScopedDialogScript script;

private:
    std::vector<ClassDesc*> mAdded;
};

} // namespace MaterialLibraryTest
