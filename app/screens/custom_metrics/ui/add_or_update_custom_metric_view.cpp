/*
 * Builds the editor for one custom metric and stores what was entered. The constructor copies the
 * given metric into member state and creates the sections once; after that syncSections() only
 * shows, hides and disables them as the type changes. The inputs report edits through callbacks
 * into m_filters, m_expressionText and m_valueType, while the name stays in its field until save()
 * reads it. save() checks the name, assembles a metric from that state and awaits the save or
 * update use case. After a success it calls onSave and then closeRoute; after a failure the form
 * stays open with the error under its fields.
 */
#include "screens/custom_metrics/ui/add_or_update_custom_metric_view.h"

#include "common/name_validation.h"
#include "common/uuid.h"
#include "features/custom_metrics/custom_metric_name_utils.h"
#include "features/custom_metrics/custom_metric_use_cases.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/custom_metrics/ui/custom_metric_text_input.h"
#include "screens/custom_metrics/ui/internal/view_theme.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::custom_metrics_ui {

using internal::tokens;

using custom_metrics::CustomMetric;
using custom_metrics::CustomMetricType;

namespace {

// Input filter of the name field: drops whitespace anywhere in the text, not just at the ends, so
// "my metric" becomes "mymetric".
QString withoutWhitespace(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            kept.append(c);
    }
    return kept;
}

// Reads the theme when it is called, so a dropdown gets the outline colour in force while the
// editor is being built.
kit::DropdownDecoration outlined()
{
    return {.border = tokens().app.scheme.outline, .borderWidth = 1.0, .radius = 4.0};
}

} // namespace

QString customMetricTypeLabel(CustomMetricType type)
{
    switch (type) {
    case CustomMetricType::Calculation:
        return QStringLiteral("Expression");
    case CustomMetricType::ManualInput:
        return QStringLiteral("Manual Input");
    case CustomMetricType::Script:
        return QStringLiteral("Script");
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so a
    // compiler that checks enum switches can point out a type added later.
    return {};
}

// The order matters: the metric's values are copied into the members first because the section
// builders take their starting values from them, and syncSections() runs last because it uses the
// widgets they create.
AddOrUpdateCustomMetricView::AddOrUpdateCustomMetricView(AddOrUpdateCustomMetricViewOptions options,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("addOrUpdateCustomMetricView"));
    const CustomMetricEditorVariant &variant = m_options.variant;
    QString name;
    if (m_options.metric) {
        // The field shows the name without the prefix that stored names carry; save() puts it back
        // with withPrefix().
        name = custom_metrics::CustomMetricNameUtils::withoutPrefix(m_options.metric->name);
        m_expressionText = m_options.metric->expression;
        m_filters = m_options.metric->filters;
        // A metric stored without a value type starts as "number", the same default a new metric
        // has.
        m_valueType = m_options.metric->valueType.value_or(QStringLiteral("number"));
        m_type = m_options.metric->type;
    }
    // Read after m_type is set from the metric, since the answer depends on it. The builders below
    // use it for what is fixed at creation, such as the offered types and whether there is a
    // button row.
    const bool script = isScriptType();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const kit::AppTextTheme &text = tokens().app.text;
    if (variant.showTitle) {
        const bool edit = variant.settingsTexts && m_options.metric;
        auto *title = kit::makeStyledLabel(edit ? QStringLiteral("Edit Custom Metric")
                                                : QStringLiteral("Add Custom Metric"),
                                           text.titleMedium,
                                           this);
        title->setObjectName(QStringLiteral("customMetricEditorTitle"));
        column->addWidget(title);
    }
    // One label serves both layouts: it is created here and added to the column either before or
    // after the name field. syncSections() decides whether it is visible.
    m_scriptWarning = kit::makeStyledLabel(
        variant.settingsTexts
            ? QStringLiteral("Script metrics are calculated and modified by a script.")
            : QStringLiteral("Script type metrics cannot be modified through this interface"),
        text.bodyMedium.withColor(kit::getRed(tokens().brightness())),
        this);
    m_scriptWarning->setObjectName(QStringLiteral("customMetricScriptWarning"));
    // The settings page gives the note below the name, in place of the type and buttons.
    if (!variant.settingsTexts)
        column->addWidget(m_scriptWarning);

    // The name takes the focus only outside the phone layout and when it can be edited.
    m_nameField = new kit::TavroloTextField(
        {.field = {.text = name,
                   .label = variant.settingsTexts ? QStringLiteral("Name")
                                                  : QStringLiteral("Metric name"),
                   .hint = variant.settingsTexts && variant.phone
                               ? QStringLiteral("e.g. my_custom_metric")
                               : QStringLiteral("Is case sensitive and must be unique, example: "
                                                "my_custom_metric"),
                   .autofocus = !variant.phone && !script,
                   // Clears the error without rebuilding the editor.
                   .onChanged = [this](const QString &) { setErrorText({}); },
                   .inputFilter = &withoutWhitespace},
         .enabled = !script},
        this);
    m_nameField->setObjectName(QStringLiteral("customMetricNameField"));
    column->addWidget(m_nameField);
    if (variant.settingsTexts && variant.phone)
        column->addWidget(kit::makeStyledLabel(
            QStringLiteral("Case sensitive and must be unique."), text.bodySmall, this));
    if (variant.settingsTexts)
        column->addWidget(m_scriptWarning);

    column->addWidget(buildTypeChoice(script), 0, Qt::AlignLeft);
    column->addWidget(buildManualSection());
    column->addWidget(buildCalculationSection());
    // Where the button row is left out, m_saveButton stays null, so code that touches the button
    // has to test it first.
    if (variant.showButtons && !(variant.settingsTexts && script))
        column->addLayout(buildButtons(script));
    // Brings the new widgets in line with the starting type; until this call the sections have not
    // been matched to it.
    syncSections();
}

