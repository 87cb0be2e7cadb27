/*
 * Builds the account block of the settings list and keeps it in step with the sign-in state. The
 * provider widget listens to the notifier, reads the user record on each change and replaces its
 * inner header, which is fixed once built. That header holds a user row, a sign-in row, or nothing
 * when there is no user and no sign-in server is configured.
 */
#include "screens/common_components/display_blocks/account_header.h"

#include "authentication/auth_notifier.h"
#include "config/tavrolo_config.h"
#include "navigation/mobile_navigation_helper.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/account_texts.h"
#include "screens/sign_in/login_view.h"
#include "screens/sign_in/login_view_controller.h"
#include "ui_kit/kit/form/form_rules.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::display_blocks {
namespace {

constexpr int headerAvatarSize = 58;
constexpr int signInIconBox = 32;
constexpr kit::Icon accountGlyph{0xE19F};

/// The sign-in row's leading square: the account glyph on no fill, in the row's label colour
/// (white alone would vanish on the light theme's rows).
class AccountGlyphBox final : public QWidget
{
public:
    // The fixed size matches the leadingSize given to the sign-in row.
    AccountGlyphBox() { setFixedSize(signInIconBox, signInIconBox); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        kit::paintIcon(painter,
                       accountGlyph,
                       QRectF(rect()),
                       18,
                       kit::settingsLabelColor(kit::ThemeService::current().brightness()));
    }
};

} // namespace

// The initials are worked out once; a changed name or email needs a new avatar.
TavroloUserAvatar::TavroloUserAvatar(QString displayName, QString email, int size, QWidget *parent)
    : QWidget(parent)
    , m_initials(userInitials(displayName, email))
{
    setFixedSize(size, size);
}

void TavroloUserAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Brightness is read at each paint, so a repaint is enough to pick up a theme change.
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF));
    painter.drawEllipse(QRectF(rect()));
    // The font follows the width: the 58 wide header avatar gives 22.04, rounded to 22.
    painter.setFont(kit::interFont(qRound(avatarInitialsFontSize(width())), 600));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_initials);
}

// The flag must match the sign-in branch in the body, because the provider reads it to decide
// whether a rebuild can be skipped. With neither a user nor a configured server the layout stays
// empty and the flag is false.
IosUserAccountHeader::IosUserAccountHeader(runtime::ServiceRegistry &registry,
                                           std::optional<authentication::TavroloUserInfo> user,
                                           std::function<void()> onUserTap,
                                           QWidget *parent)
    : QWidget(parent)
    , m_showsSignIn(!user.has_value() && config::isSignInServerConfigured())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (user)
        layout->addWidget(makeUserSection(user->user, std::move(onUserTap)));
    else if (config::isSignInServerConfigured())
        layout->addWidget(makeSignInSection(registry));
}

QWidget *IosUserAccountHeader::makeSignInSection(runtime::ServiceRegistry &registry)
{
    auto *row = new kit::IosSettingsListTile({
        .title = QStringLiteral("Sign in to Tavrolo"),
        .leading = new AccountGlyphBox,
        .onTap =
            [registry = &registry] {
                // Each tap makes a new page with its own controller, so nothing typed earlier is
                // carried over through them.
                navigation::MobileNavigationHelper::to(
                    new sign_in::LoginView(
                        *registry, std::make_shared<sign_in::LoginViewController>(), false),
                    QStringLiteral("Sign in"));
            },
        .type = kit::IosSettingsListTileType::Navigation,
        .leadingSize = signInIconBox,
    });
    row->setObjectName(QStringLiteral("signInRow"));
    return new kit::IosSettingsSection({.children = {row}});
}

QWidget *IosUserAccountHeader::makeUserSection(const authentication::TavroloUser &user,
                                               std::function<void()> onUserTap)
{
    // Tested before the callback is moved into the row below; afterwards its state could no longer
    // be relied on.
    const bool leads = static_cast<bool>(onUserTap);
    auto *row = new kit::IosSettingsListTile({
        .title = accountTitle(user.displayName, user.email),
        .leading = new TavroloUserAvatar(user.displayName, user.email, headerAvatarSize),
        .onTap = std::move(onUserTap),
        .type =
            leads ? kit::IosSettingsListTileType::Navigation : kit::IosSettingsListTileType::Info,
        .minHeight = 74,
        .leadingSize = headerAvatarSize,
    });
    row->setObjectName(QStringLiteral("userRow"));
    return new kit::IosSettingsSection({.children = {row}});
}

// The notifier is optional: without one nothing is connected and the header stays in its
// signed-out form. The shared pointer keeps the notifier alive as long as this widget.
IosUserAccountHeaderFromProvider::IosUserAccountHeaderFromProvider(
    runtime::ServiceRegistry &registry, std::function<void()> onUserTap, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_notifier(registry.tryFind<authentication::AuthNotifier>())
    , m_onUserTap(std::move(onUserTap))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_notifier)
        connect(m_notifier.get(),
                &authentication::AuthNotifier::changed,
                this,
                &IosUserAccountHeaderFromProvider::rebuild);
    // Builds the first header, as the signal only reports later changes.
    rebuild();
}

void IosUserAccountHeaderFromProvider::rebuild()
{
    std::optional<authentication::TavroloUserInfo> record;
    if (m_notifier)
        record = m_notifier->userRecord();
    // Skipped only when the sign-in row is already shown and there is still no record. With a
    // record the header is always replaced, since the name or email may have changed while the
    // user stayed signed in.
    if (m_header && m_header->showsSignIn() == !record.has_value() && !record)
        return;
    // Deleting the old header also takes it out of the layout, so two never stand there together.
    delete m_header;
    // The tap callback is copied, not moved, because the next rebuild needs it again.
    m_header = new IosUserAccountHeader(m_registry, std::move(record), m_onUserTap, this);
    m_layout->addWidget(m_header);
}

} // namespace tavrolo::display_blocks
