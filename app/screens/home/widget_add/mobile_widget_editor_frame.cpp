/*
 * Stacks header, preview, content and action button in one column and switches the preview between
 * its full box and a low bar. Scrolling and taps set the collapsed flag, while the keyboard's
 * height is asked for afresh; syncPreview() joins the two and is where the preview's visibility
 * and target height are decided. setInputs() swaps all the views but keeps the flag unless the
 * reset key changed. Tapping either form folds the inline preview and opens a separately built
 * large one in a bottom sheet.
 */
#include "screens/home/widget_add/mobile_widget_editor_frame.h"

#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/home/widget_add/mobile_preview_fold.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <qcoro/qcorotimer.h>

namespace tavrolo::home_widget_add {

namespace {

using l10n::L10n;
constexpr kit::Icon previewBarIcon{0xE0BA};    // eye
constexpr kit::Icon previewExpandIcon{0xE113}; // maximize-2

/// Lies over a view and turns a click anywhere on it into `onTap`, so that the tile below
/// cannot take the press.
class TapCatcher final : public kit::TapArea
{
public:
    // The catcher is a child of the view it covers, so it is deleted with it and needs no owner
    // elsewhere.
    TapCatcher(QWidget *over, std::function<void()> onTap)
        : kit::TapArea(std::move(onTap), over)
    {
        // Qt then paints no background for the catcher, and the view below stays visible.
        setAttribute(Qt::WA_NoSystemBackground);
        // The catcher is in no layout, so it has to watch its parent to follow its size.
        over->installEventFilter(this);
        setGeometry(over->rect());
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A child added later would lie above the catcher and take the clicks, so it is raised
        // again then, not only resized on a resize.
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }

    // Accepting the press stops it from passing on to the parent and brings the matching release
    // here as well.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

// The parameters are taken by value because the coroutine outlives the call that started it. The
// frame is a guarded pointer, as it may be deleted during the wait.
QCoro::Task<void> showFullPreview(QPointer<QWidget> frame, std::function<QWidget *(double)> builder)
{
    // The sheet opens once the folded preview has been drawn.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // Checked after the wait, when the frame may be gone or hidden; no sheet opens then.
    if (!frame || !frame->isVisible())
        co_return;
    const QWidget *window = frame->window();
    // In a window 800 high the box is 800 * 0.72 = 576, the preview is built for 576 - 32 = 544,
    // and the sheet may grow to 576 + 32 = 608.
    const double height = window->height() * preview_fold::fullPreviewHeightRatio;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("mobileEditorFullPreview"));
    box->setFixedHeight(static_cast<int>(height));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(builder(height - preview_fold::previewPadding));
    kit::TavroloDialogOptions<bool> options{.maxHeight = height + preview_fold::previewPadding,
                                            .useBottomSheet = true};
    (void)co_await kit::TavroloDialog::show<bool>(frame.data(), box, std::move(options));
}

} // namespace

// An empty keyboard function is replaced by one returning 0, so the rest of the class can call it
// without a check.
MobileWidgetEditorFrame::MobileWidgetEditorFrame(std::function<int()> keyboardInset,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_keyboardInset(keyboardInset ? std::move(keyboardInset) : [] { return 0; })
    , m_column(new QVBoxLayout(this))
    , m_heightAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("mobileWidgetEditorFrame"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_heightAnimation->setDuration(preview_fold::animationMs);
    m_heightAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Each step of the animation sets the height of whichever preview area is current; the area
    // can be missing after new inputs without a builder.
    connect(m_heightAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_previewArea)
            m_previewArea->setFixedHeight(v.toInt());
    });
}

