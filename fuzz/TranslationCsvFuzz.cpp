// The translation tables of the plug-ins' user interface: CSV resources, read into the process-wide table.

#include "FuzzSupport.h"

#include "tulmar/win/TranslationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, const size_t size) {
    // A module of its own per input: a resource, once registered, keeps its content for the module's life.
    const HINSTANCE module = WinApiStandIn_RegisterModule(L"FuzzTranslations", nullptr);
    WinApiStandIn_AddResource(module, RT_RCDATA, L"Fuzz.csv", data, DWORD(size));
    Tulmar::TranslationTable table;
    Tulmar::Fuzz::touchValue(table.loadTable(module, Tulmar::String(u"Fuzz.csv")));
    for (const Tulmar::String& language : table.getLanguageList()) {
        table.switchLanguage(language);
        const Tulmar::String text = table.getLocalized(u"Render");
        Tulmar::Fuzz::touch(text.data(), size_t(text.size()) * 2);
    }
    WinApiStandIn_RemoveFakeModule(module);
    return 0;
}
