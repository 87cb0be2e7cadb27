/*
 * Pins the colour rules for session routes on the training map. The single-rule functions are
 * checked alone first, by index, sport or tag, and then routeColor is run on one RouteColorContext
 * that gains settings step by step. Because that context is changed in place, each later
 * expectation also shows which setting outranks the ones still set from earlier steps.
 */
#include "screens/training/map/route_colors.h"

#include "features/training/sample_builders.h"

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

using session_routes::TagModel;
using session_routes::TrainingSessionWithTags;
using widget_spec::MapColoringMode;

// Builds a session that differs from its siblings just in id and tag colours. The texts are stored
// unparsed, so a test can pass an invalid colour, and an empty list gives a session with no tags.
TrainingSessionWithTags taggedSession(const QString &id, std::vector<QString> colorTexts)
{
    auto session = training::testing::sessionOf(QStringLiteral("running"), 60, {{}});
    session = session.copyWith({.id = id});
    std::vector<TagModel> tags;
    for (const auto &text : colorTexts) {
        TagModel tag;
        tag.color = text;
        tags.push_back(tag);
    }
    return TrainingSessionWithTags(session, tags);
}

TEST(RouteColorsTest, UniqueColoursStepTheHueByTheGoldenAngle)
{
    // Each hue is index × 137.508 taken modulo 360: index 3 gives 412.524, which wraps to 52.524.
    const double hues[] = {0.0, 137.508, 275.016, 52.524};
    for (std::size_t i = 0; i < std::size(hues); ++i) {
        const QColor color = uniqueColorForIndex(i);
        // QColor reports a hue of -1 for achromatic colours, so the clamp keeps a negative value
        // out of the degree conversion.
        EXPECT_NEAR(std::max(0.0F, color.hslHueF()) * 360.0, hues[i], 0.01) << i;
        EXPECT_NEAR(color.hslSaturationF(), 0.65, 0.001);
        EXPECT_NEAR(color.lightnessF(), 0.52, 0.001);
    }
}

TEST(RouteColorsTest, SportColoursIgnoreCaseAndFallBackToGrey)
{
    // The expected values are 0xAARRGGBB, so comparing rgba() checks full opacity as well as the
    // colour. An unlisted sport and an empty one share the grey.
    const struct
    {
        const char *sport;
        QRgb expected;
    } cases[] = {{"Running", 0xFF2196F3},
                 {"running", 0xFF2196F3},
                 {"CYCLING", 0xFF4CAF50},
                 {"hiking", 0xFF795548},
                 {"rowing", 0xFF9E9E9E},
                 {"", 0xFF9E9E9E}};

    for (const auto &c : cases) {
        EXPECT_EQ(sportRouteColor(QString::fromLatin1(c.sport)).rgba(), c.expected) << c.sport;
    }
}

TEST(RouteColorsTest, TheEleventhClusterReusesTheFirstHue)
{
    // The cluster palette repeats after ten entries, so index 10 lands on entry 0 again.
    EXPECT_EQ(clusterColorForIndex(10), clusterColorForIndex(0));
    EXPECT_NEAR(clusterColorForIndex(10).hslHueF(), 0.0, 1e-6);
    EXPECT_NEAR(clusterColorForIndex(4).hslHueF() * 360.0, 330.0, 0.01);
}

TEST(RouteColorsTest, TagColoursParseTheFirstTagAndLiftGreyOnDark)
{
    const std::vector<TrainingSessionWithTags> sessions{
        taggedSession("a", {"#ff0000", "#00ff00"}),
        taggedSession("b", {"not a colour"}),
        taggedSession("c", {}),
    };
    // The first tag decides: red wins although green follows it. Unparsable text, no tags and an
    // unknown id all end in the same grey.
    EXPECT_EQ(tagColorForSession(sessions, "a").rgba(), 0xFFFF0000);
    EXPECT_EQ(tagColorForSession(sessions, "b").rgba(), 0xFF9E9E9E);
    EXPECT_EQ(tagColorForSession(sessions, "c").rgba(), 0xFF9E9E9E);
    EXPECT_EQ(tagColorForSession(sessions, "missing").rgba(), 0xFF9E9E9E);

    // The context holds a pointer to the list, so the list must outlive it.
    RouteColorContext context{.coloringMode = MapColoringMode::Tag, .sessions = &sessions};
    EXPECT_EQ(routeColor(context, "b", "running", 1).rgba(), 0xFF9E9E9E);
    context.darkTheme = true;
    const QColor lifted = routeColor(context, "b", "running", 1);
    // The grey has lightness 158/255, about 0.620. The expected 0.848 equals that plus 60 percent
    // of the remaining distance to white.
    EXPECT_NEAR(lifted.lightnessF(), 0.848, 0.005);
    EXPECT_NEAR(lifted.hslSaturationF(), 0.0, 1e-6);
}

TEST(RouteColorsTest, RouteColourFollowsTheModeAndFixedColoursWin)
{
    const std::vector<TrainingSessionWithTags> sessions{taggedSession("a", {}),
                                                        taggedSession("b", {})};
    RouteColorContext context{.sessions = &sessions};
    EXPECT_EQ(routeColor(context, "a", "rowing", 0).rgba(), 0xFF9E9E9E);
    context.themeRouteColor = QColor(0xFF123456);
    EXPECT_EQ(routeColor(context, "a", "running", 0), QColor(0xFF123456));

    context.coloringMode = MapColoringMode::UniquePerSession;
    // The index comes from the session's place in the list, not from the last argument: "b" is
    // second and gets colour 1 although 0 is passed. An unknown id falls back to 0, not to the 5
    // passed.
    EXPECT_EQ(routeColor(context, "b", "running", 0), uniqueColorForIndex(1));
    EXPECT_EQ(routeColor(context, "unknown", "running", 5), uniqueColorForIndex(0));

    context.coloringMode = MapColoringMode::Cluster;
    context.groupIndexBySessionId = {{"a", 3}};
    // A mapped group index wins here, while "b", which has no entry, uses the passed index 7. The
    // theme colour set earlier has no effect in this mode.
    EXPECT_EQ(routeColor(context, "a", "running", 0), clusterColorForIndex(3));
    EXPECT_EQ(routeColor(context, "b", "running", 7), clusterColorForIndex(7));

    context.sessionColors = {{"a", QColor(0xFF000080)}};
    EXPECT_EQ(routeColor(context, "a", "running", 0), QColor(0xFF000080));
    context.darkTheme = true;
    // The fixed navy has a lightness of about 0.25, so the dark theme lifts even colours set per
    // session.
    EXPECT_GE(routeColor(context, "a", "running", 0).lightnessF(), 0.6);
}

} // namespace
} // namespace tavrolo::training_map
