/*
 * Records requests to open a browser, a file or a folder, or to post a form, in one mutex-guarded
 * list for the whole process instead of carrying them out.
 */
#include "tulmar/io/ExternalRequests.h"

#include <mutex>

namespace Tulmar {

namespace {

struct Recorder {
    std::mutex mutex;
    Stack<ExternalRequest> requests;
};

Recorder& recorder() {
    static Recorder instance;
    return instance;
}

void record(ExternalRequest request) {
    Recorder& r = recorder();
    const std::lock_guard lock(r.mutex);
    r.requests.push(std::move(request));
}

} // namespace

void openInBrowser(const String& url) {
    record({ExternalRequest::Kind::OPEN_IN_BROWSER, url, {}});
}

void openFileUi(const Io::Path& file) {
    record({ExternalRequest::Kind::OPEN_FILE, file.nativeStr(), {}});
}

void openFileInFolder(const Io::Path& file) {
    record({ExternalRequest::Kind::OPEN_FILE_IN_FOLDER, file.nativeStr(), {}});
}

void openFolderUi(const Io::Path& folder) {
    record({ExternalRequest::Kind::OPEN_FOLDER, folder.nativeStr(), {}});
}

Expected<String> httpPost(const String& url, const Stack<std::pair<String, String>>& formFields, i32) {
    // The fields are recorded in the given order, one to a line and without escaping: a=1 and b=2
    // give two lines.
    Stack<String> lines;
    for (const auto& [name, value] : formFields) {
        lines.push(name + u"=" + value);
    }
    record({ExternalRequest::Kind::HTTP_POST, url, String::join(lines, u"\n")});
    // The request is already recorded by now, yet the caller gets an error and has to handle it
    // like a failed connection.
    return Unexpected(String(u"No network access is available: the request to ") + url + u" was not sent.");
}

void chFileAdd(const String&) {}

Stack<ExternalRequest> getRecordedExternalRequests() {
    Recorder& r = recorder();
    const std::lock_guard lock(r.mutex);
    // The copy is made under the lock, since the return value is built before the guard is
    // destroyed.
    return r.requests;
}

void clearRecordedExternalRequests() {
    Recorder& r = recorder();
    const std::lock_guard lock(r.mutex);
    r.requests.clear();
}

} // namespace Tulmar
