#include "ui_kit/kit/dialog/page_sheet.h"

#include "ui_kit/kit/dialog/dialog_frames.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::kit {

namespace {
/// A one-line title that ends in an ellipsis when its slot is too narrow.
class ElidedTitle final : public QLabel
{
public:
    using QLabel::QLabel;

    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return {1, QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(
            rect(), alignment(), fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};
} // namespace

PageSheetColors pageSheetColors(Brightness brightness)
{
    if (brightness == Brightness::Dark)
        // A sheet is presented above the page: the elevated dark background.
        return {QColor::fromRgba(0xFF1C1C1E), QColor(Qt::white), QColor::fromRgba(0x99EBEBF5)};
    return {QColor(Qt::white), QColor(Qt::black), QColor::fromRgba(0x993C3C43)};
}

PageSheetFrame::PageSheetFrame(QWidget *body, const PageSheetOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_colors(pageSheetColors(ThemeService::current().brightness()))
    , m_drag(options.initialHeightRatio, options.minHeightRatio, options.maxHeightRatio)
{
    setObjectName(QStringLiteral("sheet-page"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (options.showHandle) {
        column->addSpacing(12);
        column->addWidget(makeDragHandle(m_colors.secondaryLabel, this));
    }
    const auto header = pageSheetHeader(!options.title.isEmpty(),
                                        static_cast<bool>(options.leading),
                                        static_cast<bool>(options.trailing),
                                        options.showCloseButton);
    if (header.shown)
        column->addWidget(makeHeader(options));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sheet-page-body"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                         " { background: transparent; }"));
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

QWidget *PageSheetFrame::makeHeader(const PageSheetOptions &options)
{
    const auto header = pageSheetHeader(!options.title.isEmpty(),
                                        static_cast<bool>(options.leading),
                                        static_cast<bool>(options.trailing),
                                        options.showCloseButton);
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("sheet-page-header"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    if (QWidget *left = makeSlot(header.left, options))
        layout->addWidget(left);
    auto *title = new ElidedTitle(row);
    title->setObjectName(QStringLiteral("sheet-page-title"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    const TextStyle style =
        ThemeService::current().app.text.titleLarge.withWeight(600).withColor(m_colors.label);
    title->setFont(style.font());
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, m_colors.label);
    title->setPalette(palette);
    title->setText(options.title);
    layout->addWidget(title, 1);
    if (QWidget *right = makeSlot(header.right, options))
        layout->addWidget(right);
    return row;
}

QWidget *PageSheetFrame::makeSlot(SheetSlot slot, const PageSheetOptions &options)
{
    switch (slot) {
    case SheetSlot::Nothing:
        return nullptr;
    case SheetSlot::Leading:
        return options.leading();
    case SheetSlot::Trailing:
        return options.trailing();
    case SheetSlot::CloseButton: {
        auto *close = new TavroloIconButton(icons::close,
                                            IconButtonFrame::Borderless,
                                            {.onPressed = [this] { OverlayHost::finish(this); },
                                             .iconSize = 16.0,
                                             .color = m_colors.label});
        close->setObjectName(QStringLiteral("sheet-close"));
        return close;
    }
    case SheetSlot::Spacer:
        break;
    }
    auto *spacer = new QWidget(this);
    spacer->setObjectName(QStringLiteral("sheet-spacer"));
    spacer->setFixedWidth(pageSheetSpacerWidth);
    return spacer;
}

void PageSheetFrame::dragBy(double dy)
{
    const auto *host = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    m_drag.dragBy(dy, host ? host->height() : height());
    if (auto *overlay = qobject_cast<OverlayHost *>(const_cast<QWidget *>(host)))
        overlay->relayout();
}

void PageSheetFrame::endDrag()
{
    m_lastY.reset();
    if (m_drag.closesOnRelease())
        OverlayHost::finish(this);
}

void PageSheetFrame::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), {m_colors.background, Qt::transparent, 24.0, true});
}

void PageSheetFrame::mousePressEvent(QMouseEvent *event)
{
    m_lastY = event->globalPosition().y();
}

void PageSheetFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_lastY)
        return;
    const double y = event->globalPosition().y();
    dragBy(y - *m_lastY);
    m_lastY = y;
}

void PageSheetFrame::mouseReleaseEvent(QMouseEvent * /*event*/)
{
    if (m_lastY)
        endDrag();
}

namespace dialog_detail {

std::shared_ptr<SurfaceOutcome>
openPageSheet(QWidget *context, const SurfaceBuilder &builder, PageSheetOptions options)
{
    auto *host = OverlayHost::of(context);
    if (!isPhone(host->width()) && !options.headerAtEveryWidth)
        return host->open(builder(), ownFrameSurface(options.barrierColor));
    auto *sheet = new PageSheetFrame(builder(), options);
    const QPointer<PageSheetFrame> guard(sheet);
    auto place = [guard](const PlacementInput &input) {
        const double ratio = guard ? guard->heightRatio() : 0.0;
        return placeAtBottom(
            input.area.width(), static_cast<int>(input.area.height() * ratio), input.area);
    };
    return host->open(
        sheet, {options.barrierColor.value_or(QColor(0, 0, 0, 128)), true, {}, std::move(place)});
}

} // namespace dialog_detail

} // namespace tavrolo::kit
