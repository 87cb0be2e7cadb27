/*
 * Shows the editor's current widget live and can draw a pulsing highlight around it. sync() picks
 * the content from the definition and the registered controllers, placeContent() gives it its
 * place, and paintEvent() draws the glow around wherever that content lies. The content is in no
 * layout, so each resize, content change and animation step has to call placeContent().
 * m_highlightValue runs from 0 to 1 and drives both the growth and the glow.
 */
#include "screens/home/widget_add/widget_preview.h"

#include "l10n/l10n.h"
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"
#include "screens/home/widget_add/add_edit_widget_controller.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/theme_service.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::home_widget_add {

namespace {

constexpr kit::Icon awaitingIcon{0xE2A5};
constexpr int awaitingIconSize = 28;
constexpr double awaitingRadius = 12.0;
constexpr double highlightRadius = 12.0;
// Room for the glow and the 2 % growth around the tile.
constexpr int highlightMargin = 12;

/// The hint of a widget without a metric: an icon over one centred line, framed.
class AwaitingMetric final : public QWidget
{
public:
    explicit AwaitingMetric(QWidget *parent)
        : QWidget(parent)
    {
        // The icon and text take their colour once, here, while paintEvent() reads the border
        // colour at each paint.
        setObjectName(QStringLiteral("previewAwaitingMetric"));
        const QColor muted = kit::ThemeService::current().kit.colors.mutedForeground;
        auto *column = new QVBoxLayout(this);
        // With an equal stretch at the other end of the column, this keeps icon and text
        // vertically centred.
        column->addStretch(1);
        auto *icon = new kit::IconGlyph(awaitingIcon, muted, awaitingIconSize, this);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto *text = new QLabel(l10n::L10n::pick(u"Pick a metric to see a preview",
                                                 u"Valitse mittari nähdäksesi esikatselun"),
                                this);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, muted);
        text->setPalette(palette);
        column->addWidget(text);
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kit::ThemeService::current().kit.colors.border, 1.0));
        painter.setBrush(Qt::NoBrush);
        // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the whole stroke
        // inside the widget.
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), awaitingRadius, awaitingRadius);
    }
};

} // namespace

// The editor is held by reference and must outlive the preview.
WidgetPreview::WidgetPreview(AddEditWidgetController &editor,
                             std::optional<int> height,
                             QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_highlight(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("widgetEditorPreview"));
    if (height)
        setFixedHeight(*height);
    m_highlight->setDuration(1000);
    m_highlight->setEasingCurve(QEasingCurve::InOutCubic);
    m_highlight->setStartValue(0.0);
    m_highlight->setEndValue(1.0);
    // Content is placed before the repaint is asked for, because the frame is drawn around its
    // geometry.
    connect(m_highlight, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_highlightValue = value.toDouble();
        placeContent();
        update();
    });
    connect(&editor.currentWidget, &runtime::RxNotifier::changed, this, [this] { sync(); });
    // Only switching off is handled here: the value returns to 0 and the content to its normal
    // size. The animation is started by highlightRestarted.
    connect(&editor.showHighlight, &runtime::RxNotifier::changed, this, [this] {
        if (!m_editor.showHighlight()) {
            m_highlight->stop();
            m_highlightValue = 0.0;
            placeContent();
            update();
        }
    });
    connect(&editor,
            &AddEditWidgetController::highlightRestarted,
            this,
            &WidgetPreview::restartHighlight);
    // The signals report later changes only, so the present widget, and a highlight already on,
    // are picked up by hand.
    sync();
    if (editor.showHighlight())
        restartHighlight();
}

WidgetPreview::~WidgetPreview() = default;

home::TavroloWidgetWidget *WidgetPreview::tile() const
{
    return m_tile;
}

// Starting a running animation has no effect in Qt, so it is stopped first; a second change during
// the pulse then begins again from 0.
void WidgetPreview::restartHighlight()
{
    m_highlight->stop();
    m_highlight->start();
}

