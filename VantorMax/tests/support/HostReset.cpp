#include "VantorMax/tests/support/HostReset.h"

#include "max.h"

#include "tulmar/win/Environment.h"
#include "vantor/core/Core.h"
#include "vantor/render/DrSlave.h"
#include "vantorui/ErrorWindow.h"

namespace Tulmar::Vantor::TestDoubles {

void resetHost() {
    Interface* const max = GetCOREInterface();
    max->SetQuietMode(FALSE);
    max->SetNetServer(FALSE);
    WinApi::setEnvironmentVariable(u"VantorDrSlave", NONE);
    Ui::getErrorWindow().clear();
    Core::getDrSlave().reset();
}

} // namespace Tulmar::Vantor::TestDoubles
