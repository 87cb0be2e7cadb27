/*
 * Checks which texts parse into a tile template and what a parsed template then does. The first
 * test runs a table through parse(), the second fills in a tile's numbers and compares origins.
 */
#include "ui_kit/maps/tile_url_template.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::maps {
namespace {

TEST(TileUrlTemplate, AcceptsOnlySecureTemplatesWithTheThreePlaceholders)
{
    struct Case
    {
        const char *text;
        bool accepted;
    };

    // Plain http passes for the loopback hosts alone. The other rejections are a missing {y}, the
    // unknown placeholders {apikey} and {s}, a stray brace, a file scheme, a user name with
    // password and a text without scheme or host.
    const std::vector<Case> cases{
        {defaultTileUrlTemplate, true},
        {"https://tiles.example.org/{z}/{x}/{y}.png?style=light", true},
        {"http://127.0.0.1:8123/{z}/{x}/{y}.png", true},
        {"http://localhost/{z}/{x}/{y}.png", true},
        {"http://tile.openstreetmap.org/{z}/{x}/{y}.png", false},
        {"https://tile.openstreetmap.org/{z}/{x}.png", false},
        {"https://tile.openstreetmap.org/{z}/{x}/{y}.png?key={apikey}", false},
        {"https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png", false},
        {"https://tile.example.org/{z}/{x}/{y}{.png", false},
        {"file:///tmp/{z}/{x}/{y}.png", false},
        {"https://user:pw@tile.example.org/{z}/{x}/{y}.png", false},
        {"{z}/{x}/{y}.png", false},
    };
    for (const Case &c : cases) {
        QString error;
        const auto parsed = TileUrlTemplate::parse(QString::fromLatin1(c.text), &error);
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.text;
        // The error text must agree with the result: empty on success, filled on each rejection.
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.text;
    }
}

TEST(TileUrlTemplate, FillsTheNumbersAndKnowsItsOrigin)
{
    const auto parsed = TileUrlTemplate::parse(QString::fromLatin1(defaultTileUrlTemplate));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->urlFor({12, 2331, 1185}).toString(),
              u"https://tile.openstreetmap.org/12/2331/1185.png"_qs);
    // 443 is the default port of https, so naming it keeps the origin. Another host or another
    // scheme changes it.
    EXPECT_TRUE(parsed->sameOrigin(QUrl(u"https://tile.openstreetmap.org:443/x.png"_qs)));
    EXPECT_FALSE(parsed->sameOrigin(QUrl(u"https://evil.example/1/2/3.png"_qs)));
    EXPECT_FALSE(parsed->sameOrigin(QUrl(u"http://tile.openstreetmap.org/1/2/3.png"_qs)));
}

} // namespace
} // namespace tavrolo::maps
