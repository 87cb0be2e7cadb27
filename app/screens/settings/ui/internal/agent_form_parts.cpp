/*
 * Builds the small labels and settings rows that a form is put together from, styled from the
 * theme current at the call. A choice row opens a picker when tapped: the tap starts a detached
 * coroutine that awaits the user's pick and then passes its index to the row's callback. An action
 * row runs its callback directly.
 */
#include "screens/settings/ui/internal/agent_form_parts.h"

#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPointer>

namespace tavrolo::settings_ui::internal {

namespace {

QCoro::Task<void> pickThenRun(QPointer<QWidget> context,
                              QString title,
                              QStringList labels,
                              std::function<void(int)> onPicked)
{
    // The picker works on positions, not texts, so equal labels stay distinct: with "A", "B", "A",
    // picking the last one reports 2.
    std::vector<int> indexes;
    for (int i = 0; i < labels.size(); ++i) {
        indexes.push_back(i);
    }
    const std::function<QString(const int &)> labelOf = [labels](const int &index) {
        return labels[index];
    };
    auto picking = kit::TavroloDialog::showPickerWithLabel<int>(
        context.data(), title, indexes, std::nullopt, labelOf);
    const std::optional<int> picked = co_await std::move(picking);
    // Nothing runs when the picker gave no choice, or when the context widget was destroyed while
    // it was open, since the callback may refer to that widget.
    if (context && picked) {
        onPicked(*picked);
    }
}

} // namespace

QLabel *smallText(const QString &text, const QColor &color, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    return kit::makeStyledLabel(text, tokens.app.text.bodySmall.withColor(color), parent);
}

QLabel *dimmedText(const QString &text, QWidget *parent)
{
    return smallText(text, kit::ThemeService::current().app.scheme.onSurfaceVariant, parent);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *label = kit::makeStyledLabel(text, tokens.app.text.labelMedium, parent, true);
    // In line with the captions the kit's dropdowns draw.
    label->setIndent(4);
    return label;
}

QWidget *sheetChoiceRow(SheetChoice choice, QWidget *parent)
{
    // The picker is tied to the parent, not to the row, so a pick still counts if the row alone is
    // replaced meanwhile. The parent must not be null, or the callback never runs. The labels are
    // asked for at each tap, so the list is as fresh as the function makes it.
    auto open = [parent,
                 sheetTitle = std::move(choice.sheetTitle),
                 labels = std::move(choice.labels),
                 onPicked = std::move(choice.onPicked)] {
        runtime::fireAndForget(pickThenRun(parent, sheetTitle, labels(), onPicked),
                               QStringLiteral("AI provider form choice"));
    };
    // Reads just the members of choice that were not moved into the tap handler above.
    auto *row = new kit::IosSettingsListTile({.title = choice.rowTitle,
                                              .onTap = std::move(open),
                                              .type = kit::IosSettingsListTileType::Navigation,
                                              .valueText = choice.value},
                                             parent);
    row->setObjectName(choice.objectName);
    return row;
}

QWidget *actionRow(const QString &title,
                   std::function<void()> onTap,
                   const QString &objectName,
                   QWidget *parent)
{
    auto *row = new kit::IosSettingsListTile(
        {.title = title, .onTap = std::move(onTap), .type = kit::IosSettingsListTileType::Action},
        parent);
    row->setObjectName(objectName);
    return row;
}

} // namespace tavrolo::settings_ui::internal
