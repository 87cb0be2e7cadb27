/*
 * Checks the provider presets, the rules for single fields and the building of the section to
 * save, all on plain values without a controller. The table tests run one function over rows of
 * input and expected result, and a trace names the row that failed. The save tests start from a
 * stored section, copy it into a draft, change a few draft fields and then ask what would be saved
 * or whether the form counts as changed. Since an untouched draft must count as unchanged, each
 * difference they find comes from the fields they set.
 */
#include "screens/settings/ui/agent_settings_rules.h"

#include "agent_settings_fixture.h"
#include "screens/settings/ui/agent_settings_draft.h"
#include "screens/settings/ui/byok_presets.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using namespace agent_settings_testing;

// One enum serves both as provider kind and as wire format, so these two short names fill either
// role in the tables below.
constexpr auto openAi = LocalAgentProviderType::openAICompatible;
constexpr auto anthropic = LocalAgentProviderType::anthropic;

TEST(ByokPresets, ListTheSevenProvidersInOrderWithTheirOriginsAndDiscovery)
{
    struct Row
    {
        QString id;
        QString name;
        QString scheme;
        QString path;
        LocalAgentProviderType kind;
        bool keyRequired;
        bool discovery;
    };

    // The rows are compared by position, so their order is part of the check: moving a preset
    // fails here even if its content is the same.
    const std::vector<Row> rows{
        {"ollama", "Ollama", "http", "", openAi, false, true},
        {"lm_studio", "LM Studio", "http", "", openAi, false, true},
        {"openai", "OpenAI", "https", "", openAi, true, true},
        {"anthropic", "Anthropic", "https", "", anthropic, true, false},
        {"google", "Google AI", "https", "/v1beta/openai", openAi, true, false},
        {"mistral", "Mistral", "https", "/v1", openAi, true, false},
        {"custom", "Custom", "", "", openAi, false, false},
    };
    const auto &presets = byokPresets();
    // A fatal check, because the loop indexes the presets by row number and would read past the
    // end of a shorter list.
    ASSERT_EQ(presets.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id.toStdString());
        const auto &preset = presets[i];
        EXPECT_EQ(preset.id, rows[i].id);
        EXPECT_EQ(preset.displayName, rows[i].name);
        // The custom preset is expected to have neither scheme nor path, which is what QUrl
        // reports for an empty address.
        const QUrl url(preset.baseUrl);
        EXPECT_EQ(url.scheme(), rows[i].scheme);
        EXPECT_EQ(url.path(), rows[i].path);
        EXPECT_EQ(preset.kind, rows[i].kind);
        EXPECT_EQ(preset.apiKeyRequired, rows[i].keyRequired);
        EXPECT_EQ(supportsModelDiscovery(preset), rows[i].discovery);
        // The user's own address lists its models over the OpenAI wire, never over Anthropic's.
        EXPECT_EQ(listsServerModels(preset, openAi), rows[i].discovery || preset.id == u"custom");
        // Only the custom preset depends on the wire format: it lists models with openAi and not
        // with anthropic. The others give the same answer for both, for example true twice for
        // ollama and false twice for mistral.
        EXPECT_EQ(listsServerModels(preset, anthropic), rows[i].discovery);
        EXPECT_EQ(byokPresetById(preset.id).id, preset.id);
    }
    // The ports tell the two local servers apart, and the table above would not notice a wrong one
    // because it compares only scheme and path.
    EXPECT_EQ(QUrl(byokPresetById(u"ollama").baseUrl).port(), 11434);
    EXPECT_EQ(QUrl(byokPresetById(u"lm_studio").baseUrl).port(), 1234);
    EXPECT_EQ(byokPresetById(u"ollama").defaultModel, "llama3.2");
    EXPECT_EQ(byokPresetById(u"anthropic").defaultModel, "claude-sonnet-4-5-20251001");
    // An unknown id yields the custom preset instead of an error, so a caller gets a usable preset
    // for whatever id was stored.
    EXPECT_EQ(byokPresetById(u"nope").id, "custom");
}

