/*
 * Builds the widgets a phase editor is made of: the tree lines beside a nested phase, the card
 * frame, the coloured header and the details below it. The widgets hold no phase data of their
 * own. User input goes to the shared PhaseEditorController, and sync() reads the controller's
 * state back into the widgets. Parts whose form depends on a choice sit in a KeyedSlot, which
 * replaces its content when its key changes and otherwise leaves it alone, so a field being typed
 * in survives a sync. Nested sub-phase editors are built when the list first opens and then over
 * several turns of the event loop, until the list is complete or stopBuilding() is called.
 */
#include "screens/planning/ui/internal/phase_editor_sections.h"

#include "features/planning/phase_intensity_color.h"
#include "features/planning/planning_text_limits.h"
#include "features/settings/athlete_settings_notifier.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/phase_editor.h"
#include "screens/planning/ui/phase_input_rules.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/input/tavrolo_time_of_day_picker.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::planning::internal {

namespace {

// Width of one nesting level in pixels. TreeLineColumn multiplies it by the depth, so a phase at
// depth 2 gets a 48 pixel column.
constexpr int indentPerDepth = 24;
/// An opened sub-phase list builds its first nested editor at once: below the phase's own
/// fields, which fill most of a window, it is the one in view. The others follow, a few per turn
/// of the event loop; a list opened for a focused sub-phase builds that one first.
/// Nested editors are built on the window's thread: past this much building in one turn the
/// rest wait for the next turn, so that a long list opens without freezing the window.
constexpr qint64 nestedBuildBudgetMs = 8;
// Shared by CardFrame and PhaseHeader, so that the header's fill follows the same corner curve as
// the frame.
constexpr double cardRadius = 8.0;
const QColor warningOrange{0xF5, 0x7C, 0x00};

// Looked up at each call rather than stored: the paint handlers get the theme current when they
// paint, while a label gets the one current when it is built.
const kit::ThemeTokens &tokens()
{
    return kit::ThemeService::current();
}

QColor dividerColor()
{
    return tokens().app.scheme.outlineVariant;
}

QColor toColor(widget_spec::ArgbColor color)
{
    // fromRgba keeps the alpha channel. The QColor constructor that takes a QRgb would drop it and
    // make a translucent colour opaque.
    return QColor::fromRgba(color.argb);
}

QLabel *label(const QString &text, QWidget *parent)
{
    return kit::makeStyledLabel(text, tokens().app.text.bodyMedium, parent, true);
}

QLabel *title(const QString &text, QWidget *parent)
{
    return kit::makeStyledLabel(text, tokens().app.text.titleSmall, parent, true);
}

// Installs the layout on `widget`, which can hold one layout, so call it once per widget. Margins
// start at zero; callers that need some set them on the returned layout.
QVBoxLayout *column(QWidget *widget, int spacing = 8)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

/// A titled section of the details: the slot of the kind above the slot of its value.
QWidget *kindAndValueSection(const QString &name,
                             const QString &heading,
                             KeyedSlot *&kind,
                             KeyedSlot *&value,
                             QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(name);
    auto *sectionColumn = column(section);
    sectionColumn->addWidget(title(heading, section));
    // Both slots are handed back through the reference parameters and owned by the section. They
    // are separate so that the value part can be rebuilt while the selector above it stays.
    kind = new KeyedSlot(section);
    value = new KeyedSlot(section);
    sectionColumn->addWidget(kind);
    sectionColumn->addWidget(value);
    return section;
}

// The layout has no parent yet. The caller must pass it to addLayout, which takes ownership; until
// then nothing would delete it.
QHBoxLayout *row(int spacing = 8)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Callers name T explicitly, because it cannot be deduced from a lambda passed as a std::function.
// A `value` of nullopt means nothing is selected, and the placeholder then says what to show.
template<typename T>
kit::TavroloDropdownButton<T> *select(QWidget *parent,
                                      const QString &objectName,
                                      const QString &caption,
                                      std::optional<T> value,
                                      std::vector<T> items,
                                      std::function<QString(const T &)> text,
                                      std::function<void(const T &)> onChanged,
                                      const QString &placeholder = {})
{
    auto *dropdown = new kit::TavroloDropdownButton<T>(
        kit::TavroloDropdownOptions<T>{.value = std::move(value),
                                       .onChanged = std::move(onChanged),
                                       .items = std::move(items),
                                       .itemLabel = std::move(text),
                                       .look = {.placeholder = placeholder, .label = caption}},
        parent);
    dropdown->setObjectName(objectName);
    return dropdown;
}

kit::TavroloDenseTextField *numberField(QWidget *parent,
                                        const QString &objectName,
                                        const QString &caption,
                                        const QString &text,
                                        std::function<void(const QString &)> onChanged,
                                        std::optional<int> width = std::nullopt)
{
    auto *field = new kit::TavroloDenseTextField(
        {.field = {.text = text, .label = caption, .onChanged = std::move(onChanged)},
         .width = width},
        parent);
    field->setObjectName(objectName);
    // The inner editor gets a name of its own, so that a lookup can tell it from the field around
    // it: "targetMin" holds "targetMinEditor".
    field->editor()->setObjectName(objectName + QStringLiteral("Editor"));
    // This is a hint for on-screen keyboards and does not filter what is typed, so `onChanged` has
    // to cope with text that is not a number.
    field->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

kit::TavroloTimeOfDayPicker *
timePicker(QWidget *parent, const QString &objectName, QTime time, std::function<void(QTime)> on)
{
    auto *picker = new kit::TavroloTimeOfDayPicker(
        {.time = time, .onChanged = [on = std::move(on)](const QTime &picked) { on(picked); }},
        parent);
    picker->setObjectName(objectName);
    return picker;
}

// Accepts a null field, because the field for the current kind of input may not exist. Equal text
// is not written again: after a keystroke the state normally holds what the field already shows,
// and a needless setText could move the caret.
void setShownText(kit::TavroloDenseTextField *field, const QString &text)
{
    if (field && field->text() != text)
        field->setText(text);
}

// With a threshold of 165 this gives "% of Threshold HR (LTHR: 165 bpm)", and without one "% of
// Threshold HR (No LTHR set)".
QString percentLabelText(const settings::AthleteSettings &athlete)
{
    const QString threshold =
        athlete.lthr
            ? QStringLiteral("LTHR: ") + QString::number(*athlete.lthr) + QStringLiteral(" bpm")
            : QStringLiteral("No LTHR set");
    return QStringLiteral("% of Threshold HR (") + threshold + u')';
}

} // namespace

// Returns a copy, so a caller may keep it in a callback. Without a registered notifier it falls
// back to the defaults, which spares the builders below a null check.
settings::AthleteSettings currentAthleteSettings()
{
    if (const auto notifier = athleteSettingsNotifier())
        return notifier->settings();
    return settings::AthleteSettings::defaultSettings();
}

// The result may be null when no notifier is registered; callers test it before use.
std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettingsNotifier()
{
    return runtime::ServiceRegistry::instance().tryFind<settings::AthleteSettingsNotifier>();
}

TreeLineColumn::TreeLineColumn(int depth, bool isLast, QWidget *parent)
    : QWidget(parent)
    , m_depth(depth)
    , m_isLast(isLast)
{
    setFixedWidth(depth * indentPerDepth);
    // The column is decoration, so mouse events pass through it to the widgets around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TreeLineColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(dividerColor(), 1.0));
    // The segments are worked out from the current size on each paint, so the lines follow the row
    // when its height changes.
    for (const QLineF &line : treeLineSegments(m_depth, m_isLast, QSizeF(size())))
        painter.drawLine(line);
}

CardFrame::CardFrame(QWidget *parent)
    : QWidget(parent)
{}

void CardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(dividerColor(), 1.0));
    painter.setBrush(tokens().app.card.background);
    // A pen 1 wide is centred on its path. Moving the path in by half a pixel keeps the whole
    // stroke inside the widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke
    // covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
}

