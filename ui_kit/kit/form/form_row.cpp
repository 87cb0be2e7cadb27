/*
 * Lays a label, a main control and a trailing control out in one row and makes the row a tap
 * target. The constructor builds it all from the options, and the checkbox factory goes through
 * the same constructor, so both kinds of row share their layout, fill and tap handling. No pointer
 * to the parts is kept: the checkbox is searched for when asked.
 */
#include "ui_kit/kit/form/form_row.h"

#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/theme_tokens.h"
#include "ui_kit/kit/themed_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tavrolo::kit {

namespace {
constexpr int partGap = 12;
}

FormRow::FormRow(FormRowOptions options, QWidget *parent)
    : GroupedTapRow(parent)
{
    setObjectName(QStringLiteral("form-row"));
    setTapAction(std::move(options.onTap));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(options.padding);
    layout->setSpacing(0);
    if (options.label) {
        layout->addWidget(options.label, 1);
        layout->addSpacing(partGap);
    }
    if (options.trailing && options.child)
        layout->addSpacing(partGap);
    // Without a main control the stretch takes the free width, which keeps the trailing control at
    // the end.
    if (options.child)
        layout->addWidget(options.child, 1);
    else
        layout->addStretch(1);
    if (options.trailing) {
        layout->addSpacing(partGap);
        layout->addWidget(options.trailing);
    }
    new internal::LookFollower(this, [this] { update(); });
}

FormRow *FormRow::checkbox(const QString &label,
                           std::function<void(bool)> onChanged,
                           bool value,
                           const QString &key,
                           const QString &tooltip)
{
    auto *text = makeThemedLabel(
        label, [](const ThemeTokens &tokens) { return tokens.app.text.bodyMedium; }, nullptr, true);
    auto *box = new TavroloCheckbox(value, onChanged);
    box->setToolTip(tooltip);
    // The action holds the box by plain pointer: the row's layout makes the box a child of the
    // row.
    auto *row =
        new FormRow(FormRowOptions{.label = text, .trailing = box, .onTap = [onChanged, box] {
                                       if (onChanged)
                                           onChanged(!box->value());
                                   }});
    if (!key.isEmpty())
        row->setObjectName(key);
    return row;
}

TavroloCheckbox *FormRow::checkboxControl() const
{
    // The search goes through all descendants, so a checkbox nested in a caller's label or control
    // is found too.
    return findChild<TavroloCheckbox *>();
}

} // namespace tavrolo::kit
