/*
 * Shows one zone as an editable name and two bounds that open a number picker when clicked. The
 * notifier's table holds the values; the row keeps just its index and writes through it, so that
 * index must stay valid while the row is in use. A click goes from mouseReleaseEvent() to pick(),
 * which turns the bound's text into picker settings and starts pickBound(). That waits for the
 * user, writes the new text to the table and has the row read it back with refresh(). The row goes
 * away through the button shown on hover or by a swipe.
 */
#include "screens/settings/ui/zone_input_row.h"

#include "features/settings/zone_notifiers.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace tavrolo::settings_ui {

namespace {

// Phone sizes take the larger texts.
constexpr int phoneWidth = 600;

// Takes its arguments by value, since they must last while the picker is open. The row and the
// notifier are held by QPointer and tested again after the wait, as either may be gone by then.
QCoro::Task<void> pickBound(QPointer<ZoneInputRow> row,
                            QPointer<settings::ZoneNotifier> notifier,
                            std::size_t index,
                            bool lower,
                            ZoneInputType type,
                            ZonePickerSetup setup,
                            std::function<void()> done)
{
    auto picking = kit::TavroloDialog::showNumberPicker(
        row, setup.initial, 0, setup.maximum, setup.title, setup.suffix);
    const std::optional<int> picked = co_await std::move(picking);
    if (!row || !notifier)
        co_return;
    // Cancelling gives no value and leaves the table alone, but done() below still runs, so the
    // row can open a picker again.
    if (picked) {
        const QString text = zonePickedText(type, *picked);
        if (lower)
            notifier->editableTable().setLower(index, text);
        else
            notifier->editableTable().setUpper(index, text);
    }
    done();
}

} // namespace

// Turns a bound's text into a whole starting number for the picker. Text that does not parse is no
// error: it starts an integer or decimal at 0 and a pace at 5.
ZonePickerSetup
zonePickerSetup(ZoneInputType type, const QString &text, const QString &unit, int maximum)
{
    bool ok = false;
    switch (type) {
    case ZoneInputType::integer: {
        // " 150 " starts the picker at 150, "abc" at 0.
        const int value = text.trimmed().toInt(&ok);
        return {ok ? value : 0, maximum, QStringLiteral("Enter Value"), unit};
    }
    case ZoneInputType::decimal: {
        const double value = text.trimmed().toDouble(&ok);
        return {ok && std::isfinite(value) ? static_cast<int>(std::trunc(value)) : 0,
                maximum,
                QStringLiteral("Enter Value"),
                unit};
    }
    case ZoneInputType::pace:
        break;
    }
    // Only the part before the colon counts: "7:30" starts at 7, while "", "730" and "x:30" keep
    // the 5. The caller's maximum and unit are not used for a pace, which has its own 60 and
    // "min".
    int minutes = 5;
    if (!text.isEmpty() && text.contains(QLatin1Char(':'))) {
        const int parsed = text.section(QLatin1Char(':'), 0, 0).trimmed().toInt(&ok);
        if (ok)
            minutes = parsed;
    }
    return {minutes, 60, QStringLiteral("Enter Pace (Minutes)"), QStringLiteral("min")};
}

// The way back from zonePickerSetup(), in the form the table keeps: 4 becomes "4", "4.0" or "4:00"
// by type. The picker deals in whole numbers, so the decimal place and the seconds are written as
// zeros.
QString zonePickedText(ZoneInputType type, int value)
{
    switch (type) {
    case ZoneInputType::integer:
        return QString::number(value);
    case ZoneInputType::decimal:
        return QString::number(value) + QStringLiteral(".0");
    case ZoneInputType::pace:
        break;
    }
    return QString::number(value) + QStringLiteral(":00");
}

namespace {
// The widest bound text of a kind, in digits of the widest face.
QString widestBound(ZoneInputType type)
{
    switch (type) {
    case ZoneInputType::decimal:
        return QStringLiteral("000.0");
    case ZoneInputType::pace:
        return QStringLiteral("00:00");
    case ZoneInputType::integer:
        break;
    }
    return QStringLiteral("000");
}
} // namespace

