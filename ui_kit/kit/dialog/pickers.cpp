#include "logging/log_manager.h"
#include "ui_kit/kit/dialog/dialog_frames.h"
#include "ui_kit/kit/dialog/dialog_rules.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::kit {

namespace {
/// One row of a picker: its content, a check mark when selected; a press picks it.
class PickerRow final : public QWidget
{
public:
    PickerRow(QWidget *content, int index, bool selected, bool checkLeading, QWidget *parent)
        : QWidget(parent)
        , m_index(index)
        , m_selected(selected)
        , m_checkLeading(checkLeading)
    {
        setObjectName(QStringLiteral("picker-row-%1").arg(index));
        setProperty("selected", selected);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(44);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(checkLeading ? 56 : 16, 4, checkLeading ? 16 : 48, 4);
        layout->addWidget(content, 1);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        if (!m_selected)
            return;
        QPainter painter(this);
        const QColor primary = ThemeService::current().app.scheme.primary;
        if (!m_checkLeading) {
            QColor fill = primary;
            fill.setAlphaF(0.1);
            painter.fillRect(rect(), fill);
        }
        const QRectF box =
            m_checkLeading ? QRectF(16, 0, 24, height()) : QRectF(width() - 40, 0, 24, height());
        paintIcon(painter, icons::check, box, 18, primary);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            OverlayHost::finish(this, m_index);
    }

private:
    int m_index;
    bool m_selected;
    bool m_checkLeading;
};

QScrollArea *makeRowList(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("picker-list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                         " { background: transparent; }"));
    auto *rows = new QWidget(scroll);
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scroll->setWidget(rows);
    return scroll;
}

void addRow(QScrollArea *list, PickerRow *row)
{
    list->widget()->layout()->addWidget(row);
}

QLineEdit *makeNumberField(const NumberPickerRange &range, QWidget *parent)
{
    auto *field = new QLineEdit(QString::number(range.initial), parent);
    field->setObjectName(QStringLiteral("picker-number-field"));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    const auto &app = ThemeService::current().app;
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px;"
                                        " padding: 10px 12px; font-size: 15px; color: %2;"
                                        " background: transparent; }")
                             .arg(app.scheme.outline.name(QColor::HexArgb),
                                  app.scheme.onSurface.name(QColor::HexArgb)));
    return field;
}
} // namespace

namespace dialog_detail {

std::shared_ptr<SurfaceOutcome> openListPicker(QWidget *context,
                                               const QString &title,
                                               std::vector<QWidget *> rows,
                                               std::optional<int> selected)
{
    const auto &app = ThemeService::current().app;
    auto *dialog = new SurfaceCard({raisedSurfaceColor(), Qt::transparent, 28.0, false});
    dialog->setObjectName(QStringLiteral("picker-dialog"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 24, 0, 12);
    column->setSpacing(16);
    auto *titleLabel = makeStyledLabel(title, app.text.titleLarge, dialog);
    titleLabel->setContentsMargins(24, 0, 24, 0);
    column->addWidget(titleLabel);
    auto *list = makeRowList(dialog);
    list->setFixedHeight(200);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int index = static_cast<int>(i);
        addRow(list, new PickerRow(rows[i], index, selected == index, true, list->widget()));
    }
    static_cast<QVBoxLayout *>(list->widget()->layout())->addStretch(1);
    column->addWidget(list);
    auto *actions = makeActionRow(
        {{QStringLiteral("Cancel"), {}, TavroloDialogActionStyle::Cancel}}, true, 8, dialog);
    actions->setContentsMargins(8, 0, 16, 0);
    column->addWidget(actions);
    return OverlayHost::of(context)->open(
        dialog, {phoneBarrierColor(), true, {}, centredPlacement(320, fixedLimit(560))});
}

std::shared_ptr<SurfaceOutcome> openLabelPicker(QWidget *context,
                                                const QString &title,
                                                const QStringList &labels,
                                                std::optional<int> selected)
{
    const auto &app = ThemeService::current().app;
    auto *list = makeRowList(nullptr);
    for (int i = 0; i < labels.size(); ++i) {
        auto *label = makeStyledLabel(labels[i], app.text.bodyMedium, nullptr, true);
        addRow(list, new PickerRow(label, i, selected == i, false, list->widget()));
    }
    // The list asks for all its rows; the sheet's 60 % limit makes it scroll.
    list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    list->setMinimumHeight(44);
    auto *sheet = makeBottomSheet(list, title);
    sheet->setObjectName(QStringLiteral("picker-sheet"));
    return OverlayHost::of(context)->open(
        sheet, {phoneBarrierColor(), true, {}, bottomPlacement(fractionOfHeight(0.6))});
}

std::shared_ptr<SurfaceOutcome> openNumberPicker(QWidget *context,
                                                 int initial,
                                                 int minimum,
                                                 int maximum,
                                                 const QString &title,
                                                 const QString &suffix)
{
    const auto range = numberPickerRange(initial, minimum, maximum);
    if (range.swapped)
        logging::getLogger().warning(
            QStringLiteral("[kit] Number picker minimum %1 above its maximum %2; bounds swapped")
                .arg(minimum)
                .arg(maximum));
    const auto &app = ThemeService::current().app;
    auto *dialog = new SurfaceCard({raisedSurfaceColor(), Qt::transparent, 28.0, false});
    dialog->setObjectName(QStringLiteral("picker-number"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 12);
    column->setSpacing(8);
    column->addWidget(makeStyledLabel(title, app.text.titleLarge, dialog));
    column->addSpacing(8);
    auto *label = makeStyledLabel(numberPickerLabel(suffix), app.text.labelMedium, dialog);
    label->setObjectName(QStringLiteral("picker-number-label"));
    column->addWidget(label);
    auto *field = makeNumberField(range, dialog);
    column->addWidget(field);
    column->addWidget(makeStyledLabel(numberPickerHint(range), app.text.bodySmall, dialog));
    column->addSpacing(12);
    auto *actions = new QWidget(dialog);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    auto *cancel = makePhoneTextButton(
        QStringLiteral("Cancel"), false, [dialog] { OverlayHost::finish(dialog); }, actions);
    cancel->setObjectName(QStringLiteral("dialog-cancel"));
    auto *done = makePhoneTextButton(
        QStringLiteral("Done"),
        false,
        [dialog, field, range] {
            // Text that is no number within the range leaves the dialog open, without a word.
            if (const auto value = acceptedNumber(field->text(), range))
                OverlayHost::finish(dialog, *value);
        },
        actions);
    done->setObjectName(QStringLiteral("dialog-confirm"));
    row->addWidget(cancel);
    row->addWidget(done);
    column->addWidget(actions);
    return OverlayHost::of(context)->open(
        dialog, {phoneBarrierColor(), true, {}, centredPlacement(320, fixedLimit(400))});
}

} // namespace dialog_detail

QCoro::Task<std::optional<int>> TavroloDialog::showNumberPicker(QWidget *context,
                                                                int initial,
                                                                int minimum,
                                                                int maximum,
                                                                const QString &title,
                                                                const QString &suffix)
{
    return dialog_detail::awaitValue<int>(
        dialog_detail::openNumberPicker(context, initial, minimum, maximum, title, suffix));
}

} // namespace tavrolo::kit