// The order matters: compare the reset key with the old inputs, drop the old views, store the new
// inputs, and only then build the preview, which reads them.
void MobileWidgetEditorFrame::setInputs(MobileWidgetEditorFrameInputs inputs)
{
    // From key 1 to 2 the flag is cleared; from 1 to 1 it stays. A key that appears or disappears
    // counts as a change, but the first call has nothing to compare with.
    if (m_hasInputs && inputs.resetKey != m_inputs.resetKey)
        m_collapsed = false;
    m_hasInputs = true;
    // A running animation would otherwise go on and set its old heights on the new preview area.
    m_heightAnimation->stop();
    kit::discardLayoutItems(m_column);
    m_inputs = std::move(inputs);
    if (m_inputs.header)
        m_column->addWidget(m_inputs.header);
    m_previewArea = m_inputs.previewBuilder ? makePreviewArea() : nullptr;
    if (m_previewArea)
        m_column->addWidget(m_previewArea);
    if (m_inputs.content)
        m_column->addWidget(m_inputs.content, 1);
    // Falls back to the content itself if it is a scrolling area; otherwise the result is null and
    // scrolling folds nothing.
    QAbstractScrollArea *scroll =
        m_inputs.scroll ? m_inputs.scroll : qobject_cast<QAbstractScrollArea *>(m_inputs.content);
    if (scroll) {
        connect(
            scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
        // The fold also depends on how far the content can scroll, which changes without a move
        // when the content grows or the viewport is resized.
        connect(
            scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { onScroll(); });
        // Stored because onScroll() reads the area from the inputs, also when it was found through
        // the content.
        m_inputs.scroll = scroll;
    }
    auto *buttonRow = new QWidget(this);
    auto *row = new QHBoxLayout(buttonRow);
    row->setContentsMargins(16, 8, 16, 12);
    if (m_inputs.primaryButton)
        row->addWidget(m_inputs.primaryButton);
    m_buttonRow = buttonRow;
    m_column->addWidget(buttonRow);
    // The new area takes its height at once. It starts as the bar if the flag was kept or the
    // keyboard is up.
    syncPreview(false);
}

bool MobileWidgetEditorFrame::showsFolded() const
{
    return preview_fold::showsFolded(m_collapsed, m_keyboardInset());
}

// The frame does not watch the keyboard; its owner must call this after the inset changed, so that
// the new value is read.
void MobileWidgetEditorFrame::keyboardInsetChanged()
{
    syncPreview(true);
}

// Folds first, so the bar is what remains behind the sheet. Closing the sheet does not clear the
// flag: scrolling back to the top or a new reset key does.
void MobileWidgetEditorFrame::openFullPreview()
{
    if (!m_inputs.previewBuilder)
        return;
    setCollapsed(true);
    runtime::fireAndForget(showFullPreview(QPointer<QWidget>(this), m_inputs.previewBuilder),
                           QStringLiteral("Full widget preview"));
}

// Passes the offset and range counted from the bar's minimum. With a preview of 220, folding frees
// 220 - 52 = 168: a range of 180 leaves 12 to scroll and may fold, one of 170 leaves 2 and does
// not.
void MobileWidgetEditorFrame::onScroll()
{
    const QAbstractScrollArea *scroll = m_inputs.scroll;
    if (!m_inputs.previewBuilder || !scroll)
        return;
    const QScrollBar *bar = scroll->verticalScrollBar();
    setCollapsed(preview_fold::collapsedAfterScroll(m_collapsed,
                                                    bar->value() - bar->minimum(),
                                                    bar->maximum() - bar->minimum(),
                                                    m_inputs.previewHeight));
}

void MobileWidgetEditorFrame::setCollapsed(bool collapsed)
{
    // Scrolling calls this on every move; without the check each one would restart the animation.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    syncPreview(true);
}

void MobileWidgetEditorFrame::syncPreview(bool animate)
{
    if (!m_previewArea)
        return;
    const bool folded = showsFolded();
    // The two forms swap at once; only the height of the area around them is animated.
    m_expanded->setVisible(!folded);
    m_folded->setVisible(folded);
    const int target = static_cast<int>(folded ? preview_fold::barHeight : m_inputs.previewHeight);
    // Starts from the height reached so far, so a change of mind halfway turns round without a
    // jump.
    const int from = m_previewArea->height();
    if (!animate || !isVisible() || from == target) {
        // Needed even when the height already fits: an animation that has just started would still
        // carry it away to the old target.
        m_heightAnimation->stop();
        m_previewArea->setFixedHeight(target);
        return;
    }
    m_heightAnimation->stop();
    m_heightAnimation->setStartValue(from);
    m_heightAnimation->setEndValue(target);
    m_heightAnimation->start();
}

QWidget *MobileWidgetEditorFrame::makePreviewArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("mobileEditorPreview"));
    m_expanded = new QWidget(area);
    m_expanded->setObjectName(QStringLiteral("mobileEditorPreviewExpanded"));
    auto *column = new QVBoxLayout(m_expanded);
    column->setContentsMargins(16, 8, 16, 8);
    // The builder gets the box height less 32: a box of 260 asks for a preview of 228.
    column->addWidget(
        m_inputs.previewBuilder(m_inputs.previewHeight - preview_fold::previewPadding));
    // The fixed height keeps the preview at full size while the area is still growing; it is cut
    // off at the bottom, not squeezed.
    m_expanded->setFixedHeight(static_cast<int>(m_inputs.previewHeight));
    // Created after the preview was added, so that it lies on top of it.
    new TapCatcher(m_expanded, [this] { openFullPreview(); });
    m_folded = makeFoldedBar();
    m_folded->setParent(area);
    auto *stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(m_expanded);
    stack->addWidget(m_folded);
    // Takes up the spare height while the area shrinks, which keeps the bar at the top.
    stack->addStretch(1);
    return area;
}

// The bar is built without a parent; makePreviewArea() adopts it right away.
QWidget *MobileWidgetEditorFrame::makeFoldedBar()
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("mobileEditorPreviewBar"));
    bar->setFixedHeight(static_cast<int>(preview_fold::barHeight));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    const auto icon = [&](kit::Icon glyph) {
        auto *label = new QLabel(glyph.text(), bar);
        label->setFont(kit::iconFont(20));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, tokens.app.scheme.onSurfaceVariant);
        label->setPalette(palette);
        return label;
    };
    row->addWidget(icon(previewBarIcon));
    auto *text = new QLabel(
        L10n::pick(u"Preview · tap to expand", u"Esikatselu · laajenna napauttamalla"), bar);
    text->setObjectName(QStringLiteral("mobileEditorPreviewBarText"));
    text->setFont(tokens.app.text.bodyMedium.font());
    row->addWidget(text, 1);
    row->addWidget(icon(previewExpandIcon));
    // Comes after the labels so that it covers them, and a tap anywhere on the bar opens the large
    // preview.
    new TapCatcher(bar, [this] { openFullPreview(); });
    return bar;
}

} // namespace tavrolo::home_widget_add
