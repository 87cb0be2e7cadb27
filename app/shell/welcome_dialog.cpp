/*
 * Builds the help sheet: a header and a column of pressable rows for the account, integrations,
 * settings, widgets and onboarding, each added only when its target is registered. Which rows
 * exist is decided once, in the constructor; only the account row is rebuilt later, whenever the
 * sign-in state changes. A tap goes through closeThen, which closes the sheet first and then runs
 * the row's action against the window that held it, so actions must not rely on the sheet still
 * being there. Destroying the sheet, however it was closed, records in the settings that it has
 * been seen.
 */
#include "shell/welcome_dialog.h"

#include "authentication/auth_notifier.h"
#include "config/tavrolo_config.h"
#include "features/home/home_page_controller.h"
#include "features/settings/settings_notifier.h"
#include "navigation/command_entry_points.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/sign_in/login_view.h"
#include "shell/window_button_scaffold.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

namespace tavrolo::shell {

namespace {
constexpr kit::Icon accountIcon{0xE19F};
constexpr kit::Icon signedInIcon{0xE226};
constexpr kit::Icon integrationIcon{0xE4FA};
constexpr kit::Icon onboardingIcon{0xE0D1};

// The colour is passed apart from the style, so one theme text style serves for both full-strength
// and faded labels. Texts stay on a single line.
QLabel *welcomeText(const QString &text, const kit::TextStyle &style, QColor color, QWidget *parent)
{
    return kit::makeStyledLabel(text, style.withColor(color), parent, /*singleLine=*/true);
}

/// A glyph drawn in a box of its own size.
class GlyphBox final : public QWidget
{
public:
    GlyphBox(kit::Icon icon, double size, QColor color, QColor fill, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_size(size)
        , m_color(color)
        , m_fill(fill)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A fully transparent fill skips the rounded box: the chevron passes Qt::transparent and
        // shows only its glyph, while a row's leading icon gets a tinted box.
        if (m_fill.alpha() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_fill);
            painter.drawRoundedRect(rect(), 10, 10);
        }
        kit::paintIcon(painter, m_icon, rect(), m_size, m_color);
    }

private:
    kit::Icon m_icon;
    double m_size;
    QColor m_color, m_fill;
};

// What one row shows and does. The rows fill it by position, so the order of the fields matters.
// An empty action makes a row that only informs, an empty subtitle leaves out the second line, an
// unset iconColor falls back to the theme's primary colour, and a null trailing gives the chevron.
// A trailing widget is made without a parent and belongs to the row from its construction on.
struct WelcomeRowSpec
{
    kit::Icon icon;
    QString title;
    QString subtitle;
    std::function<void()> action;
    std::optional<QColor> iconColor{};
    QWidget *trailing = nullptr;
};

/// One pressable row: the icon in its tinted box, title and subtitle, a chevron or `trailing`.
class WelcomeRow final : public kit::TapArea
{
public:
    // The action is moved into the base before the body runs, so the body has to ask
    // hasTapAction() and not look at spec.action, which is no longer meaningful there. The other
    // fields of spec are still intact.
    WelcomeRow(WelcomeRowSpec spec, QWidget *parent)
        : kit::TapArea(std::move(spec.action), parent)
    {
        // A row without an action only tells: no hover, no press.
        if (hasTapAction())
            setAttribute(Qt::WA_Hover);
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        const kit::AppColorScheme &scheme = tokens.app.scheme;
        const QColor iconColor = spec.iconColor.value_or(scheme.primary);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(24, 12, 24, 12);
        row->setSpacing(16);
        // The box is the icon's own colour at a tenth of its opacity, so a green signed-in icon
        // sits on a pale green ground without a second colour in the spec.
        auto *icon = new GlyphBox(spec.icon, 20, iconColor, kit::withOpacity(iconColor, 0.1), this);
        icon->setFixedSize(40, 40);
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(welcomeText(
            spec.title, tokens.app.text.bodyMedium.withWeight(500), scheme.onSurface, this));
        // The signed-in row of a user without an email arrives here with an empty subtitle and
        // shows its title alone.
        if (!spec.subtitle.isEmpty())
            texts->addWidget(welcomeText(spec.subtitle,
                                         tokens.app.text.bodySmall,
                                         kit::withOpacity(scheme.onSurface, 0.5),
                                         this));
        row->addLayout(texts, 1);
        if (spec.trailing) {
            // The badge comes without a parent; from here on it is deleted together with the row.
            spec.trailing->setParent(this);
            row->addWidget(spec.trailing);
        } else {
            auto *chevron = new GlyphBox(kit::icons::chevronRight,
                                         16,
                                         kit::withOpacity(scheme.onSurface, 0.3),
                                         Qt::transparent,
                                         this);
            chevron->setFixedSize(16, 16);
            row->addWidget(chevron);
        }
    }

protected:
    // Paints only the hover ground, which lies beneath the labels and icons because child widgets
    // are painted after their parent. The WA_Hover attribute set in the constructor brings the
    // repaint when the pointer enters or leaves.
    void paintEvent(QPaintEvent *) override
    {
        if (!hasTapAction() || !underMouse())
            return;
        QPainter painter(this);
        painter.fillRect(rect(), kit::ThemeService::current().app.hoverColor);
    }
};

// Returns a label without a parent; the caller has to hand it to a WelcomeRow as trailing, which
// takes it over.
QWidget *signedInBadge()
{
    const QColor green = kit::getGreen(kit::ThemeService::current().brightness());
    auto *badge = welcomeText(QStringLiteral("Signed in"),
                              kit::TextStyle{.pixelSize = 11, .weight = 500},
                              green,
                              nullptr);
    badge->setObjectName(QStringLiteral("signedInBadge"));
    badge->setContentsMargins(8, 3, 8, 3);
    badge->setAutoFillBackground(true);
    // The colour is written with its alpha (HexArgb): the plain name() form drops it, and the pale
    // ground would become solid green behind green text.
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; }")
                             .arg(kit::withOpacity(green, 0.12).name(QColor::HexArgb)));
    return badge;
}

