/*
 * Shows content in a vertical scroll view as a column that stops growing at 800 and is centred
 * beyond that. The constructor puts the content in a padded box and the box in a CentringHost,
 * which the scroll area resizes with its viewport. The host uses constrainedFrameBoxSpan both to
 * measure the box and to place it, so the height it asks for belongs to the width the box gets.
 */
#include "screens/common_components/display_blocks/constrained_frame.h"

#include <QResizeEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::display_blocks {
namespace {

constexpr double frameMaxWidth = 800;
constexpr int framePadding = 8;

/// Lays its one box out across its width by `constrainedFrameBoxSpan`, as high as the box
/// needs at that width.
class CentringHost final : public QWidget
{
public:
    explicit CentringHost(QWidget *box)
        : m_box(box)
    {
        m_box->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    // Measures at the box's width, not the host's: at 1000 the box is asked about 800. Asking
    // about 1000 would count too few lines of wrapped text and cut the content off.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const int boxWidth = int(constrainedFrameBoxSpan(width).width);
        return m_box->hasHeightForWidth() ? m_box->heightForWidth(boxWidth)
                                          : m_box->sizeHint().height();
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize box = m_box->sizeHint();
        return {std::min(box.width(), int(frameMaxWidth)), box.height()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const FrameBoxSpan span = constrainedFrameBoxSpan(width());
        // The casts drop fractions: a host 1001 wide gives x 100.5, so the box starts at 100.
        m_box->setGeometry(int(span.x), 0, int(span.width), height());
    }

private:
    QWidget *m_box;
};

} // namespace

// A viewport of 1000 gives x 100 and width 800, one of 600 gives x 0 and width 600, and a negative
// one gives 0 for both.
FrameBoxSpan constrainedFrameBoxSpan(double viewportWidth)
{
    const double width = std::clamp(viewportWidth, 0.0, frameMaxWidth);
    return {(std::max(viewportWidth, 0.0) - width) / 2, width};
}

TavroloConstrainedFrame::TavroloConstrainedFrame(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
    , m_box(new QWidget)
{
    auto *padding = new QVBoxLayout(m_box);
    padding->setContentsMargins(framePadding, framePadding, framePadding, framePadding);
    padding->addWidget(content);
    // Takes up the spare height, so short content stays at the top.
    padding->addStretch(1);

    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the host follow the viewport's width; otherwise centring would have nothing to react
    // to.
    setWidgetResizable(true);
    setWidget(new CentringHost(m_box));

    // A touch drag scrolls, and past either end it overshoots and springs back, so the view
    // moves under the finger even when the content fits. Mouse drags stay with the content.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    QScroller *scroller = QScroller::scroller(viewport());
    // This is a copy, so the changes count only once it is set back below.
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
}

} // namespace tavrolo::display_blocks
