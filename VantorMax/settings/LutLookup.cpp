#include "VantorMax/settings/LutLookup.h"

#include "tulmar/io/Files.h"
#include "tulmar/io/StandardPaths.h"

namespace Tulmar::Vantor {

Stack<Io::Path> listLutFiles(const Io::Path& folder) {
    return Io::getFiles(folder, Stack<String>{u"cube", u"3dl"}, 0);
}

Io::Path findDefaultLut() {
    // An unresolvable bundle leaves the folder empty, so the result names a file in the current folder that the
    // bundle never ships: the render core then reports the missing LUT by that name.
    const Io::Path folder = Io::StandardPaths::lutBundle(0).value_or(Io::Path());
    const Stack<Io::Path> files = listLutFiles(folder);
    if (!files.empty()) {
        return files[0];
    }
    return folder / Io::Path(u"Error-Missing-Default-LUTs.cube");
}

} // namespace Tulmar::Vantor
