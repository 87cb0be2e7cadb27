/*
 * Builds an AgentSettingsController on stores and fakes that a test can steer and read back. A
 * test constructs Fixture from a settings section, puts keys into the secure store, and then runs
 * the controller's init() or hands services() to a form. Saves end in the memory repository, keys
 * in the gated store and messages in the snackbar recorder, where the test looks for the outcome.
 * The section goes to the notifier and not to the repository, so the repository shows it only
 * after a save. The fakes are shared pointers, so a test can change their behaviour while the
 * controller is using them.
 */
#pragma once

// The AI provider settings' controller over a settings document in memory, the in-memory secure
// store, model files in memory, a manual clock and a recording navigation context.
#include "agent_core/llm_provider.h"
#include "features/agent/local_agent_transport.h"
#include "features/agent/local_model_store.h"
#include "features/agent/store/local_agent_secret_store.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/settings_repository.h"
#include "http/http_cancel_token.h"
#include "platform/in_memory_secure_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/settings/ui/agent_settings_controller.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "ui_kit/kit/notice/snackbar_rules.h"

#include <QSet>
#include <QStringList>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::settings_ui::agent_settings_testing {

using settings::ApiProviderConfig;
using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;
using settings::SavedApiProviderConfig;
using settings::SettingsModel;

inline const QString cloudUrl = QStringLiteral("https://cloud.test/api");

// Keeps the last saved document and counts the saves. Tests compare the count before and after an
// action, since writing an equal document would not show in the content.
class MemorySettingsRepository final : public settings::AbstractSettingsRepository
{
public:
    QCoro::Task<SettingsModel> loadSettings() override { co_return stored; }

    // Saving always succeeds here, so a save that fails in a test fails because of the secure
    // store.
    QCoro::Task<common::Result<void, QString>> saveSettings(SettingsModel settings) override
    {
        stored = std::move(settings);
        ++saves;
        co_return common::Result<void, QString>{};
    }

    [[nodiscard]] std::optional<SettingsModel> cachedSettings() const override { return stored; }

    // Holds the defaults until the first save, even when the fixture was built from another
    // section.
    SettingsModel stored = SettingsModel::defaults();
    int saves = 0;
};

/// A saved OpenAI-compatible configuration.
inline SavedApiProviderConfig
savedConfig(const QString &id,
            const QString &name,
            const QString &baseUrl,
            const QString &model,
            std::int64_t contextSize = ApiProviderConfig::defaultContextSize)
{
    SavedApiProviderConfig config;
    config.id = id;
    config.name = name;
    config.baseUrl = baseUrl;
    config.model = model;
    config.contextSize = contextSize;
    return config;
}

/// Holds back the reads of chosen entries until they are opened, so answers can come late.
class GatedSecureStore final : public platform::SecureStore
{
public:
    // The entry is the name the key is stored under, as apiKeyRefForConfig() gives it. Holding an
    // entry again replaces its gate, and a read already waiting on the former gate is not released
    // by a later open().
    void hold(const QString &entry) { m_gates[entry] = std::make_shared<runtime::Rx<bool>>(false); }

    // The entry must have been held before, since at() throws std::out_of_range for an unknown
    // one. The gate stays in the map as open, so later reads pass straight through.
    void open(const QString &entry) { m_gates.at(entry)->set(true); }

    QCoro::Task<platform::SecureStoreResult<std::optional<QString>>> read(QString key) override
    {
        const auto found = m_gates.find(key);
        // An entry that was never held, or is already open, is read at once. Testing the value
        // first matters because the change signal of an open gate has already fired, and waiting
        // for it would not end.
        if (found != m_gates.end() && !found->second->value()) {
            // The coroutine keeps its own share of the gate, so the gate outlives the wait even if
            // hold() replaces the map's entry.
            const auto gate = found->second;
            co_await qCoro(gate.get(), &runtime::RxNotifier::changed);
        }
        // The inner store is asked only after the gate has opened, so the answer is what is stored
        // then and not what was stored when the read was made.
        co_return co_await m_inner.read(key);
    }

    QCoro::Task<platform::SecureStoreResult<void>> write(QString key, QString value) override
    {
        // The refusal comes before the inner store is touched, so the former value of the entry
        // survives. This also applies to the fixture's putKey(), which therefore has to run before
        // the flag is set.
        if (failWrites) {
            return refused();
        }
        return m_inner.write(std::move(key), std::move(value));
    }

