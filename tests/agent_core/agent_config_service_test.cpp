/*
 * Drives the agent configuration service through its sources of a document (built-in defaults, a
 * cache file, a GET to a backend) and checks which document it then holds, what it logs and what
 * it leaves in the cache file. A ServiceFixture gives a test its own folder, fake backend, log
 * list and service; the test sets the backend's next answer, fetches, then inspects the state. The
 * last two tests also register the service and the tool catalogue in the shared ServiceRegistry,
 * since the catalogue finds the current document there, and remove them at the end.
 */
#include "agent_core/agent_config_service.h"

#include "agent_core/local_tool_registry.h"
#include "agent_core/tool_aliases.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <variant>

using namespace tavrolo::agent_core;
using nlohmann::ordered_json;
using tavrolo::runtime::ServiceRegistry;
using tavrolo::testing::awaitTask;

namespace {

/// What the fake backend does with the next GET: answer with a value or fail.
using Answer = std::variant<ordered_json, std::exception_ptr>;

// Shared between the fixture and the fetch callback, so a test can change the answer after the
// service has been wired and read the recorded requests afterwards.
struct FakeBackend
{
    // Copied for an answer, not used up: later fetches get the same one until a test assigns
    // another.
    Answer next = ordered_json::object();
    std::vector<QMap<QString, QString>> headersSeen;
    std::vector<QString> pathsSeen;
};

// The arguments are taken by value because a coroutine may outlive the call that started it;
// references could dangle by the time the body runs.
QCoro::Task<ordered_json>
answerFrom(std::shared_ptr<FakeBackend> backend, QString path, QMap<QString, QString> headers)
{
    // Recorded before the answer is chosen, so a request that ends in an exception is listed too.
    backend->pathsSeen.push_back(path);
    backend->headersSeen.push_back(headers);
    // The co_return below makes this a coroutine, so the exception is stored in the task and
    // reaches whoever awaits it instead of leaving the call itself.
    if (const auto *error = std::get_if<std::exception_ptr>(&backend->next))
        std::rethrow_exception(*error);
    ordered_json answer = std::get<ordered_json>(backend->next);
    co_return answer;
}

// Built from the defaults so that the reader accepts it; only the version and the aliases differ.
// An alias entry maps the current name to the old one, here metric_query to query_v1.
ordered_json fetchedDocument(const char *version)
{
    ordered_json document = AgentConfig::defaults().toJson();
    document["version"] = version;
    document["tools"]["aliases"] = {{"metric_query", "query_v1"}};
    return document;
}

/// A service wired to a fake backend, a cache file in a temporary folder and a log list.
struct ServiceFixture
{
    // Removes the folder and the cache file in it when the fixture goes, so tests do not see one
    // another's cache.
    QTemporaryDir folder;
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<LocalToolRegistry> catalogue = std::make_shared<LocalToolRegistry>();
    std::shared_ptr<AgentConfigService> service = std::make_shared<AgentConfigService>(catalogue);
    QStringList logs;

    ServiceFixture()
    {
        // The path is worked out here and captured as a value, and the backend as a shared
        // pointer. The log callback captures the fixture itself, so the fixture has to stay at the
        // same address and outlive any call into the service.
        service->initialize([path = cachePath()] { return path; },
                            [backend = backend](QString path, QMap<QString, QString> headers) {
                                return answerFrom(backend, std::move(path), std::move(headers));
                            },
                            [this](const QString &line) { logs.append(line); });
    }

    [[nodiscard]] QString cachePath() const { return folder.filePath("agent_config_cache.json"); }

    void writeCache(const QByteArray &bytes) const
    {
        QFile file(cachePath());
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with the file unwritten.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The destructor of QFile flushes and closes the file on return, so the service reads the
        // complete bytes afterwards.
        file.write(bytes);
    }

