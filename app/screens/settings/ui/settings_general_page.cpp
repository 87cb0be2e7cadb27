/*
 * Shows the general settings as a column of cards on the desktop and as a date format row on the
 * phone. The controls hand a new value to a notifier or provider from the registry, and sync()
 * writes the current state back into them when a changed signal arrives. A change of the signed-in
 * user needs other blocks, so sync() then queues buildDesktop(), which makes the controls anew.
 * The card builders set the member pointers that sync() uses, so a build has to come before the
 * first sync(). Services may be absent, and the page then shows default values.
 */
#include "screens/settings/ui/settings_general_page.h"

#include "app_update/update_rules.h"
#include "common/navigation_context.h"
#include "common/ui_util.h"
#include "config/tavrolo_config.h"
#include "features/settings/athlete_settings_controller.h"
#include "features/settings/locale_provider.h"
#include "features/settings/settings_notifier.h"
#include "features/user_themes/tavrolo_theme_notifier.h"
#include "features/user_themes/tavrolo_theme_provider.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/feedback/ui/feedback_form.h"
#include "screens/licenses/ui/licenses_page.h"
#include "screens/settings/ui/athlete_settings_view.h"
#include "screens/settings/ui/internal/after_first_frame.h"
#include "screens/settings/ui/internal/window_follower.h"
#include "screens/settings/ui/settings_account.h"
#include "screens/settings/ui/settings_general_rules.h"
#include "screens/settings/ui/settings_mobile_index.h"
#include "screens/settings/ui/settings_toggle_row.h"
#include "screens/sign_in/login_view.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_scroll_view.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::settings_ui {

using l10n::L10n;