TEST(ByokPresets, MatchOnlyAnExactBaseUrlOfTheSameKind)
{
    const auto &openAiPreset = byokPresetById(u"openai");

    struct Row
    {
        QString baseUrl;
        LocalAgentProviderType kind;
        QString expected;
    };

    // The near misses show that nothing is normalised: a trailing slash, a leading blank, upper
    // case or the other kind each lead to custom. A caller that wants blanks ignored has to trim
    // first.
    const std::vector<Row> rows{
        {openAiPreset.baseUrl, openAi, "openai"},
        {byokPresetById(u"anthropic").baseUrl, anthropic, "anthropic"},
        {byokPresetById(u"mistral").baseUrl, openAi, "mistral"},
        {openAiPreset.baseUrl + "/", openAi, "custom"},
        {" " + openAiPreset.baseUrl, openAi, "custom"},
        {openAiPreset.baseUrl.toUpper(), openAi, "custom"},
        {openAiPreset.baseUrl, anthropic, "custom"},
        {"", openAi, "custom"},
        {"http://127.0.0.1:9000", openAi, "custom"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.baseUrl.toStdString());
        EXPECT_EQ(matchByokPreset(row.baseUrl, row.kind).id, row.expected);
    }

    LocalAgentSettings section;
    section.baseUrl = openAiPreset.baseUrl;
    section.provider = openAi;
    ASSERT_TRUE(byokPresetForLocalAgent(section).has_value());
    EXPECT_EQ(byokPresetForLocalAgent(section)->id, "openai");
    // The address still equals a preset's, but the provider is not one reached through an API of
    // the user's choice. The answer is then no preset at all, which differs from custom.
    section.provider = LocalAgentProviderType::tavroloBackend;
    EXPECT_FALSE(byokPresetForLocalAgent(section).has_value());
}

TEST(AgentSettingsRules, ReadAContextSizeOnlyFromAWholeNumber)
{
    // Blanks around the digits are accepted, while a fraction, an exponent or a word gives the
    // fallback of 8192. No range is applied: -1 comes back as it is, and 99999999999 needs the
    // 64-bit result.
    const std::vector<std::pair<QString, std::int64_t>> rows{
        {"32768", 32768},
        {" 4096 ", 4096},
        {"", 8192},
        {"12.5", 8192},
        {"abc", 8192},
        {"1e4", 8192},
        {"-1", -1},
        {"99999999999", 99999999999},
    };
    for (const auto &[text, expected] : rows) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(wholeNumberOr(text, 8192), expected);
    }
    // A second fallback value shows that the result comes from the argument and not from a fixed
    // default.
    EXPECT_EQ(wholeNumberOr("1,5", 16384), 16384);
}

TEST(AgentSettingsRules, FindTheFirstSavedConfigurationWithTheSameConnection)
{
    // The first entry differs from the wanted connection only in its context size, 16384 against
    // 32768. The other two both match, so the earlier one, "b", must be returned; id and name play
    // no part.
    const std::vector<SavedApiProviderConfig> list{
        savedConfig("a", "A", "https://x.test", "m", 16384),
        savedConfig("b", "B", "https://x.test", "m", 32768),
        savedConfig("c", "C", "https://x.test", "m", 32768),
    };
    ApiProviderConfig wanted;
    wanted.baseUrl = "https://x.test";
    wanted.model = "m";
    wanted.contextSize = 32768;
    ASSERT_TRUE(findSavedApiProvider(list, wanted).has_value());
    EXPECT_EQ(findSavedApiProvider(list, wanted)->id, "b");

    // The unary plus turns each lambda into a plain function pointer. Without it the lambdas would
    // have four different types and the braced list could not be deduced. Each one changes a
    // single field, which must be enough to lose the match.
    for (auto change : {+[](ApiProviderConfig &c) { c.model = "M"; },
                        +[](ApiProviderConfig &c) { c.baseUrl = "https://x.test/"; },
                        +[](ApiProviderConfig &c) { c.wireFormat = anthropic; },
                        +[](ApiProviderConfig &c) { c.contextSize = 8192; }}) {
        auto other = wanted;
        change(other);
        EXPECT_FALSE(findSavedApiProvider(list, other).has_value());
    }
}

TEST(AgentSettingsRules, SavingUnderAnExistingNameReplacesItInPlace)
{
    const std::vector<SavedApiProviderConfig> list{
        savedConfig("api-1", "Home Ollama", "http://localhost:11434", "llama3.2"),
        savedConfig("api-2", "Work OpenAI", "https://api.openai.com", "gpt-4o"),
        savedConfig("api-3", "Mistral", "https://api.mistral.ai/v1", "mistral-small-latest"),
    };
    ApiProviderConfig connection;
    connection.baseUrl = "https://api.openai.com";
    connection.model = "gpt-4.1";
    connection.contextSize = 64000;

    // The name is matched without regard to case, so "work openai" finds "Work OpenAI". The entry
    // keeps its place and its id api-2 but takes the new spelling and connection; the offered id
    // api-99 goes unused.
    const auto replaced =
        saveApiProviderByName(list, QString(" work openai ").trimmed(), connection, "api-99");
    ASSERT_EQ(replaced.list.size(), 3U);
    EXPECT_EQ(replaced.list[1].id, "api-2");
    EXPECT_EQ(replaced.list[1].name, "work openai");
    EXPECT_EQ(replaced.list[1].model, "gpt-4.1");
    EXPECT_EQ(replaced.list[1].contextSize, 64000);
    // The neighbours must come back unchanged, as the caller gets a whole new list to store.
    EXPECT_EQ(replaced.list[0], list[0]);
    EXPECT_EQ(replaced.list[2], list[2]);
    EXPECT_EQ(replaced.saved, replaced.list[1]);

    // No entry has this name, so the connection goes to the end and now does take the offered id.
    const auto appended = saveApiProviderByName(list, "Lab", connection, "api-99");
    ASSERT_EQ(appended.list.size(), 4U);
    EXPECT_EQ(appended.list.back().id, "api-99");
    EXPECT_EQ(appended.list.back().name, "Lab");
    EXPECT_EQ(appended.saved, appended.list.back());
}

