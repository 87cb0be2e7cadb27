/*
 * Builds the content of the date dialog and opens it. The calendar writes a tapped day into a
 * shared slot and OK reads it from there, so a tap alone does not close the dialog. Both buttons
 * end the surface through OverlayHost::finish, and that result is what the task from show
 * delivers.
 */
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"

#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/range_calendar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace tavrolo::kit {

QWidget *TavroloDatePicker::makeContent(const TavroloDatePickerOptions &options)
{
    const ThemeTokens &tokens = ThemeService::current();
    auto *content =
        new SurfaceCard({tokens.kit.colors.popover, tokens.kit.colors.border, 12.0, false});
    content->setObjectName(QStringLiteral("date-picker"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(makeStyledLabel(options.title, tokens.app.text.titleMedium, content, true));
    // Shared between the calendar's callback and the OK button, which both outlive this function.
    // The inner optional is empty until there is a day.
    auto picked = std::make_shared<std::optional<QDate>>();
    if (options.initialDate.isValid())
        *picked = options.initialDate;
    // With an initial day, start and end are equal and the day is marked Single; without one both
    // are empty and nothing is marked.
    const CalendarSelection initial{*picked, *picked};
    // An invalid date becomes a missing bound, which leaves that side open. Kept as a last day, an
    // invalid QDate would compare before real days and grey them all.
    layout->addWidget(new RangeCalendar(
        {.mode = CalendarMode::Single,
         .monthCount = 1,
         .openMonth = options.initialDate,
         .selection = initial,
         .bounds = {options.firstDate.isValid() ? std::optional(options.firstDate) : std::nullopt,
                    options.lastDate.isValid() ? std::optional(options.lastDate) : std::nullopt},
         .surfaceGroup = {},
         .onSelected = [picked](const CalendarSelection &selection) { *picked = selection.start; }},
        content));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The button handlers hold a guarded pointer, so a press handled after the content is gone
    // does nothing.
    const QPointer<QWidget> self(content);
    auto *cancel = new TavroloTextButton(QStringLiteral("Cancel"), {.onPressed = [self] {
                                             if (self)
                                                 OverlayHost::finish(self);
                                         }});
    cancel->setObjectName(QStringLiteral("date-picker-cancel"));
    auto *confirm = new TavroloButton(QStringLiteral("OK"), {.onPressed = [self, picked] {
                                          if (!self)
                                              return;
                                          // OK with no day picked ends like Cancel, with no value.
                                          if (*picked)
                                              OverlayHost::finish(self, **picked);
                                          else
                                              OverlayHost::finish(self);
                                      }});
    confirm->setObjectName(QStringLiteral("date-picker-confirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    return content;
}

// The builder keeps its own copy of the options, because this function returns the task without
// waiting for the dialog.
QCoro::Task<std::optional<QDate>> TavroloDatePicker::show(QWidget *context,
                                                          TavroloDatePickerOptions options)
{
    // The content carries its own title, on phones too.
    return TavroloDialog::showBuilder<QDate>(context, [options] { return makeContent(options); });
}

} // namespace tavrolo::kit