// Builds the row once from the zone's present values; the notifier must exist and hold a zone at
// this index. The text size is also settled here, and a row without a parent gets the smaller one.
ZoneInputRow::ZoneInputRow(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    // Prefix for the object names of the parts: the third zone's name field is
    // "zone-input-row-2-name".
    const QString key = QStringLiteral("zone-input-row-%1").arg(m_options.index);
    setObjectName(key);
    setMouseTracking(true);
    const bool phone = parent && parent->window()->width() < phoneWidth;
    const auto &tokens = kit::ThemeService::current().app;
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 4, 0, 4);

    const settings::ZoneRow &zone = m_options.notifier->table().rows()[m_options.index];
    // The name field's callback captures these two rather than the row, and does nothing once the
    // notifier is gone.
    const QPointer<settings::ZoneNotifier> notifier(m_options.notifier);
    const std::size_t index = m_options.index;
    auto *name = new kit::TavroloDenseTextField(
        {.field = {.text = zone.name,
                   .hint = QStringLiteral("Zone name"),
                   .onChanged =
                       [notifier, index](const QString &text) {
                           if (notifier)
                               notifier->editableTable().setName(index, text);
                       }}},
        this);
    name->setObjectName(key + QStringLiteral("-name"));
    // A long name shows from its start in a narrow field.
    if (auto *editor = qobject_cast<QLineEdit *>(name->editor()))
        editor->setCursorPosition(0);
    line->addWidget(name, 1);

    const auto valueStyle =
        tokens.text.bodyMedium.withColor(tokens.scheme.primary).withSize(phone ? 15 : 13);
    m_lower = kit::makeStyledLabel(zone.lower, valueStyle, this, true);
    m_lower->setObjectName(key + QStringLiteral("-lower"));
    // Both bounds share this font, so the width measured on the lower one below holds for the
    // upper one as well.
    QFont bold = m_lower->font();
    bold.setWeight(QFont::Medium);
    m_lower->setFont(bold);
    m_lower->setCursor(Qt::PointingHandCursor);
    line->addWidget(m_lower);
    line->addWidget(kit::makeStyledLabel(QStringLiteral("\u2013"),
                                         tokens.text.bodyMedium.withColor(tokens.scheme.onSurface),
                                         this,
                                         true));
    m_upper = kit::makeStyledLabel(zone.upper, valueStyle, this, true);
    m_upper->setObjectName(key + QStringLiteral("-upper"));
    m_upper->setFont(bold);
    m_upper->setCursor(Qt::PointingHandCursor);
    line->addWidget(m_upper);
    // Every row's bounds as wide as the widest its kind holds: the name fields line up.
    const int boundWidth = m_lower->fontMetrics().horizontalAdvance(widestBound(m_options.type));
    // A minimum, not a fixed width: a longer text still widens its label. The lower bound is set
    // to the right so that it sits against the dash.
    m_lower->setMinimumWidth(boundWidth);
    m_lower->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_upper->setMinimumWidth(boundWidth);

    m_remove = new kit::TavroloIconButton(kit::icons::trash,
                                          kit::IconButtonFrame::Borderless,
                                          {.onPressed = m_options.onRemove,
                                           .tooltip = QStringLiteral("Remove zone"),
                                           .color = tokens.scheme.error},
                                          this);
    m_remove->setObjectName(key + QStringLiteral("-remove"));
    // Kept in the layout while hidden, so the bounds do not move on hover.
    QSizePolicy keep = m_remove->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_remove->setSizePolicy(keep);
    // Starts hidden, since it is the pointer entering the row that brings it up.
    m_remove->hide();
    line->addWidget(m_remove);
}

void ZoneInputRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_remove->show();
}

// Qt does not send this when the pointer moves from the row onto one of its children, so the
// button stays visible while the pointer is on it.
void ZoneInputRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_remove->hide();
}

// Remembers where a possible swipe starts; mouseReleaseEvent() uses it up.
void ZoneInputRow::mousePressEvent(QMouseEvent *event)
{
    m_pressX = qRound(event->position().x());
    QWidget::mousePressEvent(event);
}

// Decides between a swipe and a click on a bound, the swipe first, so a drag that happens to end
// on a bound does not open its picker.
void ZoneInputRow::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Reads the start and clears it in one step, so that it cannot be paired with a later release.
    const std::optional<int> from = std::exchange(m_pressX, std::nullopt);
    // A swipe from the end toward the start over a third of the row removes it.
    if (from && *from - at.x() > width() / 3) {
        // In a row 300 wide the drag must exceed 100: from 250 to 140 removes the zone, from 250
        // to 150 does not. The handler returns right after the callback and does not touch the row
        // again.
        if (m_options.onRemove)
            m_options.onRemove();
        return;
    }
    // The six extra pixels on each side make the short texts easier to hit. Where the two areas
    // meet, the lower bound wins.
    if (m_lower->geometry().adjusted(-6, -6, 6, 6).contains(at))
        pick(true);
    else if (m_upper->geometry().adjusted(-6, -6, 6, 6).contains(at))
        pick(false);
    QWidget::mouseReleaseEvent(event);
}

void ZoneInputRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(kit::ThemeService::current().app.scheme.outlineVariant);
    // Draws the divider on the last pixel line inside the row; at height() it would fall outside
    // and be clipped.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

// Opens the picker for one bound. m_picking allows one picker per row at a time, and is cleared
// when that picker is done.
void ZoneInputRow::pick(bool lower)
{
    if (m_picking)
        return;
    const settings::ZoneRow &zone = m_options.notifier->table().rows()[m_options.index];
    // Holds its own values, so the reference to the zone is not needed once the picker is open and
    // the table may change.
    const ZonePickerSetup setup = zonePickerSetup(
        m_options.type, lower ? zone.lower : zone.upper, m_options.unit, m_options.maximum);
    // Set before the task starts, because done() clears it and must not run ahead of this line.
    m_picking = true;
    const QPointer<ZoneInputRow> self(this);
    runtime::fireAndForget(pickBound(self,
                                     m_options.notifier,
                                     m_options.index,
                                     lower,
                                     m_options.type,
                                     setup,
                                     [self] {
                                         if (!self)
                                             return;
                                         self->m_picking = false;
                                         self->refresh();
                                     }),
                           QStringLiteral("zone bound pick"));
}

// Copies the two bounds from the table to the labels. The name field is left out: its text already
// goes to the table as the user types, and setting it again could move the cursor.
void ZoneInputRow::refresh()
{
    const settings::ZoneRow &zone = m_options.notifier->table().rows()[m_options.index];
    m_lower->setText(zone.lower);
    m_upper->setText(zone.upper);
}

} // namespace tavrolo::settings_ui
