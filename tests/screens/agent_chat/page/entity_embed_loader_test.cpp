/*
 * Resolves embed references against a real test database and compares the id of what was found.
 * The fixture stores a few nights and a day of activity, then registers the database and the sleep
 * and activity services in a registry of its own, from which the loader is made. One table of
 * cases runs each reference through that loader and reduces the returned record to a short string.
 */
#include "data/database/oura_activity_summary_table.h"
#include "features/activity/activity_rows.h"
#include "screens/agent_chat/page/entity_embed_card.h"
#include "tests/features/sleep/sleep_store_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::agent_chat {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// The record cards' reads over a database holding a few nights and one day of activity.
class EntityEmbedLoaderTest : public sleep::testing::SleepStoreTest
{
protected:
    void SetUp() override
    {
        // A night belongs to the date it ends on: this one starts on 5 March at 23:00 and is filed
        // under 6 March.
        store(sleep::testing::ouraNight(QStringLiteral("oura-night"),
                                        QStringLiteral("2024-03-06"),
                                        DateTime::local(2024, 3, 5, 23, 0),
                                        DateTime::local(2024, 3, 6, 7, 0)));
        // This night and the Garmin one below share 5 March, so the date alone does not single out
        // a record there and the case table names the integration. The Polar night is given no id
        // of its own; it is looked up below as 2024-03-05-polar.
        store(sleep::testing::polarNight(QStringLiteral("2024-03-05"),
                                         DateTime::local(2024, 3, 4, 23, 0),
                                         DateTime::local(2024, 3, 5, 6, 50)));
        store(sleep::testing::garminNight(QStringLiteral("garmin-night"),
                                          QStringLiteral("2024-03-05"),
                                          DateTime::local(2024, 3, 4, 23, 30),
                                          DateTime::local(2024, 3, 5, 6, 40)));
        database::OuraActivity day;
        day.id = QStringLiteral("oura-day");
        day.day = DateTime::local(2024, 3, 5);
        day.steps = 9000;
        store(day);
        // The services go in after the rows are stored and use the same m_database, so the loader
        // reads exactly what was set up above.
        m_registry.put<database::TavroloDatabase>(m_database);
        m_registry.put<sleep::SleepServices>(std::make_shared<sleep::SleepServices>(services()));
        m_registry.put<activity::ActivityServices>(
            std::make_shared<activity::ActivityServices>(activity::ActivityServices{m_database}));
    }

    // The id of the record read for the embed, or "none".
    QString
    load(AgentEntityEmbedType type, const char *reference, const char *integration = nullptr)
    {
        AgentEntityEmbedMatch match{.type = type, .reference = QString::fromLatin1(reference)};
        if (integration)
            match.integration = QString::fromLatin1(integration);
        // The loader is a temporary that lives until the end of this full expression, so it is
        // still there while awaitTask waits for the task.
        const EntityEmbedRecord record = awaitTask(registeredEntityEmbedLoader(m_registry)(match));
        if (const auto *night = std::get_if<sleep::Sleep>(&record.value))
            return (*night)->id;
        // An activity is reported by its integration instead of an id, so the expected value for
        // the stored day is "activity oura".
        if (const auto *activity = std::get_if<activity::DailyActivity>(&record.value))
            return QStringLiteral("activity ") + activity->integration;
        if (const auto *session = std::get_if<training::TrainingSession>(&record.value))
            return session->id();
        return QStringLiteral("none");
    }

    // Private to each test, so nothing has to be removed from the process-wide registry
    // afterwards.
    runtime::ServiceRegistry m_registry;
};

TEST_F(EntityEmbedLoaderTest, EachReferenceFormFindsItsRecordOrNone)
{
    using Type = AgentEntityEmbedType;

    // A null integration leaves the match's integration unset. With one given, both parts must
    // fit: 6 March has an Oura night, yet asking for Garmin on that date finds none. A night's id
    // is no use for another type either, as the activity row with garmin-night shows.
    const struct
    {
        Type type;
        const char *reference;
        const char *integration;
        const char *found;
    } cases[] = {
        {Type::sleep, "2024-03-05", "garmin", "garmin-night"},
        {Type::sleep, "2024-03-06", "oura", "oura-night"},
        {Type::sleep, "2024-03-06", "garmin", "none"},
        {Type::sleep, "2024-03-05-polar", nullptr, "2024-03-05-polar"},
        {Type::sleep, "garmin-night", nullptr, "garmin-night"},
        // No such day: read as an id, which names no night.
        {Type::sleep, "2024-02-30", nullptr, "none"},
        {Type::activity, "2024-03-05", nullptr, "activity oura"},
        {Type::activity, "2024-03-05", "oura", "activity oura"},
        {Type::activity, "2024-03-05", "apple_health", "none"},
        {Type::activity, "garmin-night", nullptr, "none"},
        {Type::trainingSession, "x9", nullptr, "none"},
        // A reference is a bound value, never part of the query's text.
        {Type::trainingSession, "x' OR '1'='1", nullptr, "none"},
    };

    for (const auto &row : cases) {
        // The result is converted to std::string so that it is compared with the expected C string
        // by content.
        EXPECT_EQ(load(row.type, row.reference, row.integration).toStdString(), row.found)
            << row.reference << " " << (row.integration ? row.integration : "-");
    }
}

} // namespace
} // namespace tavrolo::agent_chat
