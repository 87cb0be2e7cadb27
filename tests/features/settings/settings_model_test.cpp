#include "features/settings/settings_model.h"

#include "support/json_object_keys.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tavrolo::settings {
namespace {

using Json = nlohmann::ordered_json;
using tavrolo::testing::keysOf;

TEST(SettingsModelTest, AnEmptyDocumentReadsAsEveryDefault)
{
    const SettingsModel model = SettingsModel::fromJson(QStringLiteral("{}"));
    EXPECT_EQ(model, SettingsModel::defaults());
    EXPECT_EQ(model.storageLocation(), StorageLocation::defaultLocation);
    EXPECT_FALSE(model.customDirectoryPath());
    EXPECT_FALSE(model.httpServer().enabled);
    EXPECT_EQ(model.httpServer().port, 19001);
    EXPECT_FALSE(model.httpServer().username);
    EXPECT_FALSE(model.httpServer().password);
    EXPECT_FALSE(model.openRouteService().enabled);
    EXPECT_EQ(model.openRouteService().apiKey, QString());
    EXPECT_EQ(model.openRouteService().baseUrl, QStringLiteral("https://api.openrouteservice.org"));
    EXPECT_FALSE(model.iCloudBackupEnabled());
    EXPECT_EQ(model.backupFrequency(), ICloudBackupFrequency::afterSync);
    EXPECT_EQ(model.backupLocation(), BackupLocation::none);
    EXPECT_FALSE(model.lastICloudBackup() || model.lastICloudRestore() || model.lastCloudBackup());
    EXPECT_FALSE(model.hasSeenWelcomeDialog());
    EXPECT_FALSE(model.allowAiToolCallsByDefault());
    EXPECT_TRUE(model.aiFeaturesEnabled());
    EXPECT_EQ(model.localAgent(), LocalAgentSettings{});
    EXPECT_EQ(model.localAgent().provider, LocalAgentProviderType::tavroloBackend);
    EXPECT_EQ(model.localAgentModel(), QStringLiteral("auto"));
    EXPECT_EQ(model.localAgentContextSize(), 16384);
    EXPECT_THROW((void)SettingsModel::fromJson(QStringLiteral("[1]")), std::invalid_argument);
    EXPECT_THROW((void)SettingsModel::fromJson(QStringLiteral("{not json")), std::invalid_argument);
}

TEST(SettingsModelTest, TheDocumentWritesEveryKeyInOrderWithoutItsSecrets)
{
    HttpServerSettings server;
    server.password = QStringLiteral("pw-secret");
    OpenRouteServiceSettings routing;
    routing.apiKey = QStringLiteral("ors-secret");
    LocalAgentSettings agent;
    agent.apiKey = QStringLiteral("llm-secret");
    const Json map =
        SettingsModel::defaults()
            .copyWith({.httpServer = server, .openRouteService = routing, .localAgent = agent})
            .toMap();
    EXPECT_EQ(keysOf(map),
              (std::vector<std::string>{"storageLocation",
                                        "customDirectoryPath",
                                        "customDirectoryBookmark",
                                        "customLLMUrl",
                                        "httpServer",
                                        "openRouteService",
                                        "iCloudBackupEnabled",
                                        "backupFrequency",
                                        "lastICloudBackup",
                                        "lastICloudRestore",
                                        "backupLocation",
                                        "lastCloudBackup",
                                        "hasSeenWelcomeDialog",
                                        "allowAiToolCallsByDefault",
                                        "aiFeaturesEnabled",
                                        "localAgent"}));
    EXPECT_EQ(map["storageLocation"], "StorageLocation.defaultLocation");
    EXPECT_EQ(map["backupFrequency"], "ICloudBackupFrequency.afterSync");
    EXPECT_EQ(map["backupLocation"], "BackupLocation.none");
    for (const char *key : {"customDirectoryPath", "lastICloudBackup", "lastCloudBackup"})
        EXPECT_TRUE(map[key].is_null()) << key;
    EXPECT_EQ(map["httpServer"],
              (Json{{"enabled", false}, {"port", 19001}, {"username", nullptr}}));
    EXPECT_EQ(map["openRouteService"],
              (Json{{"enabled", false}, {"baseUrl", "https://api.openrouteservice.org"}}));
    EXPECT_EQ(keysOf(map["localAgent"]),
              (std::vector<std::string>{"enabled",
                                        "provider",
                                        "baseUrl",
                                        "model",
                                        "contextSize",
                                        "modelPath",
                                        "modelPathBookmark",
                                        "useBundledModel",
                                        "bundledModelId",
                                        "lastApiProvider",
                                        "savedApiProviders",
                                        "skillEnabledOverrides",
                                        "customInstructions"}));
    const std::string text = map.dump();
    for (const char *secret : {"pw-secret", "ors-secret", "llm-secret", "password", "apiKey"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

// One wrongly typed key, or an enum text that names nothing, reads as that key's default with
// one warning; "aiFeaturesEnabled" and the port, stored beside it, keep their values.
TEST(SettingsModelTest, OneBadKeyReadsAsItsOwnDefaultAndTheOthersKeepTheirs)
{
    struct Case
    {
        const char *name;
        Json bad;
        int warnings;
        std::function<bool(const SettingsModel &)> holds;
    };

    const auto defaultStorage = [](const SettingsModel &m) {
        return m.storageLocation() == StorageLocation::defaultLocation;
    };
    const Case cases[] = {
        {"empty storage location", {{"storageLocation", ""}}, 1, defaultStorage},
        {"unknown storage location", {{"storageLocation", "moon"}}, 1, defaultStorage},
        {"storage location as a number", {{"storageLocation", 1}}, 1, defaultStorage},
        {"unknown frequency",
         {{"backupFrequency", "weekly"}},
         1,
         [](const SettingsModel &m) {
             return m.backupFrequency() == ICloudBackupFrequency::afterSync;
         }},
        {"unknown backup location falls back as specified",
         {{"backupLocation", "moon"}},
         0,
         [](const SettingsModel &m) { return m.backupLocation() == BackupLocation::none; }},
        {"welcome flag as text",
         {{"hasSeenWelcomeDialog", "yes"}},
         1,
         [](const SettingsModel &m) { return !m.hasSeenWelcomeDialog(); }},
        {"a time that is no date-time",
         {{"lastICloudBackup", "yesterday"}},
         0,
         [](const SettingsModel &m) { return !m.lastICloudBackup(); }},
        {"a time as a number",
         {{"lastICloudRestore", 1700000000}},
         1,
         [](const SettingsModel &m) { return !m.lastICloudRestore(); }},
        {"path as a number",
         {{"customDirectoryPath", 4}},
         1,
         [](const SettingsModel &m) { return !m.customDirectoryPath(); }},
        {"routing as a list",
         {{"openRouteService", Json::array()}},
         1,
         [](const SettingsModel &m) { return m.openRouteService() == OpenRouteServiceSettings{}; }},
        {"agent's context size as text",
         {{"localAgent", {{"contextSize", "4096"}, {"model", "small"}}}},
         1,
         [](const SettingsModel &m) {
             return m.localAgentContextSize() == 16384 && m.localAgentModel() == "small";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tavrolo::testing::LogCapture log;
        Json document{{"httpServer", {{"port", 20000}}}, {"aiFeaturesEnabled", false}};
        document.update(c.bad);
        const SettingsModel model = SettingsModel::fromMap(document);
        EXPECT_TRUE(c.holds(model));
        EXPECT_EQ(model.httpServerPort(), 20000);
        EXPECT_FALSE(model.aiFeaturesEnabled());
        const QStringList warnings = log.messages(logging::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), c.warnings);
        if (c.warnings == 1) {
            EXPECT_TRUE(warnings[0].contains(QString::fromStdString(c.bad.begin().key())));
        }
    }
}

TEST(SettingsModelTest, AWronglyTypedPortWarnsAndKeepsTheRestOfItsObject)
{
    tavrolo::testing::LogCapture log;
    const SettingsModel model = SettingsModel::fromMap(
        Json{{"httpServer", {{"enabled", true}, {"port", "19002"}, {"username", "me"}}}});
    EXPECT_EQ(model.httpServer().port, 19001);
    EXPECT_TRUE(model.httpServer().enabled);
    EXPECT_EQ(model.httpServer().username, QStringLiteral("me"));
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList{QStringLiteral(
                  "Settings: \"httpServer.port\" holds a value of the wrong type; its default "
                  "is used")});
}

TEST(SettingsModelTest, EnumsReadByTheirFullOrShortName)
{
    for (const char *text : {"custom", "StorageLocation.custom", "Anything.custom"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SettingsModel::fromMap(Json{{"storageLocation", text}}).storageLocation(),
                  StorageLocation::custom);
    }
    EXPECT_EQ(SettingsModel::fromMap(Json{{"backupFrequency", "ICloudBackupFrequency.daily"}})
                  .backupFrequency(),
              ICloudBackupFrequency::daily);
    EXPECT_EQ(SettingsModel::fromMap(Json{{"backupLocation", "iCloud"}}).backupLocation(),
              BackupLocation::iCloud);
}

TEST(SettingsModelTest, TheBackupLocationFollowsTheStorageLocation)
{
    const SettingsModel cloud = SettingsModel::fromMap(
        Json{{"storageLocation", "iCloudDrive"}, {"backupLocation", "none"}});
    EXPECT_EQ(cloud.normalizedCloudLocationSettings().backupLocation(), BackupLocation::iCloud);
    const SettingsModel local = SettingsModel::fromMap(
        Json{{"storageLocation", "defaultLocation"}, {"backupLocation", "iCloud"}});
    const SettingsModel normalized = local.normalizedCloudLocationSettings();
    EXPECT_EQ(normalized.backupLocation(), BackupLocation::none);
    EXPECT_EQ(normalized, local.copyWith({.backupLocation = BackupLocation::none}));
    EXPECT_EQ(normalized.normalizedCloudLocationSettings(), normalized);
}

TEST(SettingsModelTest, StoredSecretsAreReadButNeverWrittenBack)
{
    const SettingsModel model =
        SettingsModel::fromMap(Json{{"httpServer", {{"enabled", true}, {"password", "pw"}}},
                                    {"openRouteService", {{"enabled", true}, {"apiKey", "key"}}}});
    EXPECT_EQ(model.httpServer().password, QStringLiteral("pw"));
    EXPECT_EQ(model.openRouteService().apiKey, QStringLiteral("key"));
    const Json map = model.toMap();
    EXPECT_FALSE(map["httpServer"].contains("password"));
    EXPECT_FALSE(map["openRouteService"].contains("apiKey"));
}

TEST(SettingsModelTest, KeysOfANewerBuildAreKeptAfterTheKnownOnes)
{
    const Json stored{{"futureKey", 3},
                      {"httpServer", {{"port", 19500}, {"tls", true}}},
                      {"localAgent", {{"temperature", 0.5}}},
                      {"aiFeaturesEnabled", false}};
    const SettingsModel model = SettingsModel::fromMap(stored);
    const Json map = model.toMap();
    EXPECT_EQ(keysOf(map).back(), "futureKey");
    EXPECT_EQ(map.value("futureKey", 0), 3);
    EXPECT_EQ(map["httpServer"]["tls"], true);
    EXPECT_EQ(map["localAgent"]["temperature"], 0.5);
    // The kept keys take no part in equality, and a copy keeps them.
    EXPECT_EQ(model,
              SettingsModel::fromMap(
                  Json{{"httpServer", {{"port", 19500}}}, {"aiFeaturesEnabled", false}}));
    EXPECT_EQ(model.withHasSeenWelcomeDialog(true).toMap()["futureKey"], 3);
}

TEST(SettingsModelTest, AFullModelReadsBackFromItsMapForm)
{
    HttpServerSettings server{true, 19555, QStringLiteral("me"), std::nullopt};
    LocalAgentSettings agent;
    agent.enabled = true;
    agent.provider = LocalAgentProviderType::anthropic;
    agent.modelPathBookmark = QStringLiteral("bm");
    agent.lastApiProvider = ApiProviderConfig{QStringLiteral("https://a"),
                                              QStringLiteral("m"),
                                              LocalAgentProviderType::anthropic,
                                              200000};
    SavedApiProviderConfig saved;
    saved.id = QStringLiteral("s1");
    saved.name = QStringLiteral("Mine");
    saved.baseUrl = QStringLiteral("http://localhost:1234");
    agent.savedApiProviders = {saved};
    agent.skillEnabledOverrides = {{QStringLiteral("sleep-analysis"), false}};
    agent.customInstructions = QStringLiteral("Be brief");
    const SettingsModel model = SettingsModel::defaults().copyWith({
        .storageLocation = StorageLocation::custom,
        .customDirectoryPath = QStringLiteral("/data/t"),
        .customDirectoryBookmark = QStringLiteral("bookmark"),
        .customLLMUrl = QStringLiteral("http://llm"),
        .httpServer = server,
        .iCloudBackupEnabled = true,
        .backupFrequency = ICloudBackupFrequency::daily,
        .lastICloudBackup = common::DateTime::utc(2025, 3, 1, 7, 5, 9),
        .lastICloudRestore = common::DateTime::local(2025, 3, 2, 8),
        .lastCloudBackup = common::DateTime::utc(2025, 3, 3),
        .hasSeenWelcomeDialog = true,
        .allowAiToolCallsByDefault = true,
        .localAgent = agent,
    });
    const SettingsModel read = SettingsModel::fromJson(model.toJson());
    EXPECT_EQ(read, model);
    EXPECT_EQ(read.hash(), model.hash());
    EXPECT_EQ(read.localAgent().skillEnabledOverrides, agent.skillEnabledOverrides);
    EXPECT_EQ(read.toMap()["lastICloudBackup"], "2025-03-01T07:05:09.000Z");
    // A copy cannot clear an optional field.
    EXPECT_EQ(model.copyWith({.customDirectoryPath = std::nullopt}).customDirectoryPath(),
              QStringLiteral("/data/t"));
}

TEST(SettingsModelTest, TheTextFormHidesTheSecretsAndTheBookmark)
{
    HttpServerSettings server;
    server.password = QStringLiteral("pw-secret");
    OpenRouteServiceSettings routing;
    routing.apiKey = QStringLiteral("ors-secret");
    const QString text = SettingsModel::defaults()
                             .copyWith({.customDirectoryBookmark = QStringLiteral("bm-secret"),
                                        .httpServer = server,
                                        .openRouteService = routing})
                             .toString();
    for (const char *secret : {"pw-secret", "ors-secret", "bm-secret"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;
    EXPECT_TRUE(text.contains(QStringLiteral("customDirectoryBookmark: [BOOKMARK_DATA]")));
    EXPECT_TRUE(text.contains(QStringLiteral("password: [HIDDEN]")));
    EXPECT_TRUE(text.contains(QStringLiteral("apiKey: [HIDDEN], baseUrl: ")));
    EXPECT_EQ(
        SettingsModel::defaults().toString(),
        QStringLiteral(
            "SettingsModel(storageLocation: StorageLocation.defaultLocation, customDirectoryPath: "
            "null, customDirectoryBookmark: null, customLLMUrl: null, httpServer: "
            "HttpServerSettings(enabled: false, port: 19001, username: null, password: null), "
            "openRouteService: OpenRouteServiceSettings(enabled: false, apiKey: , baseUrl: "
            "https://api.openrouteservice.org), iCloudBackupEnabled: false, backupFrequency: "
            "ICloudBackupFrequency.afterSync, lastICloudBackup: null, lastICloudRestore: null, "
            "backupLocation: BackupLocation.none, lastCloudBackup: null, hasSeenWelcomeDialog: "
            "false, allowAiToolCallsByDefault: false, aiFeaturesEnabled: true, localAgent: "
            "LocalAgentSettings(enabled: false, provider: tavroloBackend, baseUrl: , apiKey: , "
            "model: auto, contextSize: 16384, modelPath: , modelPathBookmark: null, "
            "useBundledModel: true, bundledModelId: liquid-lfm2.5-1.2b-instruct-q4_k_m, "
            "savedApiProviders: 0, customInstructions: ))"));
}

TEST(SettingsModelTest, TheAiSettingsAreFourKeysIndentedByTwoSpaces)
{
    const QString text = SettingsModel::defaults().toAiSettingsJson();
    const Json map = Json::parse(text.toStdString());
    EXPECT_EQ(keysOf(map),
              (std::vector<std::string>{
                  "aiFeaturesEnabled", "allowAiToolCallsByDefault", "customLLMUrl", "localAgent"}));
    EXPECT_TRUE(map["customLLMUrl"].is_null());
    EXPECT_TRUE(text.startsWith(QStringLiteral("{\n  \"aiFeaturesEnabled\": true,\n")));
    LocalAgentSettings agent;
    agent.apiKey = QStringLiteral("llm-secret");
    EXPECT_FALSE(SettingsModel::defaults()
                     .copyWith({.localAgent = agent})
                     .toAiSettingsJson()
                     .contains(QStringLiteral("llm-secret")));
}

TEST(SettingsModelTest, TheAiSettingsCopyAddressesWithoutTheirUserAndPassword)
{
    LocalAgentSettings agent;
    agent.baseUrl = QStringLiteral("http://u:p@127.0.0.1:1234");
    ApiProviderConfig last;
    last.baseUrl = QStringLiteral("https://me@api.example.com/v1?key=a@b");
    agent.lastApiProvider = last;
    SavedApiProviderConfig saved;
    saved.id = QStringLiteral("s1");
    saved.name = QStringLiteral("Work");
    saved.baseUrl = QStringLiteral("http://x:y@localhost:11434/v1");
    agent.savedApiProviders = {saved};
    const Json map = Json::parse(
        SettingsModel::defaults()
            .copyWith({.customLLMUrl = QStringLiteral("https://admin:hunter2@llm.example.com/"),
                       .localAgent = agent})
            .toAiSettingsJson()
            .toStdString());
    EXPECT_EQ(map["customLLMUrl"], "https://llm.example.com/");
    EXPECT_EQ(map["localAgent"]["baseUrl"], "http://127.0.0.1:1234");
    // An "@" after the host is part of the path or query, not a login.
    EXPECT_EQ(map["localAgent"]["lastApiProvider"]["baseUrl"],
              "https://api.example.com/v1?key=a@b");
    EXPECT_EQ(map["localAgent"]["savedApiProviders"][0]["baseUrl"], "http://localhost:11434/v1");
    // The stored settings keep the address as typed.
    EXPECT_EQ(SettingsModel::defaults().copyWith({.localAgent = agent}).localAgent().baseUrl,
              "http://u:p@127.0.0.1:1234");
}

TEST(SettingsModelTest, ACustomApiIsAnEnabledOwnProviderOrANonBlankAddress)
{
    const auto withAgent = [](bool enabled, LocalAgentProviderType type) {
        LocalAgentSettings agent;
        agent.enabled = enabled;
        agent.provider = type;
        return SettingsModel::defaults().copyWith({.localAgent = agent});
    };
    EXPECT_TRUE(withAgent(true, LocalAgentProviderType::anthropic).hasCustomApiConfigured());
    EXPECT_TRUE(withAgent(true, LocalAgentProviderType::openAICompatible).hasCustomApiConfigured());
    EXPECT_FALSE(withAgent(false, LocalAgentProviderType::anthropic).hasCustomApiConfigured());
    EXPECT_FALSE(withAgent(true, LocalAgentProviderType::tavroloBackend)
                     .copyWith({.customLLMUrl = QStringLiteral("   ")})
                     .hasCustomApiConfigured());
    EXPECT_TRUE(SettingsModel::defaults()
                    .copyWith({.customLLMUrl = QStringLiteral(" http://llm ")})
                    .hasCustomApiConfigured());
}

TEST(OpenRouteServiceSettingsTest, TheBaseUrlIsTrimmedWithOneTrailingSlashRemoved)
{
    const std::pair<const char *, const char *> cases[] = {
        {"   ", "https://api.openrouteservice.org"},
        {" https://x.org/ors/ ", "https://x.org/ors"},
        {"https://x.org//", "https://x.org/"},
        {"https://x.org", "https://x.org"},
    };
    for (const auto &[url, expected] : cases) {
        OpenRouteServiceSettings settings;
        settings.baseUrl = QString::fromLatin1(url);
        EXPECT_EQ(settings.normalizedBaseUrl(), QString::fromLatin1(expected)) << url;
    }
}

TEST(LocalAgentSettingsTest, TheProviderAndWireFormatsReadLeniently)
{
    for (const Json &provider : {Json("onDevice"), Json("antropic"), Json(2), Json(nullptr)}) {
        SCOPED_TRACE(provider.dump());
        EXPECT_EQ(LocalAgentSettings::fromMap(Json{{"provider", provider}}).provider,
                  LocalAgentProviderType::tavroloBackend);
    }
    EXPECT_EQ(LocalAgentSettings::fromMap(Json{{"provider", "anthropic"}}).provider,
              LocalAgentProviderType::anthropic);
    const LocalAgentSettings read =
        LocalAgentSettings::fromMap(Json{{"lastApiProvider", {{"wireFormat", "onDevice"}}},
                                         {"savedApiProviders", {{{"wireFormat", "grpc"}}}}});
    ASSERT_TRUE(read.lastApiProvider);
    EXPECT_EQ(read.lastApiProvider->wireFormat, LocalAgentProviderType::onDevice);
    EXPECT_EQ(read.lastApiProvider->contextSize, 16384);
    ASSERT_EQ(read.savedApiProviders.size(), 1U);
    EXPECT_EQ(read.savedApiProviders[0].wireFormat, LocalAgentProviderType::openAICompatible);
    EXPECT_FALSE(LocalAgentSettings::fromMap(Json{{"lastApiProvider", "x"}}).lastApiProvider);
}

TEST(LocalAgentSettingsTest, SavedConfigurationsTakeFallbackIdsByTheirPlace)
{
    const LocalAgentSettings read = LocalAgentSettings::fromMap(
        Json{{"savedApiProviders",
              {"text", {{"name", "  "}}, {{"id", "abc"}, {"name", "Work"}}, {{"id", " x "}}}}});
    ASSERT_EQ(read.savedApiProviders.size(), 3U);
    EXPECT_EQ(read.savedApiProviders[0].id, QStringLiteral("saved-config-1"));
    EXPECT_EQ(read.savedApiProviders[0].name, QStringLiteral("Saved configuration"));
    EXPECT_EQ(read.savedApiProviders[1].id, QStringLiteral("abc"));
    EXPECT_EQ(read.savedApiProviders[1].name, QStringLiteral("Work"));
    EXPECT_EQ(read.savedApiProviders[2].id, QStringLiteral(" x "));
    EXPECT_TRUE(
        LocalAgentSettings::fromMap(Json{{"savedApiProviders", "x"}}).savedApiProviders.empty());
}

TEST(LocalAgentSettingsTest, TheKeyIsNeverWrittenAndTakesNoPartInEquality)
{
    LocalAgentSettings settings;
    settings.apiKey = QStringLiteral("secret-key");
    settings.model = QStringLiteral("gpt-x");
    const Json map = settings.toMap();
    EXPECT_FALSE(map.contains("apiKey"));
    const LocalAgentSettings read = LocalAgentSettings::fromMap(map);
    EXPECT_EQ(read.apiKey, QString());
    EXPECT_EQ(read, settings);

    LocalAgentSettings overridden = read.copyWith(
        {.skillEnabledOverrides = std::map<QString, bool>{{QStringLiteral("s"), false}}});
    EXPECT_EQ(overridden, read);
    EXPECT_EQ(overridden.hash(), read.hash());
    EXPECT_NE(read.copyWith({.customInstructions = QStringLiteral("x")}), read);
}

// Every field a save writes: a copy given one of them changes that field and nothing else.
TEST(LocalAgentSettingsTest, ACopyWithOneFieldGivenChangesOnlyThatField)
{
    using Changes = LocalAgentSettings::Changes;
    LocalAgentSettings base;
    base.enabled = true;
    base.provider = LocalAgentProviderType::anthropic;
    base.baseUrl = QStringLiteral("https://api.example.com");
    base.apiKey = QStringLiteral("sk-1");
    base.model = QStringLiteral("claude-x");
    base.contextSize = 32768;
    base.modelPath = QStringLiteral("/models/a.gguf");
    base.modelPathBookmark = QStringLiteral("bookmark");
    base.useBundledModel = false;
    base.bundledModelId = QStringLiteral("catalogue-model");
    base.lastApiProvider = ApiProviderConfig{};
    base.lastApiProvider->baseUrl = QStringLiteral("http://127.0.0.1:1234");
    base.customInstructions = QStringLiteral("be brief");

    ApiProviderConfig other;
    other.baseUrl = QStringLiteral("https://other");
    other.wireFormat = LocalAgentProviderType::anthropic;
    other.contextSize = 4096;

    struct Case
    {
        const char *field;
        Changes changes;
        std::function<void(LocalAgentSettings &)> expect;
    };

    const std::vector<Case> cases{
        {"enabled", {.enabled = false}, [](auto &s) { s.enabled = false; }},
        {"provider",
         {.provider = LocalAgentProviderType::openAICompatible},
         [](auto &s) { s.provider = LocalAgentProviderType::openAICompatible; }},
        {"model",
         {.model = QStringLiteral("gpt")},
         [](auto &s) { s.model = QStringLiteral("gpt"); }},
        {"contextSize", {.contextSize = 8192}, [](auto &s) { s.contextSize = 8192; }},
        {"lastApiProvider",
         {.lastApiProvider = std::optional<ApiProviderConfig>{other}},
         [&other](auto &s) { s.lastApiProvider = other; }},
        {"lastApiProvider cleared",
         {.lastApiProvider = std::optional<ApiProviderConfig>{}},
         [](auto &s) { s.lastApiProvider.reset(); }},
        {"modelPath",
         {.modelPath = QStringLiteral("/b.gguf")},
         [](auto &s) { s.modelPath = QStringLiteral("/b.gguf"); }},
        {"modelPathBookmark",
         {.modelPathBookmark = std::optional<QString>{QStringLiteral("new")}},
         [](auto &s) { s.modelPathBookmark = QStringLiteral("new"); }},
        {"modelPathBookmark cleared",
         {.modelPathBookmark = std::optional<QString>{}},
         [](auto &s) { s.modelPathBookmark.reset(); }},
        {"useBundledModel", {.useBundledModel = true}, [](auto &s) { s.useBundledModel = true; }},
        {"bundledModelId",
         {.bundledModelId = QStringLiteral("other-model")},
         [](auto &s) { s.bundledModelId = QStringLiteral("other-model"); }},
        {"apiKey", {.apiKey = QString()}, [](auto &s) { s.apiKey.clear(); }},
        {"nothing", {}, [](auto &) {}},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.field);
        LocalAgentSettings expected = base;
        entry.expect(expected);
        const LocalAgentSettings copy = base.copyWith(entry.changes);
        EXPECT_EQ(copy.toMap(), expected.toMap());
        EXPECT_EQ(copy.apiKey, expected.apiKey);
    }

    const LocalAgentSettings cleared = LocalAgentSettings::fromMap(
        base.copyWith({.modelPathBookmark = std::optional<QString>{}}).toMap());
    EXPECT_FALSE(cleared.modelPathBookmark);
}

TEST(LocalAgentSettingsTest, TheTextFormMarksTheKeyAndCountsTheSavedConfigurations)
{
    LocalAgentSettings settings;
    settings.apiKey = QStringLiteral("secret-key");
    settings.customInstructions = QStringLiteral("private notes");
    settings.savedApiProviders.resize(2);
    const QString text = settings.toString();
    EXPECT_FALSE(text.contains(QStringLiteral("secret-key")));
    EXPECT_FALSE(text.contains(QStringLiteral("private notes")));
    EXPECT_TRUE(text.contains(QStringLiteral("apiKey: [HIDDEN]")));
    EXPECT_TRUE(text.contains(QStringLiteral("savedApiProviders: 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("customInstructions: [SET])")));
    EXPECT_EQ(toString(LocalAgentProviderType::onDevice),
              QStringLiteral("LocalAgentProviderType.onDevice"));
}

TEST(LocalAgentSettingsTest, EarlierBuildsSkillOverridesAreReadUnderTheirNewName)
{
    tavrolo::testing::LogCapture log;
    const LocalAgentSettings read = LocalAgentSettings::fromMap(
        Json{{"skillOverrides", {{"multi-metric", false}, {"broken", "no"}}}});
    EXPECT_EQ(read.skillEnabledOverrides,
              (std::map<QString, bool>{{QStringLiteral("multi-metric"), false}}));
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 1);
    const Json map = read.toMap();
    EXPECT_FALSE(map.contains("skillOverrides"));
    EXPECT_EQ(map["skillEnabledOverrides"], (Json{{"multi-metric", false}}));
}

} // namespace
} // namespace tavrolo::settings
