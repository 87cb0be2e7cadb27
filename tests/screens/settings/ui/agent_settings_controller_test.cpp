// The AI provider settings over a stored settings document and the in-memory secure store.
#include "screens/settings/ui/agent_settings_controller.h"

#include "agent_settings_fixture.h"
#include "features/agent/store/local_agent_secret_store.h"
#include "support/await_task.h"
#include "support/event_turns.h"

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using tavrolo::testing::awaitTask;
using namespace agent_settings_testing;

// With no last provider in the section there is nothing to bring back, so the tab starts from the
// custom preset although the section holds two saved configurations. Neither of them may be picked
// on its own.
TEST(AgentSettingsController, TheCustomTabWithoutALastProviderStartsFromCustomAndEmptyFields)
{
    Fixture fixture(cloudSection());
    awaitTask(fixture.controller->init());
    EXPECT_TRUE(fixture.controller->isCloudTab());
    EXPECT_FALSE(fixture.controller->formDirty());

    awaitTask(fixture.controller->onTabChanged(AgentSettingsController::Tab::custom));
    EXPECT_EQ(fixture.controller->selectedPreset().id, "custom");
    EXPECT_TRUE(fixture.controller->baseUrlText().isEmpty());
    EXPECT_TRUE(fixture.controller->modelText().isEmpty());
    EXPECT_FALSE(fixture.controller->showRestoredNotice());
    EXPECT_FALSE(fixture.controller->selectedSavedConfigId().has_value());
    // The figure equals the contextSize that cloudSection() puts in the section, so the size field
    // is filled even while address and model are empty.
    EXPECT_EQ(fixture.controller->contextSizeText(), "128000");
}

// The last provider carries no configuration id. Its address and model equal those of "api-2" in
// cloudSection(), and that match is what selects the configuration and leads to its key.
TEST(AgentSettingsController, TheCustomTabRestoresTheLastProviderWithItsSavedConfigurationsKey)
{
    ApiProviderConfig last;
    last.baseUrl = "https://api.openai.com";
    last.model = "gpt-4o";
    Fixture fixture(cloudSection(last));
    // The default slot gets a key of its own, so that reading "sk-work" later proves the key came
    // from the slot of "api-2" and not from the default one.
    fixture.putKey("sk-default");
    fixture.putKey("sk-work", QStringLiteral("api-2"));
    awaitTask(fixture.controller->init());

    awaitTask(fixture.controller->onTabChanged(AgentSettingsController::Tab::custom));
    EXPECT_EQ(fixture.controller->selectedSavedConfigId(), std::optional<QString>("api-2"));
    EXPECT_EQ(fixture.controller->selectedPreset().id, "openai");
    EXPECT_EQ(fixture.controller->baseUrlText(), "https://api.openai.com");
    // Neither the last provider nor "api-2" is given a size here, so the text shows their default
    // and not the 128000 of the cloud section.
    EXPECT_EQ(fixture.controller->contextSizeText(), "16384");
    EXPECT_TRUE(fixture.controller->showRestoredNotice());
    // A stored key is not copied into the text field. The field stays empty and effectiveApiKey()
    // supplies the stored key.
    EXPECT_TRUE(fixture.controller->apiKeyText().isEmpty());
    EXPECT_EQ(fixture.controller->effectiveApiKey(), "sk-work");

    // Editing the address drops the selection and with it the configuration's key.
    fixture.controller->baseUrlText.set("https://api.openai.com/v2");
    EXPECT_FALSE(fixture.controller->selectedSavedConfigId().has_value());
    EXPECT_FALSE(fixture.controller->showRestoredNotice());
    // The empty result also rules out a fall back to "sk-default", which is still in the default
    // slot.
    EXPECT_TRUE(fixture.controller->effectiveApiKey().isEmpty());
}

