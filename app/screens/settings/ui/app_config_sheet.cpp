/*
 * Builds a bottom sheet that lists endpoint settings as label and value rows, each with a copy
 * button. appConfigRows supplies the data, configRow turns one entry into a widget, and
 * showAppConfigBottomSheet stacks them with dividers and waits for the sheet to close. Nothing
 * here changes the configuration.
 */
#include "screens/settings/ui/app_config_sheet.h"

#include "config/tavrolo_config.h"
#include "platform/clipboard.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

namespace {

constexpr kit::Icon copyIcon{0xE09E};

// The label and value take the spare width and wrap, while the copy button keeps its size at the
// right. Everything is parented to the row, which belongs to the sheet's content.
QWidget *configRow(const ConfigRow &row, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("app-config-row"));
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 10, 0, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(kit::makeStyledLabel(row.label, tokens.app.text.bodySmall, box, true));
    // The dash is for display alone; the button below copies the value itself.
    auto *value = new QLabel(row.value.isEmpty() ? QStringLiteral("-") : row.value, box);
    value->setObjectName(QStringLiteral("app-config-value"));
    // Without this QLabel guesses the format and could render a value that looks like markup.
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setFont(kit::monoFont(12));
    value->setWordWrap(true);
    texts->addWidget(value);
    line->addLayout(texts, 1);
    // Guards the snackbar, which needs a living widget to attach to. The lambda also copies the
    // row, so the button does not depend on the caller's reference staying valid.
    const QPointer<QWidget> shown(box);
    auto *copy = new kit::TavroloIconButton(
        copyIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed =
             [shown, row] {
                 platform::clipboard()->setText(row.value);
                 if (shown)
                     kit::showTavroloSuccessSnackbar(
                         shown, QStringLiteral("Copied \"") + row.label + QStringLiteral("\""));
             },
         .tooltip = QStringLiteral("Copy"),
         .iconSize = 18},
        box);
    copy->setObjectName(QStringLiteral("app-config-copy"));
    line->addWidget(copy, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

// Environment and the Garmin path are fixed texts. The profile and the hosted auth URL come from
// their own config functions, and the remaining values from the production configuration. The
// order here is the order on the sheet.
std::vector<ConfigRow> appConfigRows()
{
    const config::TavroloConfig &production = config::TavroloConfig::production();
    return {
        {QStringLiteral("Environment"), QStringLiteral("production")},
        {QStringLiteral("App profile"), config::appProfileString()},
        {QStringLiteral("Backend API"), production.apiBaseUrl},
        {QStringLiteral("Frontend"), production.websiteUrl},
        {QStringLiteral("Hosted auth URL"), config::hostedAuthUrl()},
        {QStringLiteral("Update feed"), production.updateFeedUrl},
        {QStringLiteral("Garmin data path"), QStringLiteral("/api/garmin/data")},
    };
}

// The content is built in full before the dialog opens, so the rows show the values of that
// moment. It has no parent at first and is handed to the dialog.
QCoro::Task<void> showAppConfigBottomSheet(QWidget *context)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("appConfigSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);
    column->addWidget(kit::makeStyledLabel(
        QStringLiteral("App configuration"), tokens.app.text.titleMedium, content, true));
    column->addSpacing(4);
    column->addWidget(
        kit::makeStyledLabel(QStringLiteral("Remote endpoints this build is wired to. Secrets are "
                                            "hidden."),
                             tokens.app.text.bodySmall,
                             content));
    column->addSpacing(12);
    const std::vector<ConfigRow> rows = appConfigRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Dividers go between rows only: seven rows get six lines, with none above the first.
        if (i > 0) {
            auto *divider = new QFrame(content);
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            column->addWidget(divider);
        }
        column->addWidget(configRow(rows[i], content));
    }
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    auto shown = kit::TavroloDialog::show<bool>(context, content, {.useBottomSheet = true});
    co_await std::move(shown);
}

} // namespace tavrolo::settings_ui
