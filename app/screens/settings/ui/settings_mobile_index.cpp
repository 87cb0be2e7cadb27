/*
 * Builds the scrolling settings index from rows and runs what a tap on them does. The constructor
 * first registers the controllers for the tags and custom metrics pages, then stacks the sections.
 * Which optional rows appear is decided at that moment, so a page installed later shows up only in
 * a newly built index. A tap goes through pushing() to push(), which hands a fresh page to the
 * mobile navigation, or it starts a task or opens a web page. The tap callbacks hold a QPointer to
 * the index and do nothing once it is gone, while the service registry is held by reference and
 * must outlive the index.
 */
#include "screens/settings/ui/settings_mobile_index.h"

#include "app_update/update_rules.h"
#include "config/app_directory.h"
#include "config/tavrolo_config.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "logging/application_log_share_service.h"
#include "logging/log_manager.h"
#include "navigation/command_entry_points.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/mobile_navigation_helper.h"
#include "platform/share_sheet.h"
#include "platform/url_launcher.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/account_header.h"
#include "screens/feedback/ui/feedback_form.h"
#include "screens/licenses/ui/licenses_page.h"
#include "screens/settings/ui/app_config_sheet.h"
#include "screens/settings/ui/athlete_settings_mobile.h"
#include "screens/settings/ui/settings_account.h"
#include "screens/settings/ui/settings_ai_mobile.h"
#include "screens/settings/ui/settings_general_page.h"
#include "screens/settings/ui/settings_metrics_page.h"
#include "screens/settings/ui/settings_pages.h"
#include "screens/settings/ui/settings_tags_page.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_scroll_view.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using l10n::L10n;
using navigation::Page;

namespace {

// A press let go after 300 ms is still a tap; one held for 700 ms has run the long press at the
// 500 ms mark, before the release.
constexpr int longPressMilliseconds = 500;
// QMargins takes left, top, right, bottom, so each section that uses it gets 20 px above it and
// nothing on the other sides.
const QMargins sectionGap{0, 20, 0, 0};

// The 32-px box with the row's 18-px glyph in the label colour.
QWidget *rowIcon(char16_t glyph)
{
    // The box is returned without a parent, so the caller has to pass it to something that adopts
    // it.
    auto *box = new QWidget;
    box->setFixedSize(32, 32);
    auto *layout = new QVBoxLayout(box);
    // The margins centre the glyph exactly: 7 + 18 + 7 = 32. A change of the box or the glyph size
    // needs new margins too.
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(new kit::IconGlyph(
        kit::Icon{glyph}, kit::ThemeService::current().app.scheme.onSurface, 18));
    return box;
}

// What makeRow() needs for one tappable row. It is filled by position, so the order of the fields
// matters to the callers in this file.
struct IndexRow
{
    // Becomes the end of the row's object name. It has to be unique within the index, because a
    // lookup by object name would otherwise find the wrong row.
    const char *key;
    QString title;
    QString subtitle;
    // Zero means no icon; makeRow() then leaves the leading widget out instead of drawing an empty
    // box.
    char16_t glyph;
    std::function<void()> onTap;
};

kit::IosSettingsListTile *makeRow(const IndexRow &row)
{
    // The leading size matches the 32-px box of rowIcon(), so the two have to change together.
    auto *tile = new kit::IosSettingsListTile({.title = row.title,
                                               .subtitle = row.subtitle,
                                               .leading = row.glyph ? rowIcon(row.glyph) : nullptr,
                                               .onTap = row.onTap,
                                               .minHeight = 44,
                                               .leadingSize = 32});
    // The key "share-logs" gives "settings-index-share-logs", the name by which the log sharing
    // finds its own row again. Renaming a key breaks such a lookup without a compile error.
    tile->setObjectName(QStringLiteral("settings-index-") + QString::fromLatin1(row.key));
    return tile;
}

// A press held for half a second runs the long press instead of the row's tap.
class LongPressFilter final : public QObject
{
public:
    // The filter becomes a child of the target, so it is deleted with the row and the caller need
    // not keep the pointer. Creating it is enough to make it work, because it installs itself on
    // the target.
    LongPressFilter(QWidget *target, std::function<void()> onLongPress)
        : QObject(target)
        , m_onLongPress(std::move(onLongPress))
    {
        // Single shot, so a press that is held for several seconds still runs the long press once.
        m_timer.setSingleShot(true);
        m_timer.setInterval(longPressMilliseconds);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Set before the callback runs, so that the release still to come is recognised as the
            // end of a long press whatever the callback does.
            m_fired = true;
            if (m_onLongPress)
                m_onLongPress();
        });
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            // Each press starts clean. Without this, a flag left over from a long press whose
            // release never reached the row would swallow the release of the next ordinary tap.
            m_fired = false;
            m_timer.start();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A release before the interval ends cancels the long press. If the timer has already
            // run out, stopping it does nothing and m_fired decides.
            m_timer.stop();
            if (m_fired) {
                m_fired = false;
                // Returning true keeps the release from the row, so the row cannot take it as the
                // end of a tap and run its own action after the long press.
                return true;
            }
        }
        // All other events pass on, the press included, so the row still reacts to being touched
        // and a short tap works as it does without the filter.
        return false;
    }