// The button and field callbacks capture the raw controller pointer, and sync() and paintEvent()
// read through it, so the controller must outlive the header.
PhaseHeader::PhaseHeader(PhaseEditorController *controller, bool canAddSubPhase, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("phaseHeader"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    m_name = new kit::TavroloDenseTextField(
        {.field = {.text = controller->state().nameText,
                   .label = QStringLiteral("Phase Name"),
                   .onChanged = [controller](const QString &text) { controller->typeName(text); }}},
        this);
    m_name->setObjectName(QStringLiteral("phaseName"));
    m_name->editor()->setObjectName(QStringLiteral("phaseNameEditor"));
    // The editor is handed out as a general widget, and a maximum length exists on QLineEdit. With
    // another kind of editor the limit is not applied.
    if (auto *line = qobject_cast<QLineEdit *>(m_name->editor()))
        line->setMaxLength(static_cast<int>(planning::maxStepTextLength));

    auto *remove =
        new kit::TavroloIconButton(kit::icons::trash,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [controller] { controller->requestDelete(); },
                                    .tooltip = QStringLiteral("Delete phase")},
                                   this);
    remove->setObjectName(QStringLiteral("deletePhase"));

    // A nested phase gets no sub-phases of its own here: its button stays, disabled.
    std::function<void()> addSubPhase;
    if (canAddSubPhase)
        addSubPhase = [controller] { controller->requestAddSubPhase(); };
    auto *add = new kit::TavroloOutlinedIconButton(
        kit::icons::plus, {.onPressed = addSubPhase, .label = QStringLiteral("Sub Phase")}, this);
    add->setObjectName(QStringLiteral("addSubPhase"));

    // The stretch of 1 gives the name field the spare width, while the buttons keep their own
    // size.
    layout->addWidget(m_name, 1);
    layout->addWidget(remove);
    layout->addWidget(add);
    // Comes last because sync() inserts the toggle at the front of the finished layout and writes
    // to m_name. The resulting order is toggle, name, delete, add.
    sync();
}

void PhaseHeader::sync()
{
    const bool expanded = m_controller->state().expanded;
    // Icon and tooltip are fixed when the button is made, so a change of the expanded state needs
    // a new button. m_shownExpanded remembers the state the present button stands for, and other
    // syncs leave it in place.
    if (!m_toggle || m_shownExpanded != expanded) {
        delete m_toggle;
        PhaseEditorController *controller = m_controller;
        m_toggle = new kit::TavroloIconButton(
            expanded ? kit::icons::chevronDown : kit::icons::chevronRight,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [controller] { controller->toggleExpanded(); },
             .tooltip =
                 expanded ? QStringLiteral("Collapse details") : QStringLiteral("Expand details")},
            this);
        m_toggle->setObjectName(QStringLiteral("togglePhaseDetails"));
        static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_toggle);
        m_shownExpanded = expanded;
    }
    setShownText(m_name, m_controller->state().nameText);
    // The fill colour and the shape of the lower corners come from the state at paint time.
    // Without this a new phase type or a toggle might not show until something else caused a
    // repaint.
    update();
}

QWidget *PhaseHeader::nameEditor() const
{
    return m_name->editor();
}

void PhaseHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel at the left, top and right to leave the card's border free, but not at
    // the bottom, where the fill has to meet the details.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, 0);
    QPainterPath path;
    const bool rounded = m_controller->state().expanded;
    path.addRoundedRect(box, cardRadius, cardRadius);
    // Only the top corners curve while the details hang below.
    if (rounded) {
        // A plain rectangle over the lower half is joined to the rounded one and squares off the
        // bottom corners. In a box 40 high it covers the lower 20, more than the 8 of the corner
        // radius. Collapsed, the path keeps its four round corners.
        QPainterPath lower;
        lower.addRect(box.adjusted(0, box.height() / 2, 0, 0));
        path = path.united(lower);
    }
    painter.fillPath(
        path, toColor(getPhaseIntensityClassColor(m_controller->state().intensityClass, 0.3)));
}

KeyedSlot::KeyedSlot(QWidget *parent)
    : QWidget(parent)
    , m_layout(column(this, 0))
{}

// The key stands for everything `build` reads that cannot be updated later in place. If such a
// value is missing from the key, the slot goes on showing the old part. `build` runs before show()
// returns, so it may capture the caller's locals by reference, but the callbacks it installs in
// widgets may not.
void KeyedSlot::show(const QString &key, const std::function<QWidget *(QWidget *)> &build)
{
    if (m_content && key == m_key)
        return;
    if (m_content) {
        // The old part may be the control whose event is running: it goes when that ends.
        // Out of the tree at once, so no lookup by name finds it any more.
        kit::discardWidget(m_content);
        m_content = nullptr;
    }
    m_key = key;
    // A null result is allowed and leaves the slot empty. The early return needs content, so a
    // later call with the same key runs `build` again; builders that return null must therefore be
    // cheap and repeatable.
    m_content = build(this);
    if (m_content) {
        m_layout->addWidget(m_content);
        // At once, not on the next turn: the owner may give a field in it the focus now.
        m_content->show();
    }
}

// As with the header, callbacks hold the raw controller pointer, so the controller has to live
// longer than this widget.
PhaseDetails::PhaseDetails(PhaseEditorController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("phaseDetails"));
    auto *layout = column(this, 12);
    layout->setContentsMargins(12, 12, 12, 12);

    m_phaseType = new KeyedSlot(this);
    layout->addWidget(m_phaseType);

    layout->addWidget(kindAndValueSection(QStringLiteral("durationSection"),
                                          QStringLiteral("Duration"),
                                          m_durationType,
                                          m_durationInput,
                                          this));
    layout->addWidget(kindAndValueSection(QStringLiteral("targetSection"),
                                          QStringLiteral("Target"),
                                          m_targetType,
                                          m_targetInput,
                                          this));

    // Starts as an empty widget that marks the end of the column. syncSubPhases() gives it a
    // layout once there are sub-phases, and buildRepeatPanel() uses it to find its own place.
    m_subPhases = new QWidget(this);
    m_subPhases->setObjectName(QStringLiteral("subPhaseList"));
    layout->addWidget(m_subPhases);

    if (const auto notifier = athleteSettingsNotifier()) {
        // The zone selectors and the percent label follow the athlete settings.
        connect(notifier.get(), &settings::AthleteSettingsNotifier::changed, this, [this] {
            // Raised before syncTarget() runs, because the number is part of the target input's
            // key. Otherwise the key would match and the zone list would keep the old settings.
            ++m_settingsGeneration;
            if (m_percentLabel)
                m_percentLabel->setText(percentLabelText(currentAthleteSettings()));
            syncTarget();
        });
    }
    // Needs the slots and m_subPhases created above, since it fills them without testing for null.
    sync();
}

// Brings the widgets in line with the controller's state and can be called at any time after
// construction. The parts that may replace fields run first and syncFieldTexts() last, so the
// texts go to the fields that are now in place.
void PhaseDetails::sync()
{
    PhaseEditorController *controller = m_controller;
    const PhaseEditorState &state = controller->state();
    // Serves as the slot's key and as the dropdown's object name. Choosing another type therefore
    // replaces the dropdown, and its name tells which type is selected.
    const QString classKey =
        QStringLiteral("intensity_class_") + intensityClassNames.nameOf(state.intensityClass);
    // The outer lambda runs inside show(), so capturing by reference is fine there. The change
    // callback outlives this call and takes the controller pointer by value.
    m_phaseType->show(classKey, [&](QWidget *parent) -> QWidget * {
        return select<IntensityClass>(
            parent,
            classKey,
            QStringLiteral("Phase Type"),
            state.intensityClass,
            {IntensityClass::warmUp,
             IntensityClass::active,
             IntensityClass::rest,
             IntensityClass::coolDown},
            [](const IntensityClass &value) { return intensityClassText(value); },
            [controller](const IntensityClass &value) { controller->choosePhaseType(value); });
    });
    syncDuration();
    syncTarget();
    syncRepeat();
    syncSubPhases();
    syncFieldTexts();
}

// Covers the text fields. The time pickers get their value when they are built. Fields that do not
// belong to the current choice are null and are skipped.
void PhaseDetails::syncFieldTexts()
{
    const PhaseEditorState &state = m_controller->state();
    setShownText(m_durationValue, state.durationText);
    setShownText(m_targetMin, state.targetMinText);
    setShownText(m_targetMax, state.targetMaxText);
    setShownText(m_repeatValue, state.repeatValueText);
}

