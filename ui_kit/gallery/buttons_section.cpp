/*
 * Fills one gallery section with the kit's buttons in their different states. makeButtonsSection
 * creates the section and passes it to three helpers in turn, which add the filled buttons, the
 * outlined and text ones, and the icon buttons. The buttons have no effect when pressed: they
 * share one empty action, and a button that is to show the state without an action is simply not
 * given it. Some carry an object name by which they can be found.
 */
#include "ui_kit/gallery/buttons_section.h"

#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

namespace tavrolo::gallery {

namespace {
// Does nothing, but still counts as a press action: a button given it differs from one whose
// onPressed is left empty.
void noAction() {}

// Returns the widget it was given with its type kept, so a button can be created, named and put
// into a row in a single expression.
template<typename T>
T *named(T *widget, const char *objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

void addPrimaryRows(GallerySection &section)
{
    using kit::TavroloButton;
    using kit::TavroloButtonOptions;
    // The last button sets a tooltip but no onPressed, which is what makes it the disabled
    // example; giving it noAction would lose that state.
    section.addRow(
        QStringLiteral("TavroloButton"),
        {named(new TavroloButton(QStringLiteral("Save"),
                                 TavroloButtonOptions{.onPressed = noAction,
                                                      .tooltip = QStringLiteral("Save the plan")}),
               "primaryButton"),
         new TavroloButton(QStringLiteral("Add session"),
                           TavroloButtonOptions{.onPressed = noAction, .icon = kit::icons::plus}),
         named(new TavroloButton(QStringLiteral("No action"),
                                 TavroloButtonOptions{.tooltip = QStringLiteral("Nothing to do")}),
               "disabledPrimaryButton")});
    // Added with addWide instead of addRow, and with shrinkWrap off, so that the button can take
    // the width on offer instead of that of its label.
    section.addWide(
        named(new TavroloButton(QStringLiteral("Full width"),
                                TavroloButtonOptions{.onPressed = noAction, .shrinkWrap = false}),
              "wideButton"));
    section.addWide(named(new kit::TavroloButtonDestructive(
                              QStringLiteral("Delete session"), noAction, kit::icons::trash),
                          "destructiveButton"));
}

void addOutlinedAndTextRows(GallerySection &section)
{
    // The two icon buttons show both forms: with a label and tooltip, and with the icon alone.
    section.addRow(
        QStringLiteral("Outlined"),
        {new kit::TavroloOutlinedButton(QStringLiteral("Cancel"), noAction),
         new kit::TavroloOutlinedIconButton(
             kit::icons::pencil,
             kit::TavroloOutlinedIconButtonOptions{.onPressed = noAction,
                                                   .label = QStringLiteral("Edit"),
                                                   .tooltip = QStringLiteral("Edit the name")}),
         new kit::TavroloOutlinedIconButton(
             kit::icons::tag, kit::TavroloOutlinedIconButtonOptions{.onPressed = noAction})});
    section.addRow(
        QStringLiteral("Text"),
        {new kit::TavroloTextButton(QStringLiteral("Show more"),
                                    kit::TavroloTextButtonOptions{.onPressed = noAction}),
         new kit::TavroloTextIconButton(kit::icons::download, QStringLiteral("Export"), noAction)});
}

void addIconRows(GallerySection &section)
{
    using kit::IconButtonFrame;
    using kit::TavroloIconButton;
    using kit::TavroloIconButtonOptions;
    // Gives each icon button the shared action and its own tooltip. The result is a fresh value,
    // so the changes made to the two copies below don't reach the other buttons.
    const auto options = [](QString tooltip) {
        return TavroloIconButtonOptions{.onPressed = noAction, .tooltip = std::move(tooltip)};
    };
    TavroloIconButtonOptions destructive = options(QStringLiteral("Delete"));
    destructive.destructive = true;
    // Keeps its press action and is switched off by the flag, unlike the disabled filled button,
    // which has no action.
    TavroloIconButtonOptions disabled = options(QStringLiteral("Locked"));
    disabled.enabled = false;
    // The adaptive button at the end takes its own options type and no frame, whereas the others
    // name theirs.
    section.addRow(
        QStringLiteral("Icon buttons"),
        {named(new TavroloIconButton(kit::icons::settings,
                                     IconButtonFrame::Bordered,
                                     options(QStringLiteral("Settings"))),
               "iconButton"),
         new TavroloIconButton(
             kit::icons::search, IconButtonFrame::Borderless, options(QStringLiteral("Search"))),
         new TavroloIconButton(kit::icons::trash, IconButtonFrame::Bordered, destructive),
         new TavroloIconButton(kit::icons::pencil, IconButtonFrame::Bordered, disabled),
         new kit::TavroloAdaptiveIconButton(
             kit::icons::plus,
             kit::TavroloAdaptiveIconButtonOptions{.onPressed = noAction,
                                                   .tooltip = QStringLiteral("Add")})});
}
} // namespace

GallerySection *makeButtonsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Buttons"),
        QStringLiteral("Painted buttons; their sizes follow the window (phone below 600 px)."));
    // The helpers only add to the section, so the order of these calls is the order in which the
    // rows are added.
    addPrimaryRows(*section);
    addOutlinedAndTextRows(*section);
    addIconRows(*section);
    return section;
}

} // namespace tavrolo::gallery
