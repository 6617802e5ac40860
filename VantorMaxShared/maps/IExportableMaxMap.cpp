/*
 * Names a map after its 3ds Max class and refuses to load one from a stream.
 */
#include "VantorMaxShared/maps/IExportableMaxMap.h"

#include "tulmar/core/Exception.h"

namespace Tulmar::Vantor {

namespace {
String maxClassName(Texmap& texmap) {
    MSTR name;
    texmap.GetClassName(name);
    return String(std::wstring(name.data()));
}
} // namespace

// The name is built once here, so getClassName does not need the texmap later.
IExportableMaxMap::IExportableMaxMap(Texmap& texmap)
    : mTypeName(String(u"Darvo.MaxTexmap<") + maxClassName(texmap) + String(u">")) {}

void IExportableMaxMap::loadInternalData(IDeserializer&) {
    Tulmar::Detail::throwStopException("IExportableMaxMap.h", 73);
}

} // namespace Tulmar::Vantor
