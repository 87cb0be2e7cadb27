/*
 * Shows a row of switches and a menubar with sample menus. The menus are assembled as plain item
 * values and handed to the menubar when it is built. The entries carry no actions and the switches
 * get empty handlers, so the section demonstrates appearance and opening, not results.
 */
#include "ui_kit/gallery/menubar_section.h"

#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/choice/tavrolo_switch.h"
#include "ui_kit/kit/menu/tavrolo_menubar.h"
#include "ui_kit/kit/theme_service.h"

namespace tavrolo::gallery {

namespace {

// Assigns checked even when it is false, while entries such as "Add line" leave it at its default.
kit::TavroloMenuItem checkedItem(const QString &label, bool checked)
{
    kit::TavroloMenuItem item{.label = label};
    item.checked = checked;
    return item;
}

std::vector<kit::TavroloMenubarMenu> sampleMenus()
{
    // Read once, when the section is built, and stored in the "Clear all" entry.
    const QColor red = kit::ThemeService::current().kit.colors.destructive;
    kit::TavroloMenuItem axis = checkedItem(QStringLiteral("Heart rate"), true);
    // The submenu has to be filled in before the return below, which copies axis into the list; a
    // later change wouldn't reach the menu.
    axis.subItems = {checkedItem(QStringLiteral("Left"), true),
                     checkedItem(QStringLiteral("Right"), false),
                     checkedItem(QStringLiteral("None"), false)};
    return {
        {QStringLiteral("Metrics"),
         {axis,
          checkedItem(QStringLiteral("Show zones"), false),
          {.icon = kit::icons::plus, .label = QStringLiteral("Add line")},
          kit::TavroloMenuItem::divider(),
          {.icon = kit::icons::trash,
           .label = QStringLiteral("Clear all"),
           .iconColor = red,
           .textColor = red},
          {.icon = kit::icons::info, .label = QStringLiteral("Zoom: 100%"), .enabled = false}}},
        {QStringLiteral("Options"), {checkedItem(QStringLiteral("Single graph"), true)}},
        {QStringLiteral("View"), {{.label = QStringLiteral("Reset zoom")}}},
    };
}

} // namespace

GallerySection *makeMenubarSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Menubar and switch"),
        QStringLiteral("Titled menus that open under their title, with check marks, submenus, "
                       "dividers and disabled entries; switches on, off and disabled."));
    // Switched on as well as disabled, so it can be compared with the enabled one beside it. It
    // needs a variable because setEnabled is called before it joins the row.
    auto *disabled = new kit::TavroloSwitch(true, {});
    disabled->setEnabled(false);
    section->addRow(
        QStringLiteral("Switch"),
        {new kit::TavroloSwitch(true, {}), new kit::TavroloSwitch(false, {}), disabled});
    section->addRow(QStringLiteral("Menubar"), {new kit::TavroloMenubar(sampleMenus())});
    return section;
}

} // namespace tavrolo::gallery
