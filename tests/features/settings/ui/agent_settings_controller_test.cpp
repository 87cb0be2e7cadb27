// The AI provider settings over a stored settings document and the in-memory secure store.
#include "features/settings/ui/agent_settings_controller.h"

#include "../settings_fakes.h"
#include "features/agent/store/local_agent_secret_store.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/settings_repository.h"
#include "platform/in_memory_secure_store.h"
#include "support/await_task.h"
#include "support/event_turns.h"

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using settings::ApiProviderConfig;
using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;
using settings::SavedApiProviderConfig;
using settings::SettingsModel;
using tavrolo::testing::awaitTask;

// The Fixture passes this address to the controller and cloudSection() stores the same one, so the
// form opens on the cloud tab with nothing to save. Change it for one of the two alone and the
// checks that start from a clean form no longer rest on equal addresses.
const QString cloudUrl = QStringLiteral("https://cloud.test/api");

// Keeps the settings document in a plain member. Neither coroutine awaits anything, so loading and
// saving add no suspension of their own to the order of events in a test.
class MemorySettingsRepository final : public settings::AbstractSettingsRepository
{
public:
    QCoro::Task<SettingsModel> loadSettings() override { co_return stored; }

    QCoro::Task<common::Result<void, QString>> saveSettings(SettingsModel settings) override
    {
        stored = std::move(settings);
        // Lets a test show that a refused save wrote nothing: it notes the count, makes the call
        // and compares.
        ++saves;
        co_return common::Result<void, QString>{};
    }

    [[nodiscard]] std::optional<SettingsModel> cachedSettings() const override { return stored; }

    // Starts from the defaults and not from the section a Fixture is given. That section goes to
    // the notifier, so storedSection() shows a test's values once a save has brought them here.
    SettingsModel stored = SettingsModel::defaults();
    int saves = 0;
};

// Sets the four texts alone; the context size and other fields keep the type's defaults.
SavedApiProviderConfig
savedConfig(const QString &id, const QString &name, const QString &baseUrl, const QString &model)
{
    SavedApiProviderConfig config;
    config.id = id;
    config.name = name;
    config.baseUrl = baseUrl;
    config.model = model;
    return config;
}

/// Holds back the reads of chosen entries until they are opened, so answers can come late.
class GatedSecureStore final : public platform::SecureStore
{
public:
    // A new gate replaces an earlier one for the same entry. A read already waiting keeps the old
    // gate, and open() no longer reaches it, so hold an entry once before its read starts.
    void hold(const QString &entry) { m_gates[entry] = std::make_shared<runtime::Rx<bool>>(false); }

    // The gate stays in the map with its value true, so later reads of the entry pass straight
    // through. An entry that was not held makes at() throw std::out_of_range.
    void open(const QString &entry) { m_gates.at(entry)->set(true); }

    // The key is taken by value because the coroutine may stay suspended long after the caller's
    // string is gone.
    QCoro::Task<platform::SecureStoreResult<std::optional<QString>>> read(QString key) override
    {
        const auto found = m_gates.find(key);
        // The value is tested before waiting. A gate that was opened earlier sends no further
        // change, so awaiting it without this test would hang the read.
        if (found != m_gates.end() && !found->second->value()) {
            // This copy of the pointer keeps the gate alive while the read is suspended on its
            // signal, even if hold() puts another gate in the map meanwhile.
            const auto gate = found->second;
            co_await qCoro(gate.get(), &runtime::RxNotifier::changed);
        }
        // The inner store is asked after the gate opens, so a held read returns what is stored at
        // that moment and not what was there when it began.
        co_return co_await m_inner.read(key);
    }

    // Writes and removals are not gated. Keys can be put in place for an entry whose reads are
    // held.
    QCoro::Task<platform::SecureStoreResult<void>> write(QString key, QString value) override
    {
        return m_inner.write(std::move(key), std::move(value));
    }

    QCoro::Task<platform::SecureStoreResult<void>> remove(QString key) override
    {
        return m_inner.remove(std::move(key));
    }

private:
    platform::InMemorySecureStore m_inner;
    // Keyed by the entry name in the secure store, as apiKeyRefForConfig() returns it, and not by
    // the configuration's id.
    std::map<QString, std::shared_ptr<runtime::Rx<bool>>> m_gates;
};