void PhaseDetails::syncDuration()
{
    PhaseEditorController *controller = m_controller;
    const PhaseEditorState &state = controller->state();
    const QString typeKey =
        QStringLiteral("duration_type_") + durationTypeNames.nameOf(state.durationType);
    m_durationType->show(typeKey, [&](QWidget *parent) -> QWidget * {
        return select<DurationType>(
            parent,
            typeKey,
            QStringLiteral("Type"),
            state.durationType,
            {DurationType::time, DurationType::distance},
            [](const DurationType &value) { return durationTypeText(value); },
            [controller](const DurationType &value) { controller->chooseDurationType(value); });
    });

    // For a time the key is constant, so picking another time leaves the picker alone. For a
    // distance the key holds the unit, so a new unit builds a new field with the text the state
    // then has. Typing a value does not change the key.
    const QString inputKey =
        state.durationType == DurationType::time
            ? QStringLiteral("time")
            : QStringLiteral("distance_unit_") + lengthUnitNames.nameOf(state.lengthUnit);
    m_durationInput->show(inputKey, [&](QWidget *parent) -> QWidget * {
        auto *input = new QWidget(parent);
        auto *layout = column(input);
        if (state.durationType == DurationType::time) {
            // The old distance field may still be waiting for deletion, so its pointer is cleared
            // by hand. syncFieldTexts() and trackedEditors() would otherwise still reach it.
            m_durationValue = nullptr;
            layout->addWidget(label(QStringLiteral("Duration"), input));
            auto *picker =
                timePicker(input,
                           QStringLiteral("durationTime"),
                           state.durationTime,
                           [controller](QTime time) { controller->pickDurationTime(time); });
            auto *pickerRow = row();
            pickerRow->addWidget(picker);
            pickerRow->addStretch(1);
            layout->addLayout(pickerRow);
            return input;
        }
        layout->addWidget(label(QStringLiteral("Distance"), input));
        auto *fieldRow = row();
        m_durationValue = numberField(
            input,
            QStringLiteral("durationValue"),
            QStringLiteral("Value"),
            state.durationText,
            [controller](const QString &text) { controller->typeDistance(text); },
            160);
        fieldRow->addWidget(m_durationValue);
        const std::vector<LengthUnit> units =
            availableDistanceUnits(currentAthleteSettings().speedUnit);
        // The phase may hold a unit that the athlete's speed unit does not offer. The selector
        // then has no selected item and shows that unit's text as its placeholder, and the stored
        // unit is left as it is.
        const bool offered = std::find(units.begin(), units.end(), state.lengthUnit) != units.end();
        auto *unit = select<LengthUnit>(
            input,
            QStringLiteral("distance_unit_") + lengthUnitNames.nameOf(state.lengthUnit),
            QString(),
            offered ? std::optional<LengthUnit>(state.lengthUnit) : std::nullopt,
            units,
            [](const LengthUnit &value) { return lengthUnitText(value); },
            [controller](const LengthUnit &value) { controller->chooseLengthUnit(value); },
            lengthUnitText(state.lengthUnit));
        unit->setFixedWidth(96);
        fieldRow->addWidget(unit);
        fieldRow->addStretch(1);
        layout->addLayout(fieldRow);
        return input;
    });
}

void PhaseDetails::syncTarget()
{
    PhaseEditorController *controller = m_controller;
    const PhaseEditorState &state = controller->state();
    const QString typeKey =
        QStringLiteral("target_type_") + intensityUnitNames.nameOf(state.targetType);
    m_targetType->show(typeKey, [&](QWidget *parent) -> QWidget * {
        const auto &offered = offeredTargetTypes();
        // A target type outside the offered list cannot be the selected item, so the selector is
        // given no value and relies on the placeholder.
        const bool shown =
            std::find(offered.begin(), offered.end(), state.targetType) != offered.end();
        return select<IntensityUnit>(
            parent,
            typeKey,
            QStringLiteral("Type"),
            shown ? std::optional<IntensityUnit>(state.targetType) : std::nullopt,
            offered,
            [](const IntensityUnit &value) { return targetTypeText(value); },
            [controller](const IntensityUnit &value) { controller->chooseTargetType(value); },
            // A kept RPE target is no option here; the select names it rather than "No Target".
            shown ? QStringLiteral("No Target") : targetTypeText(state.targetType));
    });

    // Builds the key from everything that calls for a new input: the type, whether the target is
    // kept, and the selected zone. With heart rate zone position 2 the type key is followed by
    // "_hr_zone_2", and without a zone by "_hr_zone_none". The minimum and maximum texts are left
    // out on purpose, or each keystroke would replace the field being typed in.
    QString inputKey = typeKey + (state.keptTarget ? QStringLiteral("_kept") : QString());
    if (state.targetType == IntensityUnit::heartRateZone)
        inputKey += QStringLiteral("_hr_zone_")
                    + (state.heartRateZone ? QString::number(*state.heartRateZone)
                                           : QStringLiteral("none"));
    if (state.targetType == IntensityUnit::paceZone)
        inputKey += QStringLiteral("_pace_zone_")
                    + (state.paceZone ? QString::number(*state.paceZone) : QStringLiteral("none"));
    // The settings generation ends the key, as in "@3", so a change of the athlete settings
    // rebuilds the input even when the target stays the same.
    inputKey += u'@' + QString::number(m_settingsGeneration);
    m_targetInput->show(inputKey, [this](QWidget *parent) { return buildTargetInput(parent); });
}