private:
    std::function<void()> m_onLongPress;
    QTimer m_timer;
    // True from the moment the long press runs until its release is swallowed or a new press
    // begins.
    bool m_fired = false;
};

QWidget *fontAttribution(QWidget *parent)
{
    // The name is taken from the font family the kit defines, so the attribution follows when that
    // family changes.
    const QString family = kit::interFamily.toString();
    auto *label = kit::makeStyledLabel(
        QStringLiteral("The font used in this app: ") + family
            + QStringLiteral(". It is a free and open source font. This attribution is a "
                             "recognition and appreciation of the work that the authors have "
                             "performed."),
        kit::ThemeService::current().app.text.bodySmall.withSize(13).withColor(
            kit::ThemeService::current().app.scheme.onSurfaceVariant),
        parent);
    label->setObjectName(QStringLiteral("settings-index-font-attribution"));
    label->setContentsMargins(16, 16, 16, 16);
    return label;
}

} // namespace

QString makerWebPage(const QString &path)
{
    // The production configuration is used whatever configuration the app runs with, so these
    // links lead to the public site in every build.
    QString origin = config::TavroloConfig::production().websiteUrl;
    // The path brings its own leading slash, so slashes at the end of the origin are removed
    // first; otherwise "/support" would be joined as "//support". The loop handles several of them
    // and stops on an empty origin. Nothing inserts a slash, so a path without one would run into
    // the host name.
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin + path;
}

SettingsPageMobile::SettingsPageMobile(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("settingsPageMobile"));
    // Runs before any row exists, so the controllers are registered by the time a tap can build
    // the tags or custom metrics page. Controllers that are already registered stay in place.
    ensureSettingsPageControllers(registry);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new kit::IosSettingsScrollView(buildSections(), this);
    // On a wide window the content stops growing at 760 px instead of stretching the rows across
    // the whole width.
    scroll->content()->setMaximumWidth(760);
    layout->addWidget(scroll);
}

std::vector<QWidget *> SettingsPageMobile::buildSections()
{
    // The order here is the order on the screen, from top to bottom. The last widget is a plain
    // 32-px spacer that keeps the attribution off the lower edge.
    std::vector<QWidget *> sections;
    sections.push_back(buildAccountHeader());
    sections.push_back(buildPagesSection());
    sections.push_back(buildWebPagesSection());
    sections.push_back(buildLicensesSection());
    sections.push_back(buildAboutSection());
    sections.push_back(fontAttribution(nullptr));
    auto *space = new QWidget;
    space->setFixedHeight(32);
    sections.push_back(space);
    return sections;
}

