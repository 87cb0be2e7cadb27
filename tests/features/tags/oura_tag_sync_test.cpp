/*
 * Runs the Oura tag import against a scripted HTTP server and a real database, then reads both tag
 * tables back. A test queues its responses, calls sync() for 1 to 28 March 2024, and checks the
 * requests that went out or the rows left behind. Responses have to be queued first, because the
 * import fetches its pages while sync() runs. The service registry is shared by the whole process,
 * so the fixture fills it before a test and empties it afterwards.
 */
#include "features/tags/oura/oura_tag_sync.h"

#include "data/database/tavrolo_database.h"
#include "features/tags/tag_services.h"
#include "http/http_client.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/temp_app_folder.h"
#include "tag_test_rows.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tavrolo::tags {
namespace {

using common::DateTime;
using testing::awaitTask;
using testing::ScriptedResponse;

// Both arguments are pasted in as raw JSON, so a string token brings its own quotes, as in
// R"("t")", and the last page passes the bare word null.
QByteArray page(const QByteArray &data, const QByteArray &token)
{
    return R"({"data": )" + data + R"(, "next_token": )" + token + "}";
}

// A null customName becomes JSON null without quotes. The day fills both start_time and start_day,
// and both ends stay null. Nothing is escaped, so the arguments must not hold quotes or
// backslashes.
QByteArray ouraTag(const char *id, const char *typeCode, const char *customName, const char *day)
{
    return QStringLiteral(R"({"id": "%1", "tag_type_code": "%2", "custom_name": %3,
        "start_time": "%4T07:30:00+03:00", "end_time": null, "start_day": "%4",
        "end_day": null, "comment": "felt good"})")
        .arg(QLatin1String(id),
             QLatin1String(typeCode),
             customName ? QStringLiteral("\"%1\"").arg(QLatin1String(customName))
                        : QStringLiteral("null"),
             QLatin1String(day))
        .toUtf8();
}

class OuraTagSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        http::HttpClientOptions options;
        options.baseUrl = m_server.baseUrl();
        // Accepts 401 and 429 as responses and refuses 503, so the failure test below covers both
        // outcomes.
        options.validateStatus = [](int status) { return status < 500; };
        registry().put<http::HttpClient>(std::make_shared<http::HttpClient>(options));
        registerTagServices(registry(), m_database);
    }

    // The registry outlives the fixture: services left in it would still be found by the next
    // test.
    void TearDown() override { registry().deleteAll(); }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    // Blocks until the import has ended. An exception thrown by the import comes out of this call.
    void sync()
    {
        awaitTask(syncOuraTagsForRange(DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 28)));
    }

    std::vector<database::Tag> storedTags()
    {
        return awaitTask(m_database->select(database::TagsTable{}));
    }

    std::vector<database::AbstractTag> catalogue()
    {
        return awaitTask(m_database->select(database::AbstractTagsTable{}));
    }

    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // database is created.
    testing::TempAppFolder m_folder;
    testing::FakeHttpServer m_server;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
};

TEST_F(OuraTagSyncTest, PagesAreFollowedWithTheirTokenEncoded)
{
    // The token holds characters that mean something in a query: a bare & would end the parameter,
    // and a + could be read as a space. It has to go out as a%2Bb%2Fc%3D%26d.
    m_server.enqueue(ScriptedResponse::json(
        200, page("[" + ouraTag("o1", "tag_sauna", nullptr, "2024-03-02") + "]", R"("a+b/c=&d")")));
    m_server.enqueue(ScriptedResponse::json(
        200, page("[" + ouraTag("o2", "tag_sauna", nullptr, "2024-03-03") + "]", "null")));
    sync();

    ASSERT_EQ(m_server.requests().size(), 2U);
    const QUrl first(QString::fromUtf8(m_server.requests()[0].target));
    EXPECT_EQ(first.path(), QStringLiteral("/api/oura/proxy/v2/usercollection/enhanced_tag"));
    EXPECT_EQ(QUrlQuery(first).queryItemValue(QStringLiteral("start_date")),
              QStringLiteral("2024-03-01"));
    EXPECT_EQ(QUrlQuery(first).queryItemValue(QStringLiteral("end_date")),
              QStringLiteral("2024-03-28"));
    EXPECT_FALSE(QUrlQuery(first).hasQueryItem(QStringLiteral("next_token")));
    // Compared as raw bytes, because a parsed query could hide how the token was encoded.
    const QByteArray second = m_server.requests()[1].target;
    EXPECT_TRUE(second.contains("next_token=a%2Bb%2Fc%3D%26d")) << second.toStdString();

    // One catalogue tag for both, made from the type code.
    const auto tags = catalogue();
    ASSERT_EQ(tags.size(), 1U);
    EXPECT_EQ(tags.front().id, QStringLiteral("tag_sauna"));
    // With no custom name, the name is the type code without its "tag_" prefix: tag_sauna gives
    // sauna.
    EXPECT_EQ(tags.front().customName, QStringLiteral("sauna"));
    EXPECT_EQ(tags.front().integration, QStringLiteral("oura"));
    // Opaque ARGB values written in decimal run from 4278190080 to 4294967295, so they have ten
    // digits. Only the form is checked, not a particular colour.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{10}$")).match(tags.front().color).hasMatch())
        << tags.front().color.toStdString();

    const auto assignments = storedTags();
    ASSERT_EQ(assignments.size(), 2U);
    const database::Tag &stored = assignments.front();
    EXPECT_EQ(stored.abstractTagId, QStringLiteral("tag_sauna"));
    EXPECT_EQ(stored.integration, QStringLiteral("oura"));
    EXPECT_FALSE(stored.sessionId);
    EXPECT_EQ(stored.comment, QStringLiteral("felt good"));
    // The response has a null end_time and end_day, so the end is taken from the start.
    EXPECT_EQ(stored.endTime, stored.startTime);
    EXPECT_EQ(stored.startDay, DateTime::local(2024, 3, 2));
    EXPECT_EQ(stored.endDay, stored.startDay);
}

