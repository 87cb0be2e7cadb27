/*
 * Builds the editor column for a session-map definition and keeps the two holders of that
 * definition in step. The edit controller carries filters, time range and colouring mode, the
 * header state carries the header rows. A change made through one is handed to the other before
 * the outer callback gets it, so neither goes on from an outdated copy. The rows are drawn from
 * the controller's state by rebuild(), which runs at construction, when setSpec() finds a new edit
 * state, and when a picked colouring mode is accepted.
 */
#include "screens/training/map/multi_session_map_edit_view.h"

#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "screens/common_components/query_widgets/calendar/calendar_editor_sections.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::training_map {

namespace editor = query_widgets::calendar_editor;

namespace {

constexpr int markSize = 18;

/// The current mode's check in the primary colour, or an 18-pixel blank.
class ModeMark final : public QWidget
{
public:
    explicit ModeMark(bool current)
        : m_current(current)
    {
        // Both states take the same space, so the row does not shift when the check moves to
        // another mode.
        setFixedSize(markSize, markSize);
        // Only the current mode's mark has a name, so a lookup by that name finds the selected
        // row's mark.
        setObjectName(current ? QStringLiteral("currentColoringMode") : QString());
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        if (!m_current)
            return;
        QPainter painter(this);
        kit::paintIcon(painter,
                       kit::icons::check,
                       QRectF(rect()),
                       markSize,
                       kit::ThemeService::current().kit.colors.primary);
    }

private:
    bool m_current;
};

} // namespace

MultiSessionMapEditView::MultiSessionMapEditView(widget_spec::TavroloWidgetSpecV2 spec,
                                                 SpecChanged onChanged,
                                                 runtime::ServiceRegistry &registry,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("multiSessionMapEditView"));
    // Becomes null once the view is destroyed. A callback that runs after that skips the view's
    // members but still reports to onChanged.
    const QPointer<MultiSessionMapEditView> self(this);
    m_editor = std::make_unique<MultiSessionMapEditController>(
        spec, [self, onChanged](const widget_spec::TavroloWidgetSpecV2 &next) {
            if (self)
                self->m_header->setSpec(next);
            if (onChanged)
                onChanged(next);
        });
    // Each of the two callbacks dereferences the other holder, so both must exist before a change
    // is reported. rebuild() reads both and the column, which is why it comes last.
    m_header = std::make_unique<filter_editor::WidgetHeaderEditorState>(
        spec, [self, onChanged](const widget_spec::TavroloWidgetSpecV2 &next) {
            if (self)
                self->m_editor->keepSpec(next);
            if (onChanged)
                onChanged(next);
        });
    m_column = editor::scrollingColumn(this);
    rebuild();
}

MultiSessionMapEditView::~MultiSessionMapEditView() = default;

void MultiSessionMapEditView::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // Compares the old definition with the new one, so it has to run before either holder takes
    // the new one. Without a resulting state the rows stay as they are.
    const auto state = editStateAfterSpecChange(m_editor->spec(), spec, m_registry);
    m_header->setSpec(spec);
    m_editor->setSpec(std::move(spec), state);
    if (state)
        rebuild();
}

void MultiSessionMapEditView::rebuild()
{
    // Without this, a second run would append another full set of rows below the first.
    kit::discardLayoutItems(m_column);
    editor::addHeaderRows(m_column, m_header.get());
    const QPointer<MultiSessionMapEditView> self(this);
    m_column->addWidget(editor::filtersSection(
        m_editor->state().filters, [self](const std::vector<widget_spec::TavroloFilter> &filters) {
            if (self)
                self->m_editor->setFilters(filters);
        }));
    m_column->addWidget(editor::section(
        QStringLiteral("Time Range"),
        {editor::controlRow(new kit::TavroloWidgetTimeRangePickerWithSettings(
            m_editor->state().timeRange, [self](const widget_spec::TavroloTimeRange &range) {
                if (self)
                    self->m_editor->setTimeRange(range);
            }))}));
    std::vector<QWidget *> modes;
    for (const widget_spec::MapColoringMode mode : editorColoringModes)
        modes.push_back(coloringModeRow(mode));
    m_column->addWidget(editor::section(QStringLiteral("Color routes by"), std::move(modes)));
    m_column->addStretch(1);
}

QWidget *MultiSessionMapEditView::coloringModeRow(widget_spec::MapColoringMode mode)
{
    auto *label = new QLabel(coloringModeRowText(mode));
    // Keeps QLabel from detecting and rendering markup in the text.
    label->setTextFormat(Qt::PlainText);
    const QPointer<MultiSessionMapEditView> self(this);
    auto *row = new kit::FormRow(
        {.label = label,
         .trailing = new ModeMark(m_editor->state().mapOptions.coloringMode == mode),
         .onTap = [self, mode] {
             // The rows are replaced after the tap that runs in one of them.
             QMetaObject::invokeMethod(
                 self,
                 [self, mode] {
                     // A false result leaves the rows alone. A rebuild is what moves the check,
                     // because a ModeMark fixes its state at construction.
                     if (self && self->m_editor->pickColoringMode(mode))
                         self->rebuild();
                 },
                 Qt::QueuedConnection);
         }});
    row->setObjectName(QStringLiteral("coloringMode_%1").arg(coloringModeRowText(mode)));
    return row;
}

} // namespace tavrolo::training_map
