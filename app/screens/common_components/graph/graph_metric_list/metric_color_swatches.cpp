/*
 * Builds a wrapping row of round colour swatches and runs the colour picker dialog for other
 * colours. The row is laid out once, in the constructor, and reports clicks through copies of the
 * callbacks in its options. The dialog runs as a coroutine with two presentations, a native one
 * with its own buttons and a desktop one with dialog actions. Both write the picked colour into
 * one shared value, which is read after the dialog has ended and only if it was saved.
 */
#include "screens/common_components/graph/graph_metric_list/metric_color_swatches.h"

#include "runtime/tasks.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "screens/common_components/graph/graph_metric_list/metric_sheet_rules.h"
#include "ui_kit/kit/choice/hsv_color_picker.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace tavrolo::graph {
namespace {

constexpr kit::Icon moreColorsIcon = kit::icons::plus;

/// One 40-pixel swatch: a 30-pixel colour disc, or the "more" disc with its icon.
class Swatch final : public QAbstractButton
{
public:
    // An empty colour makes this the "more" disc. It is then not checkable, so it can't carry the
    // selection ring.
    Swatch(std::optional<ArgbColor> color, bool selected, QWidget *parent)
        : QAbstractButton(parent)
        , m_color(color)
    {
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        setCheckable(color.has_value());
        // Has to follow setCheckable, because Qt ignores setChecked on a button that is not
        // checkable.
        setChecked(selected);
    }

    [[nodiscard]] QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::AppTheme &app = kit::ThemeService::current().app;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The disc spans 5 to 35 in the 40-pixel square, which leaves a 5-pixel band around it for
        // the selection ring.
        const QRectF disc(5, 5, 30, 30);
        if (!m_color) {
            QColor border = app.scheme.onSurface;
            border.setAlphaF(0.3F);
            painter.setPen(QPen(border, 1));
            painter.setBrush(Qt::NoBrush);
            // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the outline
            // inside the disc's bounds.
            painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
            QColor icon = app.scheme.onSurface;
            icon.setAlphaF(0.7F);
            kit::paintIcon(painter, moreColorsIcon, disc, 16, icon);
            // The "more" disc must stop here, since the code below dereferences m_color.
            return;
        }
        if (isChecked()) {
            painter.setPen(QPen(app.scheme.onSurface, 2));
            painter.setBrush(Qt::NoBrush);
            // With the 1-pixel inset the 2-pixel pen covers pixels 0 to 2 from the edge. It isn't
            // clipped by the widget, and a 3-pixel gap remains before the disc at 5.
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(m_color->argb));
        painter.drawEllipse(disc);
    }

private:
    std::optional<ArgbColor> m_color;
};

} // namespace

