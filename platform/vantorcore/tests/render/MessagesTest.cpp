/*
 * Checks that a help link is the current help site with the decimal id appended, negative ids
 * included.
 */
#include "vantor/render/ErrorMsg.h"
#include "vantor/render/MessageIds.h"

#include <gtest/gtest.h>

using namespace Tulmar;
using namespace Tulmar::Vantor;

TEST(ErrorMsgTest, helpLinkIsTheSiteSettingFollowedByTheId) {
    const String site = ErrorMsg::getHelpSite();
    EXPECT_EQ(ErrorMsg::getFreshdeskUrl(MessageId::MISSING_ASSETS), site + u"37");
    EXPECT_EQ(ErrorMsg::getFreshdeskUrl(-9), site + u"-9");

    ErrorMsg::setHelpSite(u"file:///opt/vantor/help/");
    EXPECT_EQ(ErrorMsg::getFreshdeskUrl(MessageId::RESUME_FAILED), String(u"file:///opt/vantor/help/7"));
    // The site is shared static state, so later tests need the saved value back.
    ErrorMsg::setHelpSite(site);
}
