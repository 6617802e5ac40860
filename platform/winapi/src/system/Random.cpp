// The system's preferred random generator over getrandom(2).

#include <bcrypt.h>

#include <atomic>
#include <cerrno>

#include <sys/random.h>

namespace {
std::atomic<bool> randomFails{false};
}

extern "C" NTSTATUS BCryptGenRandom(const BCRYPT_ALG_HANDLE hAlgorithm, const PUCHAR pbBuffer, const ULONG cbBuffer,
                                    const ULONG dwFlags) {
    if (hAlgorithm != nullptr || (dwFlags & BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0) {
        return STATUS_INVALID_HANDLE;
    }
    if (pbBuffer == nullptr && cbBuffer > 0) {
        return STATUS_INVALID_PARAMETER;
    }
    if (randomFails) {
        return STATUS_UNSUCCESSFUL;
    }
    for (ULONG done = 0; done < cbBuffer;) {
        const ssize_t got = ::getrandom(pbBuffer + done, cbBuffer - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return STATUS_UNSUCCESSFUL;
        }
        done += ULONG(got);
    }
    return STATUS_SUCCESS;
}

void WinApiStandIn_SetRandomFails(const bool fails) {
    randomFails = fails;
}
