/*
 * Puts the host, the render core and the plug-in environment into a known state for an image
 * format test and takes the host side down again. A test gets a bitmap with predictable pixels
 * from makeBitmap, may hang a device with saver, camera and warps on it through attachDummy, and
 * sends it through the host's output calls with saveAs. The bitmaps gather in one list that
 * TearDown walks before it shuts the environment down.
 */
#include "VantorMax/tests/imageFormats/ImageFormatsFixture.h"

#include "VantorMax/core/MaxEnvironment.h"
#include "VantorMax/core/PluginServices.h"
#include "VantorMax/maxApi/RendererPlugin.h"
#include "VantorMax/tests/support/HostReset.h"
#include "VantorMax/tests/support/TestApplicationContext.h"

#include "vantor/core/Core.h"
#include "vantorui/ErrorWindow.h"
#include "vantorui/Ui.h"

#include <array>
#include <cstdio>

namespace Tulmar::Vantor::Testing {

void ImageFormatsFixture::SetUp() {
    // TearDown leaves the core running, so a later test in the same process finds it started and
    // must not start it again.
    if (!Core::isStarted()) {
        Core::startup(makeShared<TestDoubles::TestApplicationContext>(finalizeParamDefaults()));
    }
    TestDoubles::resetHost();
    MaxEnvironment::startup(nullptr);
    TheManager->resetRecords();
    ClassDirectory& classes = GetCOREInterface()->GetDllDir().ClassDir();
    classes.addClass(imageFormatClassDesc(0));
    classes.addClass(imageFormatClassDesc(1));
}

void ImageFormatsFixture::TearDown() {
    for (Bitmap* bitmap : bitmaps) {
        bitmap->DeleteThis();
    }
    ClassDirectory& classes = GetCOREInterface()->GetDllDir().ClassDir();
    classes.removeClass(imageFormatClassDesc(0));
    classes.removeClass(imageFormatClassDesc(1));
    MaxEnvironment::instance()->shutdown();
    pumpMainThread();
}

// Derives each colour from the position alone, so a test can recompute what it expects: pixel(2,
// 1) is red 0.3, green 0.5, blue 0.25.
BMM_Color_fl ImageFormatsFixture::pixel(const int x, const int y) {
    return BMM_Color_fl{0.1f * f32(x + 1), 0.25f * f32(y + 1), 0.05f * f32(x + 3 * y), 1.f};
}

Bitmap* ImageFormatsFixture::makeBitmap(const int width, const int height) {
    BitmapInfo info;
    info.SetWidth(width);
    info.SetHeight(height);
    info.SetType(BMM_FLOAT_RGBA_32);
    Bitmap* bitmap = TheManager->Create(&info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const BMM_Color_fl value = pixel(x, y);
            bitmap->PutPixels(x, y, 1, &value);
        }
    }
    // From here on TearDown deletes the bitmap; a test must not delete it as well.
    bitmaps.push_back(bitmap);
    return bitmap;
}

DummyStorageIo& ImageFormatsFixture::attachDummy(Bitmap& bitmap, const SharedPtr<IRenderSaver>& saver, const bool vr,
                                                 const int warps) {
    auto* dummy = new DummyStorageIo();
    CameraData camera;
    camera.set(camera.vrEnabled, vr);
    camera.set(camera.type, vr ? CameraType::SPHERICAL : CameraType::PERSPECTIVE);
    camera.set(camera.positions, Stack<Pos>{Pos(0.f, 0.f, 0.f)});
    camera.set(camera.targets, Stack<Pos>{Pos(0.f, 1.f, 0.f)});
    camera.set(camera.ups, Stack<Dir>{Dir(0.f, 0.f, 1.f)});
    dummy->setCameraData(saver, camera);
    for (int i = 0; i < warps; ++i) {
        dummy->warpList().addWarp(Pos(0.f, 10.f, f32(i)), 2.f, NONE, String(u"Warp") + String::fromInt(i),
                                  String(u"pano") + String::fromInt(i));
    }
    bitmap.AddOutput(dummy);
    return *dummy;
}

BMMRES ImageFormatsFixture::saveAs(Bitmap& bitmap, const std::wstring& name, const int frame) {
    BitmapInfo info(name.c_str());
    const BMMRES opened = bitmap.OpenOutput(&info);
    if (opened != BMMRES_SUCCESS) {
        return opened;
    }
    // The status is kept across Close, which also runs after a failed write, so the caller learns
    // how the write itself went.
    const BMMRES written = bitmap.Write(&info, frame);
    bitmap.Close(&info);
    return written;
}

std::vector<std::string> ImageFormatsFixture::messages(const i32 id) const {
    std::vector<std::string> texts;
    for (const LogMessage& message : Ui::getErrorWindow().getMessages()) {
        if (message.id == id) {
            texts.push_back(message.text.asUtf8());
        }
    }
    return texts;
}

CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    size_t read = 0;
    // Reads until the pipe is empty and appends just the bytes received, so 5000 bytes arrive as
    // 4096 and 904 if the reads come back full.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), read);
    }
    result.ok = ::pclose(pipe) == 0;
    return result;
}

} // namespace Tulmar::Vantor::Testing
