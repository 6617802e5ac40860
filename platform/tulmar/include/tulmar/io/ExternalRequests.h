#pragma once

#include "tulmar/core/Expected.h"
#include "tulmar/core/Stack.h"
#include "tulmar/io/Path.h"

#include <utility>

namespace Tulmar {

/// What was asked of the desktop or the network. Nothing here opens a browser, starts a process or opens a
/// socket: every request is recorded, in order, for tests and diagnostics to read.
struct ExternalRequest {
    enum class Kind { OPEN_IN_BROWSER, OPEN_FILE, OPEN_FILE_IN_FOLDER, OPEN_FOLDER, HTTP_POST };
    Kind kind;
    /// The address, or the path in native form.
    String target;
    /// HTTP POST: the form fields as "name=value" lines. Empty otherwise.
    String detail;

    friend bool operator==(const ExternalRequest& a, const ExternalRequest& b) = default;
};

/// Open a web address in the user's browser.
void openInBrowser(const String& url);
/// Open a file with the application the desktop associates with it.
void openFileUi(const Io::Path& file);
/// Show a file selected in its folder in the file browser.
void openFileInFolder(const Io::Path& file);
/// Open a folder in the file browser.
void openFolderUi(const Io::Path& folder);

/// An HTTP POST of form fields. There is no network access here: the request is recorded and answered with an
/// error.
Expected<String> httpPost(const String& url, const Stack<std::pair<String, String>>& formFields, i32 timeoutSeconds);

/// Adds a file to a crash report. No crash reports are collected here; the call has no effect.
void chFileAdd(const String& file);

/// The requests recorded so far, oldest first.
Stack<ExternalRequest> getRecordedExternalRequests();
void clearRecordedExternalRequests();

} // namespace Tulmar
