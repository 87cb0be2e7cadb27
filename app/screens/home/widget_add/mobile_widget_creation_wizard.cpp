/*
 * Builds the phone wizard's steps: step 0 lists the widget views, and the later steps show a
 * preview above the fields of the chosen view. A change of step goes through goTo() and a change
 * of view through the editor's selectedView signal; both end in rebuild(), which makes the header,
 * content and button anew and hands them to the frame. What the user enters flows straight to the
 * editor and is read back from there at the next build. Only the step number and the step the dots
 * last showed survive a rebuild here, so anything else kept in a step's views is lost with them.
 */
#include "screens/home/widget_add/mobile_widget_creation_wizard.h"

#include "l10n/l10n.h"
#include "screens/common_components/graph/graph_editor/graph_editor_rules.h"
#include "screens/home/widget_add/add_edit_widget_controller.h"
#include "screens/home/widget_add/mobile_widget_editor_frame.h"
#include "screens/home/widget_add/widget_manual_edit_section.h"
#include "screens/home/widget_add/widget_preview.h"
#include "screens/home/widget_add/widget_type_catalog.h"
#include "screens/home/widget_add/wizard_steps.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace tavrolo::home_widget_add {

namespace {

using l10n::L10n;
using widget_spec::WidgetView;
constexpr kit::Icon backIcon{0xE048}; // arrow-left
constexpr int headerRowHeight = 44;
constexpr int headerSlotWidth = 48;
// The box of the inline preview; the frame builds the preview itself 32 lower, so 188 here.
constexpr double wizardPreviewHeight = 220.0;
constexpr int dotsAnimationMs = 200;
constexpr int scrollEndSpace = 24;

/// One dot per step; the current one wider, it and the earlier ones in the primary colour.
/// A change of step slides the widths and colours over 200 ms.
class StepDots final : public QWidget
{
public:
    // `current` and `previous` index into `count` dots, so both must lie in 0 to count - 1.
    StepDots(int count, int current, int previous, QWidget *parent)
        : QWidget(parent)
        , m_count(count)
        , m_current(current)
        , m_previous(previous)
    {
        setObjectName(QStringLiteral("widget_wizard_dots"));
        setFixedHeight(static_cast<int>(wizard_steps::dotHeight));
        auto *animation = new QVariantAnimation(this);
        animation->setDuration(dotsAnimationMs);
        // With no change of step both ends are 1.0, so a rebuild within a step shows the dots in
        // place without a slide.
        animation->setStartValue(previous == current ? 1.0 : 0.0);
        animation->setEndValue(1.0);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_progress = v.toDouble();
            update();
        });
        // The animation frees itself at its end; if the dots go first, it goes with them as their
        // child.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        // Both layouts are worked out at the present width on each paint, so a resize during the
        // slide needs no extra handling.
        const auto from = wizard_steps::dotRects(m_count, m_previous, width());
        const auto to = wizard_steps::dotRects(m_count, m_current, width());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Linear blend by progress: from 8 to 24 at progress 0.25 gives 8 + 16 * 0.25 = 12.
        const auto mix = [this](double a, double b) { return a + (b - a) * m_progress; };
        // Going from step 1 to step 2 of four, dots 0 and 1 are primary at both ends, dot 2 blends
        // from the outline colour to primary, and dot 3 keeps the outline colour.
        const auto colourOf = [&](int step, int current) {
            return step <= current ? tokens.app.scheme.primary : tokens.app.scheme.outlineVariant;
        };
        for (int i = 0; i < m_count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const QRectF rect(mix(from[index].x(), to[index].x()),
                              0.0,
                              mix(from[index].width(), to[index].width()),
                              wizard_steps::dotHeight);
            const QColor a = colourOf(i, m_previous);
            const QColor b = colourOf(i, m_current);
            painter.setBrush(QColor::fromRgbF(static_cast<float>(mix(a.redF(), b.redF())),
                                              static_cast<float>(mix(a.greenF(), b.greenF())),
                                              static_cast<float>(mix(a.blueF(), b.blueF()))));
            // Half the height as the radius gives round ends at whatever width the dot has during
            // the slide.
            painter.drawRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
        }
    }

private:
    int m_count;
    int m_current;
    int m_previous;
    double m_progress = 1.0;
};

// The area takes ownership of `content`. It has no parent of its own yet; the frame's layout
// adopts it when the inputs are set.
QScrollArea *scrollOf(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    // The content follows the viewport's width, so it wraps instead of running out sideways, where
    // no scroll bar would reach it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("widget_wizard_scroll"));
    return scroll;
}

} // namespace

