#include "shell/tavrolo_app.h"

#include "app_update/app_update_service.h"
#include "common/localization_lookup.h"
#include "common/navigation_context.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "features/settings/locale_provider.h"
#include "l10n/l10n.h"
#include "l10n/language.h"
#include "logging/log_manager.h"
#include "navigation/root_navigator.h"
#include "notifications/floating_notifications.h"
#include "notifications/notification_controller.h"
#include "notifications/snackbar_dismiss_labels.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/turn_queue.h"
#include "screens/app_update/ui/window_update_presenter.h"
#include "shell/base_navigation.h"
#include "shell/first_screen.h"
#include "shell/internal/error_text.h"
#include "shell/language_restart_offer.h"
#include "shell/loading_placeholder.h"
#include "shell/post_restart_navigator.h"
#include "shell/registration_table.h"
#include "shell/store_failure_notice.h"
#include "shell/sub_window_content.h"
#include "shell/theme_controller.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/kit_texts.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The kit's theme follows the dark-mode switch, at start and on every change.
void registerThemeService(runtime::ServiceRegistry &registry)
{
    if (!registry.isRegistered<ThemeController>())
        registry.put<ThemeController>(std::make_shared<ThemeController>());
    if (registry.isRegistered<kit::ThemeService>())
        return;
    const auto controller = registry.find<ThemeController>();
    auto theme = std::make_shared<kit::ThemeService>(controller->isDarkMode()());
    runtime::Rx<bool> *darkMode = &controller->isDarkMode();
    QObject::connect(darkMode,
                     &runtime::RxNotifier::changed,
                     theme.get(),
                     [darkMode, t = theme.get()] { t->setDarkMode(darkMode->value()); });
    registry.put<kit::ThemeService>(std::move(theme));
}

// The chosen language, or the system's when none is chosen.
void installLocale(const settings::LocaleProvider *provider)
{
    const QString locale = l10n::resolveAppLocale(provider ? provider->locale() : std::nullopt,
                                                  QLocale::system().name());
    l10n::L10n::setActive(common::lookupAppLocalizations(locale).dataOrNull().value_or(
        l10n::AppLocalizations::english()));
    notifications::configureTavroloSnackbarLocalization();
    // The UI library's own texts (tables, time ranges) follow the interface language.
    kit_core::setFinnishTextsQuery([] { return l10n::L10n::isFinnish(); });
}
} // namespace

TavroloApp::TavroloApp(std::optional<QString> windowId,
                       nlohmann::ordered_json windowArgs,
                       QWidget *parent,
                       StartupSteps steps)
    : QWidget(parent)
    , m_windowId(std::move(windowId))
    , m_windowArgs(std::move(windowArgs))
{
    setObjectName(QStringLiteral("tavroloApp"));
    registerThemeService(runtime::ServiceRegistry::instance());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    replaceContent(new LoadingPlaceholder(this));
    // While the stores open, in passes of their own (timers, not posted calls): the first
    // screen's show would otherwise open every font it uses, and its paint rasterise every
    // glyph, in its one pass. The glyphs follow the fonts, a pass after them.
    QTimer::singleShot(1, this, [this] {
        if (const auto theme = kit::ThemeService::registered()) {
            theme->warmTextFonts();
            warmGlyphsFrom(0);
        }
    });
    // Once the event loop runs, so that the placeholder is the first frame.
    QTimer::singleShot(
        0,
        this,
        [this, initializer = std::make_shared<AppInitializer>(std::move(steps), m_windowId)] {
            runtime::fireAndForget(runStartup(QPointer<TavroloApp>(this), initializer),
                                   QStringLiteral("App initialization"));
        });
}

void TavroloApp::warmGlyphsFrom(std::size_t font)
{
    QTimer::singleShot(2, this, [this, font] {
        if (const auto theme = kit::ThemeService::registered();
            theme && theme->warmTextGlyphs(font))
            warmGlyphsFrom(font + 1);
    });
}

QCoro::Task<void> TavroloApp::runStartup(QPointer<TavroloApp> self,
                                         std::shared_ptr<AppInitializer> initializer)
{
    std::optional<AppInitializationData> data;
    try {
        data = co_await initializer->initializeApp();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Start-up on default settings failed"),
                                   internal::currentErrorText());
    }
    // The window is built on a turn of its own: the start-up's last steps (the assistant, the
    // tools, the local API) share no frame with its build and first paint.
    if (const auto turns = runtime::ServiceRegistry::instance().tryFind<runtime::TurnQueue>())
        co_await turns->nextTurn();
    // The tree may have been thrown away meanwhile (window closed, soft restart).
    if (!self)
        co_return;
    if (data)
        self->showApplication(std::move(*data));
    else
        self->showStartupFailure();
    self->m_started = true;
    emit self->started();
}

void TavroloApp::replaceContent(QWidget *content)
{
    // Called from the start-up task, never from inside the old content's own handlers.
    delete m_content;
    m_content = content;
    layout()->addWidget(content);
}

