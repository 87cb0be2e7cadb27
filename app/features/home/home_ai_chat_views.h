#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/home/ai_chat_overlay_layout.h"
#include "features/home/ai_widget_chat_controllers.h"

#include <QColor>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::home {

/// What the home page asks of the assistant's widget-generation chat for one lane section.
struct AiWidgetCreatorRequest
{
    /// "lane_<lane>_section_<section>".
    QString key;
    int laneIndex = 0;
    int sectionIndex = 0;
    /// Shown as the creator overlay instead of in the page; the view then answers null.
    bool showInDialog = false;
    /// The order the new widget takes in its section.
    int nextOrder = 0;
    /// Places, adds and saves the generated widget; the chat waits for it.
    std::function<QCoro::Task<void>(widget_spec::TavroloWidgetSpecV2)> onWidgetGenerated{};
    /// Enters edit mode; answers true.
    std::function<bool()> onEnterEditMode{};
    bool useBorderlessStyle = false;
    std::optional<QColor> inputContainerColor{};
    std::optional<QColor> inputBorderColor{};
    std::optional<double> trailingOverlayWidth{};
    bool applyInputSafeArea = true;
    bool showIntegrationsChipWhenEmpty = false;
    std::optional<std::vector<QString>> integrationsChipOverride{};
    std::function<void()> onIntegrationsChipPressedWhenEmpty{};
};

/// The assistant's small widget chats that the home page shows, registered by their module;
/// until then the page shows an empty place where the creator would stand and opens no copy
/// chat.
struct HomeAiChatViews
{
    /// The generation chat for a section, made in parent; shown as an overlay over parent's
    /// window instead (answering null) when the request asks for a dialog.
    std::function<QWidget *(QWidget *parent, AiWidgetCreatorRequest request)> widgetCreator{};
    /// Shows the copy chat of the inputs over the window of context, beside anchor when given.
    std::function<void(QWidget *context,
                       CopyWithAdditionsChatController::Inputs inputs,
                       std::optional<AnchorDistances> anchor)>
        showCopyChat{};
};

} // namespace tavrolo::home
