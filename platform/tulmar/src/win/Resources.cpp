/*
 * Finds string and custom resources in a module. What getResourceData returns is a view of the
 * module's own memory, valid while the module stays loaded.
 */
#include "tulmar/win/Resources.h"

namespace Tulmar::WinApi {

String getStringResource(const HINSTANCE module, const i32 id) {
    const wchar_t* text = nullptr;
    // A buffer size of 0 makes LoadStringW store a pointer to the resource itself, which need not
    // be null-terminated, so the length must come from the return value.
    const int length = LoadStringW(module, UINT(id), reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? String(std::wstring(text, size_t(length))) : String();
}

Optional<std::span<const Byte>> getResourceData(const HINSTANCE module, const String& type, const String& name) {
    const std::wstring wideType = type.toWide();
    const std::wstring wideName = name.toWide();
    const HRSRC resource = FindResourceW(module, wideName.c_str(), wideType.c_str());
    if (resource == nullptr) {
        return NONE;
    }
    const void* data = LockResource(LoadResource(module, resource));
    if (data == nullptr) {
        return NONE;
    }
    return std::span<const Byte>(static_cast<const Byte*>(data), SizeofResource(module, resource));
}

} // namespace Tulmar::WinApi