MetricColorSwatches::MetricColorSwatches(MetricColorSwatchesOptions options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("metricColorSwatches"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new kit::WrapRow(6, 6, this);
    layout->addWidget(row);
    for (const ArgbColor color : options.colors) {
        // The comparison leaves alpha out, so a selected 0x80EF4444 puts the ring on the
        // 0xFFEF4444 swatch.
        auto *swatch = new Swatch(color, sameColor(color, options.selected), row);
        swatch->setObjectName(QStringLiteral("colorSwatch"));
        swatch->setAccessibleName(QColor::fromRgba(color.argb).name());
        // The callback and the colour are captured by value because `options` is gone once the
        // constructor returns. An empty callback turns the click into a no-op.
        connect(swatch, &QAbstractButton::clicked, this, [onSelected = options.onSelected, color] {
            if (onSelected)
                onSelected(color);
        });
        row->addWidget(swatch);
    }
    auto *more = new Swatch(std::nullopt, false, row);
    more->setObjectName(QStringLiteral("moreColorsSwatch"));
    more->setAccessibleName(options.moreLabel);
    more->setToolTip(options.moreLabel);
    connect(more, &QAbstractButton::clicked, this, [onMore = options.onMore] {
        if (onMore)
            onMore();
    });
    row->addWidget(more);
}

void MetricColorSwatches::tap(int index)
{
    // The search is recursive because the buttons are children of the inner row, not of this
    // widget. They come in creation order, so with six colours indexes 0 to 5 are colours and 6 is
    // "more". An index outside the list, negative ones included, is ignored.
    const auto swatches = findChildren<QAbstractButton *>();
    if (index >= 0 && index < swatches.size())
        swatches[index]->click();
}

namespace {

/// The phone form's content: the picker, then "Cancel" and "Save" sharing the width.
QWidget *makeNativeContent(ArgbColor current, std::shared_ptr<ArgbColor> pending)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("moreColorsContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Each change passes through ensureColorNotTransparent before it is stored. The value is
    // shared with the waiting coroutine, so it stays readable after this widget is destroyed.
    column->addWidget(new kit::HsvColorPicker({.initial = current,
                                               .showAlpha = true,
                                               .onChanged =
                                                   [pending](ArgbColor picked) {
                                                       *pending = ensureColorNotTransparent(picked);
                                                   }}),
                      0,
                      Qt::AlignHCenter);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    // The button handlers hold a guarded pointer, so a press that arrives after the content is
    // gone does nothing.
    const QPointer<QWidget> self(content);
    auto *cancel = new kit::TavroloOutlinedButton(sheet_texts::cancel(), [self] {
        if (self)
            kit::OverlayHost::finish(self, false);
    });
    cancel->setObjectName(QStringLiteral("dialog-cancel"));
    auto *save = new kit::TavroloButton(sheet_texts::save(),
                                        {.onPressed =
                                             [self] {
                                                 if (self)
                                                     kit::OverlayHost::finish(self, true);
                                             },
                                         .icon = kit::icons::check,
                                         .shrinkWrap = false});
    save->setObjectName(QStringLiteral("dialog-confirm"));
    actions->addWidget(cancel, 1);
    actions->addWidget(save, 1);
    column->addLayout(actions);
    return content;
}

// Shows the dialog, waits for its answer and then reports the colour. The context is held as a
// QPointer, so it reads as null if the widget dies before it is used.
QCoro::Task<void>
runMoreColors(QPointer<QWidget> context, ArgbColor current, std::function<void(ArgbColor)> onPick)
{
    // Starts at the current colour, so saving without touching the picker reports that same
    // colour.
    auto pending = std::make_shared<ArgbColor>(current);
    std::optional<bool> saved;
    if (kit::TavroloDialog::useNativePresentation(context)) {
        const kit::SurfaceBuilder builder = [current, pending] {
            return makeNativeContent(current, pending);
        };
        saved = co_await kit::TavroloDialog::showBuilder<bool>(
            context, builder, sheet_texts::moreColors());
    } else {
        auto *picker = new kit::HsvColorPicker(
            {.initial = current, .showAlpha = true, .onChanged = [pending](ArgbColor picked) {
                 *pending = ensureColorNotTransparent(picked);
             }});
        picker->setObjectName(QStringLiteral("moreColorsPicker"));
        kit::TavroloDialogOptions<bool> options;
        options.title = sheet_texts::moreColors();
        options.actions = std::vector<kit::TavroloDialogAction<bool>>{
            {sheet_texts::cancel(), false, kit::TavroloDialogActionStyle::Cancel},
            {sheet_texts::save(), true, kit::TavroloDialogActionStyle::Primary}};
        options.maxWidth = 800;
        saved = co_await kit::TavroloDialog::show<bool>(context, picker, options);
    }
    // A dialog that ends without an answer leaves `saved` empty, which counts as "Cancel".
    if (saved.value_or(false) && onPick)
        onPick(*pending);
}

} // namespace

void pickMoreColors(QWidget *context, ArgbColor current, std::function<void(ArgbColor)> onPick)
{
    // onPick moves into the coroutine and may run long after this call, so whatever it captures
    // must still be valid when the dialog ends.
    runtime::fireAndForget(runMoreColors(context, current, std::move(onPick)),
                           QStringLiteral("more colors"));
}

} // namespace tavrolo::graph
