/*
 * Lays out one session as a header row, a thin rule and a wrapping row of values, on a rounded
 * background it paints itself. The constructor reads the session once and builds the child
 * widgets; the class keeps no session, so changed data needs a new card. Painting uses only the
 * theme and the widget's current size, and the children draw on top of it.
 */
#include "screens/training/details_view/training_session_card.h"

#include "common_components/datetime/date_format_helper.h"
#include "features/training/model/training_session.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/training/details_view/session_card_data.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/content_widgets/recent_cards_data.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

TrainingSessionCard::TrainingSessionCard(const training::TrainingSession &session, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("training-session-card"));
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(iconLabel(calendarIcon, 18, theme.scheme.onSurface));
    QLabel *date = styledLabel(datetime::DateFormatHelper::formatDate(session.startTime()),
                               theme.text.bodyMedium,
                               theme.scheme.onSurface);
    date->setContentsMargins(8, 0, 8, 0);
    header->addWidget(date);
    header->addSpacing(8);
    QLabel *type = styledLabel(content_widgets::capitalizeFirst(session.type()),
                               theme.text.titleLarge,
                               theme.scheme.onSurface);
    type->setObjectName(QStringLiteral("training-session-card-type"));
    type->setMinimumWidth(0);
    // Ignored drops the text's own width from the layout's sums, so a long type is cut off instead
    // of widening the card; the stretch of 1 gives it what the icon and date leave.
    type->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(type, 1);
    column->addLayout(header);

    column->addWidget(
        kit::makeStyledRule(kit::withOpacityScaled(theme.scheme.onSurface, 0.12), this));

    auto *values = new kit::WrapRow(24, 12, this);
    values->setContentsMargins(8, 8, 8, 8);
    for (const SessionCardValue &value : sessionCardValues(session)) {
        values->addWidget(new display_blocks::LabeledData(value.label, value.value));
    }
    column->addWidget(values);
}

void TrainingSessionCard::paintEvent(QPaintEvent * /*event*/)
{
    // Read on every paint, so the background follows a theme change at the next repaint.
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The extra pixel at the bottom leaves room for the shadow: at 200 x 100 the box ends at y =
    // 98 and the shadow at 99, still inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    // A soft shadow line under the card stands in for its elevation.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::withOpacityScaled(Qt::black, 0.08));
    painter.drawRoundedRect(box.translated(0, 1), theme.card.radius, theme.card.radius);
    painter.setBrush(theme.card.background);
    // Drawn after the shadow, which then shows mainly as a strip along the lower edge.
    painter.drawRoundedRect(box, theme.card.radius, theme.card.radius);
}

} // namespace tavrolo::training_details_view
