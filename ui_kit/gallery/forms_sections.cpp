/*
 * Builds three sections of form controls: text inputs, selection controls and settings forms. The
 * make functions at the end create a GallerySection and fill it with widgets from the helpers
 * above them. The selection helpers share one pattern: a control reports a pick through its
 * callback, and the callback sets the value back on the same control through a shared holder. That
 * holder must be filled right after construction, because the control does not exist yet when its
 * callback is written.
 */
#include "ui_kit/gallery/forms_sections.h"

#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/choice/hsv_color_picker.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_chip_with_dropdown.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_scroll_view.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/input/tavrolo_saveable_text_field.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"
#include "ui_kit/kit/input/tavrolo_time_of_day_picker.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QLabel>

#include <memory>

namespace tavrolo::gallery {

namespace {
// Default width for the samples that set none of their own, so fields in a row match.
constexpr int fieldWidth = 220;

// Builds a dense field with a findable object name. The name is read as Latin-1, so it should stay
// plain ASCII.
QWidget *dense(const char *name, kit::TavroloDenseTextFieldOptions options)
{
    // A width given by the caller wins, and otherwise 220 is used. This has to come before the
    // options are moved into the field.
    options.width = options.width.value_or(fieldWidth);
    auto *field = new kit::TavroloDenseTextField(std::move(options));
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

// Fixes the width and returns the same widget, so a sample can be sized inside an initialiser
// list.
QWidget *sized(QWidget *widget, int width)
{
    widget->setFixedWidth(width);
    return widget;
}

// Each row puts the states of one kind of field side by side. Nothing here sets the focus:
// focusedDenseField is built like its neighbours, and its object name lets other code find it and
// focus it.
void addFieldRows(GallerySection &section)
{
    section.addRow(
        QStringLiteral("Standard"),
        {sized(new kit::TavroloTextField({.field = {.label = QStringLiteral("Name"),
                                                    .hint = QStringLiteral("Morning ride")}}),
               fieldWidth),
         sized(new kit::TavroloTextField({.field = {.text = QStringLiteral("Tempo run"),
                                                    .label = QStringLiteral("Name"),
                                                    .errorText = QStringLiteral("Already taken")}}),
               fieldWidth)});
    section.addRow(
        QStringLiteral("Dense"),
        {dense("restingDenseField",
               {.field = {.label = QStringLiteral("Distance"), .hint = QStringLiteral("km")}}),
         dense("focusedDenseField",
               {.field = {.text = QStringLiteral("42.2"), .label = QStringLiteral("Distance")}}),
         dense("errorDenseField",
               {.field = {.label = QStringLiteral("FTP"),
                          .errorText = QStringLiteral("Enter a number")}})});
    // The search button gets an empty handler, since a press has nothing to do here. The notes
    // text holds one line break, so it fills exactly the minimum of two lines, and the field is
    // given a range up to four.
    section.addRow(
        QStringLiteral("Dense with suffix"),
        {dense("suffixDenseField",
               {.field = {.hint = QStringLiteral("Search sessions")},
                .suffix = new kit::TavroloIconButton(
                    kit::icons::search,
                    kit::IconButtonFrame::Borderless,
                    kit::TavroloIconButtonOptions{.onPressed = [] {},
                                                  .tooltip = QStringLiteral("Search")})}),
         dense("multiLineDenseField",
               {.field = {.text = QStringLiteral("Easy spin,\nlegs heavy"),
                          .label = QStringLiteral("Notes"),
                          .lines = {.minLines = 2, .maxLines = 4}}}),
         sized(new kit::TavroloDateTextField({.text = QStringLiteral("31/12/2024")}), 140)});
}

// Shows fields that start from an initialValue instead of a live text. No save callback is passed,
// so the gallery stores nothing. The second saveable field has no initial value, which gives the
// empty state beside the filled one.
void addCommittingRows(GallerySection &section)
{
    section.addRow(
        QStringLiteral("Saveable"),
        {new kit::TavroloSaveableTextField({.initialValue = QStringLiteral("Weekly load"),
                                            .label = QStringLiteral("Title"),
                                            .hint = QStringLiteral("Add a title")}),
         new kit::TavroloSaveableTextField(
             {.label = QStringLiteral("Subtitle"), .hint = QStringLiteral("Add a subtitle")})});
    // The number field starts with a decimal value. The description asks for at least two lines
    // and is 60 wider, 280 in all.
    section.addRow(
        QStringLiteral("With save"),
        {sized(new kit::TavroloTextFieldWithSave({.initialValue = QStringLiteral("12.5"),
                                                  .label = QStringLiteral("Goal (km)"),
                                                  .type = kit::TavroloTextFieldType::Number}),
               fieldWidth),
         sized(new kit::TavroloTextFieldWithSave({.initialValue = QStringLiteral("Keep it easy."),
                                                  .label = QStringLiteral("Description"),
                                                  .minLines = 2}),
               fieldWidth + 60)});
}

/// A dropdown whose owner is the gallery: a pick becomes its value.
QWidget *sportDropdown(const char *name, std::optional<QString> value, kit::DropdownLook look)
{
    // The callback needs the dropdown's pointer before the constructor has returned it, so it
    // captures a shared holder that starts as null and is filled just below. A pick made before
    // that would dereference null. The callback's copy keeps the holder alive after this function
    // returns, but the holder does not own the dropdown. Picking "Cycling" calls the callback,
    // which calls setValue("Cycling") on this same control.
    auto owner = std::make_shared<kit::TavroloDropdownButton<QString> *>(nullptr);
    auto *dropdown = new kit::TavroloDropdownButton<QString>(
        {.value = std::move(value),
         .onChanged = [owner](const QString &picked) { (*owner)->setValue(picked); },
         .items = {QStringLiteral("Running"),
                   QStringLiteral("Cycling"),
                   QStringLiteral("Swimming"),
                   QStringLiteral("Cross-country skiing with a very long name")},
         .look = std::move(look)});
    *owner = dropdown;
    dropdown->setObjectName(QString::fromLatin1(name));
    return dropdown;
}

// Segments are keyed by a number of days, and the start value has to be one of the keys for a
// segment to match: 30 selects "Month". A tap on "Year" reports 365, which goes straight back
// through setValue.
QWidget *periodControl()
{
    // Same holder as in sportDropdown: null while the control is being constructed, then set to it
    // before any tap can arrive.
    auto owner = std::make_shared<kit::TavroloSegmentedControl<int> *>(nullptr);
    auto *control = new kit::TavroloSegmentedControl<int>(
        {.segments = {{7, QStringLiteral("Week")},
                      {30, QStringLiteral("Month")},
                      {365, QStringLiteral("Year")}},
         .value = 30,
         .onChanged = [owner](const int &days) { (*owner)->setValue(days); }});
    *owner = control;
    control->setObjectName(QStringLiteral("periodSegments"));
    return sized(control, 300);
}

// The new state is passed back with setValue, so a click on a box that starts as true reports
// false and then stores false. An empty label gives the bare box.
QWidget *ownedCheckbox(bool value, const QString &label)
{
    auto owner = std::make_shared<kit::TavroloCheckbox *>(nullptr);
    auto *checkbox = new kit::TavroloCheckbox(
        value, [owner](bool checked) { (*owner)->setValue(checked); }, label);
    *owner = checkbox;
    return checkbox;
}

/// The picker keeps the picked time itself; the gallery only starts it.
QWidget *timeOfDayPicker()
{
    auto *picker = new kit::TavroloTimeOfDayPicker({.time = QTime(7, 45, 30)});
    picker->setObjectName(QStringLiteral("timeOfDayPicker"));
    return picker;
}

// The chip has two independent values, the check and the chosen side, each with its own callback.
// Changing the side to "Right" leaves the check as it was.
QWidget *axisChip()
{
    using Chip = kit::TavroloChipWithDropdown<QString>;
    // Both callbacks capture the same holder, so the single assignment after construction serves
    // them both.
    auto owner = std::make_shared<Chip *>(nullptr);
    auto *chip =
        new Chip({.label = QStringLiteral("heart_rate"),
                  .checked = true,
                  .onCheckedChanged = [owner](bool checked) { (*owner)->setChecked(checked); },
                  .value = QStringLiteral("Left"),
                  .onChanged = [owner](const QString &side) { (*owner)->setValue(side); },
                  .items = {QStringLiteral("Left"), QStringLiteral("Right")},
                  .placeholder = QStringLiteral("Axis")});
    *owner = chip;
    return chip;
}

// Mixes form rows and list tiles in one section to show them together. The checkbox row and the
// toggle tile have empty callbacks: unlike the selection samples, they pass nothing back to the
// control. Only the sport dropdown in the middle writes its pick back.
QWidget *displaySection()
{
    using kit::IosSettingsListTileType;
    // The rows are created without a parent and reach the section as plain pointers, in the order
    // in which they are listed.
    std::vector<QWidget *> rows{
        kit::FormRow::checkbox(
            QStringLiteral("Use imperial units"),
            [](bool) {},
            false,
            QStringLiteral("imperialUnitsRow"),
            QStringLiteral("Miles and feet instead of kilometres")),
        new kit::FormRow({.label = new QLabel(QStringLiteral("Default sport")),
                          .child = sportDropdown("weekStartDropdown",
                                                 QStringLiteral("Running"),
                                                 {.placeholder = QStringLiteral("Sport")})}),
        new kit::IosSettingsListTile({.title = QStringLiteral("Language"),
                                      .type = IosSettingsListTileType::Navigation,
                                      .valueText = QStringLiteral("English")}),
        new kit::IosSettingsListTile({.title = QStringLiteral("Start at login"),
                                      .subtitle = QStringLiteral("Opens the app in the tray"),
                                      .type = IosSettingsListTileType::Toggle,
                                      .toggleValue = true,
                                      .onToggle = [](bool) {}}),
        new kit::IosSettingsListTile({.title = QStringLiteral("Version"),
                                      .type = IosSettingsListTileType::Info,
                                      .valueText = QStringLiteral("1.4.2")}),
    };
    // The vector is moved into the options, so rows must not be used after this statement.
    auto *section = new kit::IosSettingsSection(
        {.header = QStringLiteral("Display"),
         .footer = QStringLiteral("Units apply to every chart and table."),
         .children = std::move(rows)});
    section->setObjectName(QStringLiteral("displaySettingsSection"));
    return sized(section, 460);
}

// Holds a single section with one action tile in a fixed 360 by 180 page, so that the content is
// short and the page's own background shows. The section's margin is set to 16 on the left and
// right and 0 above and below.
QWidget *shortSettingsPage()
{
    auto *page = new kit::IosSettingsScrollView({new kit::IosSettingsSection(
        {.header = QStringLiteral("Account"),
         .children = {new kit::IosSettingsListTile(
             {.title = QStringLiteral("Sign out"), .type = kit::IosSettingsListTileType::Action})},
         .margin = {16, 0, 16, 0}})});
    page->setFixedSize(360, 180);
    return page;
}
} // namespace

// Adds the plain fields first and the committing ones after them. Rows appear in the order of
// these calls.
GallerySection *makeTextInputsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Text inputs"),
        QStringLiteral(
            "Outlined fields: resting, focused and with an error; the dense field with "
            "a suffix is 48 high; the committing fields save on Enter or their button."));
    addFieldRows(*section);
    addCommittingRows(*section);
    return section;
}

