/*
 * Publishes the text of a widget definition and fetches no data: applyDefinition copies the text
 * into noteText, while runFetch completes at once because there is nothing to load.
 */
#include "screens/common_components/filter_editor/note_widget_controller.h"

namespace tavrolo::filter_editor {

NoteWidgetController::NoteWidgetController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                           QObject *parent)
    : AbstractTavroloWidgetController(std::move(initialSpec), parent)
{}

void NoteWidgetController::onInit()
{
    AbstractTavroloWidgetController::onInit();
    scheduleFirstUpdate(FirstUpdate::Microtask);
}

void NoteWidgetController::applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec)
{
    const auto &content = newSpec.content();
    // Content with an empty text still gives a value; only a definition without content resets
    // noteText to none.
    noteText.set(content ? std::optional<QString>(content->text) : std::nullopt);
}

QCoro::Task<void> NoteWidgetController::runFetch(widget_controllers::FetchOptions)
{
    co_return;
}

} // namespace tavrolo::filter_editor
