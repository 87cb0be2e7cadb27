#pragma once

#include "screens/home/widget_add/preview_controllers.h"

#include <QObject>

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"
#endif

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::platform {
class Clipboard;
}

namespace tavrolo::home_widget_add {

/// What the caller gives the editor, fixed for its life.
struct AddEditWidgetInputs
{
    /// The widget to edit; none adds a new one.
    std::optional<widget_spec::TavroloWidgetSpecV2> initialWidget{};
    /// Receives the finished widget; the caller stores it and closes the editor.
    std::function<void(widget_spec::TavroloWidgetSpecV2)> onSave{};
    /// The close button of the framed form.
    std::function<void()> onCancel{};
    std::optional<int> laneIndex{};
    std::optional<int> sectionIndex{};
    /// The framed dialog (its own header and "Save") rather than the pushed page.
    bool isDialog = true;
};

/// What the editor runs on; empty entries take the application's.
struct AddEditWidgetServices
{
    runtime::ServiceRegistry *registry = nullptr;
    std::shared_ptr<runtime::Clock> clock{};
    PreviewControllerFactory controllerFactory{};
    std::shared_ptr<platform::Clipboard> clipboard{};
    std::function<QString()> newId{};
};

enum class EditorTab { Manual, AiChat };

/// The state of one open add or edit widget editor: the edited widget definition (its id is
/// the tag of the preview's controllers), the title holder, the tab, the preview highlight
/// and the debounced fetch of the preview. Its views are thin and rebuild from it.
class AddEditWidgetController final : public QObject
{
    Q_OBJECT

public:
    static constexpr int refetchDelayMs = 200;
    static constexpr int highlightMs = 3000;

    AddEditWidgetController(AddEditWidgetInputs inputs,
                            AddEditWidgetServices services = {},
                            QObject *parent = nullptr);
    ~AddEditWidgetController() override;

    runtime::Rx<widget_spec::TavroloWidgetSpecV2> currentWidget;
    runtime::Rx<widget_spec::WidgetView> selectedView;
    /// The title holder: follows every change of the definition, read at save.
    runtime::Rx<QString> title;
    runtime::Rx<EditorTab> editorTab{EditorTab::Manual};
    runtime::Rx<bool> showHighlight{false};
    runtime::Rx<bool> isAiChatCollapsed{false};

    [[nodiscard]] bool isAdding() const { return m_isAdding; }

    [[nodiscard]] bool isDialog() const { return m_inputs.isDialog; }

    /// The lane and section the caller placed the widget in, where given.
    [[nodiscard]] std::optional<int> laneIndex() const { return m_inputs.laneIndex; }

    [[nodiscard]] std::optional<int> sectionIndex() const { return m_inputs.sectionIndex; }

    /// The tag the preview's controllers live under.
    [[nodiscard]] const QString &previewTag() const { return m_tag; }

    [[nodiscard]] PreviewControllers &previewControllers() { return m_controllers; }

    [[nodiscard]] runtime::ServiceRegistry &registry() const;

    /// A change from an editor: shown at once, fetched 200 ms after the last of a burst.
    void onWidgetChanged(const widget_spec::TavroloWidgetSpecV2 &spec);

    /// A fresh widget of view with the current id, title, kind, layout and time range.
    void handleTypeChanged(widget_spec::WidgetView view);

    /// Takes a whole new definition under the current id; a new view resizes to its defaults
    /// and replaces the preview's controllers.
    void transitionToWidget(widget_spec::TavroloWidgetSpecV2 spec);

    /// Hands the finished widget, under its own id, to the caller.
    void handleSave();

    /// The widget as two-space JSON under its own id, put on the clipboard.
    QString copyCurrentWidgetJson();

    /// A widget map from the JSON import: taken under the current id and highlighted. Returns
    /// the error text of a map that is no widget, changing nothing.
    std::optional<QString> importWidgetMap(const nlohmann::ordered_json &map);

    /// Highlights the preview for 3 s; each call restarts the animation.
    void triggerHighlight();

    void setEditorTab(EditorTab tab) { editorTab.set(tab); }

    void cancel();

    /// The editor is gone: no fetch or highlight runs any more, and the preview's controllers
    /// are removed once the current event is done.
    void close();

    [[nodiscard]] bool isClosed() const { return m_closed; }

    /// The definition the caller would get now, under its own id.
    [[nodiscard]] widget_spec::TavroloWidgetSpecV2 widgetForCaller() const;

signals:
    /// The highlight animation starts again from 0.
    void highlightRestarted();

private:
    void cancelRefetch();

    AddEditWidgetInputs m_inputs;
    AddEditWidgetServices m_services;
    PreviewControllers m_controllers;
    bool m_isAdding;
    QString m_tag;
    bool m_saved = false;
    bool m_closed = false;
    std::optional<int> m_refetchTimer;
    std::vector<int> m_highlightTimers;
};

} // namespace tavrolo::home_widget_add