// Called by the target slot when its key changes, and again on later syncs while the slot is
// empty. The returned widget belongs to `parent`.
QWidget *PhaseDetails::buildTargetInput(QWidget *parent)
{
    const PhaseEditorState &state = m_controller->state();
    // These point into the input being replaced, which may not be deleted yet. They are cleared
    // first, and the branches that have such widgets set them again.
    m_targetMin = nullptr;
    m_targetMax = nullptr;
    m_percentLabel = nullptr;
    // Tested before the type: a kept target is shown as plain text, whatever its type, and offers
    // no fields to edit.
    if (state.keptTarget) {
        auto *kept = label(keptTargetText(*state.keptTarget), parent);
        kept->setObjectName(QStringLiteral("keptTarget"));
        return kept;
    }
    switch (state.targetType) {
    case IntensityUnit::heartRateZone:
        return buildZoneSelector(parent, false);
    case IntensityUnit::paceZone:
        return buildZoneSelector(parent, true);
    case IntensityUnit::heartRate:
        return buildRange(parent,
                          QStringLiteral("Heart Rate (BPM)"),
                          QStringLiteral("bpm"),
                          QStringLiteral("heart_rate_target_min"),
                          QStringLiteral("heart_rate_target_max"),
                          QStringLiteral("Min"),
                          QStringLiteral("Max"));
    case IntensityUnit::power:
        return buildRange(parent,
                          QStringLiteral("Power"),
                          QStringLiteral("watts"),
                          QStringLiteral("targetMin"),
                          QStringLiteral("targetMax"),
                          QStringLiteral("Min"),
                          QStringLiteral("Max"));
    case IntensityUnit::percentOfThresholdHr: {
        auto *input = buildRange(parent,
                                 percentLabelText(currentAthleteSettings()),
                                 QStringLiteral("%"),
                                 QStringLiteral("targetMin"),
                                 QStringLiteral("targetMax"),
                                 QStringLiteral("Min %"),
                                 QStringLiteral("Max %"));
        // buildRange() returns just the container, so the heading is found by the name given to it
        // there. The two names have to stay the same.
        m_percentLabel = input->findChild<QLabel *>(QStringLiteral("rangeLabel"));
        return input;
    }
    case IntensityUnit::pace:
        return buildPaceRange(parent);
    case IntensityUnit::rpe:
    case IntensityUnit::none:
        // Neither type has values to edit here, so the slot under the type selector stays empty.
        return nullptr;
    }
    // Reached if the type holds a value that is none of the cases above.
    return nullptr;
}

// Serves both zone kinds; `pace` picks the list, the texts and the controller call. The dropdown's
// items are positions in the athlete's zone list, counted from 0, and that position is also what
// the state stores.
QWidget *PhaseDetails::buildZoneSelector(QWidget *parent, bool pace)
{
    PhaseEditorController *controller = m_controller;
    const settings::AthleteSettings athlete = currentAthleteSettings();
    auto *input = new QWidget(parent);
    auto *layout = column(input);
    layout->addWidget(
        label(pace ? QStringLiteral("Pace Zone") : QStringLiteral("Heart Rate Zone"), input));
    const int count =
        static_cast<int>(pace ? athlete.paceZones.size() : athlete.heartRateZones.size());
    // An empty list leaves nothing to choose from, so a message takes the dropdown's place. Zones
    // added later appear through the settings generation in the slot's key.
    if (count == 0) {
        auto *message = kit::makeStyledLabel(
            pace ? QStringLiteral(
                "No pace zones configured. Please set up zones in athlete settings.")
                 : QStringLiteral(
                     "No heart rate zones configured. Please set up zones in athlete settings."),
            tokens().app.text.bodyMedium.withColor(warningOrange),
            input);
        message->setObjectName(QStringLiteral("noZonesMessage"));
        layout->addWidget(message);
        return input;
    }
    std::vector<int> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back(i);
    const std::optional<int> selected =
        pace ? controller->state().paceZone : controller->state().heartRateZone;
    // A stored position may lie beyond the present list, for instance after zones were removed.
    // With 5 zones the positions 0 to 4 are valid; a stored 5 shows "Select Zone" and stays
    // unchanged in the state until the user chooses.
    const bool inList = selected && *selected >= 0 && *selected < count;
    const QString key = (pace ? QStringLiteral("pace_zone_") : QStringLiteral("hr_zone_"))
                        + (selected ? QString::number(*selected) : QStringLiteral("none"));
    // Holds its own copy of the settings. The positions were counted from that same copy, so the
    // index stays in range even if the live settings change before the dropdown is replaced.
    std::function<QString(const int &)> text = [athlete, pace](const int &position) {
        const auto index = static_cast<std::size_t>(position);
        return pace ? paceZoneOptionText(athlete.paceZones[index], athlete.speedUnit)
                    : heartRateZoneOptionText(athlete.heartRateZones[index]);
    };
    std::function<void(const int &)> choose = [controller, pace](const int &position) {
        if (pace)
            controller->choosePaceZone(position);
        else
            controller->chooseHeartRateZone(position);
    };
    layout->addWidget(select<int>(input,
                                  key,
                                  QString(),
                                  inList ? selected : std::nullopt,
                                  positions,
                                  std::move(text),
                                  std::move(choose),
                                  QStringLiteral("Select Zone")));
    return input;
}

