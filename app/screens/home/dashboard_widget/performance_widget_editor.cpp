/*
 * Draws the editor's controls from a separate state object and redraws them after each choice. A
 * control calls a choose method on the state, the state updates its spec and calls back, and the
 * callback first rebuilds the controls and then passes the new spec to the owner. The controls
 * hold no lasting data of their own: whatever must outlive a rebuild lives in the state.
 */
#include "screens/home/dashboard_widget/performance_widget_editor.h"

#include "screens/home/dashboard_widget/performance_widget_editor_state.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

using widget_spec::PerformanceWidgetMode;

constexpr int editorMaxWidth = 500;
constexpr int sportWidth = 160;

// Adding the control to the column makes it a child of the box, so both are deleted together with
// the content that holds them.
QWidget *labelled(const QString &label, QWidget *control)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *caption = new QLabel(label);
    caption->setContentsMargins(8, 0, 0, 0);
    caption->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 500;"));
    column->addWidget(caption);
    column->addWidget(control, 0, Qt::AlignLeft);
    return box;
}

// Callers name T explicitly, since it cannot be deduced from a braced segment list or from a
// lambda passed as a std::function.
template<typename T>
QWidget *segmented(std::vector<kit::TavroloSegment<T>> segments,
                   T value,
                   std::function<void(const T &)> onChanged,
                   const QString &name)
{
    auto *control = new kit::TavroloSegmentedControl<T>(
        {.segments = std::move(segments), .value = value, .onChanged = std::move(onChanged)});
    control->setObjectName(name);
    return control;
}

} // namespace

PerformanceWidgetEditor::PerformanceWidgetEditor(widget_spec::TavroloWidgetSpecV2 spec,
                                                 SpecChanged onChanged,
                                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("performance-widget-editor"));
    setMaximumWidth(editorMaxWidth);
    // The callback is stored inside the state, so it holds a guarded pointer that turns null once
    // the editor is destroyed.
    QPointer<PerformanceWidgetEditor> self(this);
    m_state = std::make_unique<PerformanceWidgetEditorState>(
        std::move(spec),
        [self, onChanged = std::move(onChanged)](const widget_spec::TavroloWidgetSpecV2 &next) {
            if (self) {
                self->rebuild();
            }
            if (onChanged) {
                onChanged(next);
            }
        });
    (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

PerformanceWidgetEditor::~PerformanceWidgetEditor() = default;

// Replaces the whole control column instead of updating single controls, because a mode change
// adds or removes the view, sport and unit rows. The first call comes from the constructor, when
// there is no old content to retire.
void PerformanceWidgetEditor::rebuild()
{
    if (m_content) {
        // Deleted later: the choice comes from one of its controls.
        m_content->hide();
        // The old column stays in the layout until the event loop deletes it; being hidden, it
        // takes up no room beside the new one.
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The lambdas below keep this reference. It stays valid across rebuilds because only the
    // content is replaced, never the state object.
    PerformanceWidgetEditorState &state = *m_state;
    const auto &presentation = state.presentation();
    column->addWidget(
        labelled(QStringLiteral("Mode"),
                 segmented<PerformanceWidgetMode>(
                     {{PerformanceWidgetMode::Load, QStringLiteral("Load")},
                      {PerformanceWidgetMode::Power, QStringLiteral("Power")}},
                     presentation.mode,
                     [&state](const PerformanceWidgetMode &mode) { state.chooseMode(mode); },
                     QStringLiteral("performance-editor-mode"))));
    if (state.showsPowerControls()) {
        column->addWidget(
            labelled(QStringLiteral("View"),
                     segmented<bool>(
                         {{false, QStringLiteral("Curve")}, {true, QStringLiteral("Rankings")}},
                         presentation.showRankings,
                         [&state](const bool &rankings) { state.chooseShowRankings(rankings); },
                         QStringLiteral("performance-editor-view"))));
        std::vector<QString> sports;
        for (const char16_t *sport : performanceEditorSports) {
            sports.push_back(QString::fromUtf16(sport));
        }
        // The value is the shown sport, not the stored one, so it always matches an item. A stored
        // sport that is not in the list appears as "Auto" and stays stored until the user picks
        // another.
        auto *sport = new kit::TavroloDropdownButton<QString>(
            {.value = state.shownSport(),
             .onChanged = [&state](const QString &chosen) { state.chooseSport(chosen); },
             .items = std::move(sports),
             .itemLabel = &performanceSportLabel,
             .look = {.placeholder = QStringLiteral("Select sport"),
                      .label = QStringLiteral("Sport"),
                      .width = sportWidth}});
        sport->setObjectName(QStringLiteral("performance-editor-sport"));
        column->addWidget(sport, 0, Qt::AlignLeft);
        column->addWidget(
            labelled(QStringLiteral("Unit"),
                     segmented<bool>(
                         {{false, QStringLiteral("W")}, {true, QStringLiteral("W/kg")}},
                         presentation.useWattsPerKg,
                         [&state](const bool &perKg) { state.chooseWattsPerKg(perKg); },
                         QStringLiteral("performance-editor-unit"))));
    }
    // The stretch takes the spare height, so the rows stay at the top when only the mode row is
    // present.
    column->addStretch();
    layout()->addWidget(m_content);
}

} // namespace tavrolo::home