// Every sample comes from a helper that wires its own callback, except the time and colour
// pickers, which get only a starting value.
GallerySection *makeSelectionSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Selection controls"),
        QStringLiteral("The gallery owns every value: a pick is passed back to the control."));
    // Four states of one dropdown: a value, none, disabled, and a label too long for its width.
    // The value std::nullopt means that nothing is picked, which leaves the placeholder to show.
    // Each value given matches an entry in the item list of sportDropdown, and a new sample should
    // keep to that. The long entry gets 120 instead of 180 to force the tight case.
    section->addRow(QStringLiteral("Dropdown"),
                    {sportDropdown("sportDropdown",
                                   QStringLiteral("Running"),
                                   {.placeholder = QStringLiteral("Sport"),
                                    .label = QStringLiteral("Sport"),
                                    .width = 180}),
                     sportDropdown("emptyDropdown",
                                   std::nullopt,
                                   {.placeholder = QStringLiteral("Pick a sport"),
                                    .label = QStringLiteral("Sport"),
                                    .width = 180}),
                     sportDropdown("disabledDropdown",
                                   QStringLiteral("Cycling"),
                                   {.placeholder = QStringLiteral("Sport"),
                                    .label = QStringLiteral("Disabled"),
                                    .width = 180,
                                    .enabled = false}),
                     sportDropdown("longDropdown",
                                   QStringLiteral("Cross-country skiing with a very long name"),
                                   {.placeholder = QStringLiteral("Sport"),
                                    .label = QStringLiteral("Long label"),
                                    .width = 120})});
    section->addRow(QStringLiteral("Segmented"), {periodControl()});
    // The first two pass an empty label to show the box alone, once checked and once not.
    section->addRow(QStringLiteral("Checkboxes"),
                    {ownedCheckbox(true, {}),
                     ownedCheckbox(false, {}),
                     ownedCheckbox(true, QStringLiteral("Show laps"))});
    section->addRow(QStringLiteral("Chip with dropdown"), {axisChip()});
    section->addRow(QStringLiteral("Time of day"), {timeOfDayPicker()});
    // The colours are ARGB with alpha in the top byte. The first is opaque at 0xFF; the second has
    // 0x80, which is 128 of 255 or about half, and is shown with showAlpha off.
    section->addRow(QStringLiteral("Colour picker"),
                    {new kit::HsvColorPicker({.initial = widget_spec::ArgbColor{0xFF448AFFU}}),
                     new kit::HsvColorPicker(
                         {.initial = widget_spec::ArgbColor{0x80E53935U}, .showAlpha = false})});
    return section;
}

// Pairs a section at its natural height with a page of fixed height, so both ways of hosting list
// tiles can be compared.
GallerySection *makeSettingsFormsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Settings forms"),
        QStringLiteral("Form rows and list tiles in a grouped section; a short page still fills "
                       "its background."));
    section->addRow(QStringLiteral("Section"), {displaySection()});
    section->addRow(QStringLiteral("Scroll view"), {shortSettingsPage()});
    return section;
}

} // namespace tavrolo::gallery
