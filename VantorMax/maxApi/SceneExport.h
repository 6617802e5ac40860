#pragma once

#include "max.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "tulmar/io/Path.h"
#include "vantor/render/FrameBuffer.h"

namespace Tulmar::Vantor {

/// Exports the scene to `filename` for the standalone renderer and, when asked, starts that renderer on it.
/// 1 without the plug-in's renderer or a file name, 2 when no standalone program was found, else 0.
i32 exportScene(const MCHAR* filename, bool renderImmediately);

/// The standalone program: the installed one ("StandaloneInstallPath"), else the first of the program names found
/// in `exportFolder`; none when there is neither.
Optional<Io::Path> findStandaloneProgram(const Io::Path& exportFolder);

/// Waits until the queued standalone launches have been handed to the system.
bool waitForStandaloneLaunches(i64 timeoutMs);

/// The interface id of "VantorFpTest".
#define VANTOR_TEST_FP_INTERFACE_ID Interface_ID(0x0ab39874, 0x49382734)

/// One channel of the frame buffer after a test render, in the core's two copy forms.
struct TestChannelImage {
    String name;
    PixelRows first;
    PixelRows second;
};

/// The test programs' interface "VantorFpTest": renders with fixed limits and collects their output.
class VantorTestFp : public FPStaticInterface {
public:
    using FPStaticInterface::FPStaticInterface;

    virtual Stack<TestChannelImage> renderDistributedTest(f32 passMultiplier, i32 timeLimitSeconds,
                                                          const Io::Path& exportFolder, const Io::Path& outputFolder,
                                                          bool distributed, i32 threads,
                                                          const Optional<String>& slaveAddresses) = 0;
    virtual bool renderTest(f32 passMultiplier, i32 timeLimitSeconds, const Io::Path& exportFolder,
                            const Io::Path& outputFolder) = 0;
    virtual String selectDirectory(HWND parent, const String& title, const String& initialFolder) = 0;
};

VantorTestFp& vantorTestFpInterface();

} // namespace Tulmar::Vantor
