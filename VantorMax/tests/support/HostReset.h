#pragma once

namespace Tulmar::Vantor::TestDoubles {

/// Puts 3ds Max and the libraries beside it back into the state of an ordinary interactive session: not quiet, no
/// network render server, no "VantorDrSlave" variable, an empty error window and a distributed-rendering slave
/// that has not started.
void resetHost();

/// The process-wide machine-wide settings back to their catalogue defaults (the autosave file name to its
/// computed default), so that no test sees what an earlier one stored there.
void resetSystemSettings();

} // namespace Tulmar::Vantor::TestDoubles
