/*
 * Shows a title row that opens and closes a group of rows below it. A tap on the header only calls
 * the owner's callback; the owner answers with setExpanded, which reveals or hides the body and
 * turns the indicator. The animation writes m_turns, and the header reads it back each time it
 * paints.
 */
#include "screens/common_components/graph/graph_metric_list/collapsible_section.h"

#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/text_block.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::graph {

/// The header: the title, a flexible gap and the turning indicator; the whole row is a button.
class CollapsibleSection::Header final : public QWidget
{
public:
    Header(QString title, CollapsibleSection *owner)
        : QWidget(owner)
        , m_title(std::move(title))
        , m_owner(owner)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(20 + 2 * 12);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto &tokens = kit::ThemeService::current();
        if (underMouse())
            painter.fillRect(rect(), tokens.app.hoverColor);
        const auto style = tokens.app.text.titleSmall.withWeight(600);
        kit::TextBlock title(m_title, style, kit::TextBlock::Options{1, Qt::AlignLeft});
        // The title gets what the two margins of 16, the indicator of 20 and a gap of 8 leave: 240
        // in a header 300 wide.
        const QSizeF size = title.layout(width() - 16 - 16 - 20 - 8);
        title.paint(painter, QPointF(16, (height() - size.height()) / 2.0));
        QColor indicator = tokens.app.scheme.onSurface;
        indicator.setAlphaF(0.6F);
        const QRectF box(width() - 16 - 20, (height() - 20) / 2.0, 20, 20);
        // The painter rotates about its origin, so the origin goes to the box's centre for the
        // turn and back again. At 0.5 turns the chevron is rotated by 180 degrees.
        painter.translate(box.center());
        painter.rotate(360.0 * m_owner->indicatorTurns());
        painter.translate(-box.center());
        kit::paintIcon(painter, kit::icons::chevronDown, box, 20, indicator);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row does nothing, so a press can be cancelled by dragging away.
        if (rect().contains(event->position().toPoint()))
            m_owner->tapHeader();
    }

private:
    QString m_title;
    CollapsibleSection *m_owner;
};

CollapsibleSection::CollapsibleSection(CollapsibleSectionOptions options, QWidget *parent)
    : QWidget(parent)
    , m_expanded(options.isExpanded)
    , m_onToggle(std::move(options.onToggle))
    , m_header(new Header(options.title, this))
    , m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("collapsibleSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    auto *group = new kit::IosSettingsSection({.children = std::move(options.children)});
    m_body = new kit::SizeReveal(group, Qt::Vertical, this, kit::MotionKind::CardExpand);
    column->addWidget(m_body);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_turns = value.toDouble();
        m_header->update();
    });
    // The first state is set without the turn animation, so a section built open starts at half a
    // turn.
    m_turns = m_expanded ? 0.5 : 0.0;
    m_body->setRevealed(m_expanded, false);
}

void CollapsibleSection::setExpanded(bool expanded)
{
    // The owner may pass the same flag again; without this check a turn under way would be
    // restarted.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_body->setRevealed(expanded);
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::IndicatorTurn);
    const double target = expanded ? 0.5 : 0.0;
    m_turn->stop();
    // With no duration there is no animation to report values, so the end value and the repaint
    // are set here.
    if (motion.duration.count() == 0) {
        m_turns = target;
        m_header->update();
        return;
    }
    // The turn starts from where the indicator is now. Closing at 0.3 runs from 0.3 to 0 rather
    // than jumping to 0.5 first.
    m_turn->setStartValue(m_turns);
    m_turn->setEndValue(target);
    m_turn->setDuration(static_cast<int>(motion.duration.count()));
    m_turn->setEasingCurve(motion.easing);
    m_turn->start();
}

void CollapsibleSection::tapHeader()
{
    // The callback is copied because it may destroy this section, and m_onToggle with it, while it
    // runs.
    if (const auto toggle = m_onToggle)
        toggle();
}

} // namespace tavrolo::graph