QWidget *divider(QWidget *parent)
{
    return kit::makeFilledDivider(kit::ThemeService::current().app.scheme.outlineVariant, parent);
}

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    kit::TextStyle style = tokens.app.text.labelSmall.withWeight(600);
    style.letterSpacing = 1.2;
    auto *label =
        welcomeText(text, style, kit::withOpacity(tokens.app.scheme.onSurface, 0.4), parent);
    label->setContentsMargins(24, 16, 24, 6);
    return label;
}

// Tells whether an entry point is registered at the moment of the call. The constructor asks once
// for its rows, while the account row asks again at each rebuild.
bool isOffered(const char *entryPoint)
{
    return navigation::isEntryPointRegistered(QString::fromLatin1(entryPoint),
                                              runtime::ServiceRegistry::instance());
}

// Needs both the navigation controller and a factory for the page; openIntegrations depends on the
// same two, so the row is not offered when its tap could do nothing.
bool hasIntegrationsPage()
{
    const auto navigation =
        runtime::ServiceRegistry::instance().tryFind<navigation::MainNavigationController>();
    return navigation && navigation->hasPageFactory(navigation::Page::integrations);
}

void openSettings(QWidget *window)
{
    runtime::fireAndForget(
        navigation::runEntryPoint(QString::fromLatin1(navigation::entry_points::settingsNavigation),
                                  window,
                                  runtime::ServiceRegistry::instance()),
        QStringLiteral("Open settings"));
}

// Looks the controller and the factory up afresh, since it runs at the tap, after the sheet has
// closed, and not when the row was built. If either is gone by then, nothing opens.
void openIntegrations()
{
    const auto navigation =
        runtime::ServiceRegistry::instance().tryFind<navigation::MainNavigationController>();
    const navigation::PageFactory build =
        navigation ? navigation->pageFactory(navigation::Page::integrations) : nullptr;
    if (!build)
        return;
    try {
        navigation::MobileNavigationHelper::to(new WindowButtonScaffold(build()),
                                               QStringLiteral("Integrations"));
    } catch (const std::logic_error &) {
        // No navigator: the sheet only closes.
    }
}
} // namespace

