/*
 * Shows a modal bottom sheet with one card per widget and turns a press on a card into that
 * widget's index. The cards know nothing of the caller: each finishes the overlay with its own
 * position, and the awaited value comes out of pickWidgetToAttach() as an optional number. That
 * number refers to the order of the list passed in, so the caller has to keep the same list until
 * the answer arrives.
 */
#include "screens/home/ui/attach_widget_sheet.h"

#include "ui_kit/kit/dialog/dialog_frames.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::home {

namespace {

constexpr int sheetMaxWidth = 640;

/// One widget of the sheet; a press closes the sheet with its index.
class AttachEntry final : public QWidget
{
public:
    AttachEntry(const widget_spec::TavroloWidgetSpecV2 &widget,
                bool attached,
                int index,
                QWidget *parent)
        : QWidget(parent)
        , m_index(index)
    {
        const auto &tokens = kit::ThemeService::current();
        // The id in the name lets a single card be looked up among its siblings.
        setObjectName(QStringLiteral("attach_widget_entry_") + widget.id());
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 14, 14, 14);
        row->setSpacing(12);
        auto *mark = new kit::IconGlyph(attached ? kit::icons::check : kit::icons::circle,
                                        attached ? tokens.app.scheme.primary
                                                 : tokens.app.scheme.onSurfaceVariant,
                                        18,
                                        this);
        // Gives the check mark a spoken equivalent; the plain circle stays unnamed.
        mark->setAccessibleName(attached ? QStringLiteral("Attached") : QString());
        row->addWidget(mark, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        // A widget without a title shows its id, so the card has a heading either way.
        texts->addWidget(
            kit::makeStyledLabel(widget.title().isEmpty() ? widget.id() : widget.title(),
                                 tokens.app.text.bodyMedium.withWeight(600),
                                 this,
                                 true));
        QColor faded = tokens.app.scheme.onSurface;
        faded.setAlphaF(0.65f);
        // The type is read through the attachment made from the widget, so the card shows the same
        // type an attachment would carry. Without a type the line is empty.
        texts->addWidget(kit::makeStyledLabel(
            agent_chat::WidgetAttachment::fromWidget(widget).widgetType.value_or(QString()),
            tokens.app.text.bodySmall.withColor(faded),
            this,
            true));
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps a thin outline centred on the rectangle's edge from being cut
        // off at the widget's border.
        kit::paintSurface(
            painter,
            QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
            {Qt::transparent, kit::ThemeService::current().app.scheme.outlineVariant, 16.0});
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press keeps it from travelling on to the widgets behind. A card already
        // marked as attached answers in the same way, so the caller may receive the index of such
        // a widget.
        event->accept();
        kit::OverlayHost::finish(this, m_index);
    }

private:
    int m_index;
};

} // namespace

QWidget *makeAttachWidgetSheetBody(const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets,
                                   const std::vector<agent_chat::WidgetAttachment> &attached)
{
    const auto &tokens = kit::ThemeService::current();
    // Created without a parent; whoever asks for the body has to place or delete it.
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("attach_widget_sheet"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(0);
    column->addWidget(kit::makeStyledLabel(QStringLiteral("Attach widget context"),
                                           tokens.app.text.titleMedium.withWeight(600),
                                           body));
    column->addSpacing(12);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (i > 0)
            column->addSpacing(10);
        // Matched by id, so two widgets with the same title are told apart.
        const bool isAttached = std::ranges::any_of(attached, [&](const auto &attachment) {
            return attachment.widgetId == widgets[i].id();
        });
        // Attached widgets are listed too and not skipped, which keeps a card's index equal to its
        // position in `widgets`.
        column->addWidget(new AttachEntry(widgets[i], isAttached, static_cast<int>(i), body));
    }
    return body;
}

// This is a plain function that returns another task, not a coroutine itself: the sheet is built
// and opened during the call, and both lists are read before it returns. `context` must have an
// overlay host, since the result of the lookup is used directly.
QCoro::Task<std::optional<int>>
pickWidgetToAttach(QWidget *context,
                   std::vector<widget_spec::TavroloWidgetSpecV2> widgets,
                   std::vector<agent_chat::WidgetAttachment> attached)
{
    namespace detail = kit::dialog_detail;
    auto *sheet = detail::makeBottomSheet(makeAttachWidgetSheetBody(widgets, attached), {});
    // Centred and at most 640 wide on wide windows.
    kit::SurfaceOptions options{
        detail::phoneBarrierColor(),
        true,
        {},
        detail::centredBottomPlacement(sheetMaxWidth, detail::fractionOfHeight(0.8))};
    auto outcome = kit::OverlayHost::of(context)->open(sheet, std::move(options));
    return detail::awaitValue<int>(std::move(outcome));
}

} // namespace tavrolo::home
