// The proxy seen from another library, as the renderer plug-in sees it: made by the built plug-in library, reached
// by a module that compiles only the proxy's header.

#include "max.h"

#include "vantor/scene/IMeshToIGeometryGroupLoader.h"

#include "TestMeshSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace Tulmar::Vantor {
namespace {

/// Two samples of one triangle, moving in x.
class Triangle : public ProxyTest::TestMeshSource {
public:
    Triangle()
        : TestMeshSource(2) {}
    Io::MeshSnapshot sample(const i32 index) const override { return ProxyTest::triangleSample(f32(index)); }
};

// Loads both libraries, finds the proxy's class in one of them, writes a file of one triangle,
// points a proxy at it and lets the other library read that proxy.
TEST(CrossPluginTest, AModuleWithTheHeaderOnlyReachesTheLibrarysProxy) {
    // Neither library is unloaded here, so the function pointers and class descriptors taken from
    // them stay valid to the end of the test.
    const HMODULE library = LoadLibraryW(std::filesystem::path(VANTOR_UTILS_LIBRARY).wstring().c_str());
    ASSERT_NE(library, nullptr);
    const HMODULE reader = LoadLibraryW(std::filesystem::path(VANTOR_PROXY_READER).wstring().c_str());
    ASSERT_NE(reader, nullptr);
    // GetProcAddress gives an untyped pointer: the signature written here must match the exported
    // function, as the compiler cannot check it.
    const auto loads = reinterpret_cast<int (*)(Animatable*, TimeValue, IMeshToIGeometryGroupLoader*)>(
        GetProcAddress(reader, "readerLoadsProxy"));
    const auto seesFile = reinterpret_cast<int (*)(Animatable*)>(GetProcAddress(reader, "readerSeesOpenFile"));
    ASSERT_NE(loads, nullptr);
    ASSERT_NE(seesFile, nullptr);

    const auto count = reinterpret_cast<int (*)()>(GetProcAddress(library, "LibNumberClasses"));
    const auto classDesc = reinterpret_cast<ClassDesc* (*)(int)>(GetProcAddress(library, "LibClassDesc"));
    ClassDesc* proxyDesc = nullptr;
    for (int i = 0; i < count(); ++i) {
        // Searched by class name, so the test does not depend on the order in which the library
        // lists its classes. Without a match the pointer stays null and the assertion below ends
        // the test.
        if (std::wstring(classDesc(i)->ClassName()) == L"VProxy") {
            proxyDesc = classDesc(i);
        }
    }
    ASSERT_NE(proxyDesc, nullptr);

    // The process id keeps runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantor-crossplugin-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const Tulmar::Io::Path path(String::fromUtf8((folder / "tri.vgeo").string()));
    Triangle triangle;
    ASSERT_TRUE(ProxyTest::writeProxyFile(triangle, path));

    auto* const proxy = static_cast<Animatable*>(proxyDesc->Create(FALSE));
    ASSERT_NE(proxy, nullptr);
    // Setting parameter 0 to the path is enough for the reader to see an open file; no separate
    // load call is made.
    proxy->GetParamBlock(0)->SetValue(0, 0, path.genericStr().toWide().c_str());
    EXPECT_EQ(seesFile(proxy), 1);
    IMeshToIGeometryGroupLoader loader(1);
    EXPECT_EQ(loads(proxy, 80, &loader), 1);

    TriObject* const other = CreateNewTriObject();
    // The reader answers 1 for a proxy it loaded and -1 for an object it does not take for one,
    // null included.
    EXPECT_EQ(loads(other, 80, &loader), -1) << "an object of another class";
    EXPECT_EQ(loads(nullptr, 80, &loader), -1);
    other->DeleteThis();
    // Deleted before the folder is removed, since the proxy was seen to have the file in it open.
    proxy->DeleteThis();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Tulmar::Vantor