// The editor is held by reference and must outlive the wizard. The keyboard function goes on to
// the frame, which copes with an empty one.
MobileWidgetCreationWizard::MobileWidgetCreationWizard(AddEditWidgetController &editor,
                                                       std::function<int()> keyboardInset,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_frame(new MobileWidgetEditorFrame(std::move(keyboardInset), this))
{
    setObjectName(QStringLiteral("mobileWidgetCreationWizard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    // A new view gives the step a fresh editor; changes within a view keep it.
    connect(&editor.selectedView, &runtime::RxNotifier::changed, this, [this] { rebuild(); });
    // The first build; m_step is still 0, so the wizard opens on the list of views.
    rebuild();
}

// The step is not range-checked. The callers here keep it valid: Back exists only above step 0,
// and the action button goes forward only when the step is not the last.
void MobileWidgetCreationWizard::goTo(int step)
{
    // Done before the rebuild, so the field gets its focus-out while it and the rest of the old
    // step still exist.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // Set before rebuild(), which reads the step for the header, the content and the frame's reset
    // key.
    m_step = step;
    rebuild();
}

// The editor gets its new widget first, because goTo() builds step 1 from it. If the view changed,
// the selectedView signal may already rebuild once with the step still 0; goTo() then replaces
// that build.
void MobileWidgetCreationWizard::selectType(WidgetView view)
{
    m_editor.handleTypeChanged(view);
    goTo(1);
}

// Makes a full set of new views from the editor's current widget and m_step, and ends by giving
// them to the frame. Call it after both are up to date.
void MobileWidgetCreationWizard::rebuild()
{
    const WidgetView view = m_editor.currentWidget().view();
    // The last step depends on the view, because the number of steps does.
    const bool last = wizard_steps::isLast(view, m_step);
    // The step serves as the reset key: moving to another step unfolds the preview, while a
    // rebuild within the same step leaves it as it was.
    MobileWidgetEditorFrameInputs inputs{
        .header = makeHeader(), .previewHeight = wizardPreviewHeight, .resetKey = m_step};
    // Step 0 has no builder, so the list gets the preview's room too and its scrolling folds
    // nothing.
    if (m_step > 0) {
        // The frame calls this for the inline preview and again for each opening of the large
        // sheet, so every call must return a new widget. It reads the editor at the time of the
        // call.
        inputs.previewBuilder = [this](double height) -> QWidget * {
            return new WidgetPreview(m_editor, static_cast<int>(height));
        };
    }
    if (m_step == 0) {
        auto *scroll = scrollOf(makeTypeList());
        inputs.content = scroll;
        inputs.scroll = scroll;
    } else if (wizard_steps::scrollsAsOne(view)) {
        // Name and editor share one scrolling area here; the editor is therefore told not to
        // scroll its graph part itself, and moving this area folds the preview.
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(16, 8, 16, scrollEndSpace);
        column->setSpacing(12);
        if (last)
            column->addWidget(makeNameField());
        column->addWidget(makeEditor(false));
        // Keeps the fields together at the top when they are shorter than the viewport.
        column->addStretch(1);
        auto *scroll = scrollOf(content);
        inputs.content = scroll;
        inputs.scroll = scroll;
    } else {
        // Here the editor does its own scrolling. The content is a plain widget and no scroll area
        // is named, so the frame finds none to follow; the keyboard or a tap on the preview can
        // still fold it.
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(16, 8, 16, 0);
        column->setSpacing(12);
        if (last)
            column->addWidget(makeNameField());
        // The stretch gives the editor all the height left below the name field, which its own
        // scrolling needs.
        column->addWidget(makeEditor(true), 1);
        inputs.content = content;
    }
    // The button keeps the value of `last` from this build. That stays right because a change of
    // step or view makes a new button.
    m_primary = new kit::TavroloButton(last ? L10n::pick(u"Create widget", u"Luo widget")
                                            : L10n::pick(u"Continue", u"Jatka"),
                                       {.onPressed =
                                            [this, last] {
                                                if (last) {
                                                    // Comes before the save, so edits still pending in
                                                    // fields under the wizard can reach the editor
                                                    // first.
                                                    commitPendingFieldEdits(this);
                                                    m_editor.handleSave();
                                                } else
                                                    goTo(m_step + 1);
                                            },
                                        .shrinkWrap = false});
    m_primary->setObjectName(QStringLiteral("widget_wizard_primary"));
    inputs.primaryButton = m_primary;
    m_frame->setInputs(std::move(inputs));
    // The new button starts without regard to the name, so its enabled state is set here once for
    // every build.
    syncPrimary();
}

// Runs after each build and after each change of the name, and works out the state afresh instead
// of relying on the build.
void MobileWidgetCreationWizard::syncPrimary()
{
    if (!m_primary)
        return;
    const bool last = wizard_steps::isLast(m_editor.currentWidget().view(), m_step);
    // Earlier steps can always go on; only the last one asks whether the title is good enough to
    // create the widget.
    m_primary->setEnabled(!last || wizard_steps::canCreate(m_editor.title()));
}

// Call it once per rebuild: it also moves m_dotsStep on, so a second call would build dots that no
// longer slide.
QWidget *MobileWidgetCreationWizard::makeHeader()
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const WidgetView view = m_editor.currentWidget().view();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("widget_wizard_header"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);
    auto *rowHolder = new QWidget(header);
    rowHolder->setFixedHeight(headerRowHeight);
    auto *row = new QHBoxLayout(rowHolder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *leading = new QWidget(rowHolder);
    // The slot keeps its width on step 0 too, where it is empty. With the equal slot on the right,
    // the title stays in the middle of the row.
    leading->setFixedWidth(headerSlotWidth);
    auto *leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    if (m_step > 0) {
        auto *back = new kit::TavroloIconButton(backIcon,
                                                kit::IconButtonFrame::Borderless,
                                                {.onPressed = [this] { goTo(m_step - 1); },
                                                 .tooltip = L10n::pick(u"Back", u"Takaisin")},
                                                leading);
        back->setObjectName(QStringLiteral("widget_wizard_back"));
        leadingRow->addWidget(back);
    }
    row->addWidget(leading);
    auto *title = new QLabel(wizard_steps::title(view, m_step), rowHolder);
    title->setObjectName(QStringLiteral("widget_wizard_title"));
    QFont font = tokens.app.text.titleMedium.font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    title->setTextFormat(Qt::PlainText);
    row->addWidget(title, 1);
    auto *trailing = new QWidget(rowHolder);
    trailing->setFixedWidth(headerSlotWidth);
    row->addWidget(trailing);
    column->addWidget(rowHolder);
    // The new view may have fewer steps than the one the dots last showed. With m_dotsStep 3 and a
    // view of two steps, min(3, 1) = 1 keeps the start of the slide on an existing dot.
    column->addWidget(new StepDots(wizard_steps::stepCount(view),
                                   m_step,
                                   std::min(m_dotsStep, wizard_steps::stepCount(view) - 1),
                                   header));
    // Stored only after the dots took the old value; the next header slides from here.
    m_dotsStep = m_step;
    return header;
}

// Offers one button per view the registry can render, with the current view filled in. Pressing
// the current one also leads on to step 1.
QWidget *MobileWidgetCreationWizard::makeTypeList()
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("widget_wizard_types"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, scrollEndSpace);
    column->setSpacing(16);
    auto *heading =
        new QLabel(L10n::pick(u"What would you like to show?", u"Mitä haluat näyttää?"), content);
    heading->setFont(tokens.app.text.titleLarge.font());
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *types = new kit::WrapRow(8.0, 8.0, content);
    const WidgetView current = m_editor.currentWidget().view();
    for (const WidgetView view : renderableWidgetViews(m_editor.registry(), current)) {
        const QString label = widgetTypeDisplayName(view);
        // The view is captured by value, since the press comes long after the loop has ended.
        const auto pick = [this, view] { selectType(view); };
        // The cast gives both branches a common pointer type; the two button classes have none the
        // conditional could deduce by itself.
        QWidget *button =
            view == current
                ? static_cast<QWidget *>(new kit::TavroloButton(label, {.onPressed = pick}))
                : new kit::TavroloOutlinedButton(label, pick);
        // The name ends in the view's enum number, so a view with value 3 gets
        // "widget_wizard_type_3". Renumbering the enum changes these names.
        button->setObjectName(QStringLiteral("widget_wizard_type_")
                              + QString::number(static_cast<int>(view)));
        types->addWidget(button);
    }
    // The row places its buttons on every resize; stretched, it keeps every line in view.
    column->addWidget(types, 1);
    return content;
}

// Starts from the editor's title, so a name typed earlier is back after a rebuild.
QWidget *MobileWidgetCreationWizard::makeNameField()
{
    auto *field = new kit::TavroloTextField(
        {.field = {.text = m_editor.title(),
                   .label = L10n::pick(u"Widget name", u"Widgetin nimi"),
                   .onChanged = [this](const QString &text) {
                       // Copies the whole current definition with only the title replaced. It must
                       // precede syncPrimary(), which reads the title back from the editor.
                       m_editor.onWidgetChanged(m_editor.currentWidget().copyWith({.title = text}));
                       syncPrimary();
                   }}});
    field->setObjectName(QStringLiteral("widget_wizard_name"));
    return field;
}

// `scrollable` must be false when the caller puts the editor into a scrolling area of its own.
// Every change in the editor goes straight to the controller.
QWidget *MobileWidgetCreationWizard::makeEditor(bool scrollable)
{
    const WidgetView view = m_editor.currentWidget().view();
    // Stays empty for views other than charts. A chart shows its metrics on step 1 and its display
    // settings on any later step.
    std::optional<graph::GraphEditorSection> section;
    if (view == WidgetView::Chart)
        section =
            m_step == 1 ? graph::GraphEditorSection::Metrics : graph::GraphEditorSection::Display;
    return new WidgetManualEditSection(
        m_editor.currentWidget(),
        [this](const widget_spec::TavroloWidgetSpecV2 &spec) { m_editor.onWidgetChanged(spec); },
        {.splitGraphMetricsForNarrowLayout = false,
         .graphEditorScrollable = scrollable,
         .graphSection = section},
        m_editor.registry());
}

} // namespace tavrolo::home_widget_add
