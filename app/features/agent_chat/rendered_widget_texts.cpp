/*
 * Derives the frame's title, the shown JSON and the inline height from a widget's configuration or
 * view. Single keys are read through one helper that yields nothing unless the configuration is an
 * object and the value a string, so the callers simply go from one fallback to the next.
 */
#include "features/agent_chat/rendered_widget_texts.h"

#include "common/json_member.h"

#include <array>
#include <utility>

namespace tavrolo::agent_chat {

namespace {

using widget_spec::WidgetView;

std::optional<QString> textAt(const widget_spec::Json &config, const char *key)
{
    if (!config.is_object())
        return std::nullopt;
    const auto *found = common::jsonMember(config, key);
    if (!found || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 4> typeNames{{
    {u"graph", u"Graph Widget"},
    {u"queryValue", u"Query Value"},
    {u"progressBar", u"Progress Bar"},
    {u"trainingList", u"Training List"},
}};

constexpr std::array<std::pair<WidgetView, int>, 8> inlineHeights{{
    {WidgetView::Chart, 300},
    {WidgetView::TrainingSessionSamples, 300},
    {WidgetView::StatCard, 120},
    {WidgetView::ProgressBar, 150},
    {WidgetView::ProgressCalendar, 250},
    {WidgetView::Table, 400},
    {WidgetView::SessionMap, 350},
    {WidgetView::TrainingSessionTemplate, 260},
}};

constexpr int otherViewHeight = 200;

} // namespace

QString widgetDisplayName(const AgentRenderedWidget &widget)
{
    const widget_spec::Json &config = widget.widgetConfig;
    const std::optional<QString> type = textAt(config, "type");
    // Tested before "name", so a template snippet never shows that key; without a title it reads
    // "Template: Created Template".
    if (type == u"training_template_snippet")
        return QStringLiteral("Template: ")
               + textAt(config, "title").value_or(QStringLiteral("Created Template"));
    if (auto name = textAt(config, "name"))
        return *name;
    if (auto title = textAt(config, "title"))
        return *title;
    // The id is cut to eight characters: "abcdefghijk" gives "Widget abcdefgh...". The dots follow
    // a shorter id as well.
    if (!type)
        return QStringLiteral("Widget ") + widget.widgetId.left(8) + QStringLiteral("...");
    for (const auto &[key, name] : typeNames) {
        if (QStringView(*type) == QStringView(key.data(), key.size()))
            return QString::fromUtf16(name.data(), name.size());
    }
    // Reached by a type that the table does not list, such as "heatmap".
    return QStringLiteral("Custom Widget");
}

bool isGraphWidget(const widget_spec::Json &widgetConfig)
{
    // An absent type is unequal to any text, so no separate test is needed.
    return textAt(widgetConfig, "type") == u"graph";
}

QString widgetConfigJsonText(const widget_spec::Json &widgetConfig)
{
    // Text the model wrote may hold invalid UTF-8: replaced rather than refused.
    return QString::fromStdString(
        widgetConfig.dump(2, ' ', false, widget_spec::Json::error_handler_t::replace));
}

std::optional<int> inlineWidgetHeight(WidgetView view)
{
    // These two have no fixed height and must leave before the table, or they would get the
    // default of 200.
    if (view == WidgetView::Note || view == WidgetView::Markdown)
        return std::nullopt;
    for (const auto &[shown, height] : inlineHeights) {
        if (shown == view)
            return height;
    }
    return otherViewHeight;
}

} // namespace tavrolo::agent_chat
