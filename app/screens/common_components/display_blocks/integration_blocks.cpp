/*
 * Paints the small widgets that show an integration's state and builds the status card from child
 * widgets. Colours and text styles come from the current theme; paint handlers read it again on
 * every paint, while the card's look is fixed in its constructor. That look is worked out by a
 * free function from the connected flag, the description and the theme tokens, and then decides
 * the icon, the texts and whether the caller's action is kept. Chip text goes through one helper
 * for both measuring and painting, so the two agree.
 */
#include "screens/common_components/display_blocks/integration_blocks.h"

#include "features/integrations/integration_services.h"
#include "screens/common_components/display_blocks/internal/painted_text.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::display_blocks {
namespace {

constexpr kit::Icon connectedIcon{0xE226};
constexpr kit::Icon notConnectedIcon{0xE076};
constexpr double indicatorSize = 16;

constexpr double chipPaddingX = 6;
constexpr double chipPaddingY = 2;
constexpr double chipRadius = 4;

constexpr int statusCardMaxWidth = 500;
constexpr int statusCardPaddingX = 12;
constexpr int statusCardPaddingY = 10;
constexpr double statusCardRadius = 8;
constexpr int statusCircleSize = 30;
constexpr double statusIconSize = 18;
// Used twice in the card's row: between the circle and the texts, and between the texts and an
// action placed beside them.
constexpr int statusTextGap = 10;
constexpr int statusDescriptionGap = 2;
// Spacing of the outer column, so it shows only when a full-width card puts the action below the
// row.
constexpr int statusActionGap = 12;

// A theme colour that is not set is an invalid QColor; the fallback keeps the fill or text visible
// in that case.
QColor orWhenNone(const QColor &color, const QColor &fallback)
{
    return color.isValid() ? color : fallback;
}

// Built anew on each call, so measuring and painting both use the theme of that moment.
PaintedText chipText(const QString &text)
{
    return {text, kit::ThemeService::current().app.text.labelSmall.withSize(10).withWeight(600)};
}

/// The status icon in a circle of its colour at 12 %.
class StatusCircle final : public QWidget
{
public:
    // The fixed size keeps the circle round: the ellipse fills the whole rectangle, and a layout
    // cannot stretch it.
    StatusCircle(QColor color, kit::Icon icon)
        : m_color(std::move(color))
        , m_icon(icon)
    {
        setFixedSize(statusCircleSize, statusCircleSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::withOpacityScaled(m_color, 0.12));
        painter.drawEllipse(QRectF(rect()));
        kit::paintIcon(painter, m_icon, QRectF(rect()), statusIconSize, m_color);
    }

private:
    QColor m_color;
    kit::Icon m_icon;
};

} // namespace

// A label that is present wins even when it is an empty string; the display name is looked up only
// for nullopt.
QString integrationChipText(const QString &integrationName, const std::optional<QString> &label)
{
    return (label ? *label : integrations::getIntegrationDisplayName(integrationName)).toUpper();
}

IntegrationChip::IntegrationChip(const QString &integrationName,
                                 std::optional<QString> label,
                                 QWidget *parent)
    : QWidget(parent)
    , m_text(integrationChipText(integrationName, label))
{
    // Fixed in both directions makes layouts give the chip exactly its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Text plus padding on both sides: a text of 40 by 14 gives 40 + 2 * 6 = 52 by 14 + 2 * 2 = 18.
QSize IntegrationChip::sizeHint() const
{
    const QSizeF text = chipText(m_text).size();
    return {int(std::ceil(text.width() + 2 * chipPaddingX)),
            int(std::ceil(text.height() + 2 * chipPaddingY))};
}

void IntegrationChip::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.setBrush(orWhenNone(scheme.primaryContainer, scheme.primary));
    // The 1 px pen is centred on the path, so the half-pixel inset keeps the whole border inside
    // the widget: at a width of 52 the path runs from 0.5 to 51.5 and the stroke covers 0 to 52.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), chipRadius, chipRadius);
    // At the hinted width the room left equals the measured text (52 - 12 = 40), so the text is
    // drawn whole; a narrower chip ends it with an ellipsis.
    chipText(m_text).paint(painter,
                           {chipPaddingX, chipPaddingY},
                           orWhenNone(scheme.onPrimaryContainer, scheme.onPrimary),
                           width() - 2 * chipPaddingX);
}

