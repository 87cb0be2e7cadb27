/*
 * Reads single values out of a call's argument map under one convention: a missing or null member
 * is no value, and a member of the wrong kind throws an error naming its key. textOrValueText is
 * the exception, taking other kinds as text.
 */
#include "features/agent/tools/tool_arguments.h"

#include "common/json_member.h"
#include "common/json_text.h"

#include <stdexcept>
#include <string>

namespace tavrolo::agent_tools {

namespace {

// Returns the exception instead of throwing it, so each caller has a visible throw that ends its
// path. Key "tagId" with "a text" reads "tagId must be a text".
std::invalid_argument wrongKind(const char *key, const char *kind)
{
    return std::invalid_argument(std::string(key) + " must be " + kind);
}

} // namespace

void requireArgumentMap(const ToolMap &arguments)
{
    if (!arguments.is_object())
        throw std::invalid_argument("the arguments must be a map");
}

std::optional<QString> textOfKind(const ToolMap &arguments, const char *key)
{
    // The return type is spelled out because the lambda only throws; it would otherwise be deduced
    // as void, which textMember could not return as a text.
    return textMember(
        arguments, key, [key](const ToolMap &) -> QString { throw wrongKind(key, "a text"); });
}

std::optional<QString> textOrValueText(const ToolMap &arguments, const char *key)
{
    return textMember(arguments, key, common::jsonValueText);
}

std::optional<double> numberOfKind(const ToolMap &arguments, const char *key)
{
    const auto *found = common::presentJsonMember(arguments, key);
    if (!found)
        return std::nullopt;
    if (!found->is_number())
        throw wrongKind(key, "a number");
    return found->get<double>();
}

// An empty list gives an empty vector, which differs from none. One element that isn't text
// refuses the whole list.
std::optional<std::vector<QString>> textListOfKind(const ToolMap &arguments, const char *key)
{
    const auto *found = common::presentJsonMember(arguments, key);
    if (!found)
        return std::nullopt;
    if (!found->is_array())
        throw wrongKind(key, "a list of texts");
    std::vector<QString> texts;
    texts.reserve(found->size());
    for (const ToolMap &element : *found) {
        if (!element.is_string())
            throw wrongKind(key, "a list of texts");
        texts.push_back(QString::fromStdString(element.get<std::string>()));
    }
    return texts;
}

} // namespace tavrolo::agent_tools
