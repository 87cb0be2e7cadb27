#pragma once

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"

#include <QString>

#include <optional>

namespace tavrolo::filter_editor {

/// The controller of note and markdown widgets: no query, only the widget's text.
class NoteWidgetController final : public widget_controllers::AbstractTavroloWidgetController
{
    Q_OBJECT

public:
    explicit NoteWidgetController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                  QObject *parent = nullptr);

    /// The text of the definition's content; none without content.
    runtime::Rx<std::optional<QString>> noteText{std::nullopt};

    void onInit() override;

protected:
    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override;
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;
};

} // namespace tavrolo::filter_editor
