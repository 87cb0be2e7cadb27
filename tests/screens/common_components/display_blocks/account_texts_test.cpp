/*
 * Checks the small texts of an account display: the avatar initials, the title and the font size
 * of the initials.
 */
#include "screens/common_components/display_blocks/account_texts.h"

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

TEST(AccountTextsTest, InitialsTakeTheFirstTwoWordsElseTheEmail)
{
    struct Case
    {
        const char *name;
        const char *email;
        const char *initials;
    };

    // One word gives one letter ("abc" becomes A), and words after the second are ignored. Extra
    // spaces do not count as words, so a name of blanks falls back to the email, and "?" remains
    // when both are empty. The last row shows that letters outside ASCII are capitalised too.
    for (const Case &c : {Case{"ab cd", "", "AC"},
                          Case{"ab cd ef", "", "AC"},
                          Case{"abc", "x@y", "A"},
                          Case{" ab  cd", "", "AC"},
                          Case{"ab ", "", "A"},
                          Case{"", "maria@example.com", "M"},
                          Case{"   ", "maria@example.com", "M"},
                          Case{"", "", "?"},
                          Case{"élise östman", "", "ÉÖ"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(userInitials(QString::fromUtf8(c.name), QString::fromUtf8(c.email)),
                  QString::fromUtf8(c.initials));
    }
}

TEST(AccountTextsTest, TheTitleFallsBackToTheEmailAndTheFontIsClamped)
{
    EXPECT_EQ(accountTitle("", "m@x.fi"), QStringLiteral("m@x.fi"));
    EXPECT_EQ(accountTitle("Maria", "m@x.fi"), QStringLiteral("Maria"));
    // The size is 0.38 of the avatar, held between 14 and 28: 58 gives 22.04, 20 would give 7.6
    // and is raised to 14, and 100 would give 38 and is lowered to 28.
    EXPECT_DOUBLE_EQ(avatarInitialsFontSize(58), 22.04);
    EXPECT_DOUBLE_EQ(avatarInitialsFontSize(20), 14);
    EXPECT_DOUBLE_EQ(avatarInitialsFontSize(100), 28);
}

} // namespace
} // namespace tavrolo::display_blocks