    /// Writes fail as a locked keychain fails them.
    bool failWrites = false;

    // Removing ignores failWrites, which affects write() alone.
    QCoro::Task<platform::SecureStoreResult<void>> remove(QString key) override
    {
        return m_inner.remove(std::move(key));
    }

private:
    // write() is a plain function that passes on the inner store's task, so the failure needs a
    // coroutine of its own. The text "keychain locked" is what the tests look for at the end of
    // the error snackbar.
    static QCoro::Task<platform::SecureStoreResult<void>> refused()
    {
        co_return common::Failure{platform::SecureStoreError{QStringLiteral("keychain locked")}};
    }

    platform::InMemorySecureStore m_inner;
    std::map<QString, std::shared_ptr<runtime::Rx<bool>>> m_gates;
};

/// The snackbars shown, as "error|text", "success|text" or "info|text", the title joined to the
/// message as the window joins them.
class FormattedSnackbars final : public common::NavigationContext
{
public:
    bool isMounted() const override { return true; }

    double logicalWidth() const override { return 1440; }

    // A QCoro::Task starts running when it is called, so the text is recorded at once, even if the
    // caller does not wait for the task.
    QCoro::Task<void> showErrorSnackbar(QString title, QString message) override
    {
        shown << QStringLiteral("error|") + kit::formatTavroloSnackbarMessage(title, message);
        co_return;
    }

    QCoro::Task<void> showSuccessSnackbar(QString title, QString message) override
    {
        shown << QStringLiteral("success|") + kit::formatTavroloSnackbarMessage(title, message);
        co_return;
    }

    QCoro::Task<void> showInfoSnackbar(QString title, QString message) override
    {
        shown << QStringLiteral("info|") + kit::formatTavroloSnackbarMessage(title, message);
        co_return;
    }

    QStringList shown;
};

/// Model files in memory: which models are present, a download that reports the progress set
/// and then ends as scripted, or waits for its cancel handle.
class FakeModelFiles final : public BundledModelFiles
{
public:
    enum class Ending { complete, waitForCancel, corrupt, fail };

    QCoro::Task<bool> isDownloaded(agent::BundledModel model) override
    {
        asked.push_back(model.id);
        co_return present.contains(model.id);
    }

    QCoro::Task<void> download(agent::BundledModel model,
                               std::shared_ptr<http::HttpCancelToken> cancel,
                               agent::LocalModelStore::ProgressFn onProgress) override
    {
        downloads.push_back(model.id);
        // All scripted reports are delivered in one go before the ending is looked at, so with
        // waitForCancel the last report is what stays on screen.
        for (const auto &report : progress) {
            onProgress(report);
        }
        // Only a complete download adds the model to the present ones. The other endings throw and
        // leave the set as it was.
        switch (ending) {
        case Ending::complete:
            present.insert(model.id);
            co_return;
        case Ending::waitForCancel:
            // A token cancelled before this point has already sent its signal, so waiting for it
            // would never end. Either way the download ends with ModelDownloadCancelled.
            if (!cancel->isCancelled()) {
                co_await qCoro(cancel.get(), &http::HttpCancelToken::cancelled);
            }
            throw agent::ModelDownloadCancelled();
        case Ending::corrupt:
            throw agent::ModelDownloadCorrupted(QStringLiteral(
                "Model checksum mismatch. Download may be corrupted, please retry."));
        case Ending::fail:
            throw std::runtime_error("connection reset");
        }
    }

    void deleteModel(const agent::BundledModel &model) override
    {
        // The call is recorded even when the model was not present, since removing a missing id
        // from the set does nothing.
        deleted.push_back(model.id);
        present.remove(model.id);
    }

    QSet<QString> present;
    std::vector<agent::ModelDownloadProgress> progress;
    Ending ending = Ending::complete;
    QStringList asked;
    QStringList downloads;
    QStringList deleted;
};

// The callbacks made by services() capture this object, so it must stay where it is and outlive
// each controller or form built from them. Members are destroyed in reverse order, which ends the
// controller before the stores it uses.
struct Fixture
{
    explicit Fixture(const LocalAgentSettings &section)
    {
        // The stores and fakes have their initialisers at their declarations, so they exist before
        // this body runs. The state has to be made before the controller, because services()
        // copies its pointer.
        state = std::make_shared<settings::SettingsNotifier>(
            settings::SettingsModel::defaults().copyWith({.localAgent = section}), repository);
        controller = std::make_unique<AgentSettingsController>(services());
    }

