/*
 * Creates a catalogue tag from a name and an optional colour and integration, or answers with the
 * tag that already has that name. The name is checked first, then looked up, and only an unknown
 * name leads to a save. Both outcomes answer with the same keys, and alreadyExisted tells them
 * apart.
 */
#include "features/agent/tools/tag_tool_frame.h"
#include "features/agent/tools/tag_tools.h"
#include "features/agent/tools/tool_argument_error.h"
#include "features/agent/tools/tool_arguments.h"
#include "features/agent/tools/tool_frame.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/session_tag_writes.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QRegularExpression>
#include <QUuid>

#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

const ToolFrameTexts createTagFrame{.calling = QStringLiteral("Creating tag"),
                                    .doing = QStringLiteral("creating tag"),
                                    .action = QStringLiteral("create tag")};

// Each character outside a-z and 0-9 becomes its own underscore, with no merging: "Leg Day 2!"
// gives "leg_day_2_". Different names can share a code, as "A-B" and "A B" both give "a_b".
QString tagTypeCodeOf(const QString &name)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9]"));
    return name.toLower().replace(outside, QStringLiteral("_"));
}

// Keeps a missing text apart from a blank one: missing gives none, blank gives an empty text.
// Arguments that are not a map count as missing throughout.
std::optional<QString> trimmedText(const ToolMap &arguments, const char *key)
{
    auto text = arguments.is_object() ? textOrValueText(arguments, key) : std::nullopt;
    if (text)
        *text = text->trimmed();
    return text;
}

QCoro::Task<ToolMap> createTag(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    const std::optional<QString> name = trimmedText(arguments, "name");
    const std::optional<QString> color = trimmedText(arguments, "color");
    const std::optional<QString> integration = trimmedText(arguments, "integration");
    // Both forms of no name are refused here, before the registry or the repository is touched.
    if (!name || name->isEmpty())
        throw InvalidToolArgument(QStringLiteral("name is required and cannot be empty"));
    const auto repository = registry.find<tags::AbstractTagRepository>();
    const auto saveTag = registry.find<tags::SaveAbstractTagUseCase>();
    // The stored tag is returned as it is; a colour or integration in the call does not change it.
    if (const auto existing = co_await repository->findAbstractTagByName(*name)) {
        const QString shown = displayNameOf(*existing);
        co_return ToolMap{{"success", true},
                          {"tagId", existing->id.toStdString()},
                          {"name", shown.toStdString()},
                          {"alreadyExisted", true},
                          {"message",
                           QString(QStringLiteral("Tag \"") + shown
                                   + QStringLiteral("\" already exists, returning existing tag"))
                               .toStdString()}};
    }
    // The custom name keeps its case and punctuation, and only the type code is simplified. The
    // defaults fill in for missing values. The id is made here, so the answer can give it without
    // reading the tag back.
    database::AbstractTag tag{.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                              .tagTypeCode = tagTypeCodeOf(*name),
                              .customName = *name,
                              .integration = integration.value_or(QStringLiteral("manual")),
                              .color = color.value_or(QStringLiteral("#808080"))};
    const auto saved = co_await saveTag->call(tag);
    if (!saved.isSuccess()) {
        const QString message = saved.error().message;
        // Thrown rather than returned, with a fixed prefix: a failure without a message reads
        // "Exception: Failed to save tag".
        throw std::runtime_error(
            QString(QStringLiteral("Exception: ")
                    + (message.isEmpty() ? QStringLiteral("Failed to save tag") : message))
                .toStdString());
    }
    co_return ToolMap{
        {"success", true},
        {"tagId", tag.id.toStdString()},
        {"name", name->toStdString()},
        {"alreadyExisted", false},
        {"message",
         QString(QStringLiteral("Tag \"") + *name + QStringLiteral("\" created successfully"))
             .toStdString()}};
}

} // namespace

QCoro::Task<ToolMap> createTagTool(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    return answerOrFailure(createTagFrame, createTag, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