namespace {

const kit::AppTextTheme &textTheme()
{
    return kit::ThemeService::current().app.text;
}

// The card is made without a parent and belongs to the layout it is added to. The name becomes its
// object name and is read as Latin-1.
QWidget *card(QWidget *content, const char *name)
{
    auto *framed = new display_blocks::TavroloAdaptiveCard(content, {.padding = 16});
    framed->setObjectName(QString::fromLatin1(name));
    return framed;
}

// Returns the box and hands out its layout through the reference, overwriting what the pointer
// held. The box has no parent, so the caller has to place it in a layout or a card that takes it
// over.
QWidget *column(QVBoxLayout *&layout, int spacing = 8)
{
    auto *box = new QWidget;
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

QColor fadedText(double opacity)
{
    return kit::withOpacity(kit::ThemeService::current().app.scheme.onSurface, opacity);
}

// The format in use is read from the theme, while a new one is written through SettingsNotifier;
// that is why both pages listen to the theme notifier as well. Without a theme an empty optional
// is passed on and currentDateFormat() decides.
QString activeDateFormat()
{
    const auto theme = user_themes::TavroloThemeProvider::of();
    return currentDateFormat(theme ? std::optional(theme->dateFormat) : std::nullopt);
}

// Null when no context is registered. It is looked up for each action, so nothing here holds on to
// an old one.
std::shared_ptr<common::NavigationContext> contextOf(runtime::ServiceRegistry &registry)
{
    return registry.tryFind<common::NavigationContext>();
}

QString fontAttributionText()
{
    const QString family = kit::interFamily.toString();
    // The sentence is picked in two halves around the family name, which isn't translated, so each
    // language's halves have to read well with the name between them.
    return L10n::pick(u"The font used in this app: ", u"Tässä sovelluksessa käytetty fontti: ")
           + family
           + L10n::pick(u". It is a free and open source font. This attribution is a recognition "
                        u"and appreciation of the work that the authors have performed.",
                        u". Se on ilmainen ja avoimen lähdekoodin fontti. Tämä maininta on "
                        u"tunnustus ja arvostus tekijöiden tekemälle työlle.");
}

} // namespace

SettingsPage::SettingsPage(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("settingsPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Despite its name this queues nothing: for a signal from the same thread sync() runs inside
    // the emit. Only the rebuild within sync() waits for the event loop.
    const auto queueSync = [this] { sync(); };
    // A service that isn't registered is simply not connected. With this page as the context
    // object, Qt drops the connection when the page is destroyed.
    if (const auto state = registry.tryFind<settings::SettingsNotifier>())
        connect(state.get(), &settings::SettingsNotifier::changed, this, queueSync);
    if (const auto locale = registry.tryFind<settings::LocaleProvider>())
        connect(locale.get(), &settings::LocaleProvider::changed, this, queueSync);
    if (const auto theme = registry.tryFind<user_themes::TavroloThemeNotifier>())
        connect(theme.get(), &user_themes::TavroloThemeNotifier::changed, this, queueSync);
    buildDesktop();
    // Made after the first build, because followWindow() uses m_desktop.
    new internal::WindowFollower(this, [this] { followWindow(); });
}

SettingsPage::~SettingsPage() = default;

bool SettingsPage::showsMobileIndex() const
{
    // The index is kept once it has been made, so having the pointer isn't enough.
    // isVisibleTo(this) asks whether it would show if this page were shown, so the answer also
    // holds while the page itself is hidden.
    return m_mobile && m_mobile->isVisibleTo(this);
}

// Runs from the constructor and again after a change of user. Each run makes a new scroll area
// with new cards, and the card builders point m_dateFormat, m_language and the update controls at
// the new widgets, so no pointer to an old control may be kept across a rebuild.
void SettingsPage::buildDesktop()
{
    const auto state = m_registry.tryFind<settings::SettingsNotifier>();
    // Recorded before the sync() at the end of this method, which compares the current user with
    // it; with an old value there, each rebuild would queue the next.
    m_shownUser = state ? state->currentUser() : std::nullopt;
    QVBoxLayout *blocks = nullptr;
    QWidget *content = column(blocks, 16);
    blocks->setContentsMargins(0, 16, 0, 16);
    m_column = blocks;
    blocks->addWidget(accountBlock(m_shownUser));
    blocks->addWidget(dateFormatCard());
    blocks->addWidget(preferencesCard());
    blocks->addWidget(feedbackCard());
    // The athlete form is the page's costliest block: it follows the first frame.
    if (m_registry.isRegistered<settings::AthleteSettingsController>()) {
        auto *athlete = new internal::AfterFirstFrame(
            [this] { return new AthleteSettingsView(m_registry); }, 480);
        athlete->setObjectName(QStringLiteral("settingsAthleteSlot"));
        blocks->addWidget(athlete);
    }
    // In a dialog over the settings: a detail window would open beneath them.
    auto *licenses = new kit::TavroloOutlinedButton(L10n::pick(u"Licenses", u"Lisenssit"), [this] {
        auto *page = new licenses::LicensesPage();
        page->setObjectName(QStringLiteral("licensesPage"));
        // Seven tenths of the window's height, but at least 400: 900 gives 630, while 500 gives
        // 350 and so 400. The multiplication comes first because 7 / 10 alone is 0 in integers.
        page->setMinimumSize(640, std::max(400, window()->height() * 7 / 10));
        runtime::fireAndForget(kit::TavroloDialog::show<bool>(this, page, {.maxWidth = 800.0}),
                               QStringLiteral("licences"));
    });
    licenses->setObjectName(QStringLiteral("settingsLicensesButton"));
    blocks->addWidget(licenses, 0, Qt::AlignLeft);
    // The deletion block belongs to a signed-in account, so it comes and goes with the rebuild
    // that follows a change of user.
    if (m_shownUser)
        blocks->addWidget(new AccountDeletionBlock(m_registry));
    blocks->addWidget(footer());
    // The stretch takes the spare height in a tall window, so the cards stay together at the top.
    blocks->addStretch(1);

    // A plain scroll area: the cards' wrapped texts and the athlete form keep their natural
    // heights in it.
    auto *frame = new QScrollArea(this);
    frame->setObjectName(QStringLiteral("settingsPageScroll"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setWidgetResizable(true);
    frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->viewport()->setAutoFillBackground(false);
    auto *centred = new QWidget(frame);
    centred->setAutoFillBackground(false);
    auto *centring = new QHBoxLayout(centred);
    centring->setContentsMargins(8, 8, 8, 8);
    // The column stops growing at 800 and the layout then centres it: in a viewport 1000 wide, 100
    // stay free on either side, 8 of them from the margin.
    content->setMaximumWidth(800);
    centring->addWidget(content);
    frame->setWidget(centred);
    // On a rebuild the new scroll area takes the old one's place in the layout; on the first build
    // there is none to replace.
    if (m_desktop) {
        kit::replaceLayoutWidget(layout(), m_desktop, frame);
    } else {
        layout()->addWidget(frame);
    }
    m_desktop = frame;
    // Fills in what the builders leave open, such as the chosen language and which of the two
    // update controls is shown.
    sync();
}

// Signed in, this is the user's card; otherwise it is a notice, with a button if a sign-in server
// is configured. The choice is made once per build, which is why a change of user needs a rebuild.
QWidget *SettingsPage::accountBlock(const std::optional<authentication::TavroloUserInfo> &user)
{
    if (user)
        return new UserInfoCard(*user);
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(layout, 12);
    auto *text = kit::makeStyledLabel(L10n::pick(u"Not signed in", u"Et ole kirjautunut sisään"),
                                      textTheme().bodyMedium,
                                      content);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    // A build without a sign-in server could only answer that sign-in is not available.
    if (config::isSignInServerConfigured()) {
        auto *signIn = new kit::TavroloButton(
            L10n::pick(u"Sign in", u"Kirjaudu sisään"),
            {.onPressed = [this] { sign_in::showLoginView(this, m_registry); }},
            content);
        signIn->setObjectName(QStringLiteral("settingsSignInButton"));
        layout->addWidget(signIn, 0, Qt::AlignCenter);
    }
    return card(content, "settingsNoUserCard");
}

QWidget *SettingsPage::dateFormatCard()
{
    QVBoxLayout *layout = nullptr;
    QWidget *content = column(layout);
    layout->addWidget(
        kit::makeStyledLabel(L10n::pick(u"Date and time format", u"Päivämäärän ja ajan muoto"),
                             textTheme().titleSmall,
                             content));
    layout->addWidget(kit::makeStyledLabel(
        L10n::pick(u"Choose how dates and times are displayed throughout the application.",
                   u"Valitse miten päivämäärät ja ajat näytetään sovelluksessa."),
        textTheme().bodySmall,
        content));
    // The dropdown's values are the format strings themselves and dateFormatLabel supplies their
    // shown text, so onChanged can pass its argument straight to updateDateFormat().
    std::vector<QString> formats;
    for (const DateFormatChoice &choice : dateFormatChoices())
        formats.push_back(choice.format);
    // The value goes through selectedDateFormat() here and in sync(), so a refresh with an
    // unchanged format shows the same entry.
    m_dateFormat = new kit::TavroloDropdownButton<QString>(
        {.value = selectedDateFormat(activeDateFormat()),
         .onChanged =
             [this](const QString &format) {
                 // Looked up when a choice is made instead of being captured, so the callback
                 // doesn't keep the notifier alive. Without one nothing is saved.
                 const auto state = m_registry.tryFind<settings::SettingsNotifier>();
                 if (state)
                     runtime::fireAndForget(state->updateDateFormat(format, contextOf(m_registry)),
                                            QStringLiteral("date format"));
             },
         .items = std::move(formats),
         .itemLabel = &dateFormatLabel,
         .look = {.placeholder = L10n::pick(u"Date and time format", u"Päivämäärän ja ajan muoto"),
                  .label = L10n::pick(u"Format", u"Muoto"),
                  .decoration =
                      kit::DropdownDecoration{
                          .border = kit::ThemeService::current().app.scheme.outline}}},
        content);
    m_dateFormat->setObjectName(QStringLiteral("settingsDateFormat"));
    layout->addWidget(m_dateFormat);
    return card(content, "settingsDateFormatCard");
}

QWidget *SettingsPage::preferencesCard()
{
    QVBoxLayout *layout = nullptr;
    // The spacing is 0 because the rows bring their own gaps: the divider takes 24 and another 8
    // follow the toggle.
    QWidget *content = column(layout, 0);
    auto *language = new QWidget(content);
    auto *languageRow = new QHBoxLayout(language);
    languageRow->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *texts = nullptr;
    QWidget *left = column(texts, 2);
    texts->addWidget(
        kit::makeStyledLabel(L10n::pick(u"Language", u"Kieli"), textTheme().titleSmall, left));
    texts->addWidget(
        kit::makeStyledLabel(L10n::pick(u"Change the app language", u"Vaihda sovelluksen kieltä"),
                             textTheme().bodySmall.withColor(fadedText(0.65)),
                             left));
    // The stretches 2 and 3 divide the row: of 500 px about 200 go to the texts and 300 to the
    // dropdown.
    languageRow->addWidget(left, 2);
    // No value is given here; sync() sets it at the end of the build. The items are codes:
    // languageChoiceLabel gives the shown text, and localeCodeOfChoice() turns the picked code
    // into what the provider takes.
    m_language = new kit::TavroloDropdownButton<QString>(
        {.onChanged =
             [this](const QString &choice) {
                 if (const auto locale = m_registry.tryFind<settings::LocaleProvider>())
                     locale->setLocaleCode(localeCodeOfChoice(choice));
             },
         .items = {QStringLiteral("system"), QStringLiteral("en"), QStringLiteral("fi")},
         .itemLabel = &languageChoiceLabel,
         .look = {.placeholder = L10n::pick(u"Select language", u"Valitse kieli")}},
        language);
    m_language->setObjectName(QStringLiteral("settingsLanguage"));
    languageRow->addWidget(m_language, 3);
    layout->addWidget(language);

    auto *divider = new QWidget(content);
    // The fixed height belongs to the box around the line, which is centred in it and so has equal
    // space above and below.
    divider->setFixedHeight(24);
    auto *line = new QFrame(divider);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("settingsDivider"));
    auto *dividerLayout = new QVBoxLayout(divider);
    dividerLayout->setContentsMargins(0, 0, 0, 0);
    dividerLayout->addWidget(line, 0, Qt::AlignVCenter);
    layout->addWidget(divider);

    const auto state = m_registry.tryFind<settings::SettingsNotifier>();
    // Without a notifier the toggle shows as off, by the same rule as in sync().
    m_autoUpdates = new SettingsToggleRow(
        {.title = L10n::pick(u"Automatically check for updates",
                             u"Tarkista päivitykset automaattisesti"),
         .subtitle = L10n::pick(u"When enabled, the app will periodically check for new versions "
                                u"in the background",
                                u"Kun käytössä, sovellus tarkistaa säännöllisesti uusia versioita "
                                u"taustalla"),
         .value = state && state->autoCheckUpdatesEnabled(),
         .onChanged =
             [this](bool value) {
                 // A fresh lookup inside the callback; the state outside serves only the first
                 // value and isn't captured.
                 if (const auto state = m_registry.tryFind<settings::SettingsNotifier>())
                     state->toggleAutoCheckUpdates(value, contextOf(m_registry));
             }},
        content);
    m_autoUpdates->setObjectName(QStringLiteral("settingsAutoUpdates"));
    layout->addWidget(m_autoUpdates);
    layout->addSpacing(8);

    m_checkUpdates = new kit::TavroloButton(
        L10n::pick(u"Check for updates", u"Tarkista päivitykset"),
        {.onPressed =
             [this] {
                 const auto state = m_registry.tryFind<settings::SettingsNotifier>();
                 // sync() hides the button during a check, and this test also stops a press that
                 // comes before the button is hidden.
                 if (state && !state->isCheckingForUpdates())
                     runtime::fireAndForget(state->checkForUpdatesNow(contextOf(m_registry)),
                                            QStringLiteral("update check"));
             }},
        content);
    m_checkUpdates->setObjectName(QStringLiteral("settingsCheckUpdates"));
    m_checkUpdates->setMaximumWidth(260);
    layout->addWidget(m_checkUpdates, 0, Qt::AlignLeft);

    // Takes the button's place while a check runs, at the same maximum width. The button inside is
    // made disabled and has no handler, as it only carries the text beside the spinner.
    m_checkingUpdates = new QWidget(content);
    m_checkingUpdates->setObjectName(QStringLiteral("settingsCheckingUpdates"));
    m_checkingUpdates->setMaximumWidth(260);
    auto *checking = new QHBoxLayout(m_checkingUpdates);
    checking->setContentsMargins(0, 0, 0, 0);
    checking->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small));
    auto *checkingButton = new kit::TavroloButton(
        L10n::pick(u"Checking for updates…", u"Tarkistetaan päivityksiä…"), {.enabled = false});
    checkingButton->setObjectName(QStringLiteral("settingsCheckUpdatesRunning"));
    checking->addWidget(checkingButton);
    layout->addWidget(m_checkingUpdates, 0, Qt::AlignLeft);
    return card(content, "settingsPreferencesCard");
}

QWidget *SettingsPage::feedbackCard()
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *texts = nullptr;
    QWidget *left = column(texts, 4);
    texts->addWidget(
        kit::makeStyledLabel(L10n::pick(u"Feedback", u"Palaute"), textTheme().titleSmall, left));
    texts->addWidget(kit::makeStyledLabel(
        L10n::pick(u"Send a bug report, idea, or data issue to the Tavrolo team.",
                   u"Lähetä virheraportti, idea tai dataongelma Tavrolo-tiimille."),
        textTheme().bodySmall,
        left));
    // The texts take the spare width, which keeps the button at the right edge in its natural
    // size.
    row->addWidget(left, 1);
    auto *send =
        new kit::TavroloOutlinedButton(L10n::pick(u"Send feedback", u"Lähetä palaute"), [this] {
            runtime::fireAndForget(feedback::showFeedbackDialog(this),
                                   QStringLiteral("feedback dialog"));
        });
    send->setObjectName(QStringLiteral("settingsSendFeedback"));
    row->addWidget(send, 0, Qt::AlignVCenter);
    return card(content, "settingsFeedbackCard");
}

