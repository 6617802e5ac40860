#pragma once

namespace Tulmar::Vantor::TestDoubles {

/// Puts 3ds Max and the libraries beside it back into the state of an ordinary interactive session: not quiet, no
/// network render server, no "VantorDrSlave" variable, an empty error window and a distributed-rendering slave
/// that has not started.
void resetHost();

} // namespace Tulmar::Vantor::TestDoubles
