#pragma once

#include "max.h"
#include "maxsdk/MaxScript.h"

#include "tulmar/core/Base.h"

namespace Tulmar::Vantor {

/// Keeps 3ds Max's macro recorder disabled for its life, so that parameter writes the plug-in makes
/// on the user's behalf do not show up in the listener; the recorder is enabled again however the
/// scope is left, an exception included.
class MacroRecorderSuspension : public Noncopyable {
public:
    MacroRecorderSuspension() { macroRecorder->Disable(); }
    ~MacroRecorderSuspension() { macroRecorder->Enable(); }
};

} // namespace Tulmar::Vantor
