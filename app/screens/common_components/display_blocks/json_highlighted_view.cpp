/*
 * Shows JSON as coloured text inside a rounded, theme-coloured frame. Both constructors turn their
 * input into display text and hand it to showText(), which cuts the text into spans, passes both
 * to a child JsonTextView and sets this widget's height limits from the line count. shownText()
 * and colorAt() ask that child, so they rely on showText() having run during construction.
 * paintEvent() draws just the frame; the text belongs to the child.
 */
#include "screens/common_components/display_blocks/json_highlighted_view.h"

#include "screens/common_components/display_blocks/internal/json_text_view.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavrolo::display_blocks {
namespace {

constexpr int jsonViewDefaultMaxHeight = 200;
constexpr int jsonViewMargin = 12;
constexpr double jsonViewRadius = 8;

constexpr double jsonFontSize = 12;
constexpr double jsonLineHeight = 1.4;

} // namespace

QColor jsonTokenColor(JsonTokenKind kind, const QColor &plain)
{
    switch (kind) {
    case JsonTokenKind::Key:
        return QColor(0x19, 0x76, 0xD2);
    case JsonTokenKind::String:
        return QColor(0x38, 0x8E, 0x3C);
    case JsonTokenKind::Number:
        return QColor(0xF5, 0x7C, 0x00);
    case JsonTokenKind::Boolean:
        return QColor(0xD3, 0x2F, 0x2F);
    case JsonTokenKind::Null:
        return QColor(0x75, 0x75, 0x75);
    case JsonTokenKind::Plain:
        break;
    }
    // Reached by Plain through its break. With no default label, a compiler can warn when a new
    // token kind is left out of the switch.
    return plain;
}

JsonHighlightedView::JsonHighlightedView(const QString &json,
                                         std::optional<int> maxHeight,
                                         QWidget *parent)
    : QFrame(parent)
{
    showText(jsonDisplayText(json), maxHeight);
}

JsonHighlightedView::JsonHighlightedView(const nlohmann::ordered_json &value,
                                         std::optional<int> maxHeight,
                                         QWidget *parent)
    : QFrame(parent)
{
    showText(jsonDisplayText(value), maxHeight);
}

void JsonHighlightedView::showText(const QString &text, std::optional<int> maxHeight)
{
    // Lines are kept apart by "\n" alone; the spans must count the same characters.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Cut after the line ends are replaced and before the text is moved into the view, since span
    // positions index this exact string.
    std::vector<JsonSpan> spans = jsonHighlightSpans(shown);
    const double lineHeight = jsonFontSize * jsonLineHeight;
    m_view = new JsonTextView(
        std::move(shown), std::move(spans), kit::monoFont(int(jsonFontSize)), lineHeight, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(jsonViewMargin, jsonViewMargin, jsonViewMargin, jsonViewMargin);
    layout->addWidget(m_view);
    // Height of the text, rounded up, plus both margins and 2 more. Three lines give 50.4, so 51 +
    // 24 + 2 = 77.
    const int contentHeight =
        int(std::ceil(m_view->lineCount() * lineHeight)) + 2 * jsonViewMargin + 2;
    setMaximumHeight(maxHeight.value_or(jsonViewDefaultMaxHeight));
    // Needs the maximum set just before. Short text asks for its full height; 21 lines would need
    // 379 but are held to the default 200.
    setMinimumHeight(std::min(contentHeight, maximumHeight()));
}

QString JsonHighlightedView::shownText() const
{
    return m_view->text();
}

QColor JsonHighlightedView::colorAt(qsizetype position) const
{
    return m_view->colorAt(position);
}

void JsonHighlightedView::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    // The half-pixel inset below keeps the 1-wide pen inside the widget's edge.
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = scheme.outline;
    border.setAlphaF(0.2F);
    painter.setPen(QPen(border, 1));
    painter.setBrush(scheme.surface);
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), jsonViewRadius, jsonViewRadius);
}

} // namespace tavrolo::display_blocks
