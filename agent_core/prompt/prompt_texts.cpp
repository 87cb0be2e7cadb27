/*
 * Loads the built-in prompt fragments from Qt resources and hands them out by enum value or by
 * intent kind. Each lookup fills its own function-local static array on the first call, so a whole
 * table is read at once and later calls open no files.
 */
#include "agent_core/prompt/prompt_texts.h"

#include <QFile>

#include <array>
#include <stdexcept>
#include <utility>

namespace tavrolo::agent_core {

namespace {

// In the order of PromptText.
constexpr std::array promptTextFiles{
    "core.md",
    "tool_calling.md",
    "query_rules.md",
    "widget_embed.md",
    "run_code_guide.md",
    "planning.md",
    "widget_attachment.md",
    "entity_embed.md",
    "run_code_training_addon.md",
    "run_code_tag_addon.md",
    "available_tools_header.md",
    "tool_calling_examples.md",
    "skills_header.md",
    "user_preferences_heading.md",
    "date_heading.md",
    "date_closing.md",
};

constexpr std::array<std::pair<const char *, const char *>, 4> intentRuleFiles{{
    {"visualization", "intent_visualization.md"},
    {"training_management", "intent_training_management.md"},
    {"schedule_management", "intent_schedule_management.md"},
    {"analysis", "intent_analysis.md"},
}};

QString readPromptResource(const char *file)
{
    QFile resource(QStringLiteral(":/tavrolo/agent_core/prompts/") + QLatin1String(file));
    // The texts are part of the build; a missing one is a packaging fault, not user input.
    if (!resource.open(QIODevice::ReadOnly))
        throw std::logic_error(std::string("missing built-in prompt text ") + file);
    return QString::fromUtf8(resource.readAll());
}

// Keeps the order of the table, so an index into it also fits the result. The callers put a plus
// before their lambdas because Name cannot be deduced from a closure, only from a real function
// pointer.
template<std::size_t N, typename Name>
std::array<QString, N> readAll(const std::array<Name, N> &files, const char *(*fileOf)(Name))
{
    std::array<QString, N> texts;
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = readPromptResource(fileOf(files[i]));
    return texts;
}

} // namespace

const QString &builtInPromptText(PromptText text)
{
    // The enum value is the index, so PromptText and the file table must change together; a
    // swapped pair returns the wrong text without an error. If a read throws, the static stays
    // uninitialised and the next call tries again.
    static const auto texts = readAll(
        promptTextFiles, +[](const char *file) { return file; });
    return texts.at(static_cast<std::size_t>(text));
}

std::optional<QString> builtInIntentRule(const QString &kind)
{
    using Entry = std::pair<const char *, const char *>;
    static const auto rules = readAll(
        intentRuleFiles, +[](Entry entry) { return entry.second; });
    // The match is exact and case-sensitive: "analysis" finds its rule, "Analysis" finds none.
    for (std::size_t i = 0; i < intentRuleFiles.size(); ++i) {
        if (kind == QLatin1String(intentRuleFiles[i].first))
            return rules[i];
    }
    return std::nullopt;
}

} // namespace tavrolo::agent_core
