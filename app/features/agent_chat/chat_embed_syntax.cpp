#include "features/agent_chat/chat_embed_syntax.h"

#include "logging/log_manager.h"

#include <stdexcept>

namespace tavrolo::agent_chat {

namespace {

Json defaultLayout()
{
    return Json{{"x", 0}, {"y", 0}, {"z", 0}, {"width", 2}, {"height", 2}};
}

// A definition of the version-2 shape, so the chat's embed reader accepts the stand-in.
Json errorWidget()
{
    return Json{{"version", 2},
                {"title", "Error Widget"},
                {"kind", "visualization"},
                {"data", Json{{"type", "staticContent"}}},
                {"presentation", Json{{"view", "note"}}}};
}

QString embedLine(const QString &widgetId, const Json &definition)
{
    // Both values go into one arg call, so a "%1" inside the definition is left as it is.
    return QStringLiteral("@@widget[%1] %2")
        .arg(widgetId, QString::fromStdString(definition.dump()));
}

} // namespace

QString generateMarkdownSyntax(const QString &widgetId, const Json &definition)
{
    try {
        if (!definition.is_object())
            throw std::invalid_argument("the widget definition is not a map");
        Json embedded = definition;
        for (const char *key : {"id", "x", "y"})
            embedded.erase(key);
        embedded["version"] = 2;
        // contains is asked first because operator[] on a mutable object would insert the key.
        // Null counts as missing, but an empty title is kept.
        if (!embedded.contains("title") || embedded["title"].is_null())
            embedded["title"] = "Embedded Widget";
        if (!embedded.contains("layout") || embedded["layout"].is_null())
            embedded["layout"] = defaultLayout();
        return embedLine(widgetId, embedded);
    } catch (const std::exception &failure) {
        logging::getLogger().error(QStringLiteral("Error generating markdown syntax: ")
                                   + QString::fromUtf8(failure.what()));
        return embedLine(widgetId, errorWidget());
    }
}

} // namespace tavrolo::agent_chat