// Two choices overlap here and their key reads are answered in the reverse order. The later choice
// has to win, whichever read ends last.
TEST(AgentSettingsController, AKeyThatArrivesAfterAnotherConfigurationWasChosenIsDropped)
{
    ApiProviderConfig last;
    last.baseUrl = "https://api.openai.com";
    last.model = "gpt-4o";
    Fixture fixture(cloudSection(last));
    fixture.putKey("sk-work", QStringLiteral("api-2"));
    fixture.putKey("sk-home", QStringLiteral("api-1"));
    awaitTask(fixture.controller->init());
    const auto workEntry =
        agent::LocalAgentSecretStore::apiKeyRefForConfig(QStringLiteral("api-2"));
    const auto homeEntry =
        agent::LocalAgentSecretStore::apiKeyRefForConfig(QStringLiteral("api-1"));
    // The gates are closed only after init() has finished, so no read made during loading can wait
    // on them and block awaitTask().
    fixture.secureStore->hold(workEntry);
    fixture.secureStore->hold(homeEntry);

    using tavrolo::testing::detail::capture;
    using tavrolo::testing::detail::spinUntil;
    std::exception_ptr error;
    bool restored = false;
    // The task is started without waiting for its end, because it cannot end while the read of
    // "api-2" is held. The assertion after it shows that the selection is set before the key
    // arrives.
    auto restoring = capture(
        fixture.controller->onTabChanged(AgentSettingsController::Tab::custom), error, restored);
    ASSERT_EQ(fixture.controller->selectedSavedConfigId(), std::optional<QString>("api-2"));

    bool chosen = false;
    // Entry 0 is "api-1", chosen while the restore of "api-2" is still waiting for its key.
    auto choosing = capture(
        fixture.controller->onSavedApiProviderChanged(fixture.controller->savedApiProviders()[0]),
        error,
        chosen);
    // The newer choice gets its key first and the older read is released last. In the opposite
    // order "sk-home" would simply overwrite "sk-work", and the test would pass even if late keys
    // were not dropped.
    fixture.secureStore->open(homeEntry);
    spinUntil(chosen, std::chrono::seconds(5));
    fixture.secureStore->open(workEntry);
    spinUntil(restored, std::chrono::seconds(5));
    // Each wait is bounded by five seconds, so both flags are checked before the results.
    // Otherwise the expectations could run against a task that is still suspended.
    ASSERT_TRUE(chosen && restored);
    ASSERT_FALSE(error);

    EXPECT_EQ(fixture.controller->selectedSavedConfigId(), std::optional<QString>("api-1"));
    EXPECT_EQ(fixture.controller->baseUrlText(), "http://localhost:11434");
    EXPECT_EQ(fixture.controller->effectiveApiKey(), "sk-home");
}

TEST(AgentSettingsController, ADisabledSectionIsDirtyAtOnceAndAnyTypedKeyMakesTheFormDirty)
{
    auto disabled = cloudSection();
    // A section that is switched off differs from what a save would write, so the form is dirty
    // before the user has touched it.
    disabled.enabled = false;
    Fixture disabledFixture(disabled);
    awaitTask(disabledFixture.controller->init());
    EXPECT_TRUE(disabledFixture.controller->formDirty());

    Fixture fixture(cloudSection());
    fixture.putKey("sk-same");
    awaitTask(fixture.controller->init());
    ASSERT_FALSE(fixture.controller->formDirty());
    // The typed text is the very key that is stored, and it still counts as a change: text in the
    // key field is enough, without a comparison with the store.
    fixture.controller->apiKeyText.set("sk-same");
    EXPECT_TRUE(fixture.controller->formDirty());
}

TEST(AgentSettingsController, SavingANamedConfigurationReplacesTheOneOfThatNameInPlace)
{
    Fixture fixture(cloudSection());
    awaitTask(fixture.controller->init());
    awaitTask(fixture.controller->onTabChanged(AgentSettingsController::Tab::custom));
    fixture.controller->onPresetChanged(byokPresetById(u"openai"));
    fixture.controller->modelText.set("gpt-4.1");
    // The text is not a number. It must not stop the save, which stores 16384 instead.
    fixture.controller->contextSizeText.set("plenty");
    fixture.controller->apiKeyText.set(" sk-new ");

    // The name is matched without its outer spaces and without regard to case, so " work openai "
    // finds "Work OpenAI". The entry keeps its id and its place in the list but takes the new
    // spelling.
    awaitTask(fixture.controller->saveCurrentApiProviderConfigNamed(" work openai "));
    const auto &list = fixture.storedSection().savedApiProviders;
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].id, "api-1");
    EXPECT_EQ(list[1].id, "api-2");
    EXPECT_EQ(list[1].name, "work openai");
    EXPECT_EQ(list[1].model, "gpt-4.1");
    EXPECT_EQ(list[1].contextSize, 16384);
    // Saving a named configuration does not make it the active provider. The section stays on the
    // cloud although the custom tab is open.
    EXPECT_EQ(fixture.storedSection().provider, LocalAgentProviderType::tavroloBackend);
    // The key is stored without the spaces typed around it, in the slot of the configuration's id.
    EXPECT_EQ(fixture.key(QStringLiteral("api-2")), "sk-new");
    EXPECT_EQ(fixture.controller->selectedSavedConfigId(), std::optional<QString>("api-2"));
    EXPECT_TRUE(fixture.controller->apiKeyText().isEmpty());
    EXPECT_FALSE(fixture.controller->isSavingConfig());
    EXPECT_TRUE(fixture.snackbars->shown.contains("success|API configuration saved"));

    // A name of spaces only is empty once trimmed. It is refused before anything is written, which
    // the unchanged save count proves.
    const int saves = fixture.repository->saves;
    awaitTask(fixture.controller->saveCurrentApiProviderConfigNamed("   "));
    EXPECT_EQ(fixture.repository->saves, saves);
    EXPECT_TRUE(fixture.snackbars->shown.contains("error|Enter a configuration name"));
}