// Builds the minimum and maximum fields for the targets that are entered as plain numbers. The
// keys become object names and the labels appear on the fields.
QWidget *PhaseDetails::buildRange(QWidget *parent,
                                  const QString &caption,
                                  const QString &unit,
                                  const QString &minKey,
                                  const QString &maxKey,
                                  const QString &minLabel,
                                  const QString &maxLabel)
{
    PhaseEditorController *controller = m_controller;
    const PhaseEditorState &state = controller->state();
    auto *input = new QWidget(parent);
    auto *layout = column(input);
    auto *heading = label(caption, input);
    heading->setObjectName(QStringLiteral("rangeLabel"));
    layout->addWidget(heading);
    auto *fields = row();
    // Both fields are kept as members so that syncFieldTexts() can update them and
    // trackedEditors() can list them. Their callbacks send the raw text to the controller.
    m_targetMin = numberField(
        input,
        minKey,
        minLabel,
        state.targetMinText,
        [controller](const QString &text) { controller->typeTargetMin(text); },
        110);
    m_targetMax = numberField(
        input,
        maxKey,
        maxLabel,
        state.targetMaxText,
        [controller](const QString &text) { controller->typeTargetMax(text); },
        110);
    fields->addWidget(m_targetMin);
    fields->addWidget(label(QStringLiteral("-"), input));
    fields->addWidget(m_targetMax);
    fields->addWidget(label(unit, input));
    fields->addStretch(1);
    layout->addLayout(fields);
    return input;
}

// Pace is entered with time pickers, so m_targetMin and m_targetMax stay null as
// buildTargetInput() left them. A picked pace is not part of the slot's key, and the pickers stay
// in place while they are used.
QWidget *PhaseDetails::buildPaceRange(QWidget *parent)
{
    PhaseEditorController *controller = m_controller;
    const PhaseEditorState &state = controller->state();
    auto *input = new QWidget(parent);
    auto *layout = column(input);
    layout->addWidget(label(
        QStringLiteral("Pace (") + paceUnitText(currentAthleteSettings().speedUnit) + u')', input));
    auto *pickers = row(12);
    pickers->addWidget(label(QStringLiteral("Min:"), input));
    pickers->addWidget(
        timePicker(input, QStringLiteral("paceMin"), state.paceMinTime, [controller](QTime time) {
            controller->pickPaceMin(time);
        }));
    pickers->addSpacing(8);
    pickers->addWidget(label(QStringLiteral("Max:"), input));
    pickers->addWidget(
        timePicker(input, QStringLiteral("paceMax"), state.paceMaxTime, [controller](QTime time) {
            controller->pickPaceMax(time);
        }));
    pickers->addStretch(1);
    layout->addLayout(pickers);
    return input;
}

// Called by syncRepeat() while there is no panel yet. The type slot and the two labels are left
// empty here, and syncRepeat() fills them straight afterwards.
void PhaseDetails::buildRepeatPanel()
{
    m_repeatPanel = new QWidget(this);
    m_repeatPanel->setObjectName(QStringLiteral("repeatConditionSection"));
    auto *repeatColumn = column(m_repeatPanel);
    repeatColumn->setContentsMargins(0, 12, 0, 0);
    repeatColumn->addWidget(title(QStringLiteral("Repeat Condition"), m_repeatPanel));
    m_repeatType = new KeyedSlot(m_repeatPanel);
    repeatColumn->addWidget(m_repeatType);
    m_repeatValueLabel = label(QString(), m_repeatPanel);
    repeatColumn->addWidget(m_repeatValueLabel);
    auto *valueRow = row();
    m_repeatValue = numberField(
        m_repeatPanel,
        QStringLiteral("repeatValue"),
        QStringLiteral("Value"),
        m_controller->state().repeatValueText,
        [controller = m_controller](const QString &text) { controller->typeRepeatValue(text); },
        120);
    m_repeatUnit = label(QString(), m_repeatPanel);
    valueRow->addWidget(m_repeatValue);
    valueRow->addWidget(m_repeatUnit);
    valueRow->addStretch(1);
    repeatColumn->addLayout(valueRow);
    auto *details = static_cast<QVBoxLayout *>(layout());
    // The panel is made later than the rest, so it is inserted by the position of m_subPhases
    // rather than appended. That puts it between the target and the sub-phase list.
    details->insertWidget(details->indexOf(m_subPhases), m_repeatPanel);
    // A child created after its parent has been shown starts out hidden, so it has to be shown
    // explicitly.
    m_repeatPanel->show();
}

void PhaseDetails::syncRepeat()
{
    PhaseEditorController *controller = m_controller;
    const PhaseEditorState &state = controller->state();
    // Built only for a phase with sub-phases; most phases never need it.
    if (!m_repeatPanel && !controller->hasSubSteps())
        return;
    if (!m_repeatPanel)
        buildRepeatPanel();
    // Once built, the panel is kept. It is hidden when the last sub-phase goes and shown again
    // when one returns, without being rebuilt.
    m_repeatPanel->setVisible(controller->hasSubSteps());
    const QString key = QStringLiteral("repeat_condition_")
                        + repeatConditionTypeNames.nameOf(state.repeatConditionType);
    // Just the type selector depends on the key. The value field stays for every condition type,
    // and the lines below change its label and unit to match.
    m_repeatType->show(key, [&](QWidget *parent) -> QWidget * {
        return select<RepeatConditionType>(
            parent,
            key,
            QStringLiteral("Type"),
            state.repeatConditionType,
            {RepeatConditionType::stepCount,
             RepeatConditionType::time,
             RepeatConditionType::distance,
             RepeatConditionType::calories,
             RepeatConditionType::heartRateBelow},
            [](const RepeatConditionType &value) { return repeatConditionTexts(value).option; },
            [controller](const RepeatConditionType &value) {
                controller->chooseRepeatConditionType(value);
            });
    });
    const RepeatConditionTexts texts = repeatConditionTexts(state.repeatConditionType);
    m_repeatValueLabel->setText(texts.valueLabel);
    m_repeatUnit->setText(texts.unit);
}