/// Calculation and manual input, and script while the editor offers it or edits one.
QWidget *AddOrUpdateCustomMetricView::buildTypeChoice(bool script)
{
    const CustomMetricEditorVariant &variant = m_options.variant;
    std::vector<CustomMetricType> types{CustomMetricType::Calculation,
                                        CustomMetricType::ManualInput};
    // A script metric adds its own type even where the variant does not offer it, so that the
    // dropdown's current value is among its items.
    if (variant.offerScriptType || script)
        types.push_back(CustomMetricType::Script);
    auto *typeChoice = new kit::TavroloDropdownButton<CustomMetricType>(
        {.value = m_type,
         .onChanged = [this](const CustomMetricType &type) { chooseType(type); },
         .items = std::move(types),
         .itemLabel = &customMetricTypeLabel,
         .look = {.placeholder = variant.settingsTexts ? QStringLiteral("Select metric type")
                                                       : QStringLiteral("Select Metric Type"),
                  .width = variant.phone ? std::nullopt : std::optional(variant.typeChoiceWidth),
                  .decoration = outlined()}},
        this);
    typeChoice->setObjectName(QStringLiteral("customMetricTypeChoice"));
    // Kept as a plain QWidget, which spares the header the dropdown template. syncSections() casts
    // it back to this exact type, so a change of the widget here needs the same change there.
    m_typeChoice = typeChoice;
    return typeChoice;
}

/// What a manual input metric is, and the choice of its value type.
QWidget *AddOrUpdateCustomMetricView::buildManualSection()
{
    const CustomMetricEditorVariant &variant = m_options.variant;
    const kit::AppTextTheme &text = tokens().app.text;
    m_manualSection = new QWidget(this);
    auto *manual = new QVBoxLayout(m_manualSection);
    manual->setContentsMargins(0, 0, 0, 0);
    manual->setSpacing(8);
    manual->addWidget(kit::makeStyledLabel(
        QStringLiteral("Manual input metrics are metrics that are manually entered by the user. "
                       "They are not calculated from other metrics. Manual inputs can be done "
                       "for days (datetimes) or for training sessions."),
        text.bodySmall,
        m_manualSection));
    // Starts from m_valueType, so a stored "text" metric opens with "text" chosen. The strings in
    // the list are both the values kept in the metric and the labels shown.
    auto *valueType = new kit::TavroloDropdownButton<QString>(
        {.value = m_valueType,
         .onChanged = [this](const QString &type) { chooseValueType(type); },
         .items = {QStringLiteral("number"), QStringLiteral("text")},
         .itemLabel = [](const QString &type) { return type; },
         .look = {.placeholder = variant.settingsTexts ? QStringLiteral("Select value type")
                                                       : QStringLiteral("Select Value Type"),
                  .width =
                      variant.phone ? std::nullopt : std::optional(variant.valueTypeChoiceWidth),
                  .decoration = outlined()}},
        m_manualSection);
    // chooseValueType() finds the dropdown by this name, so the two strings have to change
    // together.
    valueType->setObjectName(QStringLiteral("customMetricValueTypeChoice"));
    manual->addWidget(valueType, 0, Qt::AlignLeft);
    manual->addWidget(kit::makeStyledLabel(
        QStringLiteral("Manual input metrics are either numberic or textual values."),
        text.bodySmall,
        m_manualSection));
    return m_manualSection;
}

