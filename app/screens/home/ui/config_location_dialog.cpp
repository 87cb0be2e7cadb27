/*
 * Builds the dialog's content, a selectable path above a row of buttons and a hidden failure
 * message, and shows it with a single Close action. The buttons act from lambdas that hold their
 * own copies of the path or folder, because they run long after the building function has
 * returned. The coroutine finishes once the dialog has been answered.
 */
#include "screens/home/ui/config_location_dialog.h"

#include "l10n/l10n.h"
#include "platform/clipboard.h"
#include "platform/url_launcher.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

using l10n::L10n;

constexpr kit::Icon openFolderIcon{0xE247};

QWidget *configLocationContent(const QString &storedFile)
{
    // This form is for reading and copying; the folder link below is built from storedFile itself.
    const QString path = QDir::toNativeSeparators(storedFile);
    // Made without a parent, so whoever calls this has to pass the widget on to an owner.
    auto *content = new QWidget;
    content->setMinimumWidth(420);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto *shown = new QLabel(path, content);
    shown->setObjectName(QStringLiteral("config-location-path"));
    shown->setTextFormat(Qt::PlainText);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setWordWrap(true);
    column->addWidget(shown);
    auto *buttons = new QHBoxLayout;
    auto *copy =
        new kit::TavroloIconButton(kit::icons::copy,
                                   kit::IconButtonFrame::Bordered,
                                   {.onPressed = [path] { platform::clipboard()->setText(path); },
                                    .tooltip = L10n::pick(u"Copy path", u"Kopioi polku")});
    copy->setObjectName(QStringLiteral("config-location-copy"));
    buttons->addWidget(copy);
    // Offered only where the system can open the folder; a start that fails says so below.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(storedFile).absolutePath());
    // Created before the open button because that button's lambda captures the pointer, yet added
    // to the column last so that it appears under the buttons.
    auto *failed =
        new QLabel(L10n::pick(u"Could not open the folder. Copy the path to open it yourself.",
                              u"Kansiota ei voitu avata. Kopioi polku ja avaa se itse."),
                   content);
    failed->setObjectName(QStringLiteral("config-location-open-failed"));
    failed->setWordWrap(true);
    failed->hide();
    if (platform::urlLauncher()->canLaunch(folder)) {
        // Each press sets the message's visibility from its own result, so a later successful
        // start hides an earlier failure.
        auto *open = new kit::TavroloIconButton(
            openFolderIcon,
            kit::IconButtonFrame::Bordered,
            {.onPressed =
                 [folder, failed] { failed->setVisible(!platform::urlLauncher()->launch(folder)); },
             .tooltip = L10n::pick(u"Open in explorer", u"Avaa tiedostonhallinnassa")});
        open->setObjectName(QStringLiteral("config-location-open"));
        buttons->addWidget(open);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addWidget(failed);
    return content;
}

} // namespace

// The path is taken by value: a coroutine keeps its parameters in its frame, whereas a reference
// could dangle after the first suspension.
QCoro::Task<void> showConfigLocationDialog(QWidget *context, QString storedFile)
{
    // Close is the only action and the bool result is dropped, since the dialog offers no choice
    // to report.
    kit::TavroloDialogOptions<bool> options{
        .title = L10n::pick(u"Configuration location", u"Konfiguraation sijainti"),
        .actions = std::vector<kit::TavroloDialogAction<bool>>{
            {L10n::pick(u"Close", u"Sulje"), false, kit::TavroloDialogActionStyle::Cancel}}};
    (void)co_await kit::TavroloDialog::show<bool>(
        context, configLocationContent(storedFile), options);
}

} // namespace tavrolo::home
