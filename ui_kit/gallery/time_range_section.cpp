/*
 * Shows the time range picker over a fixed range, with a row of buttons that open its popups and a
 * separate date picker. The buttons hold guarded pointers to the widgets they act on, so a click
 * after such a widget is gone does nothing. Neither the chosen range nor the chosen date is read
 * back here.
 */
#include "ui_kit/gallery/time_range_section.h"

#include "runtime/tasks.h"
#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"
#include "ui_kit/kit/time_range/tavrolo_time_range_picker.h"

#include <QPointer>

#include <memory>

namespace tavrolo::gallery {

namespace {
using widget_spec::TavroloTimeRange;

/// A button that runs `act` with the picker while the picker is there.
QWidget *makePickerAction(const QString &label,
                          const char *name,
                          QPointer<kit::TavroloTimeRangePicker> picker,
                          void (kit::TavroloTimeRangePicker::*act)())
{
    // The QPointer is copied into the callback and turns null when the picker is destroyed.
    // Capturing a plain pointer instead would leave the button calling a dead object. The method
    // to run comes as a member pointer, so one helper serves both picker buttons.
    auto *button = new kit::TavroloOutlinedButton(label, [picker, act] {
        if (picker)
            (picker->*act)();
    });
    // The object name lets the button be found in the widget tree without relying on its label.
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

GallerySection *makeTimeRangeSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Time range picker"),
        QStringLiteral("The range's dates open a two-month calendar under the quick selections; "
                       "the arrow shows the typed dates, the last button the quick ranges (a "
                       "sheet below 600 pixels)."));
    // Spans 4 to 17 March, 14 days with both ends counted. The type is Custom, so the dates stand
    // by themselves and not for a quick selection.
    const TavroloTimeRange range{.start = common::DateTime::local(2024, 3, 4),
                                 .end = common::DateTime::local(2024, 3, 17),
                                 .type = widget_spec::TavroloTimeRangeQuickSelection::Custom};
    // The date pattern is handed over as a callable, not as a plain string.
    auto *picker =
        new kit::TavroloTimeRangePicker(range, {}, [] { return QStringLiteral("yyyy-MM-dd"); });
    picker->setObjectName(QStringLiteral("galleryTimeRangePicker"));
    picker->setFixedWidth(320);
    section->addRow(QStringLiteral("Picker"), {picker});
    // The button opens the dialog in its own window.
    auto context = std::make_shared<QPointer<QWidget>>();
    // The callback needs the button it belongs to, which does not exist until the constructor
    // returns. It therefore captures a shared holder that is filled just afterwards. The
    // callback's shared_ptr keeps the holder alive once this function has returned, and the
    // QPointer inside does not keep the button alive.
    auto *datePicker = new kit::TavroloOutlinedButton(QStringLiteral("Date picker"), [context] {
        if (!*context)
            return;
        // The dialog is started without waiting for its result, and the text names the task. The
        // initial date, 5 March 2024, has to lie between the first and last dates, as it does
        // here.
        runtime::fireAndForget(kit::TavroloDatePicker::show(*context,
                                                            {.initialDate = QDate(2024, 3, 5),
                                                             .firstDate = QDate(2000, 1, 1),
                                                             .lastDate = QDate(2024, 3, 20)}),
                               QStringLiteral("gallery date picker"));
    });
    *context = datePicker;
    datePicker->setObjectName(QStringLiteral("openDatePicker"));
    // The plain picker pointer becomes a QPointer on the way into the helper, so both actions
    // watch the same picker.
    section->addRow(QStringLiteral("Open"),
                    {makePickerAction(QStringLiteral("Calendar"),
                                      "openTimeRangeCalendar",
                                      picker,
                                      &kit::TavroloTimeRangePicker::openCalendar),
                     makePickerAction(QStringLiteral("Quick ranges"),
                                      "openQuickRanges",
                                      picker,
                                      &kit::TavroloTimeRangePicker::openQuickRanges),
                     datePicker});
    return section;
}

} // namespace tavrolo::gallery
