/*
 * Builds a dashboard tile: an optional title line above the content, wrapped in a card when the
 * tile's chrome asks for one. The notifier owns the current spec, and a change to it or to the
 * framing rebuilds the whole frame. A change in the controller's own spec takes a lighter path
 * that refreshes just the title line.
 */
#include "features/home/dashboard_widget/tavrolo_widget_widget.h"

#include "common_components/display_blocks/adaptive_card.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "features/home/dashboard_widget/tavrolo_widget_content.h"
#include "features/home/dashboard_widget/tile_controllers.h"
#include "features/home/ui/scroll_handoff_to_primary.h"
#include "features/home/widget_tile_notifier.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

/// One centred line, cut with an ellipsis when narrower than the title.
class TitleLine final : public QLabel
{
public:
    TitleLine()
    {
        setObjectName(QStringLiteral("widgetTileTitle"));
        setAlignment(Qt::AlignCenter);
        QFont shown = font();
        shown.setPixelSize(16);
        shown.setWeight(QFont::Medium);
        setFont(shown);
        // Ignoring the width hint lets the layout make the line narrower than its text; otherwise
        // the label's minimum width would hold the tile open and leave nothing to cut.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void setTitle(const QString &title)
    {
        m_title = title;
        setToolTip(title);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide()
    {
        // Cuts from the stored title, not from the text on show, so a line that grows wider gets
        // its letters back.
        setText(isVisible() ? fontMetrics().elidedText(m_title, Qt::ElideRight, width()) : m_title);
    }

    QString m_title;
};

} // namespace

TavroloWidgetWidget::TavroloWidgetWidget(widget_spec::TavroloWidgetSpecV2 spec,
                                         bool isFullScreen,
                                         std::optional<QString> controllerTag,
                                         QWidget *parent,
                                         TileEnvironment environment)
    : QWidget(parent)
    , m_isFullScreen(isFullScreen)
    , m_controllerTag(std::move(controllerTag))
    , m_environment(std::move(environment))
    , m_notifier(new WidgetTileNotifier(std::move(spec), this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_notifier, &WidgetTileNotifier::changed, this, [this] { rebuild(); });
    // Runs last, since it reads the notifier, the layout and the environment set up above.
    rebuild();
}

TavroloWidgetWidget::~TavroloWidgetWidget() = default;

void TavroloWidgetWidget::setInputs(widget_spec::TavroloWidgetSpecV2 spec,
                                    bool isFullScreen,
                                    std::optional<QString> controllerTag)
{
    // Compared before the members are overwritten. They are in turn stored before updateWidget(),
    // because the rebuild it triggers reads them; a new spec together with new framing thus costs
    // one rebuild, and identical inputs cost none.
    const bool framingChanged = isFullScreen != m_isFullScreen || controllerTag != m_controllerTag;
    m_isFullScreen = isFullScreen;
    m_controllerTag = std::move(controllerTag);
    if (spec != m_notifier->spec())
        m_notifier->updateWidget(std::move(spec)); // rebuilds through changed()
    else if (framingChanged)
        rebuild();
}

void TavroloWidgetWidget::rebuild()
{
    if (m_frame) {
        // Hidden at once but deleted later, as the change may have been raised by a widget inside
        // this frame.
        m_frame->hide();
        m_frame->deleteLater();
    }
    // The controller can outlive the frame, so without this each rebuild would add another
    // connection to syncHeader().
    if (m_controller)
        m_controller->spec.disconnect(this);
    const widget_spec::TavroloWidgetSpecV2 &spec = m_notifier->spec();
    m_controller = tileController(
        spec, widgetControllerTag(spec.id(), m_controllerTag), m_environment.services());
    m_chrome = tileChrome(
        spec, m_controller != nullptr, m_controller && m_controller->spec().layout().hideHeader);

    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Without a controller there is no live title to follow. A chart gets no line here either, as
    // GraphWidgetContent passes a title to its own view.
    if (m_controller && spec.view() != widget_spec::WidgetView::Chart) {
        m_header = new TitleLine;
        column->addWidget(m_header);
        connect(&m_controller->spec, &runtime::RxNotifier::changed, this, [this] { syncHeader(); });
    } else {
        m_header = nullptr;
    }
    m_content = new TavroloWidgetContentV2(
        spec, m_isFullScreen, m_controller ? m_controllerTag : std::nullopt, this, m_environment);
    column->addWidget(m_content, 1);
    // Covers the scroll areas that exist at this moment; one that the content creates later gets
    // no handoff.
    if (m_chrome.card)
        for (auto *area : m_content->findChildren<QAbstractScrollArea *>())
            new ScrollHandoffToPrimary(area, nullptr, m_chrome.wheelHandoff);

    m_frame = m_chrome.card ? static_cast<QWidget *>(
                  new display_blocks::TavroloAdaptiveCard(inner, {.adaptive = !m_isFullScreen}))
                            : inner;
    m_layout->addWidget(m_frame, 1);
    syncHeader();
}

// Takes the title and the hide flag from the controller's spec, which may differ from the
// notifier's. Only the title line is updated: the card and the wheel handoff stay as the last
// rebuild made them.
void TavroloWidgetWidget::syncHeader()
{
    if (!m_header || !m_controller)
        return;
    const widget_spec::TavroloWidgetSpecV2 &shown = m_controller->spec();
    m_chrome = tileChrome(m_notifier->spec(), true, shown.layout().hideHeader);
    // Visibility is set before the title because the line is cut to its width only while visible.
    m_header->setVisible(m_chrome.header);
    static_cast<TitleLine *>(m_header.data())->setTitle(shown.title());
}

} // namespace tavrolo::home