    // Gives empty bytes when the file cannot be opened, so a missing file and an empty one look
    // the same to the caller.
    [[nodiscard]] QByteArray cacheBytes() const
    {
        QFile file(cachePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Waits for the task to finish. An exception raised inside the fetch comes out of this call,
    // which FailedFetchesChangeNothing relies on.
    AgentConfigFetchResult fetch() { return awaitTask(service->fetchConfig()); }
};

QByteArray documentNested(int depth)
{
    // A valid document with an extra key whose arrays bring its nesting to `depth` levels.
    QByteArray inner = "0";
    // The enclosing object is the first level, hence one array fewer than depth: for 3 the value
    // is [[0]], which makes object, array, array.
    for (int i = 0; i < depth - 1; ++i)
        inner = "[" + inner + "]";
    ordered_json document = AgentConfig::defaults().toJson();
    std::string text = document.dump();
    // Position 1 is just behind the opening brace. The trailing comma is valid only because the
    // default document already has members to follow it.
    text.insert(1, "\"deep\":" + inner.toStdString() + ",");
    return QByteArray::fromStdString(text);
}

} // namespace

TEST(AgentConfigService, NothingHeldBeforeALoad)
{
    ServiceFixture fixture;
    EXPECT_FALSE(fixture.service->hasConfig());
    // Caught by hand because the message is checked as well as the type; EXPECT_THROW would look
    // at the type alone.
    try {
        (void)fixture.service->config();
        ADD_FAILURE() << "no document should be readable";
    } catch (const AgentConfigNotAvailableException &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("AgentConfigNotAvailableException: Config not available. Call "
                                 "fetchConfig() or loadBundledDefaults() first."));
    }

