/*
 * Checks which icon code point a sport name selects: case is ignored, the whole name has to match,
 * and other names get a fallback icon.
 */
#include "ui_kit/kit_core/sport_utils.h"

#include <gtest/gtest.h>

namespace tavrolo::kit_core {
namespace {

TEST(SportUtilsTest, SportNamesPickTheirIconLowerCasedAndWhole)
{
    // treadmill_running shows that containing a known word is not enough, and the leading space in
    // " run" shows that names are not trimmed.
    const std::pair<const char16_t *, char16_t> cases[] = {
        {u"Running", 58297},
        {u"trail_running", 58297},
        {u"CYCLING", 57810},
        {u"indoor_cycling", 57810},
        {u"open_water_swimming", 57987},
        {u"hiking", 57905},
        {u"cross_country_skiing", 57905},
        {u"gym", 58273},
        {u"functional_fitness", 58273},
        {u"pilates", 58067},
        {u"treadmill_running", 57400},
        {u" run", 57400},
        {u"", 57400},
    };
    for (const auto &[sport, codePoint] : cases) {
        SCOPED_TRACE(QString::fromUtf16(sport).toStdString());
        EXPECT_EQ(getSportIcon(sport).codePoint, codePoint);
    }
}

} // namespace
} // namespace tavrolo::kit_core