TEST(AgentSettingsController, SavingWritesTheSectionAndMovingEndpointWithoutAKeyClearsTheSlot)
{
    // This section is built by hand and adds no saved configurations, so the effective key can
    // only come from the default slot.
    LocalAgentSettings section;
    section.enabled = true;
    section.provider = LocalAgentProviderType::openAICompatible;
    section.baseUrl = "https://api.openai.com";
    section.model = "gpt-4o";
    Fixture fixture(section);
    fixture.putKey("sk-openai");
    awaitTask(fixture.controller->init());
    ASSERT_FALSE(fixture.controller->isCloudTab());
    ASSERT_EQ(fixture.controller->effectiveApiKey(), "sk-openai");

    // The stored key belongs to the address that is being left. If the save kept it, the OpenAI
    // key would be used for the Mistral address, so a save without a newly typed key empties the
    // slot.
    fixture.controller->onPresetChanged(byokPresetById(u"mistral"));
    // "12.5" is not a whole number, so the save does not round it but stores 8192.
    fixture.controller->contextSizeText.set("12.5");
    awaitTask(fixture.controller->saveSettings());

    EXPECT_EQ(fixture.storedSection().baseUrl, "https://api.mistral.ai/v1");
    EXPECT_EQ(fixture.storedSection().model, "mistral-small-latest");
    EXPECT_EQ(fixture.storedSection().contextSize, 8192);
    ASSERT_TRUE(fixture.storedSection().lastApiProvider.has_value());
    EXPECT_EQ(fixture.storedSection().lastApiProvider->baseUrl, "https://api.mistral.ai/v1");
    EXPECT_TRUE(fixture.key().isEmpty());
    EXPECT_FALSE(fixture.controller->isSaving());
    EXPECT_FALSE(fixture.controller->formDirty());
    EXPECT_TRUE(fixture.snackbars->shown.contains("success|Agent settings saved successfully"));

    // Typed once, the key stays the endpoint's for the next save.
    fixture.controller->apiKeyText.set("sk-mistral");
    awaitTask(fixture.controller->saveSettings());
    EXPECT_EQ(fixture.key(), "sk-mistral");
    // The key field is not filled again before this save. The address has not moved since the last
    // one, so the slot keeps its key instead of being cleared.
    awaitTask(fixture.controller->saveSettings());
    EXPECT_EQ(fixture.key(), "sk-mistral");
}

TEST(AgentSettingsController, AKeyThatCannotBeStoredLeavesTheDocumentAsItWas)
{
    Fixture fixture(cloudSection());
    awaitTask(fixture.controller->init());
    awaitTask(fixture.controller->onTabChanged(AgentSettingsController::Tab::custom));
    fixture.controller->onPresetChanged(byokPresetById(u"openai"));
    fixture.controller->apiKeyText.set("sk-new");
    // Writes are refused only from here on, after loading, so the failure can come only from the
    // saves below.
    fixture.secureStore->failWrites = true;
    const int saves = fixture.repository->saves;

    awaitTask(fixture.controller->saveSettings());
    EXPECT_TRUE(
        fixture.snackbars->shown.contains("error|Failed to save agent settings: keychain locked"));
    // The document must not name a provider whose key was refused, so a failed key write has to
    // end the save before the repository is reached.
    EXPECT_EQ(fixture.repository->saves, saves);
    EXPECT_FALSE(fixture.controller->isSaving());
    // The typed key stays in the field, so the user can try again without entering it once more.
    EXPECT_EQ(fixture.controller->apiKeyText(), "sk-new");

    awaitTask(fixture.controller->saveCurrentApiProviderConfigNamed("Laptop"));
    EXPECT_TRUE(fixture.snackbars->shown.contains(
        "error|Failed to save API configuration: keychain locked"));
    EXPECT_EQ(fixture.repository->saves, saves);
    // "Laptop" would have been a third entry. Its key was refused, so the list the controller
    // offers stays at two.
    EXPECT_EQ(fixture.controller->savedApiProviders().size(), 2U);
    EXPECT_FALSE(fixture.controller->isSavingConfig());
}

} // namespace
} // namespace tavrolo::settings_ui
