/*
 * Gives each test a clean host: an empty scene, known units, its own assets folder and the classes
 * it creates objects from. `SetUp` changes global host state and `TearDown` puts it back, after
 * stopping a plug-in the test left running. The other functions build materials and nodes, write
 * the two library files and drive the plug-in.
 */
#include "MaterialLibraryFixture.h"

#include "maxsdk/DllDir.h"
#include "maxsdk/INode.h"
#include "tulmarwx/MessageDialog.h"

#include <fstream>
#include <unistd.h>

namespace MaterialLibraryTest {

void MaterialLibraryFixture::SetUp() {
    MaxStandIn::resetScene();
    theHold.Reset();
    GetCOREInterface()->SetQuietMode(FALSE);
    // One unit is one millimetre, the scale at which the library's distances need no conversion.
    GetCOREInterface()->SetMasterUnitInfo(UNITS_MILLIMETERS, 1.f);
    static int run = 0;
    // The process id keeps parallel runs apart and the counter keeps the tests of one run apart,
    // so none sees another's files.
    assets = std::filesystem::temp_directory_path() /
             ("matlib-test-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
    std::filesystem::create_directories(assets);
    Paths::setAssetsDirectory(Io::Path::fromNative(assets.string()));

    ClassDirectory& classes = GetCOREInterface()->GetDllDir().ClassDir();
    std::vector<ClassDesc*> wanted = MaxStandIn::mtlAreaClasses();
    ClassDescList& library = getRegisteredClassDescs();
    for (i32 i = 0; i < library.count(); ++i) {
        wanted.push_back(library.at(i));
    }
    for (ClassDesc* desc : wanted) {
        // Only classes that were absent are added and noted, so `TearDown` removes exactly those
        // and leaves the ones the host already had.
        if (classes.FindClass(desc->SuperClassID(), desc->ClassID()) == nullptr && classes.addClass(desc)) {
            mAdded.push_back(desc);
        }
    }
}

void MaterialLibraryFixture::TearDown() {
    // The plug-in goes first, while the scene, classes and folder it may use still exist. A test
    // that deletes it itself must set the member to null.
    if (plugin != nullptr) {
        plugin->Stop();
        plugin->DeleteThis();
        plugin = nullptr;
    }
    MaxStandIn::resetScene();
    theHold.Reset();
    GetCOREInterface()->SetQuietMode(FALSE);
    GetCOREInterface()->SetMasterUnitInfo(UNITS_INCHES, 1.f);
    for (ClassDesc* desc : mAdded) {
        GetCOREInterface()->GetDllDir().ClassDir().removeClass(desc);
    }
    Paths::setAssetsDirectory({});
    std::filesystem::remove_all(assets);
}

::Mtl* MaterialLibraryFixture::material(const Class_ID& id, const wchar_t* name) {
    auto* made = create<::Mtl>(MATERIAL_CLASS_ID, id);
    made->SetName(name);
    return made;
}

::Mtl* MaterialLibraryFixture::libraryMaterial(const wchar_t* name, const wchar_t* libraryId) {
    ::Mtl* made = material(VANTOR_MTL_CLASS_ID, name);
    IParamBlock2* block = made->GetParamBlock(0);
    // `NameToIndex` gives a position in the block while `SetValue` wants a parameter id, hence the
    // conversion.
    block->SetValue(block->IndextoID(block->GetDesc()->NameToIndex(L"materialLibraryId")), 0, libraryId);
    return made;
}

void MaterialLibraryFixture::writeCatalogue(const std::vector<std::wstring>& names) {
    std::ofstream xml(assets / "VantorMaterialLibrary.xml");
    xml << "<materials>";
    for (const std::wstring& name : names) {
        xml << "<material name=\"" << String(name).asUtf8() << "\"/>";
    }
    xml << "</materials>";
}

void MaterialLibraryFixture::writeLibrary(const std::vector<::Mtl*>& materials,
                                          const std::vector<std::wstring>& catalogue) {
    MtlBaseLib lib;
    for (::Mtl* each : materials) {
        lib.Add(each);
    }
    ASSERT_EQ(MaxStandIn::saveMaterialLib(resourcePath().wstring().c_str(), lib), L"");
    // The library is emptied only once it is on disk; this deletes the caller's materials.
    lib.DeleteAll();
    writeCatalogue(catalogue);
}

Plugin* MaterialLibraryFixture::startPlugin() {
    plugin = static_cast<Plugin*>(pluginClassDesc().Create(FALSE));
    // Any other result means the plug-in declines to stay loaded, so it is deleted here and the
    // cleared member tells `TearDown` there is nothing to stop.
    if (plugin->Start() != GUPRESULT_KEEP) {
        plugin->DeleteThis();
        plugin = nullptr;
    }
    return plugin;
}

BrowserFrame& MaterialLibraryFixture::openBrowser() {
    plugin->showBrowser(true);
    return *plugin->getBrowserFrame();
}

void MaterialLibraryFixture::answerOk() {
    // Answers one box; a test that expects two must queue two.
    Wx::DialogScript::push(Wx::DialogAnswer::button(Wx::MessageDialogButton::OK.id()));
}

INode* MaterialLibraryFixture::node(const wchar_t* name, ::Mtl* mtl) {
    INode* made = GetCOREInterface()->CreateObjectNode(nullptr);
    made->SetName(name);
    if (mtl != nullptr) {
        made->SetMtl(mtl);
    }
    return made;
}

} // namespace MaterialLibraryTest
