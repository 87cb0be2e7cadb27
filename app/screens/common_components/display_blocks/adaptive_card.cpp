/*
 * Wraps a content widget in one of two card frames and swaps the frame when the window crosses the
 * phone width. The content is made once and moved between frames, so it keeps its state. One sync
 * method decides on the style, and it runs at construction, on show and on form factor changes.
 */
#include "screens/common_components/display_blocks/adaptive_card.h"

#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::display_blocks {
namespace {

constexpr double phoneCardRadius = 18;
constexpr int phoneCardDefaultPadding = 16;

/// The rounded phone-style card: white or the dark grouped grey, a hairline border.
class PhoneStyleCard final : public QWidget
{
public:
    PhoneStyleCard(QWidget *content, const AdaptiveCardOptions &options, QWidget *parent)
        : QWidget(parent)
    {
        // The margin lies inside this widget, so it is added on both sides to leave the card
        // itself at the asked width: 300 with a margin of 8 makes the widget 316 wide.
        if (options.width)
            setFixedWidth(*options.width + 2 * options.margin);
        auto *layout = new QVBoxLayout(this);
        // One layout margin covers both the outer margin and the padding; the default 16 with a
        // margin of 8 gives 24.
        const int inner = options.padding.value_or(phoneCardDefaultPadding) + options.margin;
        layout->setContentsMargins(inner, inner, inner, inner);
        layout->addWidget(content);
        m_margin = options.margin;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(dark ? QColor(0x3D, 0x3D, 0x3D) : QColor(0xDD, 0xDD, 0xDD), 1));
        painter.setBrush(dark ? QColor(0x1C, 0x1C, 0x1E) : QColor(Qt::white));
        const QRectF box = QRectF(rect()).adjusted(m_margin, m_margin, -m_margin, -m_margin);
        // The half pixel inset centres the one pixel border on whole pixels and keeps it inside
        // the box.
        painter.drawRoundedRect(
            box.adjusted(0.5, 0.5, -0.5, -0.5), phoneCardRadius, phoneCardRadius);
    }

private:
    int m_margin = 0;
};

} // namespace

bool usesPhoneStyleCard(bool adaptive, double windowWidth)
{
    return adaptive && kit::isPhone(windowWidth);
}

TavroloAdaptiveCard::TavroloAdaptiveCard(QWidget *content,
                                         AdaptiveCardOptions options,
                                         QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_options(options)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    sync();
}

// The card may have been built before it was placed in its window, so the width is checked again
// once it is shown.
void TavroloAdaptiveCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    kit::followFormFactor(this, &TavroloAdaptiveCard::sync);
    sync();
}

void TavroloAdaptiveCard::sync()
{
    const bool phone =
        usesPhoneStyleCard(m_options.adaptive, kit::WindowMetrics::of(this)->width());
    // The first call has no frame and always builds one; later calls do work only when the style
    // changes.
    if (m_frame && phone == m_phoneStyle)
        return;
    m_phoneStyle = phone;
    // The content outlives the frame it leaves. The new frame is made in place, so that only
    // the content moves: a move restyles every widget of the moved subtree.
    if (m_frame) {
        // The content is a child of the old frame and would be deleted with it, so it must be
        // moved out first.
        m_content->setParent(this);
        delete m_frame;
    }
    if (phone)
        m_frame = new PhoneStyleCard(m_content, m_options, this);
    else
        m_frame = new kit::TavroloCard(m_content,
                                       {.selected = false,
                                        .hoverHighlight = m_options.hoverHighlight,
                                        .margin = m_options.margin,
                                        .padding = m_options.padding.value_or(0)},
                                       this);
    m_layout->addWidget(m_frame);
    // Changing a widget's parent hides it, so it has to be shown again.
    m_content->show();
}

} // namespace tavrolo::display_blocks