QWidget *SettingsPage::footer()
{
    QVBoxLayout *layout = nullptr;
    QWidget *box = column(layout, 8);
    const kit::TextStyle grey =
        textTheme().labelSmall.withColor(kit::ThemeService::current().app.scheme.onSurfaceVariant);
    const QString version = app_update::runningAppVersion();
    // With an empty version the whole line is left out, so the label never ends after the colon.
    if (!version.isEmpty()) {
        auto *label = kit::makeStyledLabel(L10n::pick(u"App version", u"Sovellusversio")
                                               + QStringLiteral(": ") + version,
                                           grey,
                                           box);
        label->setObjectName(QStringLiteral("settingsAppVersion"));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    auto *font = kit::makeStyledLabel(fontAttributionText(), grey, box);
    font->setObjectName(QStringLiteral("settingsFontAttribution"));
    layout->addWidget(font);
    return box;
}

// Runs at the end of each build and on each changed signal. It doesn't matter which service sent
// the signal, because the state of all of them is read again.
void SettingsPage::sync()
{
    const auto state = m_registry.tryFind<settings::SettingsNotifier>();
    const auto user = state ? state->currentUser() : std::nullopt;
    // m_shownUser is the user the blocks were built for, not the last one seen; only
    // buildDesktop() sets it.
    if (user != m_shownUser) {
        // The account blocks differ with the user: rebuilt after the notice that changed it,
        // never inside a control's own callback.
        if (!m_rebuildQueued) {
            // Several notices share one rebuild: the flag stays set until the timer fires, and
            // buildDesktop() then reads the user itself, so the latest one counts. Three notices
            // in a row give one rebuild. With this page as its context, the timer's call is
            // dropped if the page is destroyed first.
            m_rebuildQueued = true;
            QTimer::singleShot(0, this, [this] {
                // Cleared before the build, so a change of user noticed from then on can queue the
                // next one.
                m_rebuildQueued = false;
                buildDesktop();
            });
        }
    }
    // Done even when a rebuild is queued, because the old controls stay in use until it runs.
    m_dateFormat->setValue(selectedDateFormat(activeDateFormat()));
    const auto locale = m_registry.tryFind<settings::LocaleProvider>();
    // Without a provider an empty optional is passed, just as when the provider has no locale set.
    m_language->setValue(languageChoice(locale ? locale->locale() : std::nullopt));
    m_autoUpdates->setValue(state && state->autoCheckUpdatesEnabled());
    const bool checking = state && state->isCheckingForUpdates();
    // Follows the notifier's state and not the press, so a check started elsewhere also swaps the
    // button for the spinner row at the next signal.
    m_checkUpdates->setVisible(!checking);
    m_checkUpdates->setEnabled(!checking);
    m_checkingUpdates->setVisible(checking);
}

// Unlike in SettingsBasePage the change goes both ways: when the window widens again, the index is
// hidden and the cards come back. The index is made at the first phone width and then reused, so a
// page that stays wide never builds it.
void SettingsPage::followWindow()
{
    const QWidget *shownIn = window();
    // window() returns the page itself when it is in no other window, and that counts as desktop
    // at any width.
    const bool phone = shownIn != this && common::isMobileSize(shownIn->width());
    if (phone && !m_mobile) {
        m_mobile = new SettingsPageMobile(m_registry, this);
        layout()->addWidget(m_mobile);
    }
    m_desktop->setVisible(!phone);
    if (m_mobile)
        m_mobile->setVisible(phone);
}

GeneralSettingsMobile::GeneralSettingsMobile(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("generalSettingsMobile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *rowHolder = new QWidget;
    auto *rowLayout = new QVBoxLayout(rowHolder);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // The holder stays for the page's life and sync() changes only what is in it, so the section
    // and the scroll view are built once.
    m_row = rowHolder;
    auto *section = new kit::IosSettingsSection(
        {.header = QStringLiteral("Date & Time"), .children = {rowHolder}});
    auto *space = new QWidget;
    space->setFixedHeight(32);
    auto *scroll = new kit::IosSettingsScrollView({section, space}, this);
    scroll->content()->setMaximumWidth(500);
    layout->addWidget(scroll);
    if (const auto state = registry.tryFind<settings::SettingsNotifier>())
        connect(state.get(), &settings::SettingsNotifier::changed, this, [this] { sync(); });
    if (const auto theme = registry.tryFind<user_themes::TavroloThemeNotifier>())
        connect(theme.get(), &user_themes::TavroloThemeNotifier::changed, this, [this] { sync(); });
    // Puts in the first tile, as the holder is still empty here.
    sync();
}

void GeneralSettingsMobile::sync()
{
    // The cast holds because the constructor gave this holder a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(m_row->layout());
    // The tile gets its value text when it is made, so a new format needs a new tile. Without this
    // clearing each signal would add another row.
    kit::discardLayoutItems(layout);
    auto *tile = new kit::IosSettingsListTile({.title = QStringLiteral("Date format"),
                                               .onTap = [this] { openDateFormatSheet(); },
                                               .valueText = dateFormatLabel(activeDateFormat()),
                                               .minHeight = 44});
    tile->setObjectName(QStringLiteral("settings-general-date-format"));
    layout->addWidget(tile);
}

void GeneralSettingsMobile::openDateFormatSheet()
{
    // The page is handed over as a QPointer, since it may be destroyed while the picker is open.
    runtime::fireAndForget(pickDateFormat(this), QStringLiteral("date format sheet"));
}

QCoro::Task<void> GeneralSettingsMobile::pickDateFormat(QPointer<GeneralSettingsMobile> page)
{
    std::vector<QString> formats;
    for (const DateFormatChoice &choice : dateFormatChoices())
        formats.push_back(choice.format);
    // Named before the wait: g++ 12 destroys a lambda written inside a co_await twice.
    const std::function<QString(const QString &)> labelOf = &dateFormatLabel;
    auto sheet =
        kit::TavroloDialog::showPickerWithLabel<QString>(page.data(),
                                                         QStringLiteral("Select Date Format"),
                                                         std::move(formats),
                                                         activeDateFormat(),
                                                         labelOf);
    const std::optional<QString> picked = co_await std::move(sheet);
    // Ends without a change when the picker was closed without a choice, or when the page was
    // destroyed during the wait and its registry can't be read through it.
    if (!picked || !page)
        co_return;
    // Taken from the page before the second wait. After that the page isn't used again, so it may
    // go while the format is being saved.
    runtime::ServiceRegistry &registry = page->m_registry;
    if (const auto state = registry.tryFind<settings::SettingsNotifier>())
        co_await state->updateDateFormat(*picked, contextOf(registry));
}

} // namespace tavrolo::settings_ui