/// A tap that pushes the page the builder makes, with the app bar actions made for it, while
/// the index lives.
std::function<void()>
SettingsPageMobile::pushing(std::function<QWidget *()> build,
                            const QString &title,
                            std::function<std::vector<QWidget *>(QWidget *)> actions)
{
    // A QPointer and not a bare this, because the returned callback can outlive the index; the
    // pointer turns null when the widget is destroyed.
    const QPointer<SettingsPageMobile> self(this);
    return [self, build = std::move(build), title, actions = std::move(actions)] {
        if (!self)
            return;
        // The page is built anew on each tap, so no state is carried over from an earlier visit by
        // the page widget itself. The actions are made from this same page, which is why the build
        // has to come first. Without an actions function, the app bar gets an empty list.
        QWidget *page = build();
        self->push(page, title, actions ? actions(page) : std::vector<QWidget *>{});
    };
}

QWidget *SettingsPageMobile::buildAccountHeader()
{
    const QPointer<SettingsPageMobile> self(this);
    auto &registry = m_registry;
    return new display_blocks::IosUserAccountHeaderFromProvider(registry, [self, &registry] {
        if (!self)
            return;
        // Signed out the header offers sign-in itself: the account page is for a user.
        const auto state = registry.tryFind<settings::SettingsNotifier>();
        // A missing notifier counts as signed out, so the tap is ignored in both cases.
        if (!state || !state->currentUser())
            return;
        self->push(new AccountSettingsMobile(registry), QStringLiteral("Account"));
    });
}

/// The rows that push the settings pages, each shown while its page is installed.
QWidget *SettingsPageMobile::buildPagesSection()
{
    const QPointer<SettingsPageMobile> self(this);
    auto &registry = m_registry;
    const auto shell = registry.tryFind<navigation::MainNavigationController>();
    // Takes the shell by reference, so it may be used only inside this method and must not be
    // captured by a row's callback. Without a registered main navigation it answers false, and the
    // rows that ask it are left out.
    auto installed = [&shell](Page page) { return shell && shell->hasPageFactory(page); };

    std::vector<QWidget *> pages;
    pages.push_back(makeRow({"general",
                             QStringLiteral("General"),
                             {},
                             0xE154,
                             pushing([&registry] { return new GeneralSettingsMobile(registry); },
                                     QStringLiteral("General"))}));
    // The factory is only tested for here, as the sign that the AI screen is installed. The page
    // pushed is the mobile one, built directly, and not the one that factory makes.
    if (installed(Page::settingsAi))
        pages.push_back(makeRow(
            {"ai",
             QStringLiteral("AI"),
             L10n::pick(u"Control AI features, tool permissions, and the model provider used by "
                        u"Tavrolo.",
                        u"Hallitse AI-ominaisuuksia, työkalujen käyttöoikeuksia ja Tavrolon "
                        u"käyttämää mallipalveluntarjoajaa."),
             0xE1BB,
             pushing([&registry] { return new SettingsAiMobile(registry); },
                     L10n::pick(u"AI settings", u"AI-asetukset"),
                     [](QWidget *page) {
                         // The cast holds because pushing() passes the page that the builder just
                         // above has made. A different page type in that builder needs a change
                         // here as well.
                         return static_cast<SettingsAiMobile *>(page)->buildAppBarActions();
                     })}));
    pages.push_back(makeRow({"athlete",
                             QStringLiteral("Athlete"),
                             {},
                             0xE038,
                             pushing([&registry] { return new AthleteSettingsMobile(registry); },
                                     QStringLiteral("Athlete"))}));
    // One tag serves both the test for the row and the later run, so the row is shown only for the
    // entry point it starts. The callback keeps its own copy of the string, as this local is gone
    // when the tap comes.
    const QString importTag =
        QString::fromLatin1(navigation::entry_points::manualImportTrainingSession);
    if (navigation::isEntryPointRegistered(importTag, registry))
        pages.push_back(
            makeRow({"import",
                     L10n::pick(u"Import workout", u"Tuo harjoitus"),
                     {},
                     0xE22F,
                     [self, importTag, registry = &registry] {
                         // The import runs as a task that nobody waits for; the text after it
                         // labels the task.
                         if (self)
                             runtime::fireAndForget(
                                 navigation::runEntryPoint(importTag, self.data(), *registry),
                                 QStringLiteral("manual import"));
                     }}));
    pages.push_back(
        makeRow({"custom-metrics",
                 QStringLiteral("Custom metrics"),
                 QStringLiteral("Create and manage custom metrics"),
                 0xE191,
                 pushing([&registry] { return new SettingsCustomMetricsPage(registry); },
                         QStringLiteral("Custom metrics"),
                         &SettingsCustomMetricsPage::navigationActions)}));
    pages.push_back(makeRow({"tags",
                             QStringLiteral("Tags"),
                             QStringLiteral("Manage training session tags"),
                             0xE17F,
                             pushing([&registry] { return new SettingsTagsPage(registry); },
                                     QStringLiteral("Tags"),
                                     &SettingsTagsPage::navigationActions)}));
    // There is no class for this page here: settingsPageBuilder() returns the factory installed on
    // the main navigation. The test above it matters, since without a factory the builder would be
    // empty and calling it on a tap would throw std::bad_function_call.
    if (installed(Page::settingsCustomScripts))
        pages.push_back(makeRow({"custom-scripts",
                                 QStringLiteral("Custom Scripts"),
                                 QStringLiteral("Advanced scripting for custom metrics"),
                                 0xE0CC,
                                 pushing(settingsPageBuilder(Page::settingsCustomScripts, registry),
                                         QStringLiteral("Custom Scripts"))}));
    return new kit::IosSettingsSection({.children = std::move(pages), .margin = sectionGap});
}

