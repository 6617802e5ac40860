#pragma once

#include "VantorMaxUtils/Common/DisplayLine.h"

#include "tulmar/core/SharedPtr.h"
#include "tulmar/core/String.h"
#include "vantor/files/IesLight.h"

#include "max.h"

namespace Tulmar::Vantor {

/// How the load of a light's IES profile ended.
enum class IesLoadStatus : int { NO_FILE = 0, MISSING = 1, INVALID = 2, LOADED = 3 };

/// A loaded profile (empty unless LOADED), the resolved path and the loader's text.
struct IesLoad {
    IesLoadStatus status = IesLoadStatus::NO_FILE;
    SharedPtr<Io::IesLight> profile;
    String fullPath;
    String message;
};

/// Loads the profile that "iesFile" of `block` names, at time 0; without `evenWhenOff` nothing loads while
/// "iesOn" is off.
IesLoad loadIesProfile(IParamBlock2* block, bool evenWhenOff);

/// The goniometric web of `profile` for a shape whose local box has the diagonal `diagonal` and gizmo size
/// `gizmoSize`: for each of 12 azimuths (30 degrees apart) a polyline over the vertical angles, sent in connected
/// pieces of at most 32 points, then a closed ring of the 12 azimuths per vertical angle. Empty for a profile without
/// values.
std::vector<DisplayLine> iesWebLines(const Io::IesLight& profile, float diagonal, float gizmoSize);

} // namespace Tulmar::Vantor
