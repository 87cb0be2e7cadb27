/*
 * Frames one widget's content and builds that frame anew when the notifier reports a new
 * definition or the framing inputs change. rebuild() fetches the controller, derives the chrome
 * from it, creates card, column, title line and content in that order, and ends with syncHeader().
 * Two definitions are in play: the notifier's decides view, controller and content, while the
 * controller's own, which can change by itself, supplies the title and the hideHeader flag.
 */
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "features/home/widget_tile_notifier.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/home/dashboard_widget/tavrolo_widget_content.h"
#include "screens/home/dashboard_widget/tile_controllers.h"
#include "screens/home/ui/scroll_handoff_to_primary.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::home {

namespace {

/// The room the card's actions button takes at the right of a tile's title: 8 from the card's
/// edge and 44 wide, less the card's padding.
constexpr int actionsButtonRoom = 36;

/// One centred line, cut with an ellipsis when narrower than the title. It ends before the
/// card's actions button: a title that would reach under it moves left, then is cut.
class TitleLine final : public QLabel
{
public:
    explicit TitleLine(QWidget *parent)
        : QLabel(parent)
    {
        setObjectName(QStringLiteral("widgetTileTitle"));
        setAlignment(Qt::AlignCenter);
        QFont shown = font();
        shown.setPixelSize(16);
        shown.setWeight(QFont::Medium);
        setFont(shown);
        // Ignored keeps the text's width out of the layout, so a long title is cut rather than
        // widening the tile.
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

    void showEvent(QShowEvent *event) override
    {
        QLabel::showEvent(event);
        elide();
    }

private:
    void elide()
    {
        // A label not yet shown may not have its final width, so it keeps the whole title;
        // showEvent() and resizeEvent() cut it later. Cutting starts from m_title, because the
        // displayed text may already be shortened.
        if (!isVisible()) {
            setText(m_title);
            return;
        }
        const int room = std::max(0, width() - actionsButtonRoom);
        const QString shown = fontMetrics().elidedText(m_title, Qt::ElideRight, room);
        const int textWidth = fontMetrics().horizontalAdvance(shown);
        // At a width of 200 the room is 164. A title 120 wide ends at (200 + 120) / 2 = 160 when
        // centred, so it stays centred. One 140 wide would end at 170, so it is right-aligned
        // against a margin of 36 and ends at 164, moved but uncut.
        const bool centredClears = (width() + textWidth) / 2 <= room;
        setContentsMargins(0, 0, centredClears ? 0 : width() - room, 0);
        setAlignment(centredClears ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        setText(shown);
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
    rebuild();
}

TavroloWidgetWidget::~TavroloWidgetWidget() = default;

void TavroloWidgetWidget::setInputs(widget_spec::TavroloWidgetSpecV2 spec,
                                    bool isFullScreen,
                                    std::optional<QString> controllerTag)
{
    // Compared before the members are overwritten. Both members must be set before updateWidget(),
    // because the rebuild it sets off reads them.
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
    // deleteLater() keeps the old subtree alive until control is back in the event loop, so a
    // handler of it still on the call stack can finish. Hiding it takes it off the screen and out
    // of the layout meanwhile.
    if (m_frame) {
        m_frame->hide();
        m_frame->deleteLater();
    }
    // The lookup below may return the very same controller. Without this step its signal would
    // reach syncHeader() one more time after each rebuild.
    if (m_controller)
        m_controller->spec.disconnect(this);
    const widget_spec::TavroloWidgetSpecV2 &spec = m_notifier->spec();
    m_controller = tileController(
        spec, widgetControllerTag(spec.id(), m_controllerTag), m_environment.services());
    m_chrome = tileChrome(
        spec, m_controller != nullptr, m_controller && m_controller->spec().layout().hideHeader);

    // The card and the column go into place first and the content is built into them: with
    // the application's style sheet every move of a built subtree to another parent restyles
    // each of its widgets again.
    auto *inner = new QWidget;
    m_frame = m_chrome.card ? static_cast<QWidget *>(new display_blocks::TavroloAdaptiveCard(
                  inner, {.adaptive = !m_isFullScreen}, this))
                            : inner;
    m_layout->addWidget(m_frame, 1);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_controller && spec.view() != widget_spec::WidgetView::Chart) {
        m_header = new TitleLine(inner);
        column->addWidget(m_header);
        connect(&m_controller->spec, &runtime::RxNotifier::changed, this, [this] { syncHeader(); });
    } else {
        m_header = nullptr;
    }
    m_content = new TavroloWidgetContentV2(
        spec, m_isFullScreen, m_controller ? m_controllerTag : std::nullopt, inner, m_environment);
    column->addWidget(m_content, 1);
    // This covers the scroll areas that exist once the content is constructed; ones a view adds
    // later are not found here.
    if (m_chrome.card)
        for (auto *area : m_content->findChildren<QAbstractScrollArea *>())
            new ScrollHandoffToPrimary(area, nullptr, m_chrome.wheelHandoff);
    syncHeader();
}

// Runs at the end of rebuild() and whenever the controller's definition changes. It touches the
// title and its visibility but does not exchange the frame, and it does nothing for a chart or a
// view without a controller, which have no title line.
void TavroloWidgetWidget::syncHeader()
{
    if (!m_header || !m_controller)
        return;
    const widget_spec::TavroloWidgetSpecV2 &shown = m_controller->spec();
    m_chrome = tileChrome(m_notifier->spec(), true, shown.layout().hideHeader);
    m_header->setVisible(m_chrome.header);
    static_cast<TitleLine *>(m_header.data())->setTitle(shown.title());
}

} // namespace tavrolo::home