IntegrationEnabledListIndicator::IntegrationEnabledListIndicator(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(int(indicatorSize), int(indicatorSize));
}

void IntegrationEnabledListIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    kit::paintIcon(painter,
                   connectedIcon,
                   QRectF(rect()),
                   indicatorSize,
                   kit::getGreen(kit::ThemeService::current().brightness()));
}

// The description counts only in the connected branch, where nullopt gives the default sentence
// and an empty string stays empty. When not connected, the text is fixed and showsAction is false,
// which makes the card drop its action.
ConnectionStatusLook connectionStatusLook(bool connected,
                                          const std::optional<QString> &description,
                                          const kit::ThemeTokens &tokens)
{
    if (connected)
        return {kit::getGreen(tokens.brightness()),
                connectedIcon,
                QStringLiteral("Connected"),
                description.value_or(QStringLiteral("Ready to sync data.")),
                true};
    const auto &scheme = tokens.app.scheme;
    return {orWhenNone(scheme.onSurfaceVariant, scheme.onSurface),
            notConnectedIcon,
            QStringLiteral("Not connected"),
            QStringLiteral("Connect to import data into Tavrolo."),
            false};
}

IntegrationConnectionStatusCard::IntegrationConnectionStatusCard(
    ConnectionStatusCardOptions options, QWidget *parent)
    : QWidget(parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    m_look = connectionStatusLook(options.connected, options.description, tokens);
    if (!options.fullWidth)
        setMaximumWidth(statusCardMaxWidth);
    // Maximum makes the height hint the upper limit, so spare vertical space in the parent does
    // not stretch the card.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(
        statusCardPaddingX, statusCardPaddingY, statusCardPaddingX, statusCardPaddingY);
    column->setSpacing(statusActionGap);
    auto *row = new QHBoxLayout;
    row->setSpacing(statusTextGap);
    // The circle has no parent yet; it gets the card as parent once the row joins the column,
    // which is installed on the card.
    row->addWidget(new StatusCircle(m_look.color, m_look.icon));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(statusDescriptionGap);
    texts->addWidget(
        kit::makeStyledLabel(m_look.title,
                             tokens.app.text.titleSmall.withColor(
                                 colorOf(tokens.app.text.titleSmall, tokens.app.scheme.onSurface)),
                             this,
                             true));
    texts->addWidget(kit::makeStyledLabel(
        m_look.description,
        tokens.app.text.labelSmall.withColor(tokens.app.scheme.onSurfaceVariant),
        this));
    // Stretch 1 gives the texts all the spare width, which pushes an action in the same row to the
    // far end.
    row->addLayout(texts, 1);
    column->addLayout(row);
    if (!options.action)
        return;
    // The card owns the action from the moment it is passed in, so one that will not be shown is
    // deleted here. The caller must not use its pointer after constructing a card that is not
    // connected.
    if (!m_look.showsAction) {
        delete options.action;
        return;
    }
    // Full width: the action spans the card below the row and keeps its own vertical policy.
    // Otherwise it sits at the end of the row, centred vertically.
    if (options.fullWidth) {
        options.action->setSizePolicy(QSizePolicy::Expanding,
                                      options.action->sizePolicy().verticalPolicy());
        column->addWidget(options.action);
    } else
        row->addWidget(options.action, 0, Qt::AlignVCenter);
}

void IntegrationConnectionStatusCard::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.setBrush(
        kit::withOpacityScaled(orWhenNone(scheme.surfaceContainerHighest, scheme.surface), 0.22));
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), statusCardRadius, statusCardRadius);
}

} // namespace tavrolo::display_blocks
