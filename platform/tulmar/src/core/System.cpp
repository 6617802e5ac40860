/*
 * Wraps system and OpenSSL calls for the processor count, MD5 text and random bytes; the latter
 * two throw when the library or the kernel reports a failure.
 */
#include "tulmar/core/System.h"

#include "tulmar/core/Exception.h"

#include <openssl/evp.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace Tulmar {

ProcessorInformation getSystemProcessorInformation() {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure; callers then get one processor.
    return ProcessorInformation{online > 0 ? i32(online) : 1};
}

String getMd5AsString(const void* data, const size_t size) {
    // The unique_ptr frees the context on the throwing path too.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data, size) != 1 || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        throw Exception(u"The MD5 digest could not be computed.");
    }
    static constexpr char16_t HEX[] = u"0123456789abcdef";
    String text;
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits come first: byte 0x4F becomes "4f".
        text += HEX[digest[i] >> 4];
        text += HEX[digest[i] & 0xF];
    }
    return text;
}

void secureRandom(void* buffer, const size_t size) {
    auto* bytes = static_cast<Byte*>(buffer);
    size_t done = 0;
    while (done < size) {
        // One call may deliver fewer bytes than asked for or be interrupted by a signal, so the
        // loop continues from `done` until the buffer is full.
        const ssize_t got = getrandom(bytes + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Exception(String(u"No secure random bytes are available: ") + String::fromUtf8(std::strerror(errno)));
        }
        done += size_t(got);
    }
}

} // namespace Tulmar
