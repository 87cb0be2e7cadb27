#pragma once

#include "features/agent/analysis_panel.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace tavrolo::kit {
class TavroloIconButton;
}

// The pieces the activity day and sleep night pages build alike.
namespace tavrolo::activity_ui {

/// A section's title in the small title style, bold.
[[nodiscard]] QLabel *boldSectionHeading(const QString &text);

/// The bordered sparkles button of a wide page that opens and closes its AI analysis.
[[nodiscard]] kit::TavroloIconButton *analysisToggleButton(std::function<void()> toggle,
                                                           const QString &objectName);

/// A narrow page's "Ask Tavrolo AI" button on a row of its own, 12 px below what is above.
void addAskAnalysisRow(QVBoxLayout *body, std::function<void()> toggle, const QString &objectName);

/// The open analysis panel 12 px below what is above; nothing when no panel can be built.
void addOpenAnalysisPanel(QVBoxLayout *body,
                          runtime::ServiceRegistry &registry,
                          agent::AnalysisPanelOptions options,
                          QWidget *parent);

} // namespace tavrolo::activity_ui
