/*
 * Builds the calendars' title row and the chevron buttons in it. The header's constructor gives
 * the title all spare width and appends two buttons from makeCompactNavButton, moving each step's
 * action into its button. The title is kept only in the label, from which title() reads it back.
 */
#include "ui_kit/calendars/calendar_header.h"

#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tavrolo::calendars {

// With a parent, Qt's object tree owns the button and deletes it; with a null parent the caller
// must take ownership.
QWidget *makeCompactNavButton(bool forward,
                              const QString &text,
                              std::function<void()> action,
                              QWidget *parent)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    auto *button =
        new kit::TavroloIconButton(forward ? kit::icons::chevronRight : kit::icons::chevronLeft,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = std::move(action),
                                    .tooltip = text,
                                    .semanticLabel = text,
                                    .iconSize = 15.0,
                                    .color = scheme.onSurfaceVariant},
                                   parent);
    button->setFixedSize(26, 26);
    button->setObjectName(text);
    button->setToolTip(text);
    button->setAccessibleName(text);
    return button;
}

CalendarNavHeader::CalendarNavHeader(const QString &title,
                                     Step previous,
                                     Step next,
                                     QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
{
    QFont font = kit::ThemeService::current().app.text.titleSmall.font();
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    m_title->setObjectName(QStringLiteral("calendarTitle"));
    // Ignored takes the text's width out of the layout's minimum, so a long title cannot force the
    // header wider; the stretch of 1 below then hands the label whatever the buttons leave.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(0);
    row->addWidget(m_title, 1);
    // Text and action are separate members, so moving the action leaves the text, passed by
    // reference, intact.
    row->addWidget(makeCompactNavButton(false, previous.text, std::move(previous.action), this));
    row->addSpacing(2);
    row->addWidget(makeCompactNavButton(true, next.text, std::move(next.action), this));
}

QString CalendarNavHeader::title() const
{
    return m_title->text();
}

} // namespace tavrolo::calendars
