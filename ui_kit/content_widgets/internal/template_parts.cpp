/*
 * Paints and assembles the pieces of a training template: a row of metric chips, a row of tags and
 * a framed list of steps. The factory functions at the end build the widgets from template data.
 * Chips and step rows keep their own copy of what they show but read the theme on each paint, so a
 * repaint picks up the current colours. The step list depends on a shared geometry: its layout
 * leaves one-pixel gaps, which the list's own paint fills with the border and the dividers.
 */
#include "ui_kit/content_widgets/internal/template_parts.h"

#include "ui_kit/content_widgets/internal/tabular_text.h"
#include "ui_kit/content_widgets/template_formats.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::content_widgets::internal {

namespace {

constexpr double chipPaddingX = 6.0;
constexpr double chipPaddingY = 3.0;

// Serves both sizeHint and paintEvent of the chip; if the two used different fonts, the text would
// no longer match the room asked for.
QFont chipFont()
{
    return kit::TextStyle{.pixelSize = 11}.font();
}

// Takes the size in whole pixels, so fractions are rounded: 10.5 gives 11 and 11.5 gives 12.
// Measure text with the font returned here, not with the requested size.
QFont monoFont(double pixelSize, int weight)
{
    QFont font{QString(kit::monoFamily)};
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

/// Draws the rounded border of the list and a divider between its rows.
class StructureList final : public QWidget
{
public:
    explicit StructureList(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("templateStructureList"));
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const QColor outline = kit::ThemeService::current().app.scheme.outlineVariant;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withOpacity(outline, 0.45), 1));
        // Direct children come in the order they were added, which is the step order set by
        // makeStructureList. The loop starts at the second row, so no line is drawn above the
        // first.
        const auto rows = findChildren<PhaseRow *>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 1; i < rows.size(); ++i) {
            // The middle of the one-pixel gap above the row. With rows packed at 34 pixels, the
            // first covers 1 to 35, the second starts at 36 and the line lies at 35.5.
            const double y = rows[i]->geometry().top() - 0.5;
            painter.drawLine(QPointF(1, y), QPointF(width() - 1, y));
        }
        painter.setPen(QPen(withOpacity(outline, 0.55), 1));
        painter.setBrush(Qt::NoBrush);
        // Inset by half a pixel so the one-pixel pen falls wholly inside the widget; on the bare
        // edge its outer half would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

MetricChip::MetricChip(kit::Icon icon, QString text, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_text(std::move(text))
{
    setObjectName(QStringLiteral("templateMetricChip"));
}

QSize MetricChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    // Padding on both sides, a 12 pixel icon and a gap of 4 make 28 pixels plus the text.
    // paintEvent repeats the 12 and the 4, so change them together.
    return QSizeF(2 * chipPaddingX + 12 + 4 + metrics.horizontalAdvance(m_text),
                  2 * chipPaddingY + std::max(12.0, metrics.height()))
        .toSize();
}

void MetricChip::paintEvent(QPaintEvent * /*event*/)
{
    const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheme.surfaceContainerHighest);
    painter.drawRoundedRect(rect(), 4, 4);
    const QRectF icon(chipPaddingX, (height() - 12) / 2.0, 12, 12);
    kit::paintIcon(painter, m_icon, icon, 12, scheme.onSurfaceVariant);
    painter.setFont(chipFont());
    painter.setPen(scheme.onSurfaceVariant);
    // The text starts at 6 + 12 + 4 = 22 and its box runs to the widget's edge; the right padding
    // is what sizeHint added beyond the text.
    painter.drawText(QRectF(icon.right() + 4, 0, width() - icon.right() - 4, height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     m_text);
}

