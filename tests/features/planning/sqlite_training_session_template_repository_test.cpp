/*
 * Tests the SQLite store of training session templates, from saving, tags and ordering to the
 * import of a legacy JSON file, unreadable step data and the change stream. The fixture gives each
 * test its own folder, log capture, database and store, and tests of separate cases build further
 * ones. Much of the work happens on the first call of a store, which imports the legacy file if no
 * marker is set, so tests that need special rows or files put them in place before that call.
 * Rows, links and markers are also read or written past the store, to see or cause states its own
 * methods would not show.
 */
#include "features/planning/data/sqlite_training_session_template_repository.h"

#include "data/database/abstract_tags_table.h"
#include "data/database/import_markers.h"
#include "data/database/tagged_owner_storage.h"
#include "data/database/tavrolo_database.h"
#include "data/database/template_tags_table.h"
#include "features/planning/data/planning_store_errors.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/task_failure.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavrolo::planning {
namespace {

using database::TemplateTag;
using database::TrainingTemplateEntity;
using logging::LogLevel;
using namespace std::chrono_literals;
using tavrolo::testing::awaitTask;
using tavrolo::testing::failureOf;
using tavrolo::testing::waitFor;
using Json = nlohmann::ordered_json;

// Looks at the marker through a plain database session, since a call on a store would run the
// import and set it.
struct IsMarked
{
    bool operator()(database::Session &session) const
    {
        return database::isImportMarked(
            session, QString::fromLatin1(database::import_keys::trainingSessionTemplates));
    }
};

// The title is built from the id, so workout("t1") is called "Workout t1" and a test can tell
// whether a stored title was replaced. With the default date, templates share one creation time
// and are listed by id.
TrainingSessionTemplate workout(const char *id,
                                std::vector<QString> tagIds = {},
                                common::DateTime created = common::DateTime::local(2025, 1, 1))
{
    return {.id = QString::fromLatin1(id),
            .title = QStringLiteral("Workout ") + QString::fromLatin1(id),
            .workoutType = WorkoutType::run,
            .tagIds = std::move(tagIds),
            .createdDate = created};
}

/// A chain of steps `levels` deep as the step column stores it.
QString stepColumn(int levels)
{
    // The leaf is level one, and each pass of the loop wraps what exists so far in one more
    // repetition. With levels at 3 the loop runs twice and yields a repetition holding a
    // repetition holding the leaf.
    Json step = Json::parse(R"({"name": "leaf", "length": {"unit": "second", "value": 30}})");
    for (int level = 1; level < levels; ++level) {
        Json outer = Json::parse(R"({"type": "repetition", "length": {"unit": "repetition"}})");
        // The current chain is copied into the array here, so it can then be overwritten by its
        // new parent.
        outer["steps"] = Json::array({step});
        step = std::move(outer);
    }
    // The column holds a list of steps, so the chain is wrapped once more. This outer list does
    // not count as a level.
    return QString::fromStdString(Json::array({step}).dump());
}

QStringList idsOf(const std::vector<TrainingSessionTemplate> &templates)
{
    return tavrolo::testing::textsOf(templates, &TrainingSessionTemplate::id);
}

class SqliteTemplateRepositoryTest : public ::testing::Test
{
protected:
    // Replaces any earlier file. The QFile closes on return, which puts the content in place
    // before a store looks for it.
    void writeLegacy(const QByteArray &content) const
    {
        QFile file(m_folder.filePath(QStringLiteral("training_session_templates.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void addCatalogueTag(const char *id, const char *customName = nullptr)
    {
        database::AbstractTag tag{.id = QString::fromLatin1(id),
                                  .tagTypeCode = QString::fromLatin1(id),
                                  .customName = std::nullopt,
                                  .integration = QStringLiteral("tavrolo"),
                                  .color = QStringLiteral("0xFF3B82F6")};
        // A null name leaves customName empty, as opposed to storing an empty text.
        if (customName != nullptr)
            tag.customName = QString::fromLatin1(customName);
        (void)awaitTask(m_database->insert(tag));
    }

    [[nodiscard]] bool isMarked() { return awaitTask(m_database->read(IsMarked{})); }

    [[nodiscard]] std::vector<TrainingSessionTemplate> list()
    {
        return awaitTask(m_store.getTemplates());
    }

    [[nodiscard]] std::vector<TrainingTemplateEntity> rows()
    {
        return awaitTask(m_database->select(database::TrainingTemplateEntitiesTable{}));
    }

    [[nodiscard]] std::vector<TemplateTag> links()
    {
        return awaitTask(m_database->select(database::TemplateTagsTable{}));
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Needs the database and folder above, so it is declared after them. Building it reads no
    // file, which leaves tests free to call writeLegacy first.
    SqliteTrainingSessionTemplateRepository m_store{m_database, m_folder.path()};
};

TEST_F(SqliteTemplateRepositoryTest, WithoutALegacyFileOrWithABlankOneTheFirstCallMarksTheImport)
{
    // Each pass has its own folder and database, because a marker set in the first pass would keep
    // the second from reading its file.
    for (const bool blank : {false, true}) {
        SCOPED_TRACE(blank);
        tavrolo::testing::TempAppFolder folder;
        auto database = std::make_shared<database::TavroloDatabase>();
        // The file lives only inside this block, so it is closed and flushed before the store
        // opens it.
        if (blank) {
            QFile file(folder.filePath(QStringLiteral("training_session_templates.json")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(" \n\t ");
        }
        SqliteTrainingSessionTemplateRepository store(database, folder.path());
        EXPECT_TRUE(awaitTask(store.getTemplates()).empty());
        EXPECT_TRUE(awaitTask(database->read(IsMarked{})));
    }
    // The database logs the files it creates; the repository logs nothing.
    EXPECT_TRUE(m_log.messages().filter(u"Created database file").size() == m_log.messages().size())
        << m_log.messages().join(u'\n').toStdString();
}

TEST_F(SqliteTemplateRepositoryTest, LegacyTemplatesAreImportedOnceWithTheirKnownTags)
{
    addCatalogueTag("a");
    addCatalogueTag("b");
    // Written straight to the database: saving through the store would run the import, still
    // without a file, and set the marker too early.
    awaitTask(m_database->transaction(database::SaveTrainingTemplate{
        SqliteTrainingSessionTemplateRepository::toEntity(workout("kept")),
        {QStringLiteral("a")},
        common::DateTime::now()}));
    // Has the date an import needs, so its 33 levels of steps are the one thing that can rule it
    // out.
    Json deep = Json::parse(R"({"id": "deep", "createdDate": 0})");
    deep["structure"] = Json::parse(stepColumn(33).toStdString());
    writeLegacy(QByteArray(R"([
        {"id": "kept", "title": "From the file", "createdDate": 1000, "tagIds": ["b", "gone"]},
        {"id": "new", "title": "New", "workoutType": "bike", "createdDate": 2000,
         "structure": [{"name": "Z2", "length": {"unit": "second", "value": 3600}}]},
        {"id": "broken", "title": "No date"},
        "not a map", )")
                + QByteArray::fromStdString(deep.dump()) + "]");

    // Of five elements two are usable. The one without a date, the plain string and the one nested
    // too deeply are skipped, which gives the three warnings below. The remaining two are listed
    // by creation date, 1000 before 2000.
    const auto templates = list();
    EXPECT_EQ(idsOf(templates), QStringList({QStringLiteral("kept"), QStringLiteral("new")}));
    // The row was stored with the title "Workout kept", so for a known id the import overwrites
    // the fields, although it only adds to the tag links.
    EXPECT_EQ(templates[0].title, QStringLiteral("From the file"));
    // The stored link stays, the known tag of the file is added, the unknown one dropped.
    EXPECT_EQ(templates[0].tagIds,
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(templates[1].structure.at(0)->length.value, 3600.0);
    EXPECT_TRUE(isMarked());
    EXPECT_EQ(m_log.messages(LogLevel::Info)
                  .count(QStringLiteral("Imported 2 training templates from JSON to SQLite")),
              1);
    EXPECT_EQ(m_log.messages(LogLevel::Warning).filter(u"is skipped").size(), 3);

    // Once marked, the file is not read again, not even by a second store of the database.
    writeLegacy(R"([{"id": "late", "createdDate": 0}])");
    SqliteTrainingSessionTemplateRepository second(m_database, m_folder.path());
    // Still two: the template "late" from the rewritten file did not come in.
    EXPECT_EQ(awaitTask(second.getTemplates()).size(), 2U);
    EXPECT_EQ(m_log.messages(LogLevel::Info).filter(u"Imported").size(), 1);
}

TEST_F(SqliteTemplateRepositoryTest, AnUnreadableLegacyFileFailsOnlyItsImport)
{
    // Each case names the text its error must contain. For broken JSON only the start with the
    // file name is fixed, and what follows it is left open.
    const struct
    {
        const char *what;
        QByteArray content;
        const char *message;
    } cases[] = {
        {"an object", "{}", "Training templates JSON must be an array"},
        {"not JSON", "[{", "training_session_templates.json: "},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tavrolo::testing::TempAppFolder folder;
        // A capture for each case, so that the single error counted below cannot come from another
        // one.
        tavrolo::testing::LogCapture log;
        {
            QFile file(folder.filePath(QStringLiteral("training_session_templates.json")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        auto database = std::make_shared<database::TavroloDatabase>();
        SqliteTrainingSessionTemplateRepository store(database, folder.path());
        // The first save runs into the bad file and logs the failure. The second save and the
        // listing must add no further error.
        awaitTask(store.saveTemplate(workout("t1")));
        awaitTask(store.saveTemplate(workout("t2")));
        EXPECT_EQ(idsOf(awaitTask(store.getTemplates())),
                  QStringList({QStringLiteral("t1"), QStringLiteral("t2")}));
        const QStringList errors = log.messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
        EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.message))) << errors[0].toStdString();
        // Without a marker, and with the file still there, a later run can try again.
        EXPECT_FALSE(awaitTask(database->read(IsMarked{})));
        EXPECT_TRUE(
            QFile::exists(folder.filePath(QStringLiteral("training_session_templates.json"))));
    }
}

TEST_F(SqliteTemplateRepositoryTest, UnknownTagsRefuseTheSaveAndLeaveTheStoredTemplate)
{
    addCatalogueTag("known");
    awaitTask(m_store.saveTemplate(workout("t1", {QStringLiteral("known")})));
    // Changes title and tags together, so a save that was carried out halfway would show in one of
    // them.
    TrainingSessionTemplate changed = workout("t1", {QStringLiteral("b"), QStringLiteral("a")});
    changed.title = QStringLiteral("Changed");

    try {
        awaitTask(m_store.saveTemplate(changed));
        ADD_FAILURE() << "the save went through";
    } catch (const PlanningStateError &error) {
        // reason() is the bare text, and what() puts "Bad state: " before it. The ids come sorted,
        // although they were passed as b, a.
        EXPECT_EQ(error.reason(), QStringLiteral("Template references unknown tag IDs: [a, b]"));
        EXPECT_STREQ(error.what(), "Bad state: Template references unknown tag IDs: [a, b]");
    }
    const auto stored = list();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].title, QStringLiteral("Workout t1"));
    // The old link survives as well, so the refusal came before the links were touched or undid
    // the change.
    EXPECT_EQ(stored[0].tagIds, std::vector<QString>{QStringLiteral("known")});
}

TEST_F(SqliteTemplateRepositoryTest, TagLinksAreDistinctSortedAndDeletedWithTheTemplate)
{
    addCatalogueTag("z");
    addCatalogueTag("a");
    // z, a, z is stored as two links and read back as a, z.
    awaitTask(m_store.saveTemplate(
        workout("t1", {QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("z")})));
    EXPECT_EQ(links().size(), 2U);
    EXPECT_EQ(list().at(0).tagIds,
              (std::vector<QString>{QStringLiteral("a"), QStringLiteral("z")}));
    // A link id joins template and tag, as in t1_a and t1_z, so the same pair has the same id
    // whenever it is saved.
    for (const TemplateTag &link : links())
        EXPECT_EQ(link.id, QStringLiteral("t1_") + link.abstractTagId);

    awaitTask(m_store.deleteTemplate(QStringLiteral("t1")));
    // An id that was never stored is ignored without an error.
    awaitTask(m_store.deleteTemplate(QStringLiteral("never stored")));
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(links().empty());
}

TEST_F(SqliteTemplateRepositoryTest, IdsDatesAndOrder)
{
    const auto sameDay = common::DateTime::local(2025, 2, 1, 8);
    // b is saved before a with the same date. The list puts a first, so ties are settled by id and
    // not by order of saving.
    awaitTask(m_store.saveTemplate(workout("b", {}, sameDay)));
    awaitTask(m_store.saveTemplate(workout("a", {}, sameDay)));
    awaitTask(m_store.saveTemplate(workout("early", {}, common::DateTime::local(2024, 1, 1))));
    // Taken one second early, because stored times lose their fraction and could otherwise seem to
    // lie before it.
    const auto before = common::DateTime::now().subtract(std::chrono::seconds(1));
    // The date of 2020 would put this template first. Since an empty id has its date replaced by
    // the current time, it is expected last.
    awaitTask(m_store.saveTemplate(workout("", {}, common::DateTime::local(2020, 1, 1))));

    const auto templates = list();
    ASSERT_EQ(templates.size(), 4U);
    // The generated id cannot be known beforehand, so only the first three are compared by name.
    EXPECT_EQ(idsOf(templates).mid(0, 3),
              QStringList({QStringLiteral("early"), QStringLiteral("a"), QStringLiteral("b")}));
    // An empty id gets a UUID and the creation date now; a given id keeps its date.
    EXPECT_EQ(templates[3].id.size(), 36);
    EXPECT_TRUE(templates[3].createdDate >= before);
    EXPECT_EQ(templates[1].createdDate, sameDay.toUtc());
    EXPECT_FALSE(templates[1].modifiedDate);

    // A first save leaves modifiedDate empty, and an update fills it in.
    awaitTask(m_store.updateTemplate(templates[1]));
    const auto updated = list();
    ASSERT_TRUE(updated[1].modifiedDate);
    EXPECT_TRUE(*updated[1].modifiedDate >= before);
}

TEST_F(SqliteTemplateRepositoryTest, EveryFieldComesBackAndOnlyIntervalsLinksAreFound)
{
    TrainingSessionTemplate full = workout("full");
    // The fields get values of their own, so a column that was lost or mixed up on the way would
    // show in the comparison below.
    full.description = QStringLiteral("Hard");
    full.totalTimePlanned = 1.25;
    full.distancePlanned = 12000;
    full.tssPlanned = 85;
    full.ifPlanned = 0.91;
    full.caloriesPlanned = 800;
    full.energyPlanned = 3300;
    full.elevationGainPlanned = 150;
    full.structureDisplayUnit = QStringLiteral("mile");
    full.garminWorkoutId = QStringLiteral("g1");
    full.integration =
        integrations::IntegrationMetadata{QStringLiteral("intervals"), QStringLiteral("99")};
    full.fileVersion = QStringLiteral("v2");
    full.updatedAt = common::DateTime::utc(2025, 3, 1, 6);
    // Parsing a small template is the short way to a repetition with a step inside it, and that
    // nested structure is then moved over.
    full.structure =
        TrainingSessionTemplate::fromMap(Json::parse(R"({"createdDate": 0, "structure": [
                             {"type": "repetition", "length": {"unit": "repetition", "value": 4},
                              "steps": [{"name": "Fast", "length": {"unit": "meter", "value": 400},
                                         "intensityTarget": {"unit": "pace", "value": 240}}],
                              "repeatCondition": {"type": "stepCount", "value": 4}}]})"))
            ->structure;
    awaitTask(m_store.saveTemplate(full));
    // Carries the same external id, 99, under another source. The lookup must pass it over and
    // return the intervals template.
    TrainingSessionTemplate elsewhere = workout("elsewhere");
    elsewhere.integration =
        integrations::IntegrationMetadata{QStringLiteral("garmin"), QStringLiteral("99")};
    awaitTask(m_store.saveTemplate(elsewhere));

    const auto found = awaitTask(m_store.getTemplateByIntegrationId(QStringLiteral("99")));
    ASSERT_TRUE(found);
    // Maps are compared because steps are held by pointer, and the map shows their content. The
    // expected copy has its creation date turned to UTC, the form in which the store returns it.
    EXPECT_EQ(found->toMap(), full.copyWith({.createdDate = full.createdDate.toUtc()}).toMap());
    EXPECT_FALSE(awaitTask(m_store.getTemplateByIntegrationId(QStringLiteral("98"))));
}

TEST_F(SqliteTemplateRepositoryTest, AStoredStepColumnNestsAtMostThirtyTwoLevels)
{
    // Decoded on the calling thread and on the worker pool alike.
    const auto pool = std::make_shared<runtime::WorkerPool>();
    SqliteTrainingSessionTemplateRepository pooled(m_database, m_folder.path(), pool);
    // A good template beside the one under test, which must be listed whatever happens to the
    // other.
    awaitTask(m_store.saveTemplate(workout("plain")));
    // Puts raw text in the step column, which the store would otherwise produce itself from real
    // steps. The upsert replaces the row "deep", so each case starts with just that row and
    // "plain".
    const auto storeWithColumn = [this](const QString &column) {
        TrainingTemplateEntity row =
            SqliteTrainingSessionTemplateRepository::toEntity(workout("deep"));
        row.structureJson = column;
        (void)awaitTask(
            m_database->upsert(database::TrainingTemplateEntitiesCompanion::wholeRow(row)));
    };

    // 32 levels are the most that may be read, and 33 the first that may not. Then come valid JSON
    // that is not a list, JSON that breaks off, and 200,000 nested brackets, which are balanced
    // and so not refused as incomplete text.
    const struct
    {
        QString column;
        bool readable;
    } cases[] = {
        {stepColumn(32), true},
        {stepColumn(33), false},
        {QStringLiteral("{\"not\": \"a list\"}"), false},
        {QStringLiteral("[{"), false},
        {QString(200'000, u'[') + QString(200'000, u']'), false},
    };

    for (const auto &c : cases) {
        // Cut to 40 characters because the last column is 400,000 characters long.
        SCOPED_TRACE(c.column.left(40).toStdString());
        storeWithColumn(c.column);
        // Both stores share the database, so each pass checks the same row on both ways of
        // decoding and expects the same answer.
        for (AbstractTrainingSessionTemplateRepository *store :
             std::initializer_list<AbstractTrainingSessionTemplateRepository *>{&m_store,
                                                                                &pooled}) {
            // A row the cap refuses is left out alone.
            const QString failure = failureOf(store->getTemplates());
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
            // A refused row makes the list shorter but does not make the call fail. Both templates
            // have the same date, so "deep" comes before "plain" by id.
            const QStringList expected =
                c.readable ? QStringList{QStringLiteral("deep"), QStringLiteral("plain")}
                           : QStringList{QStringLiteral("plain")};
            EXPECT_EQ(idsOf(awaitTask(store->getTemplates())), expected);
        }
    }
    EXPECT_TRUE(m_log.messages(LogLevel::Warning).join(u'\n').contains(u"Stored template deep"));
}

// A stored row of bad JSON among good ones: the good ones list, in the one-off read and in the
// stream, and the bad one is logged once with its id, however often it is read, and told once
// to the stream, which goes on following writes.
TEST_F(SqliteTemplateRepositoryTest, ARowThatCannotBeReadIsLeftOutAndLoggedOnce)
{
    // The dates put the bad row in the middle, so a read that stopped at it would lose good2.
    awaitTask(m_store.saveTemplate(workout("good1", {}, common::DateTime::local(2025, 1, 1))));
    awaitTask(m_store.saveTemplate(workout("bad", {}, common::DateTime::local(2025, 1, 2))));
    awaitTask(m_store.saveTemplate(workout("good2", {}, common::DateTime::local(2025, 1, 3))));
    (void)awaitTask(m_database->customStatement(
        QStringLiteral("UPDATE training_session_templates SET structure_json = '[{\"steps\": ' "
                       "WHERE id = 'bad'")));

    // By now the column of "bad" holds JSON that breaks off, written by SQL because a save through
    // the store would produce valid text.
    const QStringList good{QStringLiteral("good1"), QStringLiteral("good2")};
    EXPECT_EQ(idsOf(list()), good);
    // The second listing is there for the log: it reads the bad row again and must add no warning.
    EXPECT_EQ(idsOf(list()), good);

    // Both containers are filled by reference from the callbacks and are declared before the
    // handle, so they outlive it.
    std::vector<std::vector<TrainingSessionTemplate>> lists;
    QStringList told;
    const auto handle = m_store.templatesStream(
        [&lists](std::vector<TrainingSessionTemplate> templates) {
            lists.push_back(std::move(templates));
        },
        [&told](const QString &error) { told << error; });
    ASSERT_TRUE(waitFor([&] { return lists.size() == 1; }, 10s));
    EXPECT_EQ(idsOf(lists[0]), good);
    // A further write makes the stream load again, past the same bad row, which shows that being
    // told of the error did not end it.
    awaitTask(m_store.saveTemplate(workout("good3", {}, common::DateTime::local(2025, 1, 4))));
    ASSERT_TRUE(waitFor([&] { return lists.size() == 2; }, 10s));
    EXPECT_EQ(idsOf(lists[1]), good + QStringList{QStringLiteral("good3")});

    // Two lists were sent, but the error came with only one of them.
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(u"Stored template bad")) << told[0].toStdString();
    QStringList logged;
    // Keeps only warnings that mention the row. Two listings and two stream lists have read it by
    // now, and one line is expected.
    for (const QString &line : m_log.messages(LogLevel::Warning)) {
        if (line.contains(u"bad"))
            logged << line;
    }
    ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged[0].contains(u"stored row bad is left out")) << logged[0].toStdString();
}

TEST_F(SqliteTemplateRepositoryTest, UnchangedStepsAreSharedBetweenListingsAndChangedOnesReadAgain)
{
    TrainingSessionTemplate stored = workout("t1");
    auto step = std::make_shared<WorkoutStep>();
    step->length = {LengthUnit::second, 60};
    stored.structure = {step};
    awaitTask(m_store.saveTemplate(stored));
    const auto first = list();
    const auto second = list();
    ASSERT_EQ(second.at(0).structure.size(), 1U);
    // This compares pointers, not contents: both listings hold the very same step object, so the
    // unchanged column was not decoded into a new one.
    EXPECT_EQ(second[0].structure[0], first.at(0).structure[0]);

    auto longer = std::make_shared<WorkoutStep>();
    longer->length = {LengthUnit::second, 120};
    stored.structure = {longer};
    awaitTask(m_store.updateTemplate(stored));
    // The column now differs, so the steps have to be read again. Reusing the earlier ones would
    // still give 60.
    EXPECT_EQ(list().at(0).structure.at(0)->length.value, 120.0);
}

TEST_F(SqliteTemplateRepositoryTest, TheStreamEmitsAtOnceAndOncePerWriteOfEitherTable)
{
    addCatalogueTag("a");
    // In place before the stream opens, so opening it is the first use of the store and runs the
    // import.
    writeLegacy(R"([{"id": "t0", "createdDate": 0}])");
    std::vector<std::vector<TrainingSessionTemplate>> lists;
    const auto handle = m_store.templatesStream(
        [&lists](std::vector<TrainingSessionTemplate> templates) {
            lists.push_back(std::move(templates));
        },
        [](const QString &error) { ADD_FAILURE() << error.toStdString(); });
    // The first list holds the imported template; the import itself adds no second one.
    ASSERT_TRUE(waitFor([&] { return lists.size() == 1; }, 10s));
    EXPECT_EQ(idsOf(lists[0]), QStringList{QStringLiteral("t0")});
    // Each write is followed by a wait for its list, which ties every emission to one write and
    // keeps two writes from being merged.
    awaitTask(m_store.deleteTemplate(QStringLiteral("t0")));
    ASSERT_TRUE(waitFor([&] { return lists.size() == 2; }, 10s));
    EXPECT_TRUE(lists[1].empty());

    awaitTask(m_store.saveTemplate(workout("t1")));
    ASSERT_TRUE(waitFor([&] { return lists.size() == 3; }, 10s));
    EXPECT_EQ(idsOf(lists[2]), QStringList{QStringLiteral("t1")});

    // A write of another table only does not reload; a link written alone does.
    addCatalogueTag("b");
    (void)awaitTask(m_database->insert(TemplateTag{.id = QStringLiteral("t1_a"),
                                                   .templateId = QStringLiteral("t1"),
                                                   .abstractTagId = QStringLiteral("a"),
                                                   .createdDate = common::DateTime::now()}));
    // The list that arrives must already hold the link. If adding tag b had caused a reload, the
    // fourth list could be one of t1 without tags, and the next check would fail.
    ASSERT_TRUE(waitFor([&] { return lists.size() == 4; }, 10s));
    EXPECT_EQ(lists[3].at(0).tagIds, std::vector<QString>{QStringLiteral("a")});

    // Removes the template and its link, so both watched tables change, and still one list is
    // expected.
    awaitTask(m_store.deleteTemplate(QStringLiteral("t1")));
    ASSERT_TRUE(waitFor([&] { return lists.size() == 5; }, 10s));
    EXPECT_TRUE(lists[4].empty());
    // Lets events that are already queued run, so that a surplus list would be counted by the last
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(lists.size(), 5U);
}

} // namespace
} // namespace tavrolo::planning
