/*
 * Shows the x axis and size choices of the narrow editor and writes them straight to the
 * controller, keeping no copy of its own. A choice goes out through a control's callback, and
 * sync() brings the controller's state back into the controls. The axis is an optional type in
 * which the empty value stands for "Other", and that value also decides whether the dropdown below
 * is visible.
 */
#include "screens/common_components/graph/graph_editor/graph_editor_axis_card.h"

#include "l10n/l10n.h"
#include "screens/common_components/graph/graph_editor/editor_labels.h"
#include "screens/common_components/graph/graph_editor/graph_widget_editor_controller.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::graph {

using widget_spec::XAxisType;

// The controller is kept by reference and used by the callbacks, so it must outlive the card.
GraphEditorAxisCard::GraphEditorAxisCard(GraphWidgetEditorController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("graphEditorAxisCard"));
    const bool finnish = l10n::L10n::isFinnish();
    std::vector<kit::TavroloSegment<AxisSegment>> axes;
    for (const XAxisType axis : {XAxisType::Date, XAxisType::Week, XAxisType::Month}) {
        axes.push_back({axis, xAxisMobileLabel(axis, finnish)});
    }
    // The empty segment is a real choice here: it is what mobileXAxis() reports when the axis
    // belongs in the dropdown.
    axes.push_back({std::nullopt, l10n::L10n::pick(u"Other", u"Muu")});
    m_axis = new kit::TavroloSegmentedControl<AxisSegment>(
        {.segments = std::move(axes), .onChanged = [this](const AxisSegment &segment) {
             m_controller.chooseMobileXAxisSegment(segment);
             // "Other" stores nothing, so no change comes back to sync the card.
             sync();
         }});
    m_axis->setObjectName(QStringLiteral("graph_editor_x_axis"));

    // Made without a parent; the card becomes its parent when the column layout takes it below.
    m_otherBox = new QWidget;
    auto *otherLayout = new QVBoxLayout(m_otherBox);
    otherLayout->setContentsMargins(0, 10, 0, 0);
    m_other = new kit::TavroloDropdownButton<XAxisType>(
        {.onChanged = [this](const XAxisType &axis) { m_controller.setXAxisType(axis); },
         .items = otherXAxisTypes(),
         .itemLabel = [finnish](const XAxisType &axis) { return xAxisMobileLabel(axis, finnish); },
         .look = {.placeholder = l10n::L10n::pick(u"X axis", u"X-akseli")}});
    otherLayout->addWidget(m_other);

    std::vector<kit::TavroloSegment<MobileWidgetHeight>> heights = {
        {MobileWidgetHeight::Compact, l10n::L10n::pick(u"Compact", u"Kompakti")},
        {MobileWidgetHeight::Normal, l10n::L10n::pick(u"Normal", u"Normaali")},
        {MobileWidgetHeight::Tall, l10n::L10n::pick(u"Tall", u"Korkea")}};
    m_height = new kit::TavroloSegmentedControl<MobileWidgetHeight>(
        {.segments = std::move(heights), .onChanged = [this](const MobileWidgetHeight &height) {
             m_controller.setMobileHeight(height);
         }});
    m_height->setObjectName(QStringLiteral("graph_editor_height"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(editorLabel(l10n::L10n::pick(u"X axis", u"X-akseli"), true));
    column->addWidget(m_axis);
    column->addWidget(m_otherBox);
    column->addSpacing(8);
    column->addWidget(editorLabel(l10n::L10n::pick(u"Size", u"Koko"), true));
    column->addWidget(m_height);
    // Runs last, since it writes to all three controls and to the dropdown's box.
    sync();
}

void GraphEditorAxisCard::sync()
{
    const MobileXAxisChoice choice = m_controller.mobileXAxis();
    // The value is an optional within an optional. Built in place, the outer one is set even when
    // the segment is empty, so "Other" arrives as a chosen segment and not as no choice. For Week
    // both levels are set and the box below is hidden.
    m_axis->setValue(std::optional<AxisSegment>(std::in_place, choice.segment));
    m_otherBox->setVisible(!choice.segment.has_value());
    m_other->setValue(choice.otherDropdownValue);
    m_height->setValue(m_controller.mobileHeight());
}

void GraphEditorAxisCard::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &scheme = kit::ThemeService::current().app.scheme;
    painter.setPen(QPen(scheme.outlineVariant, 1.0));
    painter.setBrush(scheme.surfaceContainerLow);
    // Half a pixel of inset keeps the one pixel outline whole: on a card 100 wide the line runs
    // from 0.5 to 99.5 and so covers 0 to 1 and 99 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12.0, 12.0);
}

} // namespace tavrolo::graph
