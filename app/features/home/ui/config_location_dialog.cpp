/*
 * Shows the dashboard configuration's path in a dialog, with buttons to copy it and to reveal it
 * in the file manager. The path is worked out once from the application folder, and the label and
 * both buttons use that same string.
 */
#include "features/home/ui/config_location_dialog.h"

#include "l10n/l10n.h"
#include "platform/clipboard.h"
#include "platform/share_sheet.h"
#include "tavrolo_ui_library/kit/dialog/tavrolo_dialog.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

using l10n::L10n;

constexpr kit::Icon copyPathIcon{0xE09E};
constexpr kit::Icon openFolderIcon{0xE247};

QWidget *configLocationContent(const QString &path)
{
    auto *content = new QWidget;
    content->setMinimumWidth(420);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *shown = new QLabel(path, content);
    shown->setObjectName(QStringLiteral("config-location-path"));
    // Plain text keeps characters such as < or & in a folder name from being read as markup.
    shown->setTextFormat(Qt::PlainText);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setWordWrap(true);
    column->addWidget(shown);
    auto *buttons = new QHBoxLayout;
    auto *copy =
        new kit::TavroloIconButton(copyPathIcon,
                                   kit::IconButtonFrame::Bordered,
                                   {.onPressed = [path] { platform::clipboard()->setText(path); },
                                    .tooltip = L10n::pick(u"Copy path", u"Kopioi polku")});
    copy->setObjectName(QStringLiteral("config-location-copy"));
    auto *open = new kit::TavroloIconButton(
        openFolderIcon,
        kit::IconButtonFrame::Bordered,
        {.onPressed = [path] { platform::shareSheet()->revealFile(path); },
         .tooltip = L10n::pick(u"Open in explorer", u"Avaa tiedostonhallinnassa")});
    open->setObjectName(QStringLiteral("config-location-open"));
    buttons->addWidget(copy);
    buttons->addWidget(open);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return content;
}

} // namespace

QString dashboardConfigurationPath(const QString &appDirectory)
{
    // On Windows the folder C:/data gives C:\data\dashboard.json; where the separator is already a
    // slash, nothing is converted. The file need not exist.
    return QDir::toNativeSeparators(QDir(appDirectory).filePath(QStringLiteral("dashboard.json")));
}

// The folder is taken by value so that the coroutine owns its copy even if the caller's string
// goes away.
QCoro::Task<void> showConfigLocationDialog(QWidget *context, QString appDirectory)
{
    const QString path = dashboardConfigurationPath(appDirectory);
    kit::TavroloDialogOptions<bool> options{
        .title = L10n::pick(u"Configuration location", u"Konfiguraation sijainti"),
        .actions = std::vector<kit::TavroloDialogAction<bool>>{
            {L10n::pick(u"Close", u"Sulje"), false, kit::TavroloDialogActionStyle::Cancel}}};
    (void)co_await kit::TavroloDialog::show<bool>(context, configLocationContent(path), options);
}

} // namespace tavrolo::home
