#pragma once

// The files that the bootstrap carries in its own resources: pairs of a "FILE" resource (the bytes) and a
// "FILENAME" resource (the name as UTF-16LE code units without a terminator), in extraction order.

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace Tulmar::Vantor::Bootstrap {

struct EmbeddedFile {
    const wchar_t* dataResource;
    const wchar_t* nameResource;
};

inline constexpr const wchar_t* dataResourceType = L"FILE";
inline constexpr const wchar_t* nameResourceType = L"FILENAME";

inline constexpr EmbeddedFile installerProgram{L"IDR_INSTALLER_EXE", L"IDR_INSTALLER_EXE_NAME"};
inline constexpr EmbeddedFile redistributable{L"IDR_REDISTRIBUTABLES", L"IDR_REDISTRIBUTABLES_NAME"};

inline constexpr std::array<EmbeddedFile, 8> embeddedFiles{{
    installerProgram,
    {L"IDR_INSTALLER_LIB", L"IDR_INSTALLER_LIB_NAME"},
    {L"IDR_INSTALLER_LIBWX", L"IDR_INSTALLER_LIBWX_NAME"},
    {L"IDR_INSTALLER_TELEMETRY_LIB", L"IDR_INSTALLER_TELEMETRY_LIB_NAME"},
    {L"IDR_INSTALLER_WX", L"IDR_INSTALLER_WX_NAME"},
    {L"IDR_INSTALLER_OIIO", L"IDR_INSTALLER_OIIO_NAME"},
    {L"IDR_INSTALLER_PACK", L"IDR_INSTALLER_PACK_NAME"},
    redistributable,
}};

/// UTF-16 little-endian bytes as wide text (an odd last byte is dropped). Where wchar_t is 32 bits wide, surrogate
/// pairs become one character.
std::wstring decodeUtf16Le(std::span<const std::byte> bytes);

} // namespace Tulmar::Vantor::Bootstrap
