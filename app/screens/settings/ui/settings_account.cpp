/*
 * Builds the account parts of the settings for desktop and phone and runs the account deletion
 * behind a confirmation. The desktop card is filled once from a record, while the phone page
 * rebuilds its content when SettingsNotifier signals a change. Both deletion paths are static
 * coroutines holding their widget through a QPointer: they ask, check that the widget still exists
 * and the answer was yes, then hand over to deleteAccountOf(). The texts are shared, so the two
 * forms warn in the same words.
 */
#include "screens/settings/ui/settings_account.h"

#include "common/navigation_context.h"
#include "features/integrations/integration_services.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/account_header.h"
#include "screens/common_components/display_blocks/account_texts.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/common_components/display_blocks/integration_blocks.h"
#include "screens/settings/ui/internal/page_content.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_scroll_view.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using l10n::L10n;

namespace {

QString warningText()
{
    // Neither translation of the first part ends in a stop, so the period and space are joined on
    // here for both languages.
    return L10n::pick(u"Deleting your account removes your cloud data",
                      u"Tilin poistaminen poistaa pilvitietosi")
           + QStringLiteral(". ")
           + L10n::pick(u"Your local dashboards, widgets, training templates, and metrics will "
                        u"remain on this device. This action cannot be undone.",
                        u"Paikalliset kojelaudat, widgetit, harjoitusmallit ja mittaukset "
                        u"säilyvät laitteella. Tätä toimintoa ei voi perua.");
}

QString deleteTitle()
{
    return L10n::pick(u"Delete account", u"Poista tili");
}

// Used by the desktop dialog and the phone alert alike. The blank lines split it into the
// question, what is removed and what stays on the device.
QString confirmationMessage()
{
    return L10n::pick(u"Are you sure you want to delete your account?",
                      u"Haluatko varmasti poistaa tilisi?")
           + QStringLiteral("\n\n")
           + L10n::pick(u"This will remove your account credentials and cloud-synced data",
                        u"Tämä poistaa tunnuksesi ja pilveen synkronoidut tietosi")
           + QStringLiteral(".\n\n")
           + L10n::pick(u"Your local data (dashboards, widgets, training templates, metrics) will "
                        u"remain on this device.",
                        u"Paikalliset tietosi (kojelaudat, widgetit, harjoitusmallit, mittaukset) "
                        u"säilyvät laitteella.");
}

QCoro::Task<void> deleteAccountOf(runtime::ServiceRegistry &registry)
{
    // The local shared pointer keeps the notifier alive until the deletion finishes. Without a
    // registered notifier nothing is deleted and the coroutine simply ends. The registry comes by
    // reference and must outlive the call.
    const auto state = registry.tryFind<settings::SettingsNotifier>();
    if (state)
        co_await state->deleteAccount(registry.tryFind<common::NavigationContext>());
}

// The 1-px light red frame of the desktop deletion block.
class WarningFrame final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = kit::getRed(kit::ThemeService::current().brightness());
        border.setAlphaF(0.4F);
        painter.setPen(QPen(border, 1));
        // A 1-px pen is centred on its path, so the path is moved in by half a pixel to keep the
        // line inside the widget and sharp. For a widget of 200 by 80 the path runs from 0.5 to
        // 199.5 across and from 0.5 to 79.5 down, which fills the outermost pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

QStringList distinctIntegrationNames(const authentication::TavroloUserInfo &info)
{
    QStringList names;
    for (const auto &integration : info.integrations) {
        // The comparison is exact and case-sensitive: "a", "b", "a" gives "a", "b", while "a" and
        // "A" both stay. The search is linear, which suits a short list.
        if (!names.contains(integration.name))
            names << integration.name;
    }
    return names;
}

// The card reads the record once and connects to no signal, so a changed record needs a new card.
UserInfoCard::UserInfoCard(const authentication::TavroloUserInfo &info, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("userInfoCard"));
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    // Created without a parent; the adaptive card at the end receives it.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // The title is worked out once from the display name and the email, so the avatar's initial,
    // the avatar's name and the label beside it agree.
    const QString name = display_blocks::accountTitle(info.user.displayName, info.user.email);
    // One initial: that of the shown name.
    auto *avatar = new display_blocks::TavroloUserAvatar(name.left(1), name, 48, content);
    avatar->setObjectName(QStringLiteral("userInfoAvatar"));
    row->addWidget(avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *nameLabel = kit::makeStyledLabel(name, tokens.app.text.titleLarge, content, true);
    nameLabel->setObjectName(QStringLiteral("userInfoName"));
    texts->addWidget(nameLabel);
    texts->addWidget(kit::makeStyledLabel(
        QStringLiteral("Signed in"),
        tokens.app.text.bodySmall.withColor(tokens.app.scheme.onSurfaceVariant),
        content,
        true));
    // The stretch of 1 gives the texts the width the avatar leaves.
    row->addLayout(texts, 1);
    column->addLayout(row);
    const QStringList integrations = distinctIntegrationNames(info);
    // The divider and its heading belong to the chips, so a user without integrations gets
    // neither, nor the spacing around them.
    if (!integrations.isEmpty()) {
        column->addSpacing(16);
        auto *divider = new QFrame(content);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
        column->addSpacing(8);
        column->addWidget(kit::makeStyledLabel(
            QStringLiteral("Active Integrations"), tokens.app.text.titleSmall, content, true));
        column->addSpacing(8);
        auto *chips = new kit::WrapRow(8, 8, content);
        // The chip gets the raw name as well as the display name looked up for it. Duplicates were
        // removed above, on the raw name.
        for (const QString &integration : integrations) {
            auto *chip = new display_blocks::IntegrationChip(
                integration, integrations::getIntegrationDisplayName(integration));
            chip->setObjectName(QStringLiteral("userInfoIntegrationChip"));
            chips->addWidget(chip);
        }
        column->addWidget(chips);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new display_blocks::TavroloAdaptiveCard(content, {.padding = 16}));
}

AccountDeletionBlock::AccountDeletionBlock(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("accountDeletionBlock"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 24, 0, 24);
    auto *frame = new WarningFrame(this);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(16);
    column->addWidget(kit::makeStyledLabel(
        warningText(), kit::ThemeService::current().app.text.labelSmall, frame));
    // The button's callback starts a coroutine that can outlive the block, so it carries a guarded
    // pointer and not this.
    const QPointer<AccountDeletionBlock> self(this);
    auto *button = new kit::TavroloButtonDestructive(deleteTitle(), [self] {
        runtime::fireAndForget(confirmAndDelete(self), QStringLiteral("account deletion"));
    });
    button->setObjectName(QStringLiteral("settingsDeleteAccount"));
    column->addWidget(button);
    outer->addWidget(frame);
}

// Static and given its pointer by value, so that the coroutine's frame holds what it needs even if
// the block is destroyed while the dialog is open.
QCoro::Task<void> AccountDeletionBlock::confirmAndDelete(QPointer<AccountDeletionBlock> block)
{
    if (!block)
        co_return;
    const std::optional<bool> confirmed =
        co_await kit::TavroloDialog::confirmDestructive(block,
                                                        deleteTitle(),
                                                        confirmationMessage(),
                                                        deleteTitle(),
                                                        L10n::pick(u"Cancel", u"Peruuta"));
    // The block is tested again because it may have gone during the await, and its registry is
    // read next. The answer is an optional: an empty one differs from true just as false does, so
    // a dialog closed without an answer deletes nothing.
    if (!block || confirmed != true)
        co_return;
    // From here the coroutine uses the registry and no longer the block, so a deletion under way
    // does not depend on the block staying open.
    co_await deleteAccountOf(block->m_registry);
}

AccountSettingsMobile::AccountSettingsMobile(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("accountSettingsMobile"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // With this as the context object, Qt drops the connection when the page is destroyed. Without
    // a notifier the page is built once, as for a signed-out user.
    if (const auto state = registry.tryFind<settings::SettingsNotifier>())
        connect(state.get(), &settings::SettingsNotifier::changed, this, [this] { rebuild(); });
    rebuild();
}

void AccountSettingsMobile::rebuild()
{
    // A missing notifier and a notifier without a user lead to the same page.
    const auto state = m_registry.tryFind<settings::SettingsNotifier>();
    showUser(state ? state->currentUser() : std::nullopt);
}

void AccountSettingsMobile::showUser(const std::optional<authentication::TavroloUserInfo> &user)
{
    // The content is made anew on each call instead of being patched, so no row of a previous user
    // can remain after a sign-out or a switch of accounts.
    std::vector<QWidget *> children;
    if (!user) {
        children.push_back(new display_blocks::IosUserAccountHeaderFromProvider(m_registry));
    } else {
        children.push_back(new display_blocks::IosUserAccountHeader(m_registry, *user));
        // An empty list would leave a section with a header and no rows, so the section is left
        // out.
        if (!user->integrations.empty()) {
            std::vector<QWidget *> rows;
            // One row per entry under its raw name: two entries with the same name give two rows
            // here, where the desktop card shows one chip.
            for (const auto &integration : user->integrations) {
                auto *row =
                    new kit::IosSettingsListTile({.title = integration.name,
                                                  .type = kit::IosSettingsListTileType::Info,
                                                  .valueText = QStringLiteral("OAUTH")});
                row->setObjectName(QStringLiteral("account-connected-service"));
                rows.push_back(row);
            }
            children.push_back(new kit::IosSettingsSection(
                {.header = L10n::pick(u"Connected services", u"Yhdistetyt palvelut"),
                 .children = std::move(rows)}));
        }
        // The tap handler starts a coroutine that may outlive this page and its rows, hence the
        // guarded pointer.
        const QPointer<AccountSettingsMobile> self(this);
        auto *remove = new kit::IosSettingsListTile(
            {.title = deleteTitle(),
             .onTap =
                 [self] {
                     runtime::fireAndForget(confirmAndDelete(self),
                                            QStringLiteral("account deletion"));
                 },
             .type = kit::IosSettingsListTileType::Action});
        remove->setObjectName(QStringLiteral("account-delete"));
        // The warning stands as the footer under the deletion row, so it is read before the tap
        // and not just in the alert.
        children.push_back(
            new kit::IosSettingsSection({.footer = warningText(), .children = {remove}}));
    }
    auto *space = new QWidget;
    space->setFixedHeight(32);
    children.push_back(space);
    auto *scroll = new kit::IosSettingsScrollView(children, this);
    scroll->content()->setMaximumWidth(500);
    // The new scroll view takes the place of the one in m_content, which is still null on the
    // first call from the constructor.
    internal::replaceShown(m_layout, m_content, scroll);
}

QCoro::Task<void> AccountSettingsMobile::confirmAndDelete(QPointer<AccountSettingsMobile> page)
{
    if (!page)
        co_return;
    using Style = kit::TavroloDialogActionStyle;
    std::vector<kit::TavroloDialogAction<QString>> actions;
    // The strings are the values the alert returns, not shown texts. They stay the same in both
    // languages, so the test below does not depend on the translation.
    actions.push_back(
        {L10n::pick(u"Cancel", u"Peruuta"), QString::fromLatin1("cancel"), Style::Cancel});
    actions.push_back({deleteTitle(), QString::fromLatin1("delete_account"), Style::Destructive});
    auto alert = kit::TavroloDialog::alert<QString>(
        page, deleteTitle(), confirmationMessage(), std::move(actions));
    const std::optional<QString> chosen = co_await std::move(alert);
    // An alert closed without a choice gives an empty optional, which is unequal to the string and
    // so ends here like "cancel". The page is tested in the same step because its registry is read
    // next.
    if (!page || chosen != QLatin1String("delete_account"))
        co_return;
    co_await deleteAccountOf(page->m_registry);
}

} // namespace tavrolo::settings_ui
