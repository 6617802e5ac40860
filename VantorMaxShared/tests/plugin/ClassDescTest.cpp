#include "VantorMaxShared/ClassDesc.h"

#include "maxsdk/DllDir.h"
#include "maxsdk/PanelState.h"
#include "maxsdk/Scene.h"

#include "tulmar/core/DebugLogger.h"
#include "tulmar/core/Exception.h"
#include "tulmar/win/TranslationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tulmar;
using namespace Tulmar::Vantor;

namespace {

/// Stands for a renderer's class descriptor; only its Class_ID matters.
class RendererDesc : public ClassDesc2Common {
public:
    explicit RendererDesc(const Class_ID id)
        : mId(id) {}
    int IsPublic() override { return TRUE; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Renderer"; }
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return mId; }
    const MCHAR* Category() override { return L""; }

private:
    Class_ID mId;
};

// Widens the path one char at a time, which gives the right text for ASCII paths only.
std::wstring pluginPath(const char* file) {
    const std::string path = std::string(VANTOR_TEST_PLUGINS) + "/" + file;
    return std::wstring(path.begin(), path.end());
}

/// One copy of the test plug-in library, loaded as 3ds Max loads it and unloaded at the end.
class LoadedPlugin {
public:
    explicit LoadedPlugin(const char* file)
        : result(dir.loadDll(pluginPath(file))) {}
    // Unloading ends the life of the library's code and data, so every descriptor or entry point
    // taken from this object must be out of use by then.
    ~LoadedPlugin() { dir.unloadAll(); }
    // Valid only after a successful load, because it takes the first library of the directory
    // without a check. The tests therefore assert result.loaded() first.
    DllDesc& dll() { return *dir[0]; }
    std::vector<std::wstring> classNames() {
        std::vector<std::wstring> names;
        for (int i = 0; i < dll().NumberOfClasses(); ++i) {
            names.emplace_back(dll()[i]->ClassName());
        }
        return names;
    }
    // Gives the first class with this name, or null if none has it. The comparison is by
    // characters, and the library keeps ownership of the descriptor.
    ClassDesc* find(const std::wstring& name) {
        for (int i = 0; i < dll().NumberOfClasses(); ++i) {
            if (dll()[i]->ClassName() == name) {
                return dll()[i];
            }
        }
        return nullptr;
    }
    // The cast is unchecked: F has to be the exact function type of the export, and a missing name
    // gives a null pointer that must not be called.
    template <typename F> F entryPoint(const char* name) {
        return reinterpret_cast<F>(GetProcAddress(HMODULE(dll().GetHandle()), name));
    }