TEST(AgentSettingsRules, TheEffectiveKeyIsTypedOrBelongsToTheFieldsEndpoint)
{
    // The starting point is a stored key that may be used: address and wire format in the fields
    // equal the persisted ones. Each row below departs from it in one respect.
    ApiKeySources base;
    base.storedKey = "sk-stored";
    base.baseUrl = "https://api.openai.com";
    base.persistedBaseUrl = "https://api.openai.com";
    base.wireFormat = openAi;
    base.persistedProvider = openAi;

    struct Row
    {
        const char *what;
        void (*change)(ApiKeySources &);
        QString expected;
    };

    // A typed key wins once it is trimmed, and one of blanks only counts as not typed. Otherwise
    // the stored key is given out only for the endpoint it was saved with, or when the selected
    // configuration is the one it belongs to. In the remaining cases the result is empty, so a key
    // does not follow the user to another server.
    const std::vector<Row> rows{
        {"same endpoint", [](ApiKeySources &) {}, "sk-stored"},
        {"typed key wins, trimmed", [](ApiKeySources &s) { s.typedKey = " sk-new "; }, "sk-new"},
        {"blank typed key", [](ApiKeySources &s) { s.typedKey = "  "; }, "sk-stored"},
        {"endpoint moved", [](ApiKeySources &s) { s.baseUrl = "https://api.mistral.ai/v1"; }, ""},
        {"blanks around the URL",
         [](ApiKeySources &s) { s.baseUrl = " https://api.openai.com "; },
         "sk-stored"},
        {"wire format changed", [](ApiKeySources &s) { s.wireFormat = anthropic; }, ""},
        {"moved, but the key is the selected configuration's",
         [](ApiKeySources &s) {
             s.baseUrl = "https://other.test";
             s.selectedConfigId = "api-2";
             s.storedKeyConfigId = "api-2";
         },
         "sk-stored"},
        {"moved, the key is another configuration's",
         [](ApiKeySources &s) {
             s.baseUrl = "https://other.test";
             s.selectedConfigId = "api-2";
             s.storedKeyConfigId = "api-1";
         },
         ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Each row changes its own copy; working on the shared one would carry the changes over
        // into the next row.
        auto sources = base;
        row.change(sources);
        EXPECT_EQ(effectiveApiKey(sources), row.expected);
    }
}

TEST(AgentSettingsRules, AKeyTravelsOnlyOverHttpsOrToThisComputer)
{
    struct Row
    {
        QString baseUrl;
        QString key;
        bool refused;
    };

    const std::vector<Row> rows{
        {"http://models.example.test:8080", "sk-1", true},
        {"http://192.168.1.20:1234", "sk-1", true},
        {"http://models.example.test:8080", "", false},
        {"https://api.openai.com", "sk-1", false},
        {"http://localhost:11434", "sk-1", false},
        {"http://127.0.0.1:1234", "sk-1", false},
        {" http://127.0.0.1:1234 ", "sk-1", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.baseUrl.toStdString());
        const auto error = apiKeyTransportError(row.baseUrl, row.key);
        EXPECT_EQ(error.has_value(), row.refused);
        if (error) {
            EXPECT_EQ(*error, "API keys are only sent over https or to this computer");
        }
    }
}

// The address and model of the remembered API provider equal those of the one saved configuration.
// The instructions have no field in the draft below, so a save has to carry them over from here.
LocalAgentSettings storedCloudSection()
{
    ApiProviderConfig last;
    last.baseUrl = "https://api.openai.com";
    last.model = "gpt-4o";
    LocalAgentSettings stored = cloudSection(last);
    stored.savedApiProviders = {savedConfig("api-1", "Work", "https://api.openai.com", "gpt-4o")};
    stored.customInstructions = "Be brief.";
    return stored;
}

// Copies only what the form shows as text, plus the saved list. Tab and option keep their
// defaults, which the tests rely on: an untouched draft stands on the cloud tab, and its custom
// tab on the API provider option.
AgentSettingsDraft draftOf(const LocalAgentSettings &stored)
{
    AgentSettingsDraft draft;
    draft.baseUrlText = stored.baseUrl;
    draft.modelText = stored.model;
    draft.contextSizeText = QString::number(stored.contextSize);
    draft.savedApiProviders = stored.savedApiProviders;
    return draft;
}

TEST(AgentSettingsSave, TheCloudTabWritesTheRelayAndKeepsTheLastApiProvider)
{
    const auto stored = storedCloudSection();
    auto draft = draftOf(stored);
    // These values sit in fields that the cloud tab does not use, so none of them may reach the
    // saved section.
    draft.baseUrlText = "https://typed.test";
    draft.modelText = "typed";
    draft.contextSizeText = "4096";

    const auto saved = localAgentSettingsForSave(stored, draft, "https://cloud.test/api");
    EXPECT_TRUE(saved.enabled);
    EXPECT_EQ(saved.provider, LocalAgentProviderType::tavroloBackend);
    EXPECT_EQ(saved.baseUrl, "https://cloud.test/api");
    // On the cloud tab the model and context size are fixed, and the address is the one passed in:
    // the typed 4096 gives way to 128000.
    EXPECT_EQ(saved.model, "auto");
    EXPECT_EQ(saved.contextSize, 128000);
    EXPECT_EQ(saved.lastApiProvider, stored.lastApiProvider);
    EXPECT_EQ(saved.customInstructions, "Be brief.");
    EXPECT_TRUE(saved.apiKey.isEmpty());
    // Three fields differ from the stored section, yet the form is unchanged, because what counts
    // is whether a save would write something different.
    EXPECT_FALSE(isAgentFormDirty(stored, draft, "https://cloud.test/api"));
}

TEST(AgentSettingsSave, TheApiProviderOptionWritesTrimmedFieldsAsTheLastApiProvider)
{
    const auto stored = storedCloudSection();
    auto draft = draftOf(stored);
    draft.tab = AgentSettingsDraft::Tab::custom;
    draft.wireFormat = anthropic;
    draft.baseUrlText = " https://api.anthropic.com ";
    draft.modelText = " claude ";
    // Not a number, so the saved size falls back to 8192, both in the section and in the
    // remembered provider.
    draft.contextSizeText = "lots";
    draft.modelPathText = " /models/a.gguf ";

    const auto saved = localAgentSettingsForSave(stored, draft, "https://cloud.test/api");
    EXPECT_EQ(saved.provider, anthropic);
    EXPECT_EQ(saved.baseUrl, "https://api.anthropic.com");
    EXPECT_EQ(saved.model, "claude");
    EXPECT_EQ(saved.contextSize, 8192);
    EXPECT_EQ(saved.modelPath, "/models/a.gguf");
    EXPECT_FALSE(saved.modelPathBookmark.has_value());
    // Fatal, since the checks that follow dereference the optional. They expect the trimmed
    // values, not the text as typed.
    ASSERT_TRUE(saved.lastApiProvider.has_value());
    EXPECT_EQ(saved.lastApiProvider->baseUrl, "https://api.anthropic.com");
    EXPECT_EQ(saved.lastApiProvider->model, "claude");
    EXPECT_EQ(saved.lastApiProvider->wireFormat, anthropic);
    EXPECT_EQ(saved.lastApiProvider->contextSize, 8192);

    // The draft still holds the typed Anthropic fields. Saving a local model must not remember
    // them, so the last API provider stays the stored one.
    draft.customOption = AgentSettingsDraft::CustomOption::localModel;
    const auto local = localAgentSettingsForSave(stored, draft, "https://cloud.test/api");
    EXPECT_EQ(local.provider, LocalAgentProviderType::onDevice);
    EXPECT_EQ(local.lastApiProvider, stored.lastApiProvider);
}

TEST(AgentSettingsSave, ADisabledSectionOrATypedKeyMakesTheFormDirty)
{
    auto stored = storedCloudSection();
    auto draft = draftOf(stored);
    ASSERT_FALSE(isAgentFormDirty(stored, draft, "https://cloud.test/api"));

    // A typed key alone makes the form dirty, although no other field has changed.
    draft.apiKeyText = "sk-anything";
    EXPECT_TRUE(isAgentFormDirty(stored, draft, "https://cloud.test/api"));
    // A key made of blanks is treated as no key, in line with the rule for the effective key.
    draft.apiKeyText = "   ";
    EXPECT_FALSE(isAgentFormDirty(stored, draft, "https://cloud.test/api"));

    // The draft is back to its untouched state here. The difference comes from the stored side:
    // saving turns the section on, so a disabled one always has something to save.
    stored.enabled = false;
    EXPECT_TRUE(isAgentFormDirty(stored, draft, "https://cloud.test/api"));
}

} // namespace
} // namespace tavrolo::settings_ui