/// The filters and the expression of a calculation metric.
QWidget *AddOrUpdateCustomMetricView::buildCalculationSection()
{
    const CustomMetricEditorVariant &variant = m_options.variant;
    m_calculationSection = new QWidget(this);
    auto *calculation = new QVBoxLayout(m_calculationSection);
    calculation->setContentsMargins(0, 0, 0, 0);
    calculation->setSpacing(8);
    // The input starts with the current filters and hands back the whole list on a change, which
    // replaces m_filters rather than adding to it.
    auto *filters = new filter_editor::FilterInput(
        m_filters,
        [this](const std::vector<widget_spec::TavroloFilter> &changed) { m_filters = changed; },
        {},
        m_calculationSection);
    calculation->addWidget(filters);
    // The typed text is mirrored into m_expressionText, which is where save() reads it. An edit
    // also clears the error, which the name field shows as well.
    m_expression = new CustomMetricTextInput({.expression = m_expressionText,
                                              .onChanged =
                                                  [this](const QString &changed) {
                                                      m_expressionText = changed;
                                                      setErrorText({});
                                                  },
                                              .errorText = m_errorText,
                                              .showLabel = true,
                                              .phone = variant.phone,
                                              // The name field, above, takes the focus.
                                              .autofocus = false},
                                             m_calculationSection);
    calculation->addWidget(m_expression);
    return m_calculationSection;
}

/// Cancel and save, at the end of the row; a script metric cannot be saved here.
QHBoxLayout *AddOrUpdateCustomMetricView::buildButtons(bool script)
{
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->addStretch(1);
    // Cancel only tells the host; it neither resets the form nor closes anything itself. Without
    // an onCancel handler the press has no effect.
    auto *cancel = new kit::TavroloTextButton(QStringLiteral("Cancel"),
                                              {.onPressed =
                                                   [this] {
                                                       if (m_options.onCancel)
                                                           m_options.onCancel();
                                                   }},
                                              this);
    cancel->setObjectName(QStringLiteral("customMetricEditorCancel"));
    buttons->addWidget(cancel);
    // A press handler cannot await, so the save runs as a detached task under a name. save()
    // guards itself against a second press while the first is still running.
    m_saveButton = new kit::TavroloButton(
        QStringLiteral("Save"),
        {.onPressed =
             [this] { runtime::fireAndForget(save(), QStringLiteral("custom metric save")); },
         .enabled = !script},
        this);
    m_saveButton->setObjectName(QStringLiteral("customMetricEditorSave"));
    buttons->addWidget(m_saveButton);
    return buttons;
}

AddOrUpdateCustomMetricView::~AddOrUpdateCustomMetricView() = default;

// The stored type counts as well as the chosen one: a metric that was opened as a script stays a
// script here, whatever m_type holds.
bool AddOrUpdateCustomMetricView::isScriptType() const
{
    return m_type == CustomMetricType::Script
           || (m_options.metric && m_options.metric->type == CustomMetricType::Script);
}

void AddOrUpdateCustomMetricView::chooseType(CustomMetricType type)
{
    if (isScriptType())
        return;
    // Only the type changes. The expression, the filters and the value type are kept, so going
    // from calculation to manual input and back shows the same expression again; save() leaves out
    // what does not belong to the final type.
    m_type = type;
    syncSections();
}

void AddOrUpdateCustomMetricView::chooseValueType(const QString &valueType)
{
    m_valueType = valueType;
    // The dropdown has no member of its own, so it is looked up by object name. Setting its value
    // keeps it in step when the call comes from outside the dropdown.
    if (auto *choice = findChild<kit::TavroloDropdownButton<QString> *>(
            QStringLiteral("customMetricValueTypeChoice")))
        choice->setValue(valueType);
}

void AddOrUpdateCustomMetricView::setErrorText(const QString &text)
{
    // Both inputs call this with an empty text on their edits, so the usual case, no error before
    // and none now, ends here without touching the fields.
    if (text == m_errorText)
        return;
    m_errorText = text;
    // One message is shown under both fields, whichever of them caused it. Both have to exist by
    // now, as neither pointer is tested.
    m_nameField->setErrorText(text);
    m_expression->setErrorText(text);
}

// The one place that turns the type into visible and enabled widgets. It works from the current
// state alone, so calling it again changes nothing.
void AddOrUpdateCustomMetricView::syncSections()
{
    const bool script = isScriptType();
    m_scriptWarning->setVisible(script);
    m_nameField->editor()->setEnabled(!script);
    // Puts the dropdown on m_type, which matters when chooseType() was called by code and not by
    // the dropdown itself.
    if (auto *choice = static_cast<kit::TavroloDropdownButton<CustomMetricType> *>(m_typeChoice))
        choice->setValue(m_type);
    // On the settings page a script metric shows only its name and its note.
    const bool noteOnly = script && m_options.variant.settingsTexts;
    m_typeChoice->setVisible(!noteOnly);
    m_manualSection->setVisible(!noteOnly && m_type == CustomMetricType::ManualInput);
    // Tests for "not manual input" instead of "calculation", so with the dialog's texts a script
    // metric still shows its expression. With the settings texts noteOnly hides all three: the
    // type, the manual section and this one.
    m_calculationSection->setVisible(!noteOnly && m_type != CustomMetricType::ManualInput);
    if (m_saveButton)
        m_saveButton->setEnabled(!script);
}