// Wires a controller to a notifier over the in-memory repository, the gated store and recorded
// snackbars. The controller is declared last and so destroyed first, while the objects it was
// built on still exist.
struct Fixture
{
    explicit Fixture(const LocalAgentSettings &section)
    {
        state = std::make_shared<settings::SettingsNotifier>(
            SettingsModel::defaults().copyWith({.localAgent = section}), repository);
        // The callback captures this, so a Fixture has to stay where it was built; moving one
        // would leave the controller with a pointer to the old object.
        controller = std::make_unique<AgentSettingsController>(
            state, secureStore, cloudUrl, [this] { return snackbars; });
    }

    // Reads through a separate LocalAgentSecretStore over the same store, so it sees what was
    // really written and not what the controller remembers. Without an id it reads the default
    // slot. A read of a held entry waits here too.
    QString key(const std::optional<QString> &configId = {})
    {
        agent::LocalAgentSecretStore keys(secureStore);
        return awaitTask(keys.readApiKey(configId)).value();
    }

    void putKey(const QString &value, const std::optional<QString> &configId = {})
    {
        agent::LocalAgentSecretStore keys(secureStore);
        // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper alone;
        // the calling test goes on.
        ASSERT_TRUE(awaitTask(keys.saveApiKey(value, configId)));
    }

    // Looks at the repository and not at the notifier, so it proves that a change was written and
    // not merely applied in memory.
    const LocalAgentSettings &storedSection() const { return repository->stored.localAgent(); }

    std::shared_ptr<MemorySettingsRepository> repository =
        std::make_shared<MemorySettingsRepository>();
    std::shared_ptr<GatedSecureStore> secureStore = std::make_shared<GatedSecureStore>();
    std::shared_ptr<settings::testing::RecordingSnackbars> snackbars =
        std::make_shared<settings::testing::RecordingSnackbars>();
    std::shared_ptr<settings::SettingsNotifier> state;
    std::unique_ptr<AgentSettingsController> controller;
};

// An enabled section on the backend provider with two saved configurations. The tests use their
// order: index 0 is api-1 and index 1 is api-2.
LocalAgentSettings cloudSection(std::optional<ApiProviderConfig> last = std::nullopt)
{
    LocalAgentSettings section;
    section.enabled = true;
    section.provider = LocalAgentProviderType::tavroloBackend;
    section.baseUrl = cloudUrl;
    section.model = "auto";
    section.contextSize = 128000;
    section.lastApiProvider = std::move(last);
    section.savedApiProviders = {
        savedConfig("api-1", "Home Ollama", "http://localhost:11434", "llama3.2"),
        savedConfig("api-2", "Work OpenAI", "https://api.openai.com", "gpt-4o"),
    };
    return section;
}

TEST(AgentSettingsController, TheCustomTabWithoutALastProviderStartsFromCustomAndEmptyFields)
{
    // No last provider is given, so there is nothing to restore although two saved configurations
    // exist; neither of them is picked in its place.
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
    // The context size is the one field here that carries over from the cloud section.
    EXPECT_EQ(fixture.controller->contextSizeText(), "128000");
}

