/*
 * Brings widgets from the chat into the editor by two paths. A tool call goes through
 * applyWidgetToolCall, which extracts the patch, checks its size limits, merges it over the edited
 * widget and previews the result, answering the assistant with a map. A widget the user accepts
 * goes through acceptWidgetChange, which reads it whole without merging and answers with text for
 * the user. Both hand the editor a widget only after it has been read successfully.
 */
#include "screens/home/widget_add/ai_widget_tool.h"

#include "common/capped_json_parse.h"
#include "core/widget_spec/attempt_to_parse_enum.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "screens/home/widget_add/add_edit_widget_controller.h"
#include "screens/home/widget_add/ai_widget_merge.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <variant>

namespace tavrolo::home_widget_add {

using agent_chat::ToolMap;
using l10n::L10n;
using widget_spec::TavroloWidgetSpecV2;

namespace {

// The instructions in aiWidgetMessageDecorator name this parameter to the assistant, so the two
// have to change together.
constexpr const char *widgetKey = "tavrolo_widget";

// The JSON library keeps strings as UTF-8 bytes, while QString holds UTF-16.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The common shape of a refusal. Callers may add keys to it, as mergeAndPreview does with
// "retryable".
ToolMap failure(const QString &error, const QString &message)
{
    return {{"success", false}, {"error", utf8(error)}, {"message", utf8(message)}};
}

QString argumentsForLog(const ToolMap &arguments)
{
    // Dumping recurses: only values within the caps are written out.
    if (const auto beyond = common::checkJsonCaps(arguments))
        return QString::fromStdString(*beyond);
    return QString::fromStdString(
        arguments.dump(-1, ' ', false, ToolMap::error_handler_t::replace));
}

/// The widget map of the call, or the answer that refuses it.
std::variant<ToolMap, ToolMap> widgetPatch(const ToolMap &arguments)
{
    // Arguments that are not an object are handled like a missing parameter, and so is an explicit
    // null.
    const auto found = arguments.is_object() ? arguments.find(widgetKey) : arguments.end();
    if (found == arguments.end() || found->is_null()) {
        const QString text = QStringLiteral("tavrolo_widget parameter is required");
        // Both alternatives have the same type, so only the index tells them apart: 0 is the
        // patch, 1 the refusal. The index must be given on construction, because the type alone
        // would be ambiguous.
        return std::variant<ToolMap, ToolMap>(std::in_place_index<1>, failure(text, text));
    }
    // The map may also arrive as JSON text. Text such as "[1]" parses but is refused with
    // "expected a JSON object"; text that does not parse is refused with the parser's message.
    if (found->is_string()) {
        auto decoded = common::parseCappedJson(found->get<std::string>());
        if (!decoded || !decoded->is_object()) {
            const QString why = decoded ? QStringLiteral("expected a JSON object")
                                        : QString::fromStdString(decoded.error());
            return std::variant<ToolMap, ToolMap>(
                std::in_place_index<1>,
                failure(QStringLiteral("Invalid JSON string for tavrolo_widget parameter: ") + why,
                        QStringLiteral("Failed to parse widget JSON: ") + why));
        }
        return std::variant<ToolMap, ToolMap>(std::in_place_index<0>, std::move(*decoded));
    }
    if (!found->is_object())
        return std::variant<ToolMap, ToolMap>(
            std::in_place_index<1>,
            failure(QStringLiteral("tavrolo_widget must be Map or JSON string, got: ")
                        + QString::fromLatin1(found->type_name()),
                    QStringLiteral("Invalid widget format")));
    return std::variant<ToolMap, ToolMap>(std::in_place_index<0>, *found);
}

// Expects a merge with neither rejection nor failure, since in those cases merge.widget is just
// the old widget and the answer would still report success.
ToolMap previewed(AddEditWidgetController &editor, const AiWidgetMerge &merge)
{
    auto &log = logging::getLogger();
    const TavroloWidgetSpecV2 &widget = merge.widget;
    const QString view = QString::fromLatin1(widget_spec::enumName(widget.view()).data());
    log.debug(QStringLiteral("Dialog: Parsed widget - title: ") + widget.title()
              + QStringLiteral(", view: ") + view);
    editor.transitionToWidget(widget);
    editor.triggerHighlight();
    log.debug(QStringLiteral("Dialog: Widget preview updated successfully"));
    // The id is read back from the editor after the transition, while the name and the view come
    // from the merged widget.
    return {{"success", true},
            {"message",
             utf8(L10n::pick(u"Widget preview updated successfully. Click Save to apply changes.",
                             u"Widgetin esikatselu päivitetty onnistuneesti. Tallenna muutosten "
                             u"toteuttamiseksi."))},
            {"widget_id", utf8(editor.currentWidget().id())},
            {"widget_name", utf8(widget.title())},
            {"widget_type", utf8(view)},
            {"action", "previewed"}};
}

ToolMap mergeAndPreview(const ToolMap &patch,
                        AddEditWidgetController &editor,
                        const agent::GeneratedWidgetValidator &validator)
{
    auto &log = logging::getLogger();
    // The merge and the reading recurse: the assistant's map is held to the caps first.
    if (const auto beyond = common::checkJsonCaps(patch)) {
        const QString why = QString::fromStdString(*beyond);
        log.error(QStringLiteral("Dialog: Error merging TavroloWidgetSpecV2 from AI JSON"));
        return failure(QStringLiteral("Failed to merge widget changes: ") + why,
                       QStringLiteral("Invalid widget configuration: ") + why);
    }
    // The widget is taken from the editor at this moment, so a second call builds on what the
    // first one previewed.
    const AiWidgetMerge merge = mergeWidgetFromAiJson(patch, editor.currentWidget(), validator);
    // A rejection is something the assistant can correct, so its answer alone is marked
    // "retryable". The caps refusal above and the read failure below lack that key.
    if (merge.rejection) {
        log.warning(QStringLiteral("Dialog: rejected merged AI widget payload: ")
                    + *merge.rejection);
        ToolMap answer = failure(*merge.rejection, *merge.rejection);
        answer["retryable"] = true;
        return answer;
    }
    if (merge.failure) {
        log.error(QStringLiteral("Dialog: Error merging TavroloWidgetSpecV2 from AI JSON"));
        return failure(QStringLiteral("Failed to merge widget changes: ") + *merge.failure,
                       QStringLiteral("Invalid widget configuration: ") + *merge.failure);
    }
    return previewed(editor, merge);
}

} // namespace

// Unlike the answers made by failure(), this one has no "message" key.
ToolMap widgetEditorClosedAnswer()
{
    return {{"success", false}, {"error", "Widget editor closed"}};
}

ToolMap applyWidgetToolCall(const ToolMap &arguments,
                            AddEditWidgetController *editor,
                            const agent::GeneratedWidgetValidator &validator)
{
    // Checked before anything else, since the editor may have gone while the assistant was
    // working; past this point the pointer is dereferenced freely.
    if (!editor || editor->isClosed())
        return widgetEditorClosedAnswer();
    auto &log = logging::getLogger();
    log.debug(QStringLiteral("Dialog: Handling create_or_update_dashboard_widget from AI"));
    log.debug(QStringLiteral("Dialog: Args: ") + argumentsForLog(arguments));
    try {
        auto patch = widgetPatch(arguments);
        if (patch.index() == 1)
            return std::get<1>(patch);
        // Index 0 is certain here, so std::get cannot throw for the wrong alternative.
        return mergeAndPreview(std::get<0>(patch), *editor, validator);
    } catch (const std::exception &error) {
        // What the steps above throw as a std::exception becomes an ordinary failure answer, so
        // the assistant gets a reply instead of the exception leaving the call.
        const QString text = QString::fromUtf8(error.what());
        log.error(QStringLiteral("Dialog: Error in create_or_update_dashboard_widget override"));
        return failure(text, QStringLiteral("Failed to update widget preview: ") + text);
    }
}

// The checks run from the version through the caps and the reading to the title, and the first
// that fails decides the feedback. The editor is touched only after the last one has passed.
AcceptedWidgetFeedback acceptWidgetChange(const ToolMap &widgetConfig,
                                          AddEditWidgetController &editor)
{
    using Kind = AcceptedWidgetFeedback::Kind;
    // Logs the plain reason and shows the user the same reason behind a localized lead-in.
    const auto failed = [](const QString &why) {
        logging::getLogger().error(QStringLiteral("Failed to accept widget change: ") + why);
        return AcceptedWidgetFeedback{Kind::Error,
                                      L10n::pick(u"Error", u"Virhe"),
                                      L10n::pick(u"Failed to apply widget changes: ",
                                                 u"Widgetin muutosten toteuttaminen epäonnistui: ")
                                          + why};
    };
    // A config that is not an object has no version either, and falls under the same message.
    const auto version =
        widgetConfig.is_object() ? widgetConfig.find("version") : widgetConfig.end();
    // The type is tested before the value is read as a number. Compared as double, both 2 and 2.0
    // pass, while 3 and the string "2" are refused.
    if (version == widgetConfig.end() || !version->is_number()
        || version->get<double>() != TavroloWidgetSpecV2::version)
        return failed(QStringLiteral("Unsupported widget schema version. Expected "
                                     "TavroloWidgetSpecV2 with version: 2."));
    // Has to come before fromMap, because reading recurses through the map.
    if (const auto beyond = common::checkJsonCaps(widgetConfig))
        return failed(QString::fromStdString(*beyond));
    auto read = TavroloWidgetSpecV2::fromMap(widgetConfig);
    if (!read)
        return failed(read.error().toString());
    // A title of nothing but spaces counts as empty. This has its own kind, so the user sees a
    // validation error instead of a general one.
    if (read->title().trimmed().isEmpty())
        return {Kind::ValidationError,
                L10n::pick(u"Validation error", u"Validointivirhe"),
                L10n::pick(u"Widget title cannot be empty", u"Widgetin nimi ei voi olla tyhjä")};
    // Lane and section fall back separately: with lane 1 and no section, x becomes 1 and y stays
    // as the widget had it.
    const TavroloWidgetSpecV2 placed = read->copyWithLayout([&](widget_spec::WidgetLayout &layout) {
        layout.x = editor.laneIndex().value_or(layout.x);
        layout.y = editor.sectionIndex().value_or(layout.y);
    });
    editor.transitionToWidget(placed);
    return {Kind::Success,
            L10n::pick(u"Success", u"Onnistui"),
            L10n::pick(u"Widget updated successfully", u"Widgetti päivitetty onnistuneesti")};
}

} // namespace tavrolo::home_widget_add