/// The maker's privacy policy, terms of service and support pages.
QWidget *SettingsPageMobile::buildWebPagesSection()
{
    const QPointer<SettingsPageMobile> self(this);
    // The inner callback stores the bare character pointer. That works because the paths are
    // string literals, which live as long as the program; a path built at run time would have to
    // be kept as a QString.
    auto web = [self](const char *path) {
        return [self, path] {
            if (self)
                self->openWebPage(QString::fromLatin1(path));
        };
    };
    return new kit::IosSettingsSection(
        {.children = {makeRow({"privacy",
                               L10n::pick(u"Privacy policy", u"Tietosuojakäytäntö"),
                               {},
                               0xE158,
                               web("/privacy-policy")}),
                      makeRow({"terms",
                               L10n::pick(u"Terms of service", u"Käyttöehdot"),
                               {},
                               0xE0CC,
                               web("/terms-of-service")}),
                      makeRow({"support",
                               L10n::pick(u"Support", u"Tuki"),
                               L10n::pick(u"Contact Tavrolo support", u"Ota yhteyttä tukeen"),
                               0xE082,
                               web("/support")})},
         .margin = sectionGap});
}

/// The licences; a long press opens the app configuration sheet instead.
QWidget *SettingsPageMobile::buildLicensesSection()
{
    const QPointer<SettingsPageMobile> self(this);
    // Kept in a variable because the long press filter needs the row itself, in addition to the
    // section that shows it.
    auto *licenses =
        makeRow({"licenses",
                 QStringLiteral("Licenses"),
                 {},
                 0xE0CC,
                 pushing([] { return new licenses::LicensesPage(); }, QStringLiteral("Licenses"))});
    // Haptics are no-ops on this platform; the long press only opens the sheet.
    new LongPressFilter(licenses, [self] {
        if (self)
            runtime::fireAndForget(showAppConfigBottomSheet(self.data()),
                                   QStringLiteral("app configuration sheet"));
    });
    return new kit::IosSettingsSection({.children = {licenses}, .margin = sectionGap});
}

