/*
 * Builds help links by appending a message number to a base address that setHelpSite() can replace
 * at run time; a lock beside the text guards its reads and writes.
 */
#include "vantor/render/ErrorMsg.h"

#include "tulmar/thread/Locks.h"

namespace Tulmar::Vantor::ErrorMsg {

namespace {

struct HelpSite {
    SimpleLock lock;
    String text = u"https://support.vantor.invalid/messages/";
};

HelpSite& helpSite() {
    static HelpSite site;
    return site;
}

} // namespace

String getFreshdeskUrl(const i32 id) {
    return getHelpSite() + String::fromInt(id);
}

String getHelpSite() {
    HelpSite& site = helpSite();
    LockGuard guard(site.lock);
    return site.text;
}

void setHelpSite(const String& text) {
    HelpSite& site = helpSite();
    LockGuard guard(site.lock);
    site.text = text;
}

} // namespace Tulmar::Vantor::ErrorMsg
