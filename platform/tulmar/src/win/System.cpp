/*
 * Reads the computer's name and parses GUIDs from their braced text form. stringToGuid checks
 * length and punctuation first, so hexValue can index the text without bounds checks of its own.
 */
#include "tulmar/win/System.h"

#include "winapi/System.h"

namespace Tulmar {

String getComputerName() {
    wchar_t buffer[256];
    DWORD size = 256;
    // On success, size has become the name's length without the terminator.
    return GetComputerNameW(buffer, &size) ? String(std::wstring(buffer, size)) : String();
}

} // namespace Tulmar

namespace Tulmar::WinApi {

namespace {
Optional<u32> hexValue(const String& text, const i32 from, const i32 count) {
    u32 value = 0;
    for (i32 i = from; i < from + count; ++i) {
        const char16_t c = text[i];
        u32 digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return NONE;
        }
        // Callers pass at most eight digits, which just fill 32 bits; "1f" gives 1 * 16 + 15 = 31.
        value = value * 16 + digit;
    }
    return value;
}
} // namespace

Optional<GUID> stringToGuid(const String& text) {
    // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
    constexpr i32 LENGTH = 38;
    if (text.size() != LENGTH || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' || text[14] != u'-' ||
        text[19] != u'-' || text[24] != u'-') {
        return NONE;
    }
    const Optional<u32> data1 = hexValue(text, 1, 8);
    const Optional<u32> data2 = hexValue(text, 10, 4);
    const Optional<u32> data3 = hexValue(text, 15, 4);
    if (!data1 || !data2 || !data3) {
        return NONE;
    }
    GUID guid{*data1, u16(*data2), u16(*data3), {}};
    // Where the eight Data4 bytes start in the text: two before the dash at 24 and six after it.
    // They are taken in written order, whereas the first three groups are read as whole numbers.
    constexpr i32 BYTE_STARTS[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (i32 i = 0; i < 8; ++i) {
        const Optional<u32> byte = hexValue(text, BYTE_STARTS[i], 2);
        if (!byte) {
            return NONE;
        }
        guid.Data4[i] = u8(*byte);
    }
    return guid;
}

} // namespace Tulmar::WinApi