    /// The fixture's stores, fakes and recorders, for a controller or a form.
    AgentSettingsServices services()
    {
        return {
            .settingsState = state,
            .secureStore = secureStore,
            .cloudBaseUrl = cloudUrl,
            .navigationContext = [this] { return snackbars; },
            .modelFiles = modelFiles,
            .createProvider =
                [this](LocalAgentSettings settings) {
                    // The copy is recorded before the settings are moved on, so builtWith holds
                    // what the controller asked for, one entry for each call.
                    builtWith.push_back(settings);
                    return buildProvider(scripted, std::move(settings));
                },
            .accountToken = [this] { return accountToken; },
            .clock = clock,
            .filePicker = filePicker,
        };
    }

    /// The scripted provider when one is set, else the one the agent would run on.
    static QCoro::Task<std::shared_ptr<agent_core::LLMProvider>>
    buildProvider(std::shared_ptr<agent_core::LLMProvider> scripted, LocalAgentSettings settings)
    {
        // Both arguments are taken by value, so the coroutine does not depend on the fixture or on
        // the lambda that called it.
        if (scripted) {
            co_return scripted;
        }
        co_return agent::createProviderFromSettings(settings, runtime::ServiceRegistry::instance());
    }

    // Without an id it reads the default slot, with one the slot of that configuration. The read
    // passes the gates, so asking for an entry that is still held would keep awaitTask() waiting.
    QString key(const std::optional<QString> &configId = {})
    {
        agent::LocalAgentSecretStore keys(secureStore);
        return testing::awaitTask(keys.readApiKey(configId)).value();
    }

    void putKey(const QString &value, const std::optional<QString> &configId = {})
    {
        agent::LocalAgentSecretStore keys(secureStore);
        // A failed ASSERT leaves only this function. The test that called it goes on, already
        // marked as failed.
        ASSERT_TRUE(testing::awaitTask(keys.saveApiKey(value, configId)));
    }

    // Refers into the repository's document, which the next save replaces. Read it again after a
    // save instead of keeping values from before.
    const LocalAgentSettings &storedSection() const { return repository->stored.localAgent(); }

    std::shared_ptr<MemorySettingsRepository> repository =
        std::make_shared<MemorySettingsRepository>();
    std::shared_ptr<GatedSecureStore> secureStore = std::make_shared<GatedSecureStore>();
    std::shared_ptr<FormattedSnackbars> snackbars = std::make_shared<FormattedSnackbars>();
    std::shared_ptr<FakeModelFiles> modelFiles = std::make_shared<FakeModelFiles>();
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<testing::FakeFilePicker> filePicker =
        std::make_shared<testing::FakeFilePicker>();
    // Left null, the provider is created from the settings as the agent would do it. It is read at
    // each call, so a test may set it after the fixture is built.
    std::shared_ptr<agent_core::LLMProvider> scripted;
    std::optional<QString> accountToken;
    std::vector<LocalAgentSettings> builtWith;
    std::shared_ptr<settings::SettingsNotifier> state;
    std::unique_ptr<AgentSettingsController> controller;
};

// The section most tests start from: enabled, on the cloud, with two saved configurations.
inline LocalAgentSettings cloudSection(std::optional<ApiProviderConfig> last = std::nullopt)
{
    LocalAgentSettings section;
    section.enabled = true;
    section.provider = LocalAgentProviderType::tavroloBackend;
    section.baseUrl = cloudUrl;
    section.model = "auto";
    // Differs from the 16384 that the tests expect of the saved configurations, so a size taken
    // from the wrong place is noticed.
    section.contextSize = 128000;
    section.lastApiProvider = std::move(last);
    // Tests rely on the order and the count: index 0 is "api-1", index 1 is "api-2", and a newly
    // saved one is expected at index 2.
    section.savedApiProviders = {
        savedConfig("api-1", "Home Ollama", "http://localhost:11434", "llama3.2"),
        savedConfig("api-2", "Work OpenAI", "https://api.openai.com", "gpt-4o"),
    };
    return section;
}

} // namespace tavrolo::settings_ui::agent_settings_testing