    // Has to stay declared before result, whose initialiser already calls loadDll on it; members
    // are initialised in declaration order.
    DllDir dir;
    MaxStandIn::DllLoadResult result;
};

TEST(ClassDescPluginTest, LibraryListsItsClassesInConstructionOrder) {
    setDevelopmentEnviro(false);
    LoadedPlugin plugin("VantorSamplePlugin.dlo");
    ASSERT_TRUE(plugin.result.loaded()) << std::string(plugin.result.error.begin(), plugin.result.error.end());
    EXPECT_EQ(plugin.classNames(),
              (std::vector<std::wstring>{L"Sample Map", L"Sample Material", L"Sample Light", L"Uncategorised Map"}))
        << "the development-only map stays out of the list";
    EXPECT_STREQ(plugin.dll().Description(), L"Vantor renderer utilities library");
    EXPECT_EQ(plugin.dll().GetVersion(), Get3DSMAXVersion());
    EXPECT_FALSE(plugin.dll().CanAutoDefer());
    // Four classes take the indices 0 to 3, so 4 is the first one outside and yields null rather
    // than a read past the list.
    EXPECT_EQ(plugin.entryPoint<LibClassDescFn>("LibClassDesc")(4), nullptr) << "an index past the list";

    ClassDesc* map = plugin.find(L"Sample Map");
    EXPECT_EQ(map->HInstance(), plugin.dll().GetHandle()) << "DllMain kept the module handle";
    EXPECT_STREQ(map->InternalName(), L"Sample Map");
    EXPECT_STREQ(map->Category(), L"Vantor");
    EXPECT_EQ(map->InitialRollupPageState(), 0x7fffffffu);
}

TEST(ClassDescPluginTest, LibraryExportsTheSevenEntryPoints) {
    setDevelopmentEnviro(false);
    LoadedPlugin plugin("VantorSamplePlugin.dlo");
    ASSERT_TRUE(plugin.result.loaded());
    // The host finds the optional ones by name as well; a misspelt or C++-mangled one would be
    // silently taken as missing.
    for (const char* name : {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion", "LibInitialize",
                             "LibShutdown", "CanAutoDefer"}) {
        ASSERT_NE(GetProcAddress(HMODULE(plugin.dll().GetHandle()), name), nullptr) << name;
    }
    // Called by hand while the library is still loaded; only the return value is checked here.
    EXPECT_EQ(plugin.entryPoint<LibShutdownFn>("LibShutdown")(), TRUE);
    EXPECT_EQ(plugin.entryPoint<CanAutoDeferFn>("CanAutoDefer")(), 0u);
}

TEST(ClassDescPluginTest, DevelopmentOnlyClassAppearsInTheDevelopmentEnvironment) {
    setDevelopmentEnviro(true);
    LoadedPlugin plugin("VantorSamplePluginDev.dlo");
    // Switched back straight after the load and before any assertion, so a failure cannot leave
    // the setting on for later tests. The development class still shows up below, which means the
    // choice was made while the library was loading.
    setDevelopmentEnviro(false);
    ASSERT_TRUE(plugin.result.loaded());
    // The development map stands fourth, between the light and the uncategorised map, so including
    // it shifts the classes after it by one index.
    EXPECT_EQ(plugin.classNames(), (std::vector<std::wstring>{L"Sample Map", L"Sample Material", L"Sample Light",
                                                              L"Development Map", L"Uncategorised Map"}));
}

TEST(ClassDescPluginTest, BrowserEntryAndRendererCompatibilityAnswerPerClass) {
    setDevelopmentEnviro(false);
    LoadedPlugin plugin("VantorSamplePlugin.dlo");
    ASSERT_TRUE(plugin.result.loaded());
    // One expectation per class. An empty category and a null one differ: the first means an entry
    // without a category path, the second no entry interface.
    struct Row {
        const wchar_t* className;
        const wchar_t* entryCategory; // null: no browser entry at all
    };
    const Row rows[] = {
        {L"Sample Map", L"Maps\\Vantor"},
        {L"Sample Material", L"Materials\\Vantor"},
        {L"Uncategorised Map", L""},
        {L"Sample Light", nullptr},
    };
    RendererDesc ours(VANTOR_RENDERER_CLASS_ID);
    RendererDesc other(Class_ID(0x62a85dcc, 0x1));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.className, row.className + wcslen(row.className)));
        ClassDesc* desc = plugin.find(row.className);
        ASSERT_NE(desc, nullptr);
        auto* entry =
            static_cast<IMaterialBrowserEntryInfo*>(desc->GetInterface(IMATERIAL_BROWSER_ENTRY_INFO_INTERFACE));
        if (row.entryCategory) {
            ASSERT_NE(entry, nullptr);
            EXPECT_STREQ(entry->GetEntryName(), row.className);
            EXPECT_STREQ(entry->GetEntryCategory(), row.entryCategory);
            EXPECT_FALSE(entry->HasEntryThumbnail());
        } else {
            EXPECT_EQ(entry, nullptr);
        }
        auto* compatibility = dynamic_cast<IMtlRender_Compatibility_MtlBase*>(
            desc->GetInterface(IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID));
        ASSERT_NE(compatibility, nullptr);
        // The same interface is also reachable by name. The lookup goes by this exact string, so
        // its spelling is part of what is checked.
        EXPECT_EQ(desc->GetInterface(L"IMtlRender_Compability_MtlBase"), compatibility);
        EXPECT_TRUE(compatibility->IsCompatibleWithRenderer(ours));
        EXPECT_FALSE(compatibility->IsCompatibleWithRenderer(other));
    }
}

