/*
 * Turns the process's argument list into a description of the window to show. Each check that
 * fails returns the result as filled so far, so a bad third argument still leaves the secondary
 * flag set, with empty arguments and no id.
 */
#include "shell/window_arguments.h"

#include "common/capped_json_parse.h"
#include "common/json_member.h"

namespace tavrolo::shell {

namespace {
// A string comes back bare, since dump() would put quotes around it; another type becomes its JSON
// text, so {"id": 7} gives the text 7.
std::optional<QString> textValue(const nlohmann::ordered_json &object, const char *key)
{
    const auto *it = common::presentJsonMember(object, key);
    if (!it)
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}
} // namespace

WindowArguments parseWindowArguments(const QStringList &arguments)
{
    WindowArguments result;
    result.isSecondaryWindow = arguments.contains(QStringLiteral("multi_window"));
    // This also guards the read at index 2 below.
    if (!result.isSecondaryWindow || arguments.size() < 3)
        return result;
    const QString text = arguments.at(2);
    if (text.isEmpty())
        return result;
    // Within the caps of every other outside JSON: the window's readers recurse into it.
    auto parsed = common::parseCappedJson(text.toStdString());
    if (!parsed || !parsed.value().is_object())
        return result;
    result.windowArgs = std::move(parsed.value());
    result.windowId = textValue(result.windowArgs, "id");
    if (!result.windowId)
        result.windowId = textValue(result.windowArgs, "header");
    return result;
}

} // namespace tavrolo::shell
