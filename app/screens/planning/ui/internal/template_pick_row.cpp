/*
 * Shows training session templates as tappable rows in a scrolling list. The list builds its rows
 * once, in its constructor, and tags them with their template's id; markSelected() later compares
 * that tag to move the highlight. A press only reports the template through the callback, so the
 * owner has to call markSelected() for the highlight to change.
 */
#include "screens/planning/ui/internal/template_pick_row.h"

#include "screens/common_components/display_blocks/sport_type_icon.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/planning_dialog_rules.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::planning::internal {

TemplatePickRow::TemplatePickRow(const TrainingSessionTemplate &shown,
                                 bool selected,
                                 bool captionInTypeColour,
                                 std::function<void()> onPressed,
                                 QWidget *parent)
    : kit::TapArea(std::move(onPressed), parent)
    , m_selected(selected)
{
    setAccessibleName(shown.title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    row->addWidget(new display_blocks::SportTypeIcon(shown.workoutType, 20, this));
    auto *text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(textLabel(shown.title, 14, false, this));
    QLabel *caption = textLabel(workoutTypeCaption(shown.workoutType), 11, false, this);
    if (captionInTypeColour) {
        // Changes the text colour in a copy of the label's own palette, so its other colours stay
        // as they are.
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText,
                         display_blocks::SportTypeIcon::getDefaultColor(shown.workoutType));
        caption->setPalette(palette);
    }
    text->addWidget(caption);
    row->addLayout(text, 1);
}

void TemplatePickRow::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

// Paints only the tint behind the row; the icon and labels are child widgets and are drawn over
// it. An unselected row paints nothing, so the list's background shows through.
void TemplatePickRow::paintEvent(QPaintEvent *)
{
    if (!m_selected)
        return;
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = tokens.app.scheme.primary;
    fill.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

TemplatePickList::TemplatePickList(const std::vector<TrainingSessionTemplate> &templates,
                                   const QString &rowName,
                                   std::function<void(const TrainingSessionTemplate &)> onPick,
                                   QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setWidgetResizable(true);
    auto *rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(4, 4, 4, 4);
    m_rows->setSpacing(2);
    for (const TrainingSessionTemplate &shown : templates) {
        // The lambda holds its own copies of the template and the callback, so the row still works
        // after the caller's vector is gone. `onPick` is called unchecked and must not be empty.
        auto *row = new TemplatePickRow(
            shown, false, false, [onPick, shown] { onPick(shown); }, rows);
        // Numbers start at 0: with "row-%1" the first two rows are "row-0" and "row-1".
        row->setObjectName(rowName.arg(m_rowCount++));
        row->setProperty("templateId", shown.id);
        m_rows->addWidget(row);
    }
    // Must stay the last item in the layout, since addBelowRows() inserts just before it.
    m_rows->addStretch(1);
    setWidget(rows);
}

QWidget *TemplatePickList::rowsWidget() const
{
    return widget();
}

void TemplatePickList::addBelowRows(QWidget *shown)
{
    // Ahead of the closing stretch, so that it stands right below the rows.
    m_rows->insertWidget(m_rows->count() - 1, shown);
}

// Goes through the whole layout, which also holds the stretch and what addBelowRows() put in.
// Those fail the cast and are skipped. Without an id the comparison is false for every row, so the
// old highlight is cleared.
void TemplatePickList::markSelected(const std::optional<QString> &selectedId)
{
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto *row = dynamic_cast<TemplatePickRow *>(m_rows->itemAt(i)->widget()))
            row->setSelected(selectedId && row->property("templateId").toString() == *selectedId);
    }
}

} // namespace tavrolo::planning::internal