TEST(AgentSettingsController, TheCustomTabRestoresTheLastProviderWithItsSavedConfigurationsKey)
{
    // The last provider holds no configuration id. Its address and model equal those of api-2, and
    // that match is what selects api-2 below.
    ApiProviderConfig last;
    last.baseUrl = "https://api.openai.com";
    last.model = "gpt-4o";
    Fixture fixture(cloudSection(last));
    // Both slots are filled with different keys, so the check on effectiveApiKey() tells which one
    // was read.
    fixture.putKey("sk-default");
    fixture.putKey("sk-work", QStringLiteral("api-2"));
    awaitTask(fixture.controller->init());

    awaitTask(fixture.controller->onTabChanged(AgentSettingsController::Tab::custom));
    EXPECT_EQ(fixture.controller->selectedSavedConfigId(), std::optional<QString>("api-2"));
    EXPECT_EQ(fixture.controller->selectedPreset().id, "openai");
    EXPECT_EQ(fixture.controller->baseUrlText(), "https://api.openai.com");
    // The 128000 of the cloud section does not carry over when a provider is restored, unlike in
    // the test without a last provider.
    EXPECT_EQ(fixture.controller->contextSizeText(), "16384");
    EXPECT_TRUE(fixture.controller->showRestoredNotice());
    // A stored key is not put in the text field. It shows up in effectiveApiKey(), which leaves
    // the field free to mean a newly typed key.
    EXPECT_TRUE(fixture.controller->apiKeyText().isEmpty());
    EXPECT_EQ(fixture.controller->effectiveApiKey(), "sk-work");

    // Editing the address drops the selection and with it the configuration's key.
    fixture.controller->baseUrlText.set("https://api.openai.com/v2");
    EXPECT_FALSE(fixture.controller->selectedSavedConfigId().has_value());
    EXPECT_FALSE(fixture.controller->showRestoredNotice());
    // The default slot still holds sk-default, yet it is not used in place of the dropped key: a
    // key must not follow an edited address.
    EXPECT_TRUE(fixture.controller->effectiveApiKey().isEmpty());
}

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
    // Both entries are held after init(), so nothing it reads can stall, and before the two calls
    // whose answers are to cross.
    fixture.secureStore->hold(workEntry);
    fixture.secureStore->hold(homeEntry);

    using tavrolo::testing::detail::capture;
    using tavrolo::testing::detail::spinUntil;
    std::exception_ptr error;
    bool restored = false;
    // Starts the restore without waiting for it. It runs until its read of the key of api-2 stops
    // at the gate, and restored becomes true when it ends.
    auto restoring = capture(
        fixture.controller->onTabChanged(AgentSettingsController::Tab::custom), error, restored);
    // The selection is already made while the key is still being read. This has to hold before the
    // second choice, or the two calls would not overlap.
    ASSERT_EQ(fixture.controller->selectedSavedConfigId(), std::optional<QString>("api-2"));

    bool chosen = false;
    auto choosing = capture(
        fixture.controller->onSavedApiProviderChanged(fixture.controller->savedApiProviders()[0]),
        error,
        chosen);
    // The newer choice gets its key first and the older one last. With the reverse order sk-home
    // would overwrite sk-work in any case and the test would prove nothing.
    fixture.secureStore->open(homeEntry);
    spinUntil(chosen, std::chrono::seconds(5));
    fixture.secureStore->open(workEntry);
    spinUntil(restored, std::chrono::seconds(5));
    // Waiting is limited to five seconds for each call, so a call that hangs is reported here
    // instead of blocking the run.
    ASSERT_TRUE(chosen && restored);
    ASSERT_FALSE(error);

    EXPECT_EQ(fixture.controller->selectedSavedConfigId(), std::optional<QString>("api-1"));
    EXPECT_EQ(fixture.controller->baseUrlText(), "http://localhost:11434");
    // The answer for api-2 came last; had it been taken, sk-work would stand here beside the
    // address of api-1.
    EXPECT_EQ(fixture.controller->effectiveApiKey(), "sk-home");
}

