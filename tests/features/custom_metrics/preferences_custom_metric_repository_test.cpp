/*
 * Exercises the metric store that keeps its whole list as JSON text under one preferences key. The
 * tests write through the store and then look from both sides: at the raw JSON in the in-memory
 * preferences, and at the list the store reads back. They also put broken values straight into the
 * preferences and follow what stream listeners hear.
 */
#include "features/custom_metrics/preferences_custom_metric_repository.h"

#include "platform/preferences_store.h"
#include "support/await_task.h"
#include "support/texts_of.h"

#include <gtest/gtest.h>

namespace tavrolo::custom_metrics::preferences_custom_metric_repository_test {
namespace {

using tavrolo::testing::awaitTask;
using Json = nlohmann::ordered_json;

CustomMetric metric(const char *id, const char *name)
{
    return {.id = QString::fromUtf8(id), .name = QString::fromUtf8(name)};
}

QStringList namesOf(const std::vector<CustomMetric> &metrics)
{
    return tavrolo::testing::textsOf(metrics, &CustomMetric::name);
}

class PreferencesCustomMetricRepositoryTest : public ::testing::Test
{
protected:
    [[nodiscard]] std::vector<CustomMetric> list() { return awaitTask(m_store.getCustomMetrics()); }

    // Needs a write first: with nothing stored the text is empty, and parsing empty text throws.
    [[nodiscard]] Json stored() const
    {
        return Json::parse(m_preferences->getString(QStringLiteral("custom_metrics"))
                               .value_or(QString())
                               .toStdString());
    }

    // Shared with the store below, so a test can read or replace the stored value behind the
    // store's back.
    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    PreferencesCustomMetricRepository m_store{m_preferences};
};

TEST_F(PreferencesCustomMetricRepositoryTest, MetricsAreStoredWithBareNamesAndReadPrefixed)
{
    EXPECT_TRUE(list().empty());
    awaitTask(m_store.saveCustomMetric(metric("m1", "custom.x")));
    EXPECT_EQ(stored().at(0).at("name"), "x");
    EXPECT_EQ(namesOf(list()), QStringList(QStringLiteral("custom.x")));

    // Matched by name: an update removes every metric of the old name, a delete every one of
    // its name; names are not checked and nothing gets an id.
    awaitTask(m_store.saveCustomMetric(metric("", "custom.bad name")));
    // A second custom.x is accepted beside the first, so the update that follows has two metrics
    // to remove.
    awaitTask(m_store.saveCustomMetric(metric("m3", "custom.x")));
    // The id "other" belongs to no stored metric; the old name alone decides. Both custom.x
    // entries go and the single custom.y is added after the metric that stayed.
    awaitTask(m_store.updateCustomMetric(metric("other", "custom.x"), metric("m4", "custom.y")));
    EXPECT_EQ(namesOf(list()),
              QStringList({QStringLiteral("custom.bad name"), QStringLiteral("custom.y")}));
    EXPECT_TRUE(list()[0].id.isEmpty());
    awaitTask(m_store.deleteCustomMetric(metric("", "custom.bad name")));
    EXPECT_EQ(namesOf(list()), QStringList(QStringLiteral("custom.y")));
}

TEST_F(PreferencesCustomMetricRepositoryTest, UnreadablePreferencesReadAsNoMetrics)
{
    // In turn: no text, cut-off JSON, JSON that is not a list, an entry with an unreadable date,
    // and an entry that is not an object.
    for (const char *text : {"", "{", "{}", R"([{"updatedAt": "not a date"}])", "[1]"}) {
        SCOPED_TRACE(text);
        m_preferences->setValue(QStringLiteral("custom_metrics"), QString::fromUtf8(text));
        EXPECT_TRUE(list().empty());
    }
    // Here the value itself is not text, so reading fails before any JSON is parsed.
    m_preferences->setValue(QStringLiteral("custom_metrics"), 17);
    EXPECT_TRUE(list().empty());
}

TEST_F(PreferencesCustomMetricRepositoryTest, TheStreamHearsEveryWriteUntilDisposed)
{
    std::vector<QStringList> lists;
    auto handle = m_store.customMetricsStream(
        [&lists](std::vector<CustomMetric> metrics) { lists.push_back(namesOf(metrics)); }, {});
    m_store.start();
    awaitTask(m_store.saveCustomMetric(metric("m1", "custom.x")));
    // The first list is the empty one from before the save, the second holds the saved name.
    EXPECT_EQ(lists, (std::vector<QStringList>{{}, {QStringLiteral("custom.x")}}));

    // A dropped handle and a disposed store hear nothing more.
    auto second = m_store.customMetricsStream([&lists](auto) { lists.push_back({}); }, {});
    handle.reset();
    m_store.dispose();
    awaitTask(m_store.saveCustomMetric(metric("m2", "custom.y")));
    EXPECT_EQ(lists.size(), 2U);
    // Disposing ends only the notifications: the save after it was stored and can still be read.
    EXPECT_EQ(list().size(), 2U);
}

} // namespace
} // namespace tavrolo::custom_metrics::preferences_custom_metric_repository_test
