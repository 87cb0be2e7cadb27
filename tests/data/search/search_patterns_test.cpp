/*
 * Checks the LIKE patterns that generateSearchPatterns builds from a search term and a reference
 * year. Terms that are not read as dates give one escaped pattern, while dates are spelled out in
 * several written forms. Lists are compared whole, so the order counts too.
 */
#include "data/search/search_patterns.h"

#include <gtest/gtest.h>

namespace tavrolo::search {
namespace {

TEST(SearchPatterns, PlainTermsGiveOnePattern)
{
    // A two-digit year or a fourth number keeps a term from being read as a date.
    const std::vector<std::pair<const char *, const char *>> cases{
        {"run", "%run%"},
        {"3.5.24", "%3.5.24%"},
        {"1.2.3.2024", "%1.2.3.2024%"},
        // LIKE wildcards typed by the user match themselves only.
        {"50%_x\\", "%50\\%\\_x\\\\%"},
    };
    for (const auto &[term, pattern] : cases) {
        SCOPED_TRACE(term);
        EXPECT_EQ(generateSearchPatterns(QString::fromUtf8(term), 2025),
                  QStringList{QString::fromUtf8(pattern)});
    }
}

TEST(SearchPatterns, FullDateAddsItsEightWrittenForms)
{
    // The typed term comes first, then four forms without leading zeros and four with them: nine
    // in all.
    EXPECT_EQ(generateSearchPatterns(QStringLiteral("3.5.2024"), 2025),
              (QStringList{QStringLiteral("%3.5.2024%"),
                           QStringLiteral("%2024-5-3%"),
                           QStringLiteral("%2024/5/3%"),
                           QStringLiteral("%3-5-2024%"),
                           QStringLiteral("%3/5/2024%"),
                           QStringLiteral("%2024-05-03%"),
                           QStringLiteral("%2024/05/03%"),
                           QStringLiteral("%03-05-2024%"),
                           QStringLiteral("%03/05/2024%")}));
}

TEST(SearchPatterns, DayAndMonthCoverElevenYears)
{
    const QStringList patterns = generateSearchPatterns(QStringLiteral("31-12"), 2025);
    // Eight forms for each year from 2020 to 2030 make 88. Padding changes nothing in 31 and 12,
    // so the count includes repeated patterns.
    ASSERT_EQ(patterns.size(), 88);
    EXPECT_FALSE(patterns.contains(QStringLiteral("%31-12%")));
    EXPECT_EQ(patterns.front(), QStringLiteral("%2020-12-31%"));
    EXPECT_EQ(patterns.back(), QStringLiteral("%31/12/2030%"));
}

} // namespace
} // namespace tavrolo::search