TEST(AgentSettingsController, ADisabledSectionIsDirtyAtOnceAndAnyTypedKeyMakesTheFormDirty)
{
    auto disabled = cloudSection();
    // This is the sole difference from the section that is clean further down, so the flag by
    // itself makes the form dirty.
    disabled.enabled = false;
    Fixture disabledFixture(disabled);
    awaitTask(disabledFixture.controller->init());
    EXPECT_TRUE(disabledFixture.controller->formDirty());

    Fixture fixture(cloudSection());
    fixture.putKey("sk-same");
    awaitTask(fixture.controller->init());
    ASSERT_FALSE(fixture.controller->formDirty());
    // The typed key equals the stored one and still counts as a change: the form goes by the field
    // having text, not by a comparison with the store.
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
    // Not a number, so the saved configuration gets 16384 below. The context size does not make
    // the save fail.
    fixture.controller->contextSizeText.set("plenty");
    fixture.controller->apiKeyText.set(" sk-new ");

    // The name is trimmed and compared without regard to case, so " work openai " finds "Work
    // OpenAI". The entry keeps its id and place, while its name takes the new spelling.
    awaitTask(fixture.controller->saveCurrentApiProviderConfigNamed(" work openai "));
    // Refers into the repository's document, which the next save replaces, so the list is checked
    // before anything else is saved.
    const auto &list = fixture.storedSection().savedApiProviders;
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].id, "api-1");
    EXPECT_EQ(list[1].id, "api-2");
    EXPECT_EQ(list[1].name, "work openai");
    EXPECT_EQ(list[1].model, "gpt-4.1");
    EXPECT_EQ(list[1].contextSize, 16384);
    // Saving a configuration under a name does not make it the active provider; the section stays
    // on the backend.
    EXPECT_EQ(fixture.storedSection().provider, LocalAgentProviderType::tavroloBackend);
    EXPECT_EQ(fixture.key(QStringLiteral("api-2")), "sk-new");
    EXPECT_EQ(fixture.controller->selectedSavedConfigId(), std::optional<QString>("api-2"));
    EXPECT_TRUE(fixture.controller->apiKeyText().isEmpty());
    EXPECT_FALSE(fixture.controller->isSavingConfig());
    EXPECT_TRUE(fixture.snackbars->shown.contains("success|API configuration saved"));

    const int saves = fixture.repository->saves;
    // A name of blanks is empty once trimmed. It is refused with a message before anything is
    // written, so the count stays as it was.
    awaitTask(fixture.controller->saveCurrentApiProviderConfigNamed("   "));
    EXPECT_EQ(fixture.repository->saves, saves);
    EXPECT_TRUE(fixture.snackbars->shown.contains("error|Enter a configuration name"));
}

TEST(AgentSettingsController, SavingWritesTheSectionAndMovingEndpointWithoutAKeyClearsTheSlot)
{
    LocalAgentSettings section;
    section.enabled = true;
    section.provider = LocalAgentProviderType::openAICompatible;
    section.baseUrl = "https://api.openai.com";
    section.model = "gpt-4o";
    Fixture fixture(section);
    // Without an id the key goes to the default slot, which belongs to whatever endpoint the
    // section names.
    fixture.putKey("sk-openai");
    awaitTask(fixture.controller->init());
    ASSERT_FALSE(fixture.controller->isCloudTab());
    ASSERT_EQ(fixture.controller->effectiveApiKey(), "sk-openai");

    // Choosing a preset fills in both address and model, so the endpoint moves without a key being
    // typed for the new one.
    fixture.controller->onPresetChanged(byokPresetById(u"mistral"));
    // A fraction is not accepted as a context size; 8192 is stored in its place and the save still
    // succeeds.
    fixture.controller->contextSizeText.set("12.5");
    awaitTask(fixture.controller->saveSettings());

    EXPECT_EQ(fixture.storedSection().baseUrl, "https://api.mistral.ai/v1");
    EXPECT_EQ(fixture.storedSection().model, "mistral-small-latest");
    EXPECT_EQ(fixture.storedSection().contextSize, 8192);
    ASSERT_TRUE(fixture.storedSection().lastApiProvider.has_value());
    EXPECT_EQ(fixture.storedSection().lastApiProvider->baseUrl, "https://api.mistral.ai/v1");
    // The slot held the key of the former address. Clearing it keeps that key from being sent to
    // the new endpoint.
    EXPECT_TRUE(fixture.key().isEmpty());
    EXPECT_FALSE(fixture.controller->isSaving());
    EXPECT_FALSE(fixture.controller->formDirty());
    EXPECT_TRUE(fixture.snackbars->shown.contains("success|Agent settings saved successfully"));

    // Typed once, the key stays the endpoint's for the next save.
    fixture.controller->apiKeyText.set("sk-mistral");
    awaitTask(fixture.controller->saveSettings());
    EXPECT_EQ(fixture.key(), "sk-mistral");
    // The address is the same as at the save before, so the slot is kept and not cleared as it was
    // after the move.
    awaitTask(fixture.controller->saveSettings());
    EXPECT_EQ(fixture.key(), "sk-mistral");
}

} // namespace
} // namespace tavrolo::settings_ui