PhaseRow::PhaseRow(int index, WorkoutStepData step, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_step(std::move(step))
{
    setObjectName(QStringLiteral("templatePhaseRow"));
    // Equals the height in sizeHint, and keeps a layout with spare room from stretching the row.
    setFixedHeight(34);
}

void PhaseRow::paintEvent(QPaintEvent * /*event*/)
{
    const kit::ThemeTokens &theme = kit::ThemeService::current();
    const kit::AppColorScheme &scheme = theme.app.scheme;
    const QColor color = intensityClassColor(m_step.intensityClass, theme.brightness());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    // The row is filled from both ends: x moves right past the badge, right moves left past target
    // and length, and the name gets what remains. At width 240 with a 50 pixel target box and a 30
    // pixel length, x ends at 50 and right at 134, leaving 84 for the name.
    double x = 10;
    const QRectF badge(x, middle - 10, 30, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, 0.14));
    painter.drawRoundedRect(badge, 5, 5);
    painter.setFont(monoFont(10.5, 700));
    painter.setPen(color);
    // A repeated step shows its count, such as 4x; another shows its position from one, padded to
    // two digits, so index 0 reads 01.
    const QString badgeText = m_step.repeatCount
                                  ? QString::number(*m_step.repeatCount) + u'x'
                                  : QStringLiteral("%1").arg(m_index + 1, 2, 10, QLatin1Char('0'));
    painter.drawText(badge, Qt::AlignCenter, badgeText);
    x = badge.right() + 10;

    double right = width() - 10.0;
    // Without a target, right stays at the margin and the length moves out to the edge.
    if (m_step.intensityTarget) {
        const QFont font = monoFont(10.5, 600);
        const double w = QFontMetricsF(font).horizontalAdvance(*m_step.intensityTarget) + 10;
        const QRectF target(right - w, middle - 9, w, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scheme.surfaceContainerHigh);
        painter.drawRoundedRect(target, 4, 4);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(target, Qt::AlignCenter, *m_step.intensityTarget);
        right = target.left() - 8;
    }
    const QString length = formatStepLength(m_step.lengthUnit, m_step.lengthValue);
    const QFont lengthFont = monoFont(11.5, 400);
    const double lengthWidth = QFontMetricsF(lengthFont).horizontalAdvance(length);
    painter.setFont(lengthFont);
    painter.setPen(scheme.onSurfaceVariant);
    painter.drawText(QRectF(right - lengthWidth, 0, lengthWidth, height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     length);
    right -= lengthWidth + 8;

    const QFont nameFont = kit::TextStyle{.pixelSize = 12.5, .weight = 600}.font();
    painter.setFont(nameFont);
    painter.setPen(scheme.onSurface);
    // On a narrow row right can fall below x; the width is then held at zero instead of going
    // negative.
    painter.drawText(
        QRectF(x, 0, std::max(right - x, 0.0), height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(nameFont).elidedText(m_step.name, Qt::ElideRight, std::max(right - x, 0.0)));
}

// The row is returned without a parent, so the caller has to give it an owner.
QWidget *makeTemplateMetricsRow(const TrainingSessionTemplateData &data)
{
    auto *row = new kit::WrapRow(8, 4);
    row->setObjectName(QStringLiteral("templateMetricsRow"));
    // Tests for presence, not for zero: a planned value of 0 still gets a chip. The formatter runs
    // only when there is a value.
    const auto add = [row](char16_t glyph, const std::optional<double> &value, auto text) {
        if (value)
            row->addWidget(new MetricChip(kit::Icon{glyph}, text(*value)));
    };
    add(0xE087, data.totalTimePlanned, formatPlannedHours);
    add(0xE038, data.tssPlanned, [](double v) {
        return QStringLiteral("TSS %1").arg(v, 0, 'f', 0);
    });
    add(0xE53E, data.distancePlanned, formatPlannedDistance);
    add(0xE1BF, data.ifPlanned, [](double v) { return QStringLiteral("IF %1").arg(v, 0, 'f', 2); });
    add(0xE0D2, data.caloriesPlanned, [](double v) {
        return QStringLiteral("%1 kcal").arg(v, 0, 'f', 0);
    });
    add(0xE231, data.elevationGainPlanned, [](double v) {
        return QStringLiteral("%1 m").arg(v, 0, 'f', 0);
    });
    return row;
}

QWidget *makeTemplateTagsRow(const TrainingSessionTemplateData &data)
{
    auto *row = new kit::WrapRow(6, 4);
    row->setObjectName(QStringLiteral("templateTagsRow"));
    for (const TemplateTagData &tag : data.tags)
        row->addWidget(new kit::TagChipSquared(tag.colorHex.value_or(QString()), tag.name, 0.8));
    return row;
}

QWidget *makeStructureList(const std::vector<WorkoutStepData> &steps)
{
    auto *list = new StructureList;
    auto *layout = new QVBoxLayout(list);
    // The margin leaves room for the border and the spacing for the dividers that StructureList
    // paints; other values would put the rows over those lines or away from them.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    // Each row must be a direct child of the list, since its paint looks rows up that way. No
    // steps leave an empty bordered box.
    for (std::size_t i = 0; i < steps.size(); ++i)
        layout->addWidget(new PhaseRow(static_cast<int>(i), steps[i], list));
    return list;
}

} // namespace tavrolo::content_widgets::internal
