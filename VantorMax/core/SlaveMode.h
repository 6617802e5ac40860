#pragma once

namespace Tulmar::Vantor {

/// 3ds Max runs as a network render server and the environment variable VantorDrSlave, trimmed, is "SlaveMode".
/// Outside network-server mode the variable is not read.
bool isDrSlaveRequested();

} // namespace Tulmar::Vantor