// Settings and sign-in state are optional services and may be null, so each use of them is
// guarded. The rows are added in the order they appear on the sheet.
WelcomeDialog::WelcomeDialog(QWidget *parent)
    : QWidget(parent)
    , m_registry(runtime::ServiceRegistry::instance())
    , m_settings(m_registry.tryFind<settings::SettingsNotifier>())
    , m_auth(m_registry.tryFind<authentication::AuthNotifier>())
{
    setObjectName(QStringLiteral("welcomeDialog"));
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const kit::AppColorScheme &scheme = tokens.app.scheme;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    auto *header = new QWidget(this);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(24, 24, 24, 24);
    headerColumn->setSpacing(4);
    headerColumn->addWidget(welcomeText(QStringLiteral("Help & Getting Started"),
                                        tokens.app.text.titleLarge.withWeight(700),
                                        scheme.onSurface,
                                        header));
    headerColumn->addWidget(welcomeText(QStringLiteral("Quick start guide"),
                                        tokens.app.text.bodyMedium,
                                        kit::withOpacity(scheme.onSurface, 0.5),
                                        header));
    column->addWidget(header);
    column->addWidget(divider(this));
    column->addWidget(sectionLabel(QStringLiteral("SETUP"), this));
    // The account row gets a holder of its own, so that a rebuild can replace it without
    // disturbing its place above the other rows. The holder needs its layout before
    // rebuildAccountRow runs, because that method puts the row into it.
    m_accountSlot = new QWidget(this);
    new QVBoxLayout(m_accountSlot);
    m_accountSlot->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_accountSlot);
    rebuildAccountRow();
    // Only the rows whose screens are there.
    if (hasIntegrationsPage())
        addRow(column, QStringLiteral("welcomeAddIntegration"), [this] {
            return new WelcomeRow({integrationIcon,
                                   QStringLiteral("Add integration"),
                                   QStringLiteral("Connect Polar, Oura, Garmin and more"),
                                   [this] { closeThen([](QWidget *) { openIntegrations(); }); }},
                                  this);
        });
    // The three conditions are worked out before any row is added, so that the divider and the
    // DASHBOARD heading appear only if at least one row follows them. With only the settings
    // registered, for example, the heading is followed by that single row.
    const bool settingsShown = isOffered(navigation::entry_points::settingsNavigation);
    const bool addWidgetShown = isOffered(navigation::entry_points::addWidgetEditor);
    // The wizard opens as a page of the home's navigator: while the wizard is itself the first
    // screen there is none, and the row would do nothing.
    const bool onboardingShown = isOffered(navigation::entry_points::onboardingWizard)
                                 && navigation::RootNavigatorKey::current() != nullptr;
    if (settingsShown || addWidgetShown || onboardingShown) {
        column->addWidget(divider(this));
        column->addWidget(sectionLabel(QStringLiteral("DASHBOARD"), this));
    }
    if (settingsShown)
        addRow(column, QStringLiteral("welcomeSettings"), [this] {
            return new WelcomeRow({kit::icons::settings,
                                   QStringLiteral("Settings"),
                                   QStringLiteral("Profile, training zones & preferences"),
                                   [this] { closeThen(openSettings); }},
                                  this);
        });
    if (addWidgetShown)
        addRow(column, QStringLiteral("welcomeAddWidget"), [this] {
            return new WelcomeRow(
                {kit::icons::plus,
                 QStringLiteral("Add widget"),
                 QStringLiteral("Build your personal analytics dashboard"),
                 [this] {
                     // Both looked up before the sheet closes.
                     const bool hasHome = runtime::ServiceRegistry::instance()
                                              .isRegistered<home::HomePageController>();
                     navigation::Navigator *navigator = navigation::RootNavigatorKey::current();
                     // Held weakly, because closing the sheet and the deferred call below both
                     // leave time for the navigator's widget to be destroyed.
                     QPointer<QWidget> context = navigator ? navigator->context() : nullptr;
                     closeThen([hasHome, context](QWidget *) {
                         // Without a home page, or with the navigator's widget gone, the tap does
                         // no more than close the sheet.
                         if (!hasHome || !context)
                             return;
                         // The editor opens on a later pass of the event loop, after the closing
                         // call has returned. With context as the receiver, the call is dropped if
                         // that widget is destroyed first.
                         QTimer::singleShot(0, context, [context] {
                             runtime::fireAndForget(
                                 navigation::runEntryPoint(
                                     QString::fromLatin1(navigation::entry_points::addWidgetEditor),
                                     context,
                                     runtime::ServiceRegistry::instance()),
                                 QStringLiteral("Add widget"));
                         });
                     });
                 }},
                this);
        });
    if (onboardingShown)
        addRow(column, QStringLiteral("welcomeOnboarding"), [this] {
            return new WelcomeRow(
                {onboardingIcon,
                 QStringLiteral("Open onboarding"),
                 QStringLiteral("Walk through setup again anytime"),
                 [this] {
                     // Marked as seen before the wizard opens, not left to the destructor, whose
                     // write comes only on a later event loop pass. The destructor skips its own
                     // write when it finds the flag set.
                     if (m_settings && !m_settings->settings().hasSeenWelcomeDialog())
                         m_settings->updateSettings(
                             m_settings->settings().withHasSeenWelcomeDialog(true));
                     closeThen([](QWidget *window) {
                         runtime::fireAndForget(
                             navigation::runEntryPoint(
                                 QString::fromLatin1(navigation::entry_points::onboardingWizard),
                                 window,
                                 runtime::ServiceRegistry::instance()),
                             QStringLiteral("Open onboarding"));
                     });
                 }},
                this);
        });
    // Signing in or out while the sheet is open changes the account row in place. The connection
    // ends with the sheet, as the sheet is its receiver.
    if (m_auth)
        connect(m_auth.get(),
                &authentication::AuthNotifier::changed,
                this,
                &WelcomeDialog::rebuildAccountRow);
}