TEST(ClassDescPluginTest, SecondLibInitializeRegistersTheLanguageCallbackOnce) {
    setDevelopmentEnviro(false);
    LoadedPlugin plugin("VantorSamplePlugin.dlo");
    ASSERT_TRUE(plugin.result.loaded());
    TranslationTable& table = TranslationTable::getInstance();
    ASSERT_TRUE(table.getLanguageList().contains(u"Deutsch")) << "the library's table was loaded";

    // Rebuilds per language switch; other copies of the library loaded by earlier tests of this
    // process count too, so the test compares before and after.
    auto rebuildsPerSwitch = [&] {
        // Works with differences because the counters run on for the whole process. Each call
        // switches to German and back, so one registered callback adds 2 to the result, and the
        // editor and the command panel must be rebuilt equally often.
        const int mtlOpens = MaxStandIn::mtlDlgOpenCount();
        const int panelShows = MaxStandIn::commandPanelShowCount();
        EXPECT_TRUE(table.switchLanguage(u"Deutsch"));
        table.switchLanguage(TranslationTable::ENGLISH);
        EXPECT_EQ(MaxStandIn::mtlDlgOpenCount() - mtlOpens, MaxStandIn::commandPanelShowCount() - panelShows);
        return MaxStandIn::mtlDlgOpenCount() - mtlOpens;
    };
    // Starts from a known state and then opens both the editor and the panel, since a closed one
    // is not reopened by a language switch, as the end of this test shows.
    MaxStandIn::resetPanelState();
    OpenMtlDlg(GetCOREInterface7());
    SetCommandPanelState(GetCOREInterface7(), 1);
    const int before = rebuildsPerSwitch();
    EXPECT_GE(before, 2) << "this library rebuilds once per switch (to Deutsch and back)";

    // The load has already initialised the library, so this is the second run. A further callback
    // would raise the count by 2, for example from 2 to 4.
    ASSERT_EQ(plugin.entryPoint<LibInitializeFn>("LibInitialize")(), TRUE);
    EXPECT_EQ(rebuildsPerSwitch(), before) << "the second start-up registered no second callback";
    EXPECT_TRUE(IsMtlDlgShowing(GetCOREInterface7()));
    // The helper left the table on English, where a text without a translation stands for itself;
    // after the switch the same key gives the German text.
    EXPECT_EQ(table.getLocalized(u"Sample Map"), String(u"Sample Map"));
    table.switchLanguage(u"Deutsch");
    EXPECT_EQ(table.getLocalized(u"Sample Map"), String(u"Beispielmap"));

    // Closing both and switching once more checks the opposite case: the callback must restore
    // what was open and not open anything by itself. It also leaves the table on English for later
    // tests.
    CloseMtlDlg(GetCOREInterface7());
    SetCommandPanelState(GetCOREInterface7(), 0);
    table.switchLanguage(TranslationTable::ENGLISH);
    EXPECT_FALSE(IsMtlDlgShowing(GetCOREInterface7())) << "a closed editor stays closed";
    EXPECT_EQ(GetCommandPanelState(GetCOREInterface7()), 0);
}

TEST(ClassDescPluginTest, SampleMapSurvivesASceneSaveAndLoad) {
    setDevelopmentEnviro(false);
    LoadedPlugin plugin("VantorSamplePlugin.dlo");
    ASSERT_TRUE(plugin.result.loaded());
    auto* map = static_cast<Texmap*>(plugin.find(L"Sample Map")->Create(FALSE));
    map->SetName(MSTR(L"Wood"));
    IParamBlock2* block = map->GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    // The id is taken from the block by position, so the test depends on the first parameter being
    // the colour, not on its number. The same id then reads the loaded copy.
    const ParamID colour = block->IndextoID(0);
    block->SetValue(colour, 0, Color(0.f, 0.25f, 1.f));
    {
        // Both scenes are confined to this block, so they are gone before the plug-in is unloaded;
        // their objects need its code until then.
        MaxStandIn::Scene scene;
        scene.add(map);
        const MaxStandIn::SceneSaveResult saved = scene.save();
        ASSERT_TRUE(saved.error.empty());

        MaxStandIn::Scene loaded;
        // The class directory lets the loader find the descriptor for a saved object and create a
        // new one. An empty return value means no error.
        ASSERT_TRUE(loaded.load(saved.bytes, plugin.dir.ClassDir()).empty());
        ASSERT_EQ(loaded.roots().size(), 1u);
        auto* copy = dynamic_cast<Texmap*>(loaded.roots()[0]);
        ASSERT_NE(copy, nullptr);
        // A different address proves that the map was rebuilt from the saved bytes and that the
        // checks below do not read the original.
        EXPECT_NE(copy, map);
        EXPECT_EQ(copy->GetName(), MSTR(L"Wood"));
        EXPECT_EQ(copy->ClassID(), map->ClassID());
        ASSERT_NE(copy->GetParamBlock(0), nullptr);
        EXPECT_EQ(copy->GetParamBlock(0)->GetColor(colour), Color(0.f, 0.25f, 1.f));
    }
}

