/*
 * Writes a layered file through the renderer's frame buffer, loads it with ExrLoader and checks
 * the flags getElementInfos() derives for its elements. The file is the only link between the two
 * sides, so the element types have to survive in its metadata.
 */
#include "base/core/RenderElements.h"
#include "base/image/ExrLoader.h"

#include "vantor/render/FrameBuffer.h"
#include "vantor/render/Statistics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Tulmar::Vantor {
namespace {

RenderElementData rendered(const char16_t* name, const i32 code) {
    RenderElementData element;
    element.set(element.name, String(name));
    element.setElementType(code);
    return element;
}

// A file the renderer writes tells the editor which of its elements are data: those pass colour mapping and lens
// effects untouched and are saved on their own as they are.
TEST(RendererFilesTest, DataElementsOfARenderedFileSkipColourMapping) {
    // mkdtemp replaces the six X characters in place, so the path is kept in a writable string and
    // holds the real folder name afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "vantor-rendered-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    struct Case {
        const char16_t* name;
        i32 code;
        bool data;
    };
    // The last column says whether the element counts as data and so has to carry SEPARATE_FILE
    // once loaded.
    const Case cases[] = {
        {u"Normals", 1007, true},        {u"ZDepth", 1014, true},  {u"Albedo", 1004, true},
        {u"WorldPosition", 1015, true},  {u"Velocity", 1013, true}, {u"Direct", 1002, false},
        {u"LightSelectKey", 1006, false},
    };
    IFrameBuffer frameBuffer;
    for (const Case& c : cases) {
        frameBuffer.addElement(rendered(c.name, c.code));
    }
    frameBuffer.resize({2, 2});
    const Io::Path path = Io::Path::fromNative(folder) / Io::Path(u"render.vxr");
    ASSERT_TRUE(frameBuffer.saveLayeredExr(path, IStatistics()));

    const Expected<ChannelImage> image = ExrLoader().load(path);
    ASSERT_TRUE(image) << image.error();
    const Stack<ElementInfo> infos = RenderElements::getElementInfos(*image);
    for (const Case& c : cases) {
        // Elements are found by name, so the order in which the loader lists them does not matter.
        const auto found = std::find_if(infos.begin(), infos.end(),
                                        [&](const ElementInfo& info) { return info.name == String(c.name); });
        ASSERT_NE(found, infos.end()) << String(c.name);
        EXPECT_EQ((found->flags & ElementInfo::SEPARATE_FILE) != 0, c.data) << String(c.name);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Tulmar::Vantor