void TavroloApp::showApplication(AppInitializationData data)
{
    installLocale(data.localeProvider.get());
    if (data.localeProvider) {
        // Texts made from now on speak the newly chosen language; the pages built already speak
        // it after a restart, which the user is offered.
        connect(data.localeProvider.get(),
                &settings::LocaleProvider::changed,
                this,
                [provider = data.localeProvider.get()] {
                    installLocale(provider);
                    auto &registry = runtime::ServiceRegistry::instance();
                    const auto notifications =
                        registry.tryFind<notifications::NotificationController>();
                    if (!notifications)
                        return;
                    offerRestartForLanguage(*notifications, [] {
                        if (const auto context = runtime::ServiceRegistry::instance()
                                                     .tryFind<common::NavigationContext>())
                            runtime::fireAndForget(
                                context->softRestart(common::AppRestartReturnTo::None),
                                QStringLiteral("language restart"));
                    });
                });
    }
    registerWindowViews(runtime::ServiceRegistry::instance(),
                        m_windowId ? WindowKind::Secondary : WindowKind::Main,
                        this);
    // Every part is built inside the parent it stays in: a finished tree moved into another
    // parent is restyled whole under the application's style sheet.
    const auto buildContent = [this, &data](QWidget *parent) {
        auto *content = new QWidget(parent);
        content->setObjectName(QStringLiteral("appContent"));
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        // Only the main window opens on the first-run wizard; a detail window keeps its item.
        FirstScreen::Onboarding onboarding;
        if (!m_windowId) {
            onboarding.completion = runtime::ServiceRegistry::instance()
                                        .tryFind<onboarding::OnboardingCompletionStore>();
            onboarding.auth = data.authNotifier;
        }
        auto *firstScreen = new FirstScreen(
            data.athleteSettingsNotifier,
            [this](QWidget *screen) { return buildHome(screen); },
            content,
            std::move(onboarding));
        layout->addWidget(firstScreen, 1);
        // Over the pages for the whole run, under the window's top bar: a store that did not
        // open stays closed until a restart.
        if (QWidget *notices = makeStoreFailureNotices(data.storeFailures, content)) {
            if (auto *shell = firstScreen->findChild<BaseNavigation *>())
                shell->showAbovePages(notices);
            else
                layout->insertWidget(0, notices);
        }
        return content;
    };
    // The floating notifications lie over everything the window shows, the first-run screens
    // included.
    replaceContent(new notifications::FloatingNotifications(
        buildContent,
        runtime::ServiceRegistry::instance().tryFind<notifications::NotificationController>(),
        this));
    const bool localOnly = !data.authNotifier;
    const bool settingsUnreadable = data.settingsUnreadable;
    const std::optional<StagedRowsSetAside> setAside = data.stagedRowsSetAside;
    m_data = std::move(data);
    if (localOnly)
        kit::showTavroloErrorSnackbar(this, QString::fromUtf8(localOnlyMessage));
    if (settingsUnreadable)
        kit::showTavroloErrorSnackbar(this, QString::fromUtf8(settingsUnreadableMessage));
    if (setAside)
        kit::showTavroloErrorSnackbar(this, stagedRowsSetAsideMessage(*setAside));
    startUpdateChecks();
}

void TavroloApp::startUpdateChecks()
{
    // Only the main window has the service; its checks start once the preferences that can
    // switch them off are registered.
    auto service = runtime::ServiceRegistry::instance().tryFind<app_update::AppUpdateService>();
    if (m_windowId || !service)
        return;
    service->setPresenter(std::make_shared<app_update::WindowUpdatePresenter>(this));
    service->init();
}

QWidget *TavroloApp::buildHome(QWidget *parent)
{
    // A secondary window shows one item (or a registered view) in a navigator of its own.
    if (m_windowId) {
        WindowArguments window{true, m_windowId, m_windowArgs};
        auto *content = new navigation::RootNavigator(
            buildSubWindow(window, runtime::ServiceRegistry::instance()), false, parent);
        content->setObjectName(QStringLiteral("windowContent"));
        return content;
    }
    return new PostRestartNavigator(
        [](QWidget *holder) {
            auto *home = new navigation::RootNavigator(
                [](QWidget *navigator) {
                    return new BaseNavigation(runtime::ServiceRegistry::instance(), navigator);
                },
                true,
                holder);
            home->setObjectName(QStringLiteral("homeView"));
            return home;
        },
        parent);
}

void TavroloApp::showStartupFailure()
{
    auto *screen = new QWidget(this);
    screen->setObjectName(QStringLiteral("startupFailure"));
    auto *layout = new QVBoxLayout(screen);
    layout->addStretch();
    const QString logFile = logging::LogManager::instance().logFilePath();
    QString text = QStringLiteral("Tavrolo could not start.");
    if (!logFile.isEmpty())
        text += QStringLiteral(" The details are in the log file:\n") + logFile;
    layout->addWidget(
        plainLabel(text, QStringLiteral("startupFailureText"), screen), 0, Qt::AlignHCenter);
    layout->addStretch();
    replaceContent(screen);
}

} // namespace tavrolo::shell