void PhaseDetails::syncSubPhases()
{
    // The list pointer may be null as well as empty; both mean that there are no sub-phases and
    // the area is hidden.
    const auto &steps = m_controller->phase()->steps;
    const bool any = steps && !steps->empty();
    m_subPhases->setVisible(any);
    if (!any)
        return;
    // Runs once, on the first sync that finds sub-phases. The header row must remain the first
    // item of this layout, because the toggle is inserted through itemAt(0) further down.
    if (!m_subPhases->layout()) {
        auto *layout = column(m_subPhases);
        layout->setContentsMargins(0, 12, 0, 0);
        auto *header = row();
        layout->addLayout(header);
        header->addWidget(title(QStringLiteral("Sub-phases"), m_subPhases));
        header->addStretch(1);
        m_nestedColumn = new QWidget(m_subPhases);
        m_nestedColumn->setObjectName(QStringLiteral("subPhases"));
        column(m_nestedColumn, 0);
        layout->addWidget(m_nestedColumn);
    }
    const bool expanded = m_controller->state().subPhasesExpanded;
    if (!m_subPhaseToggle || m_shownSubPhasesExpanded != expanded) {
        delete m_subPhaseToggle;
        PhaseEditorController *controller = m_controller;
        m_subPhaseToggle = new kit::TavroloIconButton(
            expanded ? kit::icons::chevronDown : kit::icons::chevronRight,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [controller] { controller->toggleSubPhasesExpanded(); },
             .tooltip = expanded ? QStringLiteral("Collapse sub-phases")
                                 : QStringLiteral("Expand sub-phases")},
            m_subPhases);
        m_subPhaseToggle->setObjectName(QStringLiteral("toggleSubPhases"));
        auto *layout = static_cast<QVBoxLayout *>(m_subPhases->layout());
        static_cast<QHBoxLayout *>(layout->itemAt(0)->layout())->insertWidget(0, m_subPhaseToggle);
        m_shownSubPhasesExpanded = expanded;
    }
    // The editors are started at the first expansion. Later calls just show or hide the column,
    // while editors not yet built keep arriving through the timer.
    if (expanded && !m_nestedStarted)
        startNestedEditors();
    // Collapsed editors stay alive, so their state and a change they still hold survive.
    m_nestedColumn->setVisible(expanded);
}

void PhaseDetails::startNestedEditors()
{
    // Set before anything is built, so that the list cannot be started twice.
    m_nestedStarted = true;
    const std::size_t count = m_controller->phase()->steps->size();
    // Gives each sub-phase an empty entry. buildNested() takes a position past the end or an entry
    // already filled as nothing to do, so this size has to be set first.
    m_nested.resize(count);
    // Hidden while the first ones are added, so they are polished and laid out once, together.
    m_nestedColumn->hide();
    for (std::size_t i = 0; i < count; ++i) {
        // One cell per sub-phase, in order, so an editor built out of turn lands in its place.
        // An empty cell takes the height its editor had in the editor this one replaces, when
        // that is known, so what is below it does not move as the editors above come in.
        auto *cell = new QWidget(m_nestedColumn);
        column(cell, 0);
        // With hints of 120, 0 and 90 the first and third cells reserve those heights, and the
        // second stays hidden until its editor is built. Missing hints count as 0.
        const int height = i < m_heightHints.size() ? m_heightHints[i] : 0;
        if (height > 0)
            cell->setFixedHeight(height);
        else
            cell->hide();
        m_nestedColumn->layout()->addWidget(cell);
        m_cells.push_back(cell);
    }
    // The cells must all exist by now, since buildNested() looks its cell up by position. A
    // requested position beyond the list falls back to the first sub-phase.
    if (m_firstNested && *m_firstNested < count)
        buildNested(*m_firstNested);
    else
        buildNested(0);
    scheduleNestedTurn();
}

void PhaseDetails::buildNested(std::size_t i)
{
    // Makes the call harmless when building has stopped, the position is out of range, the list
    // has not been started or the editor already exists. revealSubPhase() and the timer may thus
    // ask for the same one.
    if (m_stopped || i >= m_nested.size() || m_nested[i])
        return;
    const auto &steps = *m_controller->phase()->steps;
    const int depth = m_controller->options().depth;
    // The callbacks identify the sub-phase to the controller by this position, not by its object,
    // so it has to match the order of the steps.
    const int position = static_cast<int>(i);
    PhaseEditorController *controller = m_controller;
    QWidget *cell = m_cells[i];
    // Built in its hidden cell and shown with it, which polishes and lays it out at about half
    // the cost of showing it in the visible list.
    cell->hide();
    auto *nested = new PhaseEditor(
        PhaseEditorOptions{
            .phase = steps[i],
            .depth = depth + 1,
            .onUpdate =
                [controller, position](WorkoutStepPtr step) {
                    controller->updateSubPhase(position, std::move(step));
                },
            .onDelete = [controller, position] { controller->deleteSubPhase(position); },
            .onAddSubPhase = {},
            .isLast = i + 1 == steps.size()},
        cell);
    // Built from this phase's depth, not the nested one's: the third sub-phase of a phase at depth
    // 0 is "subphase_0_2". revealSubPhase() takes this form apart again, so both must change
    // together.
    nested->setObjectName(QStringLiteral("subphase_%1_%2").arg(depth).arg(position));
    cell->layout()->addWidget(nested);
    m_nested[i] = nested;
    ++m_nestedBuilt;
    // setFixedHeight() set the minimum and the maximum to the hint. Both are released, so the cell
    // can take the real height of its editor.
    cell->setMinimumHeight(0);
    cell->setMaximumHeight(QWIDGETSIZE_MAX);
    cell->show();
}