/// The version, the feedback form and the sharing of the logs.
QWidget *SettingsPageMobile::buildAboutSection()
{
    const QPointer<SettingsPageMobile> self(this);
    const QString version = app_update::runningAppVersion();
    // Built without makeRow(), since it has a value in place of an icon and a tap. Its object name
    // is therefore set by hand in the same pattern.
    auto *versionRow = new kit::IosSettingsListTile({.title = QStringLiteral("Version"),
                                                     .type = kit::IosSettingsListTileType::Info,
                                                     .valueText = version});
    versionRow->setObjectName(QStringLiteral("settings-index-version"));
    auto *share = makeRow({"share-logs",
                           QStringLiteral("Share Application Logs"),
                           QStringLiteral("Export logs for support"),
                           0xE0B2,
                           [self] {
                               if (!self)
                                   return;
                               // Looked up at the time of the tap, because the callback is created
                               // before the row it belongs to exists. If the row is not found, the
                               // page itself serves as the anchor.
                               auto *row = self->findChild<QWidget *>(
                                   QStringLiteral("settings-index-share-logs"));
                               runtime::fireAndForget(shareApplicationLogs(row ? row : self.data()),
                                                      QStringLiteral("share application logs"));
                           }});
    return new kit::IosSettingsSection(
        {.children = {versionRow,
                      makeRow({"feedback",
                               L10n::pick(u"Feedback", u"Palaute"),
                               L10n::pick(u"Send a bug report, idea, or data issue to the "
                                          u"Tavrolo team.",
                                          u"Lähetä virheraportti, idea tai dataongelma "
                                          u"Tavrolo-tiimille."),
                               0xE116,
                               [self] {
                                   if (self)
                                       runtime::fireAndForget(
                                           feedback::showFeedbackDialog(self.data()),
                                           QStringLiteral("feedback dialog"));
                               }}),
                      share},
         .margin = sectionGap});
}

void SettingsPageMobile::push(QWidget *page, const QString &title, std::vector<QWidget *> actions)
{
    // The index is the context of the navigation, so the call needs a living index; the callbacks
    // check for that before they get here.
    navigation::MobileNavigationHelper::to(
        page, title, {.context = this, .actions = {.actions = std::move(actions)}});
}

void SettingsPageMobile::openWebPage(const QString &path)
{
    const QUrl url(makerWebPage(path));
    // There are two ways to fail, a false result and an exception, and both leave this false. They
    // differ only in the text put into error, so one snackbar at the end covers them.
    bool opened = false;
    QString error;
    try {
        opened = platform::urlLauncher()->launch(url);
        if (!opened)
            error = QStringLiteral("Could not launch ") + url.toString();
    } catch (const std::exception &thrown) {
        error = QString::fromUtf8(thrown.what());
    }
    if (!opened)
        kit::showTavroloErrorSnackbar(this, QStringLiteral("Failed to open link: ") + error);
}

// The anchor is a QPointer taken by value, so the coroutine has its own copy and can tell whether
// the row still exists when there is something to report.
QCoro::Task<void> SettingsPageMobile::shareApplicationLogs(QPointer<QWidget> anchor)
{
    const QString title = L10n::pick(u"Application logs", u"Sovelluslokit");
    // Stays empty on success, in which case the user sees the revealed archive and no snackbar.
    std::optional<QString> message;
    try {
        // Everything that can throw sits inside the try. A file manager that does not start is
        // turned into an exception as well, so it is logged and reported like a failed packing.
        const logging::ApplicationLogShareService service(config::tavroloAppDirectory(),
                                                          QDir::tempPath());
        const QString archive = service.createArchive(QDateTime::currentMSecsSinceEpoch());
        // Sharing on this platform shows the archive in the file manager.
        if (!platform::shareSheet()->revealFile(archive))
            throw std::runtime_error("The file manager could not be started");
    } catch (const logging::NoApplicationLogsException &) {
        // Having no logs is an expected state: it gets its own message and is not logged as an
        // error. This handler has to stay ahead of the general one, which could otherwise catch
        // the exception first.
        message = L10n::pick(u"No application logs are available to share.",
                             u"Jaettavia sovelluslokeja ei ole saatavilla.");
    } catch (const std::exception &thrown) {
        // The details go to the log, while the user gets a general sentence without them.
        logging::getLogger().error(QStringLiteral("Failed to share application logs: ")
                                   + QString::fromUtf8(thrown.what()));
        message = L10n::pick(u"Could not prepare application logs for sharing.",
                             u"Sovelluslokien valmistelu jakamista varten epäonnistui.");
    }
    // With the anchor gone there is no widget to attach the snackbar to, so the message is
    // dropped; a logged error remains in the log.
    if (message && anchor)
        kit::showTavroloErrorSnackbar(anchor, kit::formatTavroloSnackbarMessage(title, *message));
    // Nothing is awaited in this body, so this statement is what makes the function a coroutine
    // and lets it return a Task.
    co_return;
}

} // namespace tavrolo::settings_ui
