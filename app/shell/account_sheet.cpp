/*
 * Shows who is signed in above three buttons and carries out the chosen action once the sheet has
 * closed. showAccountSheet starts the coroutine runAccountSheet and returns; the coroutine builds
 * the content, waits for the dialog and then switches on its result. A button does no work of its
 * own: it finishes the sheet with its AccountAction, the one value that passes from the content
 * back to the coroutine.
 */
#include "shell/account_sheet.h"

#include "authentication/auth_notifier.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "shell/welcome_dialog.h"
#include "shell/window_button_scaffold.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
constexpr kit::Icon sheetUserGlyph{0xE19F};
constexpr kit::Icon sheetHelpGlyph{0xE0F9};
constexpr kit::Icon sheetPaletteGlyph{0xE09A};
constexpr kit::Icon sheetSignOutGlyph{0xE10E};

// The numeric values end up in the buttons' object names, so signOut is "accountSheetAction2".
// Reordering the enumerators renames the buttons for whoever looks them up.
enum class AccountAction { help, commandPalette, signOut };

QLabel *sheetText(const QString &text, const kit::TextStyle &style, QColor color, QWidget *parent)
{
    return kit::makeStyledLabel(text, style.withColor(color), parent, /*singleLine=*/true);
}

/// The user glyph at 24 px in green.
class UserGlyph final : public QWidget
{
public:
    explicit UserGlyph(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The brightness is read on each paint, so a repaint after a theme change uses the new
        // green. The labels, by contrast, get their colours once, when the content is built.
        kit::paintIcon(painter,
                       sheetUserGlyph,
                       rect(),
                       24,
                       kit::getGreen(kit::ThemeService::current().brightness()));
    }
};

QWidget *accountContent(const std::optional<authentication::AuthUser> &user)
{
    using l10n::L10n;
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("accountSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 24);
    column->setSpacing(12);
    auto *who = new QHBoxLayout;
    who->setSpacing(12);
    who->addWidget(new UserGlyph(content), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(sheetText(L10n::pick(u"Signed in as", u"Kirjautuneena käyttäjänä"),
                               tokens.app.text.bodySmall,
                               tokens.app.scheme.onSurfaceVariant,
                               content));
    // The fallback covers both no user at all and a user without an email.
    const QString email =
        user && user->email ? *user->email : L10n::pick(u"Unknown user", u"Tuntematon käyttäjä");
    texts->addWidget(sheetText(
        email, tokens.app.text.bodyMedium.withWeight(600), tokens.app.scheme.onSurface, content));
    who->addLayout(texts, 1);
    column->addLayout(who);
    const std::pair<AccountAction, std::pair<kit::Icon, QString>> buttons[] = {
        {AccountAction::help,
         {sheetHelpGlyph, L10n::pick(u"Help & getting started", u"Ohjeet ja aloitusopas")}},
        {AccountAction::commandPalette,
         {sheetPaletteGlyph, L10n::pick(u"Open command palette", u"Avaa komentopaletti")}},
        {AccountAction::signOut, {sheetSignOutGlyph, L10n::pick(u"Sign out", u"Kirjaudu ulos")}},
    };
    for (const auto &[action, look] : buttons) {
        // The button is a child of content, so the captured pointer is valid for as long as the
        // button can be pressed. The action is copied, since the array it comes from ends with
        // this function.
        auto *button = new kit::TavroloOutlinedIconButton(
            look.first,
            {.onPressed = [content, action] { kit::OverlayHost::finish(content, action); },
             .label = look.second},
            content);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName(QStringLiteral("accountSheetAction%1").arg(static_cast<int>(action)));
        column->addWidget(button);
    }
    return content;
}

// Both parameters are taken by value because showAccountSheet returns while the sheet is still
// open: the coroutine frame keeps the notifier alive, and the QPointer turns null if the context
// widget is destroyed meanwhile.
QCoro::Task<void> runAccountSheet(QPointer<QWidget> context,
                                  std::shared_ptr<authentication::AuthNotifier> auth)
{
    // A null notifier counts as nobody signed in. The user is read once, so an open sheet does not
    // follow later changes.
    const auto user = auth ? auth->user() : std::optional<authentication::AuthUser>{};
    // Built before the co_await: g++ 12 destroys temporaries made inside it twice.
    kit::TavroloDialogOptions<AccountAction> options{.useBottomSheet = true};
    const std::optional<AccountAction> picked = co_await kit::TavroloDialog::show<AccountAction>(
        context, accountContent(user), std::move(options));
    // No value means the sheet closed without a choice. The context is checked again after the
    // wait because the dialogs below need it; if it is gone, signing out is skipped too.
    if (!picked || !context)
        co_return;
    switch (*picked) {
    case AccountAction::help:
        showWelcomeDialog(context, true);
        break;
    case AccountAction::commandPalette:
        openCommandPalette(context);
        break;
    case AccountAction::signOut:
        // Without a notifier the choice has no effect. The sign-out is awaited, so it belongs to
        // the same task and a failure surfaces there.
        if (auth)
            co_await auth->signOut();
        break;
    }
}
} // namespace

void showAccountSheet(QWidget *context, std::shared_ptr<authentication::AuthNotifier> auth)
{
    // The task name identifies this task to the runner, as nobody here waits for its result.
    runtime::fireAndForget(runAccountSheet(context, std::move(auth)),
                           QStringLiteral("Account sheet"));
}

} // namespace tavrolo::shell