void PhaseDetails::scheduleNestedTurn()
{
    // The count of built editors ends the chain of turns. Without this test the timer would go on
    // firing after the last one.
    if (m_stopped || m_nestedBuilt >= m_nested.size())
        return;
    if (!m_nestedTurn) {
        // A timer, not a posted call: the layout and paint that the editors built so far have
        // posted run first, so the window shows them before the next ones are built.
        m_nestedTurn = new QTimer(this);
        m_nestedTurn->setSingleShot(true);
        m_nestedTurn->setInterval(0);
        connect(m_nestedTurn, &QTimer::timeout, this, &PhaseDetails::buildNestedTurn);
    }
    // Starting a timer that is already waiting restarts it, so repeated calls still lead to a
    // single turn.
    m_nestedTurn->start();
}

void PhaseDetails::buildNestedTurn()
{
    // Searches from the start each turn and skips what is there, because a focused sub-phase may
    // have been built out of order. The time is checked after each build: at 3 ms apiece the
    // readings are 3, 6 and 9, so the turn ends after the third.
    QElapsedTimer building;
    building.start();
    // In order, at least one per turn, so the list always gets to its end.
    for (std::size_t i = 0; i < m_nested.size() && !m_stopped; ++i) {
        if (m_nested[i])
            continue;
        buildNested(i);
        if (building.elapsed() >= nestedBuildBudgetMs)
            break;
    }
    scheduleNestedTurn();
}

// Returns false when there is nothing to expand. Otherwise the change goes through the
// controller's state, as it does for the toggle button.
bool PhaseDetails::expandSubPhases()
{
    if (!m_controller->hasSubSteps())
        return false;
    m_controller->setSubPhasesExpanded(true);
    return true;
}

// Opens the list and builds the sub-phase with the given object name without waiting for its turn.
// A name that does not fit still opens the list and returns true; false means that the phase has
// no sub-phases.
bool PhaseDetails::revealSubPhase(const QString &objectName)
{
    if (!m_controller->hasSubSteps())
        return false;
    // At depth 0 the prefix is "subphase_0_", so "subphase_0_3" gives position 3. A name from
    // another depth, or one whose rest is not a number, leaves isPosition false.
    const QString prefix = QStringLiteral("subphase_%1_").arg(m_controller->options().depth);
    bool isPosition = false;
    const int position =
        objectName.startsWith(prefix) ? objectName.mid(prefix.size()).toInt(&isPosition) : -1;
    // Must come before the expansion below, because startNestedEditors() reads m_firstNested when
    // it begins.
    if (isPosition && position >= 0 && !m_nestedStarted)
        m_firstNested = static_cast<std::size_t>(position); // the list opens with that one
    m_controller->setSubPhasesExpanded(true);
    // Needed when the list was started earlier and has not reached this position yet. If the
    // editor exists, the call returns at once.
    if (isPosition && position >= 0)
        buildNested(static_cast<std::size_t>(position));
    return true;
}

// The heights are read by startNestedEditors(), so they must be set before the list first opens to
// have an effect. Three heights for four sub-phases are ignored, and earlier hints then stay.
void PhaseDetails::setSubPhaseHeightHints(std::vector<int> heights)
{
    const auto &steps = m_controller->phase()->steps;
    // Kept only while they can belong to the same sub-phases.
    if (steps && heights.size() == steps->size())
        m_heightHints = std::move(heights);
}

std::vector<int> PhaseDetails::subPhaseHeights() const
{
    std::vector<int> heights;
    // Keeps one entry per sub-phase, in order, in the form setSubPhaseHeightHints() takes. An
    // editor that is not built or not visible counts as 0, which the receiver treats as unknown.
    // The result is empty if the list was never opened.
    for (const auto &nested : m_nested)
        heights.push_back(nested && nested->isVisible() ? nested->height() : 0);
    return heights;
}

// Leaves out sub-phases that are not built yet, so an index in the result is not a position. If
// just position 3 has been built, it is the first entry.
std::vector<PhaseEditor *> PhaseDetails::nestedEditors() const
{
    std::vector<PhaseEditor *> editors;
    for (const auto &nested : m_nested)
        if (nested)
            editors.push_back(nested);
    return editors;
}

// Ends building for the rest of this widget's life, since nothing here clears the flag. Editors
// already built stay, and buildNested() also refuses direct requests from then on.
void PhaseDetails::stopBuilding()
{
    m_stopped = true;
    if (m_nestedTurn)
        m_nestedTurn->stop();
}

// Lists the inner editors of the text fields that exist at this moment. Replacing an input changes
// the result, so fetch it again after a sync. The phase name is not included, as it belongs to the
// header.
std::vector<QWidget *> PhaseDetails::trackedEditors() const
{
    std::vector<QWidget *> editors;
    for (const kit::TavroloDenseTextField *field :
         {m_durationValue.data(), m_repeatValue, m_targetMin.data(), m_targetMax.data()})
        if (field)
            editors.push_back(field->editor());
    return editors;
}

void PhaseDetails::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The line between header and details stops one pixel short at each side, which leaves the
    // card's border untouched.
    painter.fillRect(QRectF(1, 0, width() - 2, 1), dividerColor());
    // The separators are painted by this widget along the top edge of the child areas. Both areas
    // have a top margin of 12, which keeps their content clear of the line.
    if (m_repeatPanel && m_repeatPanel->isVisible())
        painter.fillRect(QRectF(m_repeatPanel->geometry().left(),
                                m_repeatPanel->geometry().top(),
                                m_repeatPanel->width(),
                                1),
                         dividerColor());
    if (m_subPhases->isVisible())
        painter.fillRect(QRectF(m_subPhases->geometry().left(),
                                m_subPhases->geometry().top(),
                                m_subPhases->width(),
                                1),
                         dividerColor());
}

} // namespace tavrolo::planning::internal
