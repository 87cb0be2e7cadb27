/*
 * Answers the model's request for one skill's instructions. The arguments are reduced to a trimmed
 * name, the store is asked for an enabled skill of that name, and the outcome goes back as JSON
 * whose "success" flag tells the two forms apart. A standard exception on the way becomes a
 * failure answer as well.
 */
#include "features/agent/store/get_skill_tool.h"

#include "features/agent/store/skill_store.h"
#include "logging/log_manager.h"

#include <exception>

namespace tavrolo::agent {

namespace {

nlohmann::ordered_json failure(const QString &error)
{
    return {{"success", false}, {"error", error.toStdString()}};
}

// A model may send the name as a number or a flag; it is read as its text.
QString argumentText(const nlohmann::ordered_json &value)
{
    // A string is taken as it is because dump() would put quotes around it; the number 7 becomes
    // "7" and the flag true becomes "true".
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

nlohmann::ordered_json getSkillTool(const SkillStore &store,
                                    const nlohmann::ordered_json &arguments)
{
    try {
        // Arguments that are not an object, a missing name and a null name all become an empty
        // name, as does one of blanks only.
        const auto given = arguments.is_object() ? arguments.find("name") : arguments.end();
        const QString name = arguments.is_object() && given != arguments.end() && !given->is_null()
                                 ? argumentText(*given).trimmed()
                                 : QString();
        if (name.isEmpty())
            return failure(QStringLiteral("'name' is required."));
        // An unknown skill and a switched-off one get the same answer.
        const auto skill = store.enabledSkillByName(name);
        if (!skill)
            return failure(
                QStringLiteral("No enabled skill named '") + name
                + QStringLiteral(
                    "'. Use a name listed under <available_skills> in the system prompt."));
        logging::getLogger().debug(QStringLiteral("[get_skill] loaded skill: ") + skill->name);
        return {{"success", true},
                {"name", skill->name.toStdString()},
                {"description", skill->description.toStdString()},
                {"instructions", skill->body.toStdString()}};
    } catch (const std::exception &error) {
        const QString text = QString::fromUtf8(error.what());
        logging::getLogger().error(QStringLiteral("get_skill failed"), text);
        return failure(text);
    }
}

} // namespace tavrolo::agent
