/*
 * Names, delays and yields the calling thread. The full name is kept in thread-local storage, so
 * setThreadName and getThreadName need no lock and concern just the thread they run on.
 */
#include "tulmar/thread/ThisThread.h"

#include <pthread.h>

#include <chrono>
#include <string>
#include <thread>

namespace Tulmar {

namespace {
thread_local String tThreadName;
thread_local bool tThreadNamed = false;

// Linux keeps 15 bytes of a thread's name.
constexpr size_t SYSTEM_NAME_BYTES = 15;
} // namespace

void setThreadName(const String& name) {
    tThreadName = name;
    tThreadNamed = true;
    std::string utf8 = name.asUtf8();
    // Linux refuses a longer name outright, so it is cut first: 14 ASCII letters and a two-byte
    // "é" make 16 bytes, byte 15 is a continuation byte, and 14 bytes stay.
    if (utf8.size() > SYSTEM_NAME_BYTES) {
        size_t cut = SYSTEM_NAME_BYTES;
        // Do not leave half a character behind.
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        utf8.resize(cut);
    }
    pthread_setname_np(pthread_self(), utf8.c_str());
}

String getThreadName() {
    if (tThreadNamed) {
        return tThreadName;
    }
    char name[SYSTEM_NAME_BYTES + 1] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof(name)) != 0) {
        return String();
    }
    return String::fromUtf8(name);
}

void sleep(const i64 ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

void yield() {
    std::this_thread::yield();
}

} // namespace Tulmar