// Brings the content in line with the editor. A tile that stays a tile is given new inputs; any
// other case, even a spinner followed by a spinner, builds the content afresh.
void WidgetPreview::sync()
{
    const widget_spec::TavroloWidgetSpecV2 &spec = m_editor.currentWidget();
    const QString &tag = spec.id();
    PreviewControllers &controllers = m_editor.previewControllers();
    const PreviewContent next = previewContent(
        spec, controllers.widgetController(tag) != nullptr, controllers.hasGraphButtons(tag));
    const bool needsController = previewNeedsController(spec.view());
    // The tag is passed on only for views that draw through a controller; the others get none.
    const std::optional<QString> controllerTag =
        needsController ? std::optional(tag) : std::nullopt;
    if (next == PreviewContent::Tile && m_shown == PreviewContent::Tile && m_tile) {
        m_tile->setInputs(spec, false, controllerTag);
        return;
    }
    // Hidden at once, since the deletion waits for the event loop and old and new content would
    // overlap until then.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // The retired tile is still alive at this point, so without this tile() would go on returning
    // it after a change to the hint or spinner.
    m_tile = nullptr;
    m_shown = next;
    switch (next) {
    case PreviewContent::AwaitingMetric:
        m_content = new AwaitingMetric(this);
        break;
    case PreviewContent::Spinner: {
        // placeContent() stretches the content over the whole area; the box takes that size and
        // the spinner stays centred in it at its own.
        auto *box = new QWidget(this);
        auto *centre = new QVBoxLayout(box);
        centre->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignCenter);
        m_content = box;
        break;
    }
    case PreviewContent::Tile:
        m_tile = new home::TavroloWidgetWidget(
            spec, false, controllerTag, this, {.registry = &m_editor.registry()});
        m_content = m_tile;
        break;
    }
    // A child added to a visible parent stays hidden until shown, so it is given its place first
    // and never appears at a default size.
    placeContent();
    m_content->show();
}

void WidgetPreview::placeContent()
{
    if (!m_content)
        return;
    // The margin is kept without a highlight too, so the tile does not jump when one starts. A
    // preview of 200 x 124 leaves 176 x 100; at scale 1.02 that grows by about 2 pixels in height,
    // well within the 12 on each side.
    const QRect inner =
        rect().adjusted(highlightMargin, highlightMargin, -highlightMargin, -highlightMargin);
    const double scale =
        m_editor.showHighlight() ? previewHighlightAt(m_highlightValue).scale : 1.0;
    m_content->setGeometry(scaledAboutCentre(inner, scale));
}

void WidgetPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

// A parent paints beneath its children, so the content covers the inner part of these shapes and
// the glow shows around it.
void WidgetPreview::paintEvent(QPaintEvent * /*event*/)
{
    if (!m_editor.showHighlight() || !m_content)
        return;
    const PreviewHighlight look = previewHighlightAt(m_highlightValue);
    if (look.borderOpacity <= 0.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = kit::ThemeService::current().kit.colors.primary;
    const QRectF frame = QRectF(m_content->geometry());
    // The glow: rings fading outwards over the blur radius, grown by the spread.
    const int rings = 6;
    // Goes from the largest ring to the smallest. Each is a filled shape, so they overlap and the
    // colour builds up towards the tile. With a blur radius of 12 they reach 12, 10, 8, 6, 4 and 2
    // beyond the spread.
    for (int ring = rings; ring >= 1; --ring) {
        const double reach = look.spread + look.blurRadius * ring / rings;
        QColor glow = primary;
        // The share of the glow opacity rises from 1/12 for the outermost ring to 1/2 for the
        // innermost.
        glow.setAlphaF(look.glowOpacity * (1.0 - static_cast<double>(ring - 1) / rings) / 2.0);
        QPainterPath path;
        // The corner radius grows by the same reach, which keeps the rings parallel to the frame.
        path.addRoundedRect(frame.adjusted(-reach, -reach, reach, reach),
                            highlightRadius + reach,
                            highlightRadius + reach);
        painter.fillPath(path, glow);
    }
    QColor border = primary;
    border.setAlphaF(look.borderOpacity);
    painter.setPen(QPen(border, 2.0));
    painter.setBrush(Qt::NoBrush);
    // Moved out by half the pen width, so the 2-pixel border lies just outside the content, which
    // would otherwise cover its inner half.
    painter.drawRoundedRect(frame.adjusted(-1, -1, 1, 1), highlightRadius, highlightRadius);
}

} // namespace tavrolo::home_widget_add
