/*
 * Pins the text form, equality and hash of the session map settings. Each test starts from a
 * default-built object, changes fields and compares the outcome with a literal text or a fresh
 * default, so the default values are fixed here as well.
 */
#include "core/widget_spec/session_map_presentation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavrolo::widget_spec {
namespace {

TEST(SessionMapPresentation, TextFormListsTheSevenValuesInOrder)
{
    EXPECT_EQ(SessionMapPresentation{}.toText(),
              u"TrainingSessionMapConfiguration(coloringMode: MapColoringMode.sportType, "
              u"useDBScan: true, dbscanEpsilonInMeters: 100.0, dbscanMinPoints: 2, "
              u"useRouteSimilarity: true, routeStrokeWidth: 3.0, maxItems: null)"_qs);
    // Four fields change, so the other three must still print their defaults, and maxItems goes
    // from null to a bare number.
    SessionMapPresentation changed;
    changed.coloringMode = MapColoringMode::UniquePerSession;
    changed.useDBScan = false;
    changed.dbscanEpsilonInMeters = 12.5;
    changed.maxItems = 40;
    EXPECT_EQ(changed.toText(),
              u"TrainingSessionMapConfiguration(coloringMode: MapColoringMode.uniquePerSession, "
              u"useDBScan: false, dbscanEpsilonInMeters: 12.5, dbscanMinPoints: 2, "
              u"useRouteSimilarity: true, routeStrokeWidth: 3.0, maxItems: 40)"_qs);
}

TEST(SessionMapPresentation, EqualAndHashedByTheSevenValues)
{
    EXPECT_EQ(SessionMapPresentation{}, SessionMapPresentation{});
    EXPECT_EQ(qHash(SessionMapPresentation{}), qHash(SessionMapPresentation{}));
    // One change per field, each to a value unlike its default. maxItems 0 against null keeps a
    // limit of zero distinct from no limit.
    const std::vector<std::function<void(SessionMapPresentation &)>> changes{
        [](auto &p) { p.coloringMode = MapColoringMode::Cluster; },
        [](auto &p) { p.useDBScan = false; },
        [](auto &p) { p.dbscanEpsilonInMeters = 101; },
        [](auto &p) { p.dbscanMinPoints = 3; },
        [](auto &p) { p.useRouteSimilarity = false; },
        [](auto &p) { p.routeStrokeWidth = 2; },
        [](auto &p) { p.maxItems = 0; },
    };
    for (const auto &change : changes) {
        SessionMapPresentation changed;
        change(changed);
        EXPECT_NE(changed, SessionMapPresentation{});
        // Stricter than a hash has to promise, since unequal values may collide; it shows that
        // each field feeds the hash.
        EXPECT_NE(qHash(changed), qHash(SessionMapPresentation{}));
    }
}

} // namespace
} // namespace tavrolo::widget_spec
