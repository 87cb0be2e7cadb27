/*
 * Asks for a new dashboard name in a dialog and hands it to the caller if it is a real change. The
 * text field writes edits into a shared string; once the dialog has answered true, show reads that
 * string and passes it through renamedDashboardName, which decides whether there is anything to
 * rename.
 */
#include "screens/dashboard/ui/dashboard_rename_dialog.h"

#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QVBoxLayout>

#include <memory>

namespace tavrolo::dashboard {

namespace {

constexpr int contentWidth = 440;

/// The name field; `latest` follows the user's edits, so the answer outlives the closed dialog.
QWidget *nameContent(const QString &currentName, const std::shared_ptr<QString> &latest)
{
    auto *content = new QWidget;
    content->setFixedWidth(contentWidth);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *field = new kit::TavroloDenseTextField(
        {.field = {.text = currentName,
                   .label = QStringLiteral("Dashboard Name"),
                   .autofocus = false,
                   .onChanged = [latest](const QString &text) { *latest = text; }},
         .variant = kit::TavroloFieldVariant::Outline},
        content);
    field->editor()->setObjectName(QStringLiteral("dashboard-name-field"));
    layout->addWidget(field);
    return content;
}

} // namespace

std::optional<QString> renamedDashboardName(const QString &currentName, const QString &enteredText)
{
    // " Sales " becomes "Sales"; with "Sales" as the current name the result is none, so adding
    // spaces alone is no rename.
    const QString trimmed = enteredText.trimmed();
    if (trimmed.isEmpty() || trimmed == currentName) {
        return std::nullopt;
    }
    return trimmed;
}

// currentName is taken by value because the coroutine still reads it after the dialog closes, when
// a caller's string may be gone.
QCoro::Task<void> DashboardRenameDialog::show(QWidget *context,
                                              QString currentName,
                                              std::function<void(const QString &)> onRename)
{
    // Starts as the current name, because onChanged fills it only on an edit.
    const auto latest = std::make_shared<QString>(currentName);
    kit::TavroloDialogOptions<bool> options{
        .title = QStringLiteral("Rename Dashboard"),
        .actions = std::vector<kit::TavroloDialogAction<bool>>{
            {QStringLiteral("Cancel"), false, kit::TavroloDialogActionStyle::Cancel},
            {QStringLiteral("Rename"), true, kit::TavroloDialogActionStyle::Primary}}};
    auto task = kit::TavroloDialog::show<bool>(context, nameContent(currentName, latest), options);
    const std::optional<bool> answer = co_await std::move(task);
    // Cancel answers false and an empty optional holds no answer; both end here.
    if (answer != true) {
        co_return;
    }
    if (const auto name = renamedDashboardName(currentName, *latest)) {
        onRename(*name);
    }
}

} // namespace tavrolo::dashboard
