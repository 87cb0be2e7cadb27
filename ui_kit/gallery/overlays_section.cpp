/*
 * Offers buttons that open a confirmation dialog and a context menu in the window's overlay. A
 * shared helper builds each button and passes the button itself to the opening function, which
 * uses it as the context for the surface. The surfaces are asynchronous tasks started without
 * waiting, so a click returns at once and whatever the user picks is dropped.
 */
#include "ui_kit/gallery/overlays_section.h"

#include "runtime/tasks.h"
#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QPointer>

#include <memory>

namespace tavrolo::gallery {

namespace {
// Called each time the menu opens, so the red of "Delete" comes from the theme in force at that
// moment.
std::vector<kit::TavroloMenuItem> sampleMenuItems()
{
    const QColor red = kit::ThemeService::current().kit.colors.destructive;
    return {
        {.icon = kit::icons::pencil, .label = QStringLiteral("Rename")},
        {.icon = kit::icons::download, .label = QStringLiteral("Export")},
        {.icon = kit::icons::tag,
         .label = QStringLiteral("Tags"),
         .subItems = {{.icon = kit::icons::tag, .label = QStringLiteral("Race")},
                      {.icon = kit::icons::tag, .label = QStringLiteral("Long run")}}},
        {.icon = kit::icons::settings, .label = QStringLiteral("Settings"), .enabled = false},
        {.icon = kit::icons::trash,
         .label = QStringLiteral("Delete"),
         .iconColor = red,
         .textColor = red},
    };
}

/// A button whose action gets the button itself, to open its surface in the button's window.
QWidget *makeOpener(const QString &label, const char *name, std::function<void(QWidget *)> open)
{
    // The holder is created empty, captured by the handler and filled after construction, because
    // the button can't be named before it exists. As a QPointer it doesn't keep the button alive
    // and reads null once the button is gone.
    auto self = std::make_shared<QPointer<QWidget>>();
    // The opening function is moved into the handler, which then lives as long as the button's
    // callback.
    auto *button = new kit::TavroloOutlinedButton(label, [self, open = std::move(open)] {
        if (*self)
            open(*self);
    });
    *self = button;
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Confirming deletes nothing: the answer is discarded, so only the dialog is demonstrated.
void openConfirm(QWidget *context)
{
    runtime::fireAndForget(kit::TavroloDialog::confirmDestructive(
        context,
        QStringLiteral("Delete this session?"),
        QStringLiteral("The session and its samples are removed for good.")));
}

void openMenu(QWidget *context)
{
    // The menu position is worked out from the button and the host together, so the host is looked
    // up anew at each opening.
    const auto *host = kit::OverlayHost::of(context);
    runtime::fireAndForget(kit::showTavroloContextMenu(
        context,
        sampleMenuItems(),
        {.position = kit::leftAlignedTavroloMenuPosition(context, host)}));
}
} // namespace

GallerySection *makeOverlaysSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Dialogs and menus"),
        QStringLiteral("Surfaces in the window's overlay: a kit dialog on the desktop, phone forms "
                       "and bottom sheets below 600 pixels."));
    // The names given here become the buttons' object names, by which a test can find and click
    // them.
    section->addRow(QStringLiteral("Overlays"),
                    {makeOpener(QStringLiteral("Confirm dialog"), "openConfirmDialog", openConfirm),
                     makeOpener(QStringLiteral("Context menu"), "openContextMenu", openMenu)});
    return section;
}

} // namespace tavrolo::gallery