// The checks come first and return before m_saving is set, so a refused name leaves the form ready
// for another try.
QCoro::Task<void> AddOrUpdateCustomMetricView::save()
{
    if (isScriptType()) {
        setErrorText(QStringLiteral("Script type metrics cannot be modified"));
        co_return;
    }
    // A second press during the await would otherwise store twice, and for a new metric each run
    // would make its own id.
    if (m_saving)
        co_return;
    const QString name = m_nameField->text().trimmed();
    if (name.isEmpty()) {
        setErrorText(QStringLiteral("Name cannot be empty"));
        co_return;
    }
    // The check sees the name as typed, without the prefix that is added further down, and its
    // message goes straight under the fields.
    if (const auto invalid =
            common::NameValidation::getUrlSafeNameValidationError(name, u"Metric name")) {
        setErrorText(*invalid);
        co_return;
    }
    // Only a calculation keeps its expression and filters. If someone types an expression and then
    // switches to manual input, the stored metric has an empty expression and no filters. The
    // value type is stored for either type.
    const bool calculation = m_type == CustomMetricType::Calculation;
    // An edited metric keeps its id, so a new name does not make it another metric; a new one gets
    // a fresh UUID.
    CustomMetric metric{.id = m_options.metric ? m_options.metric->id : common::generateUuidV4(),
                        .name = custom_metrics::CustomMetricNameUtils::withPrefix(name),
                        .expression = calculation ? m_expressionText : QString(),
                        .filters =
                            calculation ? m_filters : std::vector<widget_spec::TavroloFilter>{},
                        .type = m_type,
                        .valueType = m_valueType};
    // The view may be destroyed while the save is pending, but the locals of a coroutine live on
    // in its frame. So the stored metric is copied out of m_options, and the view is followed
    // through a QPointer from before the first await.
    const std::optional<CustomMetric> edited = m_options.metric;
    const QPointer<AddOrUpdateCustomMetricView> self(this);
    m_saving = true;
    std::optional<QString> failure;
    bool thrown = false;
    // Covers the lookup, the call and the await. An exception that got past here would leave
    // m_saving set and block later saves.
    try {
        auto &registry = runtime::ServiceRegistry::instance();
        if (!edited) {
            const auto useCase = registry.find<custom_metrics::SaveCustomMetricUseCase>();
            auto task = useCase->call(custom_metrics::SaveCustomMetricParams{metric});
            const auto result = co_await std::move(task);
            if (result.isFailure())
                failure = result.error().message;
        } else {
            // The update gets the metric as it was along with the new one, so the use case can see
            // both the old name and the new one.
            const auto useCase = registry.find<custom_metrics::UpdateCustomMetricUseCase>();
            auto task = useCase->call(custom_metrics::UpdateCustomMetricParams{*edited, metric});
            const auto result = co_await std::move(task);
            if (result.isFailure())
                failure = result.error().message;
        }
    } catch (...) {
        // The real cause goes to the log, while the form shows only a general text. The thrown
        // flag keeps the same failure from being logged again below.
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Error saving metric: ") + error.message,
                                   error.type);
        failure = QStringLiteral("Failed to save metric");
        thrown = true;
    }
    // From here on the members are reached through self, because the await may have outlasted the
    // view. If the view is gone, neither callback runs.
    if (!self)
        co_return;
    // Cleared before the failure is looked at, so that the user can correct the input and save
    // again.
    self->m_saving = false;
    if (failure) {
        if (!thrown)
            logging::getLogger().error(QStringLiteral("Error saving metric: ") + *failure);
        // The use case's own text: a name that another metric holds says so under the field.
        self->setErrorText(*failure);
        // Neither onSave nor closeRoute runs after a failure, so the editor stays open with the
        // input as it was.
        co_return;
    }
    // Copied: the owner may close the editor inside the call.
    const auto onSave = self->m_options.onSave;
    // Copied before onSave runs for the same reason: afterwards m_options may no longer exist.
    const auto closeRoute = self->m_options.closeRoute;
    // The metric lives in the coroutine's frame, so the reference stays valid even if the handler
    // destroys the view. The host hears of the save before the route closes.
    if (onSave)
        onSave(metric);
    if (closeRoute)
        closeRoute();
}

} // namespace tavrolo::custom_metrics_ui