    // Without initialize() there is no path and no backend: loading reports false, while fetching
    // throws the same exception as reading a document that is not there.
    AgentConfigService unwired;
    EXPECT_FALSE(unwired.loadFromCache());
    auto shared = std::make_shared<AgentConfigService>();
    EXPECT_THROW(awaitTask(shared->fetchConfig()), AgentConfigNotAvailableException);
    EXPECT_EQ(toString(AgentConfigFetchResult::serverError),
              QStringLiteral("AgentConfigFetchResult.serverError"));
}

TEST(AgentConfigService, CacheFileLoads)
{
    ServiceFixture fixture;
    EXPECT_FALSE(fixture.service->loadFromCache());
    EXPECT_EQ(fixture.logs.last(), QStringLiteral("No cache file found"));

    fixture.writeCache(QByteArray::fromStdString(fetchedDocument("cached-3").dump()));
    ASSERT_TRUE(fixture.service->loadFromCache());
    EXPECT_EQ(fixture.service->config().version, QStringLiteral("cached-3"));
    EXPECT_TRUE(fixture.service->lastLoadTime().has_value());
    EXPECT_EQ(fixture.logs.last(), QStringLiteral("Loaded config from cache version cached-3"));

    // The defaults replace a loaded document and also clear the load time, so a set time means
    // that the current document came from the cache or a fetch.
    fixture.service->loadBundledDefaults();
    EXPECT_EQ(fixture.service->config().version, QStringLiteral("baked-in-defaults"));
    EXPECT_FALSE(fixture.service->lastLoadTime().has_value());
}

TEST(AgentConfigService, UnreadableCacheFilesLeaveTheStateAsItWas)
{
    ordered_json noRules = AgentConfig::defaults().toJson();
    noRules.erase("confirmationRules");
    // Leading spaces are legal JSON and the document behind them is valid, so size is the reason
    // for refusal: 1 << 20 is 1,048,576 bytes of spaces before the first brace.
    const QByteArray tooLarge = QByteArray(1 << 20, ' ') + documentNested(3);

    const struct
    {
        const char *why;
        QByteArray bytes;
    } cases[] = {
        {"invalid JSON", "{\"version\": "},
        {"a list", "[]"},
        {"a rejected document", QByteArray::fromStdString(noRules.dump())},
        {"nested 65 levels", documentNested(65)},
        {"over 1 MiB", tooLarge},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // A new fixture for each case: hasConfig() can then be false only if this very load
        // installed nothing.
        ServiceFixture fixture;
        fixture.writeCache(c.bytes);
        EXPECT_FALSE(fixture.service->loadFromCache());
        EXPECT_FALSE(fixture.service->hasConfig());
        // Only the beginning is compared, since the rest of the line depends on the cause.
        EXPECT_TRUE(fixture.logs.last().startsWith(QStringLiteral("Failed to load from cache - ")))
            << fixture.logs.last().toStdString();
    }

    // Just inside the depth cap the same document loads.
    ServiceFixture fixture;
    // 63 arrays inside the object make 64 levels, the deepest that is accepted; the table above
    // has the first refused depth, 65.
    fixture.writeCache(documentNested(64));
    EXPECT_TRUE(fixture.service->loadFromCache());
}

TEST(AgentConfigService, FetchedDocumentReplacesTheCurrentOneAndTheCache)
{
    ServiceFixture fixture;
    fixture.service->loadBundledDefaults();
    fixture.backend->next = fetchedDocument("remote-9");

    EXPECT_EQ(fixture.fetch(), AgentConfigFetchResult::updated);
    EXPECT_EQ(fixture.service->config().version, QStringLiteral("remote-9"));
    EXPECT_TRUE(fixture.service->lastLoadTime().has_value());
    ASSERT_EQ(fixture.backend->pathsSeen.size(), 1u);
    EXPECT_EQ(fixture.backend->pathsSeen[0], QStringLiteral("/api/agent-config"));
    // Nothing is remembered between fetches, so none is conditional.
    const QMap<QString, QString> onlyAccept{
        {QStringLiteral("Accept"), QStringLiteral("application/json")}};
    // The whole map is compared, so an additional header of any kind would fail the test, not just
    // a wrong Accept.
    EXPECT_EQ(fixture.backend->headersSeen[0], onlyAccept);
    EXPECT_EQ(fixture.fetch(), AgentConfigFetchResult::updated);
    EXPECT_EQ(fixture.backend->headersSeen[1], onlyAccept);

    // The cache holds the compact written form of the parsed document, byte for byte, so it must
    // match what toJson() gives for the document now held.
    EXPECT_EQ(fixture.cacheBytes(),
              QByteArray::fromStdString(fixture.service->config().toJson().dump()));
    EXPECT_TRUE(fixture.logs.contains(QStringLiteral("Saved to cache file")));
    EXPECT_EQ(fixture.logs.last(), QStringLiteral("Fetched config version remote-9"));

    // A new service reading that cache comes up with the fetched document.
    ServiceFixture restarted;
    restarted.writeCache(fixture.cacheBytes());
    ASSERT_TRUE(restarted.service->loadFromCache());
    EXPECT_EQ(restarted.service->config(), fixture.service->config());
}

TEST(AgentConfigService, StatusAnswersKeepTheDocumentAndTheCache)
{
    // The status is JSON, not an int, so that text can stand in for a number. Codes with a meaning
    // of their own get their own message; 302 and the text fall through to the general one but
    // still count as clientError.
    const struct
    {
        ordered_json status;
        AgentConfigFetchResult result;
        const char *log;
    } cases[] = {
        {304, AgentConfigFetchResult::notModified, "Config not modified (304)"},
        {401,
         AgentConfigFetchResult::authError,
         "Config fetch unauthorized (HTTP 401); keeping cache"},
        {403,
         AgentConfigFetchResult::authError,
         "Config fetch unauthorized (HTTP 403); keeping cache"},
        {429,
         AgentConfigFetchResult::rateLimited,
         "Config fetch rate-limited (HTTP 429); keeping cache"},
        {503,
         AgentConfigFetchResult::serverError,
         "Config fetch server error (HTTP 503); keeping cache"},
        {404,
         AgentConfigFetchResult::clientError,
         "Config fetch client error (HTTP 404); keeping cache"},
        {"teapot",
         AgentConfigFetchResult::clientError,
         "Config fetch returned HTTP teapot; keeping cached config"},
        {302,
         AgentConfigFetchResult::clientError,
         "Config fetch returned HTTP 302; keeping cached config"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.log);
        ServiceFixture fixture;
        // A document is loaded first so that keeping it can be observed: both the version held and
        // the bytes on disk have to be the same after the fetch.
        fixture.writeCache(QByteArray::fromStdString(fetchedDocument("cached-1").dump()));
        ASSERT_TRUE(fixture.service->loadFromCache());
        const QByteArray before = fixture.cacheBytes();
        // The backend reports a status as an ordinary answer, an object such as {"__statusCode":
        // 304}, and does not throw for it. The service has to recognise that member before it
        // tries to read the answer as a document.
        fixture.backend->next = ordered_json{{"__statusCode", c.status}};
        EXPECT_EQ(fixture.fetch(), c.result);
        EXPECT_EQ(fixture.logs.last(), QString::fromUtf8(c.log));
        EXPECT_EQ(fixture.service->config().version, QStringLiteral("cached-1"));
        EXPECT_EQ(fixture.cacheBytes(), before);
    }
}

TEST(AgentConfigService, FailedFetchesChangeNothing)
{
    ordered_json noVersion = fetchedDocument("x");
    noVersion.erase("version");
    ordered_json tooDeep = fetchedDocument("deep");
    // Follows a pointer down the document: each round puts a one-element array in place and steps
    // into that element. 70 arrays inside the object make 71 levels. No key is added to the outer
    // object meanwhile, which could move its members and leave the pointer dangling.
    ordered_json *level = &tooDeep["deep"];
    for (int i = 0; i < 70; ++i) {
        *level = ordered_json::array({nullptr});
        level = &(*level)[0];
    }

    // Cases with raised set let the exception through to the caller and never read log, hence the
    // nullptr there. Transport errors are turned into networkError instead, with a log prefix
    // chosen by their kind: connection gives "Network error", protocol gives "HTTP error". A plain
    // runtime_error is passed on even though its text mentions a status.
    const struct
    {
        const char *why;
        Answer answer;
        bool raised;
        const char *log;
    } cases[] = {
        {"a 200 without version", noVersion, true, nullptr},
        {"a document nested too deep", tooDeep, true, nullptr},
        {"a refused connection",
         std::make_exception_ptr(AgentConfigTransportError(
             AgentConfigTransportError::Kind::connection, QStringLiteral("refused"))),
         false,
         "Network error - refused"},
        {"a broken answer",
         std::make_exception_ptr(AgentConfigTransportError(
             AgentConfigTransportError::Kind::protocol, QStringLiteral("bad chunk"))),
         false,
         "HTTP error - bad chunk"},
        {"an error of the backend client",
         std::make_exception_ptr(std::runtime_error("HTTP 503")),
         true,
         nullptr},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        ServiceFixture fixture;
        fixture.writeCache(QByteArray::fromStdString(fetchedDocument("cached-1").dump()));
        ASSERT_TRUE(fixture.service->loadFromCache());
        const QByteArray before = fixture.cacheBytes();
        fixture.backend->next = c.answer;
        if (c.raised) {
            EXPECT_ANY_THROW(fixture.fetch());
        } else {
            EXPECT_EQ(fixture.fetch(), AgentConfigFetchResult::networkError);
            EXPECT_EQ(fixture.logs.last(), QString::fromUtf8(c.log));
        }
        EXPECT_EQ(fixture.service->config().version, QStringLiteral("cached-1"));
        EXPECT_EQ(fixture.cacheBytes(), before);
    }
}

TEST(AgentConfigService, UnwritableCacheStillInstallsTheFetchedDocument)
{
    ServiceFixture fixture;
    // A directory in place of the cache file makes opening it for writing fail, without depending
    // on the permissions of the user running the tests.
    ASSERT_TRUE(QDir(fixture.folder.path()).mkdir("agent_config_cache.json"));
    fixture.backend->next = fetchedDocument("remote-2");
    EXPECT_EQ(fixture.fetch(), AgentConfigFetchResult::updated);
    EXPECT_EQ(fixture.service->config().version, QStringLiteral("remote-2"));
    // Searched for in the whole log, because the failure to save does not end the fetch and other
    // lines may follow.
    EXPECT_TRUE(std::any_of(fixture.logs.begin(), fixture.logs.end(), [](const QString &line) {
        return line.startsWith(QStringLiteral("Failed to save to cache - "));
    }));
}

namespace {

/// The service and the catalogue registered as the application does, removed afterwards.
struct RegisteredService
{
    ServiceFixture fixture;

