/*
 * Paints two small calendar widgets by hand: a wrapping row of tag chips and a square session
 * marker. The chip row keeps only its tags and limit and derives the chips anew for each sizing,
 * text query and paint, so sizes and painted chips follow one rule and pair up by index. itemSizes
 * hands the sizes to the flow base class, and painting takes the boxes back from placedBoxes. The
 * marker has a fixed size and chooses fill and outline from its session's flags. Both read colours
 * from the current theme when they paint.
 */
#include "ui_kit/calendars/calendar_chips.h"

#include "ui_kit/calendars/session_card_rules.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::calendars {

namespace {

constexpr double chipPaddingX = 7.0;
constexpr double chipPaddingY = 3.0;
constexpr double chipRadius = 6.0;
constexpr double chipSpacing = 6.0;
constexpr double chipRunSpacing = 4.0;
constexpr double markerIconSize = 13.0;
constexpr double markerPadding = 3.0;
constexpr double markerRadius = 5.0;

// The fixed pixel size replaces the theme's own label size, so chip heights don't follow a theme
// with larger labels; family and other traits still come from the theme. The weight is cast
// unchecked and must be a valid QFont weight.
QFont chipFont(int weight)
{
    QFont font = kit::ThemeService::current().app.text.labelSmall.font();
    font.setPixelSize(11);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QColor surfaceContainerHigh()
{
    // An invalid QColor means the theme leaves this role unset; the plain surface colour then
    // stands in.
    const auto &scheme = kit::ThemeService::current().app.scheme;
    return scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface;
}

widget_spec::ArgbColor primaryArgb()
{
    return {kit::ThemeService::current().app.scheme.primary.rgba()};
}

} // namespace

TagChipRow::TagChipRow(QStringList tags,
                       std::vector<CalendarSessionTag> richTags,
                       int maxVisible,
                       QWidget *parent)
    : kit::FlowRowWidget({.spacing = chipSpacing, .runSpacing = chipRunSpacing}, parent)
    , m_tags(std::move(tags))
    , m_richTags(std::move(richTags))
    , m_maxVisible(maxVisible)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

std::vector<TagChipRow::Chip> TagChipRow::chips() const
{
    const TagChips tagChips = tagChipsOf(m_tags, m_richTags, m_maxVisible, primaryArgb());
    std::vector<Chip> chips;
    for (const CalendarSessionTag &tag : tagChips.chips)
        chips.push_back({tag.name, QColor::fromRgba(tag.color.argb)});
    // The overflow chip carries no colour, and that absence is what later selects the heavier 600
    // weight and the neutral fill. With no overflow the chip is left out, so "+0" does not appear.
    if (tagChips.overflow > 0)
        chips.push_back({QStringLiteral("+%1").arg(tagChips.overflow), std::nullopt});
    return chips;
}

QStringList TagChipRow::chipTexts() const
{
    QStringList texts;
    for (const Chip &chip : chips())
        texts.append(chip.text);
    return texts;
}

std::vector<QSizeF> TagChipRow::chipSizes(const std::vector<Chip> &chips) const
{
    std::vector<QSizeF> sizes;
    for (const Chip &chip : chips) {
        // This weight rule must stay the same as in paintEvent; otherwise the text is measured in
        // one weight and drawn in another, and chips that fit would be elided.
        const QFontMetricsF metrics(chipFont(chip.color ? 500 : 600));
        // A chip is its text plus padding on both sides, but no wider than the widget: a 40-wide
        // text gives 54, and in a widget 50 wide the box is cut to 50, leaving 36 for the elided
        // text. The floor of 1 keeps the cap positive while the widget has no width.
        sizes.emplace_back(std::min(metrics.horizontalAdvance(chip.text) + 2 * chipPaddingX,
                                    std::max(1.0, static_cast<double>(width()))),
                           metrics.height() + 2 * chipPaddingY);
    }
    return sizes;
}

std::vector<QSizeF> TagChipRow::itemSizes(double /*width*/) const
{
    return chipSizes(chips());
}

int TagChipRow::preferredWidth() const
{
    double width = 0.0;
    for (const QSizeF &size : chipSizes(chips()))
        width += size.width() + chipSpacing;
    // Each chip adds its spacing, the last one too, and rounding up keeps fractions from being cut
    // off: chips of 40.5 and 50.2 give 102.7, so 103.
    return static_cast<int>(std::ceil(width));
}

void TagChipRow::paintEvent(QPaintEvent * /*event*/)
{
    const auto all = chips();
    // Box i belongs to chip i, which holds because the sizes behind the boxes come from the same
    // chips() call on unchanged members.
    const auto boxes = placedBoxes(width());
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Chip &chip = all[i];
        const QRectF &box = boxes[i];
        QPainterPath shape;
        // The half-pixel inset puts the centre line of the 1-pixel outline on pixel centres, so
        // the stroke stays sharp and inside the box.
        shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), chipRadius, chipRadius);
        if (chip.color) {
            painter.fillPath(shape, kit::withOpacity(*chip.color, 0.14));
            painter.strokePath(shape, QPen(kit::withOpacity(*chip.color, 0.45), 1));
            // strokePath brings its own pen, so the painter's pen set here serves the text alone.
            painter.setPen(scheme.onSurface);
        } else {
            painter.fillPath(shape, surfaceContainerHigh());
            painter.setPen(scheme.onSurfaceVariant);
        }
        painter.setFont(chipFont(chip.color ? 500 : 600));
        const QRectF textBox = box.adjusted(chipPaddingX, 0, -chipPaddingX, 0);
        painter.drawText(
            textBox,
            Qt::AlignCenter,
            QFontMetricsF(painter.font()).elidedText(chip.text, Qt::ElideRight, textBox.width()));
    }
}

SessionMarker::SessionMarker(CalendarSession session, std::function<void()> onTap, QWidget *parent)
    : kit::TapArea(std::move(onTap), parent)
    , m_session(std::move(session))
{
    // Inside a constructor the virtual call resolves to this class's own sizeHint, which needs
    // only constants: 13 + 2 * 3 gives a 19-pixel square.
    setFixedSize(sizeHint());
}

QSize SessionMarker::sizeHint() const
{
    const int side = static_cast<int>(markerIconSize + 2 * markerPadding);
    return {side, side};
}

void SessionMarker::paintEvent(QPaintEvent * /*event*/)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), markerRadius, markerRadius);
    if (m_session.isCompleted)
        painter.fillPath(box, surfaceContainerHigh());
    // Completion wins over planning: a session with both flags is filled without an outline, and
    // one with neither shows the bare glyph.
    if (m_session.isPlanned && !m_session.isCompleted)
        painter.strokePath(box, QPen(kit::withOpacity(scheme.outlineVariant, 0.8), 1));
    // The glyph is a character of the icon font, so this font must be set before the text is
    // drawn.
    painter.setFont(kit::iconFont(static_cast<int>(markerIconSize)));
    painter.setPen(scheme.onSurface);
    painter.drawText(
        QRectF(rect()), Qt::AlignCenter, QString(QChar(sessionMarkerGlyph(m_session.sportType))));
}

} // namespace tavrolo::calendars
