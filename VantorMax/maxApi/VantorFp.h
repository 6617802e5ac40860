#pragma once

#include "max.h"

#include "tulmar/core/Stack.h"
#include "tulmar/core/String.h"
#include "vantor/render/Statistics.h"

namespace Tulmar::Vantor {

/// The interface id of "VantorFp".
#define VANTOR_FP_INTERFACE_ID Interface_ID(0x0ab39874, 0x00937c45)

/// The renderer's MAXScript interface "VantorFp". Every method answers a status code (0 success, 1 when the
/// production renderer is not the plug-in's) or an empty value instead of raising.
class VantorFp : public FPStaticInterface {
public:
    using FPStaticInterface::FPStaticInterface;

    virtual i32 showVfb(bool show) = 0;
    virtual i32 resumeRender() = 0;
    virtual i32 loadAndResume(const String& vxrFilename) = 0;
    virtual i32 dumpVfb(const String& vxrFilename) = 0;
    virtual i32 setDisplayedChannel(i32 channel) = 0;
    /// A script bitmap value, or null.
    virtual Value* getVfbContent(i32 channel, bool toneMapping, bool renderStamp) = 0;
    virtual i32 resetSettings() = 0;
    virtual i32 exportScene(const MCHAR* filename, bool renderImmediately) = 0;
    virtual String getVantorVersion() = 0;
    virtual f64 getStatistic(i32 statisticId) = 0;
    virtual i32 getSlaveFrame() = 0;
    virtual String getSlaveCamera() = 0;
    virtual Value* getSlaveRegion() = 0;
    virtual Value* getSlaveImageSize() = 0;
    virtual String getSceneFilename() = 0;
    virtual Point3 getBlackbodyColor(f32 temperature) = 0;
    virtual i32 loadDrIpFile(const String& filename) = 0;
    virtual i32 startInteractive() = 0;
    virtual i32 startInteractiveDocked() = 0;
    virtual i32 stopRender() = 0;
    virtual i32 showLightMixSetupDialog() = 0;
    virtual i32 showListerDialog(i32 tab) = 0;
    virtual i32 getRenderType() = 0;
    virtual i32 reparseInteractive() = 0;
    virtual i32 saveAllElements(const String& filename) = 0;
    virtual i64 getVersionNumber() = 0;
    virtual String getVersionString() = 0;
    virtual i32 getVersionMajorNumber() = 0;
    virtual i32 getVersionMinorNumber() = 0;
    virtual String getVersionBuildType() = 0;
    virtual bool runSceneCheck() = 0;
};

/// The one "VantorFp" object, built with the library.
VantorFp& vantorFpInterface();

/// Starts interactive rendering of the active renderer, floating or docked. 1 without the renderer, 2 during a
/// render, 3 for docked without a docked frame-buffer window, else 0.
i32 startInteractiveRendering(bool docked);

/// Makes the interactive render of the active renderer export the whole scene again. 1 without the renderer, 2 when
/// no render runs, 3 when the render is not interactive, else 0.
i32 reparseInteractive();

/// The frame-buffer channel index of a script's channel number: 0 and 1 are the two built-in channels (-1, -2),
/// n >= 2 is render element n - 2.
i32 mapScriptChannel(i32 channel);

/// The linear sRGB colour of a black body at `kelvin`, scaled so that its largest component is 1; three NaNs
/// outside 1000 K to 99000 K.
Point3 blackbodySrgb(f32 kelvin);

/// Scripting statistic `id` of a render: figures computed from the render core's phase times and counters for 0 to
/// 10 and 14, the process and system memory for 11 to 13; NaN for other ids.
f64 scriptStatistic(const IStatistics& statistics, i32 id);

/// One line of a slave address file: an address and, in brackets after it, the name it resolved to.
struct SlaveAddress {
    String address;
    String resolvedName;
    friend bool operator==(const SlaveAddress&, const SlaveAddress&) = default;
};
/// The slave addresses of a file's text: one per line (LF or CRLF), lines trimmed.
Stack<SlaveAddress> parseSlaveAddresses(const String& text);

} // namespace Tulmar::Vantor