    RegisteredService()
    {
        // The registry holds shared pointers and finds them by type, so entries left behind would
        // be seen by later tests and keep a service alive whose log callback points into a
        // destroyed fixture.
        ServiceRegistry::instance().put(fixture.service);
        ServiceRegistry::instance().put(fixture.catalogue);
    }

    // Runs before the fixture member is destroyed. It removes by type, so it also clears a service
    // that a test has put in place of the first one.
    ~RegisteredService()
    {
        ServiceRegistry::instance().remove<AgentConfigService>();
        ServiceRegistry::instance().remove<LocalToolRegistry>();
    }
};

// Keeps the catalogue's own order, which the tests compare. The call is not a pure read: the first
// one builds the list that the catalogue then holds on to.
QStringList catalogueNames(LocalToolRegistry &catalogue)
{
    QStringList names;
    for (const MCPTool &tool : catalogue.getAllTools())
        names.append(tool.name);
    return names;
}

} // namespace

TEST(AgentConfigService, CatalogueFollowsTheCurrentDocumentOnceItsCacheIsDropped)
{
    RegisteredService registered;
    ServiceFixture &fixture = registered.fixture;
    fixture.service->loadBundledDefaults();
    // Also makes the catalogue build its list before the fetch, so the changed counts below show
    // that the fetch dropped it. The 32 names include copies made for the built-in aliases;
    // without those copies 27 remain.
    EXPECT_EQ(catalogueNames(*fixture.catalogue).size(), 32);

    // The configured aliases replace the built-in ones completely.
    fixture.backend->next = fetchedDocument("aliases");
    ASSERT_EQ(fixture.fetch(), AgentConfigFetchResult::updated);
    EXPECT_EQ(toolDeprecatedAliases(),
              (ToolAliasMap{{QStringLiteral("metric_query"), QStringLiteral("query_v1")}}));
    // The built-in entry for untag went with the rest of the built-in map, so the name now stands
    // for itself and is open to the model again.
    EXPECT_EQ(toCanonicalToolName(QStringLiteral("untag")), QStringLiteral("untag"));
    EXPECT_EQ(toCanonicalToolName(QStringLiteral("query_v1")), QStringLiteral("metric_query"));
    EXPECT_EQ(wrapperNamesFor(QStringLiteral("metric_query")),
              (QStringList{QStringLiteral("metric_query"), QStringLiteral("query_v1")}));
    EXPECT_TRUE(isModelFacingTool(QStringLiteral("untag")));
    EXPECT_FALSE(isModelFacingTool(QStringLiteral("query_v1")));
    // No tool is named query_v1, so nothing is copied.
    EXPECT_EQ(catalogueNames(*fixture.catalogue).size(), 27);

    // Configured schemas without get_skill still offer it, after them; a hidden copy target is
    // in the catalogue but not for the model.
    ordered_json own = fetchedDocument("own-tools");
    // The first schema is deliberately loose: a list in place of the properties reads as no
    // properties, and the number 1 under required becomes the text "1".
    own["tools"]["schemas"] = ordered_json::parse(R"([
        {"name": "old_query", "description": "Old", "parameters": {"properties": [], "required": [1]}},
        {"name": "run_code", "description": "Code", "parameters": {"properties": {"code": {"type": "string"}}}}
    ])");
    // Here the old name does exist as a tool, so metric_query is added as a copy of old_query. The
    // copy comes last, at index 3, and carries the description "Old".
    own["tools"]["aliases"] = {{"metric_query", "old_query"}};
    own["tools"]["hiddenTools"] = {"metric_query"};
    fixture.backend->next = own;
    ASSERT_EQ(fixture.fetch(), AgentConfigFetchResult::updated);
    const std::vector<MCPTool> tools = fixture.catalogue->getAllTools();
    EXPECT_EQ(catalogueNames(*fixture.catalogue),
              (QStringList{QStringLiteral("old_query"),
                           QStringLiteral("run_code"),
                           QStringLiteral("get_skill"),
                           QStringLiteral("metric_query")}));
    EXPECT_TRUE(tools[0].inputSchema.properties.empty());
    EXPECT_EQ(tools[0].inputSchema.required, QStringList{QStringLiteral("1")});
    EXPECT_EQ(tools[3].description, QStringLiteral("Old"));
    EXPECT_FALSE(isModelFacingTool(QStringLiteral("metric_query")));
    // Not in the configured catalogue, yet true: the check goes by aliases and hidden names, not
    // by whether a tool of that name is offered.
    EXPECT_TRUE(isModelFacingTool(QStringLiteral("show_widget")));
}

