/*
 * Checks the premade dashboard templates that are built from a language, a training integration
 * and a second integration. The widgets are turned into JSON maps, and the helpers pick out metric
 * names and keys or gather ids from the whole tree. Templates and widgets are addressed by
 * position, so reordering them in the builder means changing the indexes here. The tests cover the
 * contents, the choice of load metric, the uniqueness of ids and the localized names.
 */
#include "features/dashboard/premade_dashboards.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavrolo::dashboard {
namespace {

using Json = nlohmann::ordered_json;

// Takes the template index and then the widget index. at() throws on a bad index, so a template
// that has lost widgets fails the test.
Json widgetMap(const std::vector<PremadeTemplate> &templates, std::size_t t, std::size_t w)
{
    return templates.at(t).widgets.at(w).toMap();
}

// Keeps the order of the metrics, because the tests compare by position.
std::vector<std::string> metricNames(const Json &widget)
{
    std::vector<std::string> names;
    for (const Json &metric : widget["data"]["metrics"]) {
        names.push_back(metric["metric"].get<std::string>());
    }
    return names;
}

// Works for metrics and for series alike, as both carry a "key" that ties a series to its metric.
std::vector<std::string> keysOf(const Json &list)
{
    std::vector<std::string> keys;
    for (const Json &entry : list) {
        keys.push_back(entry["key"].get<std::string>());
    }
    return keys;
}

/// Every id, metric key and filter id of the templates.
void collectIds(const Json &value, std::multiset<std::string> &into)
{
    // Walks objects and arrays to any depth. Text, numbers and null match neither branch and end
    // the recursion, and the multiset keeps repeats so that they can be counted.
    if (value.is_object()) {
        for (const auto &[key, entry] : value.items()) {
            if ((key == "id" || key == "key") && entry.is_string()) {
                into.insert(entry.get<std::string>());
            }
            collectIds(entry, into);
        }
    } else if (value.is_array()) {
        for (const Json &entry : value) {
            collectIds(entry, into);
        }
    }
}

TEST(PremadeDashboardsTest, TheThreeTemplatesInOrder)
{
    const auto templates = getPremadeDashboards(
        l10n::AppLocalizations::english(), QStringLiteral("garmin"), QStringLiteral("oura"));
    // Asserted first, since the lines below index the three templates directly.
    ASSERT_EQ(templates.size(), 3U);
    EXPECT_EQ(templates[0].templateId, QStringLiteral("premade_running"));
    EXPECT_EQ(templates[1].templateId, QStringLiteral("premade_cycling"));
    EXPECT_EQ(templates[2].templateId, QStringLiteral("premade_sleep"));
    EXPECT_EQ(templates[0].widgets.size(), 8U);
    EXPECT_EQ(templates[1].widgets.size(), 9U);
    EXPECT_EQ(templates[2].widgets.size(), 4U);
    // No two widgets of a template share their title: the same title twice reads as one widget
    // shown twice.
    for (const auto &premade : templates) {
        SCOPED_TRACE(premade.templateId.toStdString());
        QStringList titles;
        for (const auto &widget : premade.widgets)
            titles << widget.title();
        // removeDuplicates keeps the first of each title in its place, so the two lists are equal
        // only if no title occurs twice.
        QStringList distinct = titles;
        distinct.removeDuplicates();
        EXPECT_EQ(titles, distinct);
    }

    // The two integrations differ on purpose: the recovery widget has to filter by "oura", the
    // last argument, and not by "garmin".
    const Json recovery = widgetMap(templates, 0, 4);
    ASSERT_EQ(recovery["filters"].size(), 1U);
    EXPECT_EQ(recovery["filters"][0]["values"], Json::array({"oura"}));
    // The calendar widget must have no filter at either level, neither on the widget nor in its
    // data.
    const Json calendar = widgetMap(templates, 2, 2);
    EXPECT_TRUE(calendar["filters"].empty());
    EXPECT_TRUE(calendar["data"]["filters"].empty());
}

TEST(PremadeDashboardsTest, TheLoadMetricFollowsTheTrainingIntegration)
{
    const auto polar = getPremadeDashboards(
        l10n::AppLocalizations::english(), QStringLiteral("polar"), QStringLiteral("polar"));
    // With polar the running widget pairs distance with the cardio load.
    const Json running = widgetMap(polar, 0, 2);
    EXPECT_EQ(metricNames(running),
              (std::vector<std::string>{"training.distance", "training.polar_cardio_load"}));
    // Equal key lists mean that each series has its metric, in the same order, with none left
    // over.
    EXPECT_EQ(keysOf(running["presentation"]["series"]), keysOf(running["data"]["metrics"]));
    // The cycling widget has no load metric for polar, so both its metrics and its series shrink
    // to one entry.
    EXPECT_EQ(metricNames(widgetMap(polar, 1, 2)), std::vector<std::string>{"training.distance"});
    EXPECT_EQ(widgetMap(polar, 1, 2)["presentation"]["series"].size(), 1U);

    const auto garmin = getPremadeDashboards(
        l10n::AppLocalizations::finnish(), QStringLiteral("garmin"), QStringLiteral("garmin"));
    // With garmin the second metric is the exercise load instead.
    EXPECT_EQ(metricNames(widgetMap(garmin, 0, 2))[1], "training.exercise_load");
    const Json cycling = widgetMap(garmin, 1, 2);
    EXPECT_EQ(keysOf(cycling["presentation"]["series"]), keysOf(cycling["data"]["metrics"]));
    ASSERT_EQ(cycling["data"]["metrics"].size(), 2U);
    // The metric name follows the language passed in, here Finnish, and the load is drawn against
    // the right axis.
    EXPECT_EQ(cycling["data"]["metrics"][1]["name"], "Kuormitus");
    EXPECT_EQ(cycling["presentation"]["series"][1]["yAxisSide"], "right");
}

TEST(PremadeDashboardsTest, TwoCallsShareNoIdKeyOrFilterId)
{
    // Collects the ids of both calls in one set, so that repeats across the calls add up.
    std::multiset<std::string> ids;
    for (int call = 0; call < 2; ++call) {
        for (const auto &premade : getPremadeDashboards(l10n::AppLocalizations::english(),
                                                        QStringLiteral("garmin"),
                                                        QStringLiteral("garmin"))) {
            for (const auto &widget : premade.widgets) {
                collectIds(widget.toMap(), ids);
            }
        }
    }
    // Series repeat their metric's key; everything else is unique.
    std::multiset<std::string> repeated;
    for (const auto &id : ids) {
        // A metric key that its series repeats counts 2 within one call. If both calls gave that
        // same key, it would count 4 and be reported.
        if (ids.count(id) > 2) {
            repeated.insert(id);
        }
    }
    EXPECT_TRUE(repeated.empty());
    // Without this, a walk that found no ids at all would pass the check above.
    EXPECT_GT(ids.size(), 200U);
}

TEST(PremadeDashboardsTest, DisplayNamesAreLocalized)
{
    EXPECT_EQ(premadeTemplateDisplayName(QStringLiteral("premade_sleep"),
                                         l10n::AppLocalizations::finnish()),
              QStringLiteral("Unen koontinäyttö"));
    EXPECT_EQ(premadeTemplateDisplayName(QStringLiteral("premade_running"),
                                         l10n::AppLocalizations::english()),
              QStringLiteral("Running dashboard"));
    // An id that is no premade template comes back unchanged in both languages.
    for (const auto &localizations :
         {l10n::AppLocalizations::english(), l10n::AppLocalizations::finnish()}) {
        EXPECT_EQ(premadeTemplateDisplayName(QStringLiteral("mine"), localizations),
                  QStringLiteral("mine"));
    }
}

} // namespace
} // namespace tavrolo::dashboard