// Any way of closing the sheet counts as having seen it, since the flag is written from here and
// not from a button.
WelcomeDialog::~WelcomeDialog()
{
    if (!m_settings || m_settings->settings().hasSeenWelcomeDialog())
        return;
    // After the current frame, and from the settings of that moment.
    QTimer::singleShot(0, m_settings.get(), [settings = m_settings] {
        if (!settings->settings().hasSeenWelcomeDialog())
            settings->updateSettings(settings->settings().withHasSeenWelcomeDialog(true));
    });
}

// Finds a row by its object name at any depth, so the account row inside its holder is found too.
// The result is null for a row that is not offered.
QWidget *WelcomeDialog::row(const QString &name) const
{
    return findChild<QWidget *>(name);
}

// Runs build at once, so the callback may capture what lives only as long as this call. The name
// set here is what row() searches for.
QWidget *
WelcomeDialog::addRow(QVBoxLayout *column, const QString &name, std::function<QWidget *()> build)
{
    QWidget *row = build();
    row->setObjectName(name);
    column->addWidget(row);
    return row;
}

// Clears the holder first and then decides what goes in. Signed out with no sign-in server
// configured, it stays empty; signed out with one, it offers the sign-in; signed in, it shows the
// email and the badge. A missing sign-in service counts as signed out.
void WelcomeDialog::rebuildAccountRow()
{
    QLayout *slot = m_accountSlot->layout();
    kit::deleteLayoutItems(slot);
    const std::optional<authentication::AuthUser> user =
        m_auth ? m_auth->user() : std::optional<authentication::AuthUser>{};
    // A build without a sign-in server has no account to offer.
    if (!user && !config::isSignInServerConfigured())
        return;
    WelcomeRowSpec spec{accountIcon,
                        QStringLiteral("Sign in or register"),
                        QStringLiteral("Required for integrations & cloud sync"),
                        [this] {
                            // The registry is captured by its address and not through the sheet,
                            // which has already been closed when this runs.
                            closeThen([registry = &m_registry](QWidget *window) {
                                sign_in::showLoginView(window, *registry);
                            });
                        }};
    if (user) {
        // Left empty when the settings cannot be opened, which turns the signed-in row into plain
        // information without hover or press.
        std::function<void()> toSettings;
        if (isOffered(navigation::entry_points::settingsNavigation))
            toSettings = [this] { closeThen(openSettings); };
        spec = WelcomeRowSpec{signedInIcon,
                              QStringLiteral("Signed in"),
                              user->email.value_or(QString()),
                              std::move(toSettings),
                              kit::getGreen(kit::ThemeService::current().brightness()),
                              signedInBadge()};
    }
    auto *row = new WelcomeRow(std::move(spec), m_accountSlot);
    row->setObjectName(QStringLiteral("welcomeAccount"));
    slot->addWidget(row);
}

// The order matters: the window is looked up while the sheet is still inside it, then the sheet is
// closed, then the action runs. After the closing call only locals are used, never a member. If
// the window went away with the sheet, the action is dropped.
void WelcomeDialog::closeThen(std::function<void(QWidget *window)> action)
{
    QPointer<QWidget> window = this->window();
    kit::OverlayHost::finish(this);
    if (window)
        action(window);
}

void showWelcomeDialog(QWidget *context, bool asBottomSheet)
{
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine's frame, whereas captures would die with the temporary lambda while the coroutine
    // is still suspended. The dialog's bool result is not used.
    runtime::fireAndForget(
        [](QPointer<QWidget> target, bool sheet) -> QCoro::Task<void> {
            // Covers a null context as well as a widget already destroyed; no sheet is built then.
            if (!target)
                co_return;
            // Built before the co_await: g++ 12 destroys temporaries made inside it twice.
            kit::TavroloDialogOptions<bool> options{.maxWidth = 480.0, .useBottomSheet = sheet};
            co_await kit::TavroloDialog::show<bool>(target, new WelcomeDialog, std::move(options));
        }(context, asBottomSheet),
        QStringLiteral("Welcome dialog"));
}

} // namespace tavrolo::shell
