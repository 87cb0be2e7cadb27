/*
 * Lays out a session's tags as wrapping chips, with an optional field for adding one at the end.
 * It holds no tag state of its own: removing and adding only call the given callbacks, and the
 * chips stay as built.
 */
#include "screens/training/details_view/session_tag_chips.h"

#include "screens/common_components/display_blocks/tag_input_field.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>

namespace tavrolo::training_details_view {

SessionTagChips::SessionTagChips(const std::vector<session_routes::TagModel> &tags,
                                 std::function<void(QString tagId)> onRemove,
                                 std::function<void(QString name)> onAddTag,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("session_tag_chips"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *chips = new kit::WrapRow(6, 6);
    for (const auto &tag : tags) {
        // The name the user or the assistant gave ("10 km"); the type code ("10_km") is the
        // catalogue's key, shown only for a tag without a name.
        auto *chip =
            new kit::TagChipSquared(tag.color, tag.displayName(), 1, [onRemove, id = tag.id] {
                // Every chip holds its own copy of the callback and its tag's id; without a
                // callback the click does nothing.
                if (onRemove) {
                    onRemove(id);
                }
            });
        chip->setObjectName(QStringLiteral("session_tag_chip"));
        chips->addWidget(chip);
    }
    // The chips take all the spare width, and adding them to the layout gives them this widget as
    // parent.
    row->addWidget(chips, 1);
    // Without an add action the field is left out.
    if (onAddTag) {
        auto *input = new display_blocks::TagInputField(
            {.onSubmit = std::move(onAddTag), .expandedWidth = 120, .icon = kit::icons::tag});
        row->addWidget(input, 0, Qt::AlignTop);
    }
}

} // namespace tavrolo::training_details_view