TEST(ClassDescListTest, GrowsByHalfWithoutLosingEntries) {
    ClassDescList list;
    std::vector<ClassDescBase*> added;
    std::vector<i32> capacities;
    for (int i = 0; i < 7; ++i) {
        // Invented addresses, 16 bytes apart so that each is distinct. The list only stores and
        // returns them; nothing here may dereference them.
        auto* desc = reinterpret_cast<ClassDescBase*>(std::uintptr_t(0x1000 + 16 * i));
        list.add(desc);
        added.push_back(desc);
        // Notes the capacity only when it changes, which leaves one entry per growth step.
        if (capacities.empty() || capacities.back() != list.capacity()) {
            capacities.push_back(list.capacity());
        }
    }
    // Each step adds half the capacity, rounded down but at least one: 1 to 2, 2 to 3, 3 to 4, 4
    // to 6, 6 to 9. The seventh entry causes the last step.
    EXPECT_EQ(capacities, (std::vector<i32>{1, 2, 3, 4, 6, 9}));
    ASSERT_EQ(list.count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list.at(i), added[size_t(i)]);
    }
    // Both neighbours of the valid range 0 to 6 give null instead of an error.
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_EQ(list.at(7), nullptr);
}

// The least a registered class needs here: a constructor that takes its descriptor.
struct Dummy {
    explicit Dummy(ClassDesc2*) {}
};

TEST(ClassDescTest, InterfaceListIndexOutsideRaisesTheTabRangeError) {
    RegisteredClassDesc<Dummy> desc(Class_ID(0x7a110002, 1), LIGHT_CLASS_ID, u"Range", u"Vantor", {}, 0);
    ASSERT_EQ(desc.NumInterfaces(), 1) << "the renderer-compatibility interface";
    EXPECT_NE(desc.GetInterfaceAt(0), nullptr);
    // With one interface only index 0 is valid, so -1 and 1 test the range directly on either
    // side.
    for (const int i : {-1, 1}) {
        try {
            desc.GetInterfaceAt(i);
            ADD_FAILURE() << "index " << i;
        } catch (const MaxSDK::Util::TabOutOfRangeException& e) {
            EXPECT_EQ(e.GetMessage(), L"Invalid index passed into a Max SDK Tab::operator[]");
        }
    }
    // Once the list is empty even index 0 is out of range and raises the same error.
    desc.ClearInterfaces();
    EXPECT_THROW(desc.GetInterfaceAt(0), MaxSDK::Util::TabOutOfRangeException);
}

TEST(ClassDescTest, ThumbnailIsNeverExpectedAndStops) {
    RegisteredClassDesc<Dummy> desc(Class_ID(0x7a110002, 2), TEXMAP_CLASS_ID, u"Thumb", u"Vantor", {}, 0);
    try {
        desc.GetEntryThumbnail();
        // Reached only if the call returned; it ends the test as failed.
        FAIL();
    } catch (const StopException& stop) {
        EXPECT_EQ(stop.file(), String(u"ClassDesc"));
        EXPECT_EQ(stop.line(), 151);
    }
}

TEST(ClassDescTest, StringsAreMovedInAndCreateUsesTheDescriptor) {
    String name(u"Moved");
    RegisteredClassDesc<Dummy> desc(Class_ID(0x7a110002, 3), TEXMAP_CLASS_ID, std::move(name), u"", {}, 0);
    // Reading a moved-from string is meaningful here because String leaves its source empty; the
    // check fails if the constructor copies instead.
    EXPECT_TRUE(name.isEmpty());
    EXPECT_STREQ(desc.ClassName(), L"Moved");
    EXPECT_STREQ(desc.Category(), L"");
    EXPECT_EQ(desc.IsPublic(), TRUE);
    auto* made = static_cast<Dummy*>(desc.Create(FALSE));
    EXPECT_NE(made, nullptr);
    // Create hands ownership to the caller, and the object is deleted through its real type, not
    // through void*.
    delete made;
}

} // namespace