TEST(AgentConfigService, ConfiguredAliasesShowInTheCatalogueOnlyAfterInvalidation)
{
    RegisteredService registered;
    LocalToolRegistry &catalogue = *registered.fixture.catalogue;
    // This first call fills the catalogue from the built-in aliases, which is the state that has
    // to survive the swap of services.
    EXPECT_TRUE(catalogueNames(catalogue).contains(QStringLiteral("remove_tag")));

    // Installed behind the service's back: the catalogue keeps what it built.
    ordered_json renamed = fetchedDocument("renamed");
    renamed["tools"]["aliases"] = {{"tag_remove", "untag"}};
    registered.fixture.writeCache(QByteArray::fromStdString(renamed.dump()));
    // Made without a catalogue, so loading a document through it cannot invalidate the one under
    // test. The empty callbacks are enough because it neither fetches nor needs a log.
    auto detached = std::make_shared<AgentConfigService>();
    detached->initialize([path = registered.fixture.cachePath()] { return path; }, {}, {});
    ASSERT_TRUE(detached->loadFromCache());
    ServiceRegistry::instance().remove<AgentConfigService>();
    ServiceRegistry::instance().put(detached);

    EXPECT_TRUE(catalogueNames(catalogue).contains(QStringLiteral("remove_tag")));
    EXPECT_FALSE(catalogueNames(catalogue).contains(QStringLiteral("tag_remove")));
    // The next call builds the list afresh from the service registered at that time, so tag_remove
    // appears and remove_tag goes with the built-in aliases.
    catalogue.invalidateCache();
    EXPECT_TRUE(catalogueNames(catalogue).contains(QStringLiteral("tag_remove")));
    EXPECT_FALSE(catalogueNames(catalogue).contains(QStringLiteral("remove_tag")));
}