TEST_F(OuraTagSyncTest, AFailedFetchStoresNothing)
{
    // The error arrives on the second page, after a good first one. Empty tables therefore show
    // that no page is stored before all have been fetched. The sync must also return normally
    // here, as an exception would fail the test.
    for (const int status : {401, 429, 503}) {
        SCOPED_TRACE(status);
        m_server.enqueue(ScriptedResponse::json(
            200, page("[" + ouraTag("o1", "tag_sauna", nullptr, "2024-03-02") + "]", R"("t")")));
        m_server.enqueue(ScriptedResponse::json(status, R"({"error": "no"})"));
        sync();
        EXPECT_TRUE(storedTags().empty());
        EXPECT_TRUE(catalogue().empty());
    }
    // A page whose data is null counts as a page without tags.
    m_server.enqueue(ScriptedResponse::json(200, page("null", "null")));
    sync();
    EXPECT_TRUE(storedTags().empty());
}

TEST_F(OuraTagSyncTest, ACustomNameNamesTheNewTagAndAStoredIdIsNotWrittenAgain)
{
    // The stored type code "run" differs from the incoming tag_xyz, so only the name "Evening" can
    // link the two.
    awaitTask(
        m_database->insert(testrows::catalogueTag("t-run", "run", QStringLiteral("Evening"))));
    database::Tag known = testrows::assignment(
        "o-known", "t-run", DateTime::local(2024, 3, 5), DateTime::local(2024, 3, 5));
    known.comment = QStringLiteral("mine");
    awaitTask(m_database->insert(known));

    // o1 is new, while o-known is stored already with the comment "mine". The response says "felt
    // good", so an overwrite would show.
    m_server.enqueue(ScriptedResponse::json(
        200,
        page("[" + ouraTag("o1", "tag_xyz", "Evening", "2024-03-02") + ","
                 + ouraTag("o-known", "tag_xyz", "Evening", "2024-03-05") + "]",
             "null")));
    sync();
    // "Evening" is a stored tag's name: the Oura tag uses it instead of making another.
    EXPECT_EQ(catalogue().size(), 1U);
    // The indexes below expect insertion order: o-known first, then o1.
    const auto assignments = storedTags();
    ASSERT_EQ(assignments.size(), 2U);
    EXPECT_EQ(assignments[1].abstractTagId, QStringLiteral("t-run"));
    EXPECT_EQ(assignments[0].comment, QStringLiteral("mine")) << "the stored one is kept";

    m_server.enqueue(ScriptedResponse::json(
        200, page("[" + ouraTag("o2", "tag_new", "Morning", "2024-03-03") + "]", "null")));
    sync();
    const auto tags = catalogue();
    ASSERT_EQ(tags.size(), 2U);
    // Neither the name nor the type code is stored, so a tag is made whose id joins both: tag_new
    // and Morning give tag_new_Morning.
    EXPECT_EQ(tags[1].id, QStringLiteral("tag_new_Morning"));
    EXPECT_EQ(tags[1].customName, QStringLiteral("Morning"));
}

TEST_F(OuraTagSyncTest, ATypeOfAStoredTagUsesThatTagWhenTheCandidateIdIsNotStored)
{
    // A tag of Oura's type code stored under an id of its own (the tag editor's).
    awaitTask(m_database->insert(
        testrows::catalogueTag("custom_Sauna", "tag_sauna", QStringLiteral("Sauna"))));
    // The candidate id would be tag_sauna_Hot, which is not stored, and no stored tag is named
    // "Hot". That leaves the type code, which leads to custom_Sauna, and no second catalogue tag
    // is made.
    m_server.enqueue(ScriptedResponse::json(
        200, page("[" + ouraTag("o1", "tag_sauna", "Hot", "2024-03-02") + "]", "null")));
    sync();
    const auto assignments = storedTags();
    ASSERT_EQ(assignments.size(), 1U);
    EXPECT_EQ(assignments.front().abstractTagId, QStringLiteral("custom_Sauna"));
    EXPECT_EQ(catalogue().size(), 1U);
}

TEST_F(OuraTagSyncTest, AnOuraTagWithoutAStartEndsTheCallAfterTheTagsBeforeIt)
{
    // o2 has a start_day but no start_time, and the import throws on reaching it. o1 stays stored,
    // so the writes made before the throw are not rolled back.
    m_server.enqueue(ScriptedResponse::json(
        200,
        page("[" + ouraTag("o1", "tag_sauna", nullptr, "2024-03-02")
                 + R"(, {"id": "o2", "tag_type_code": "tag_sauna", "start_day": "2024-03-03"}])",
             "null")));
    EXPECT_ANY_THROW(sync());
    EXPECT_EQ(storedTags().size(), 1U);
}

} // namespace
} // namespace tavrolo::tags
