/*
 * Builds a bordered panel in one go, in its constructor: a header with a close button, a wrapping
 * row of toggle chips and the comparison cards. The panel keeps no selection of its own:
 * selectedIds decides which chips start selected and selectedEfforts what the cards show, so the
 * caller has to pass a matching pair. Clicks leave through the two callbacks, and nothing here
 * refreshes the cards afterwards.
 */
#include "screens/routes/ui/section_compare_panel.h"

#include "screens/routes/ui/compare_cards.h"
#include "screens/routes/ui/route_ui_parts.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::routes {

SectionComparePanel::SectionComparePanel(
    const database::RouteSection &section,
    const std::vector<database::SectionEffort> &efforts,
    const EffortIdSet &selectedIds,
    const std::vector<database::SectionEffort> &selectedEfforts,
    std::function<void(const QString &, bool)> onToggle,
    std::function<void()> onClose,
    QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionComparePanel"));
    const auto &theme = kit::ThemeService::current().app;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->addWidget(
        styledLabel(QStringLiteral("COMPARE · ") + section.name, theme.text.titleSmall, 1.0, this),
        1);
    // An empty onClose makes the button do nothing; calling it unchecked would throw
    // std::bad_function_call.
    auto *close = new kit::TavroloTextButton(QStringLiteral("Close"),
                                             {.onPressed =
                                                  [onClose = std::move(onClose)] {
                                                      if (onClose)
                                                          onClose();
                                                  }},
                                             this);
    close->setObjectName(QStringLiteral("compareClose"));
    header->addWidget(close);
    column->addLayout(header);

    auto *chips = new kit::WrapRow(8, 8, this);
    for (const database::SectionEffort &effort : effortsByDuration(efforts)) {
        // onToggle is copied into each chip, as moving it would leave the later chips with nothing
        // to call. The id is copied because the loop variable is gone by the time of a click.
        auto *chip = new ToggleChip(
            formatEffortDate(effort.startTime),
            selectedIds.contains(effort.id),
            [onToggle, id = effort.id](bool selected) {
                if (onToggle)
                    onToggle(id, selected);
            },
            chips);
        chip->setObjectName(QStringLiteral("effortChip-") + effort.id);
        chips->addWidget(chip);
        m_chips.push_back(chip);
    }
    column->addWidget(chips);
    column->addWidget(new CompareCards(selectedEfforts, routePanelCompareFormatters(), this));
}

void SectionComparePanel::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kit::ThemeService::current().app.scheme.outlineVariant, 1.0));
    painter.setBrush(Qt::NoBrush);
    // The 1 px pen is centred on its path, so the half-pixel inset keeps the whole stroke inside
    // the widget: at 200 px width it runs from 0.5 to 199.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace tavrolo::routes
