/*
 * Assembles the system prompt of one turn and describes the result in metadata. buildPrompt
 * gathers module names and section texts, joins the texts with blank lines and hands them to
 * applyPromptBudget, which may take pieces out again. Configurable wording comes through
 * configured, which prefers the configuration's text to the built-in one. The budget step
 * recognises pieces by their headings, so the headings written in buildPrompt must stay the same
 * as those in droppableSections.
 */
#include "agent_core/prompt/prompt_builder.h"

#include "agent_core/prompt/prompt_intents.h"
#include "agent_core/prompt/prompt_texts.h"
#include "common/date_time.h"

#include <algorithm>
#include <array>

namespace tavrolo::agent_core {

namespace {

// The pieces the budget rule may drop, in the order it drops them.
constexpr std::array<std::pair<const char *, const char *>, 3> droppableSections{{
    {"## Active data sources", "active_integrations"},
    {"## User sport types", "user_sport_types"},
    {"## Metric reference", "metric_reference"},
}};

constexpr std::array weekdayNames{
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

qsizetype estimateTokens(qsizetype characters)
{
    // Four characters count as one token, rounded up: 8 characters give 2, 9 give 3.
    return (characters + 3) / 4;
}

// Entities the user typed stay literal text: their ampersand is escaped as well.
QString escapedInstructions(QString text)
{
    // The ampersand goes first, or the ones written by the next two steps would be escaped again
    // and "<" would end up as "&amp;lt;".
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

QString toolContext(const std::vector<PromptToolInfo> &tools)
{
    QStringList lines;
    for (const PromptToolInfo &tool : tools) {
        QString line = QStringLiteral("- ") + tool.name;
        // A tool without required parameters is listed by its name alone, with no empty brackets.
        if (!tool.requiredParameters.isEmpty())
            line += QStringLiteral(" (") + tool.requiredParameters + QLatin1Char(')');
        lines.append(line);
    }
    return builtInPromptText(PromptText::availableToolsHeader) + lines.join(QLatin1Char('\n'))
           + builtInPromptText(PromptText::toolCallingExamples);
}

QString skillsIndex(const std::vector<AgentSkill> &skills)
{
    QStringList entries;
    for (const AgentSkill &skill : skills)
        entries.append(skill.indexEntry());
    return builtInPromptText(PromptText::skillsHeader) + entries.join(QLatin1Char('\n'))
           + QStringLiteral("\n</available_skills>");
}

bool offers(const std::vector<PromptToolInfo> &tools, const char *name)
{
    return std::any_of(tools.begin(), tools.end(), [name](const PromptToolInfo &tool) {
        return tool.name == QLatin1String(name);
    });
}

QStringList toolNames(const std::vector<PromptToolInfo> &tools)
{
    QStringList names;
    for (const PromptToolInfo &tool : tools)
        names.append(tool.name);
    return names;
}

// The module names and section texts of a prompt, in the order they are added.
struct Sections
{
    // The two lists are not parallel: the run-code guide and its addons add several names but
    // share one text, so an index into one says nothing about the other.
    QStringList modules;
    QStringList texts;

    void add(const char *module, QString text)
    {
        modules.append(QString::fromLatin1(module));
        texts.append(std::move(text));
    }
};

} // namespace

const QStringList &builtInMetricReferenceKeys()
{
    static const QStringList keys{
        QStringLiteral("training.distance"),
        QStringLiteral("training.duration"),
        QStringLiteral("training.calories"),
        QStringLiteral("training.hr_average"),
        QStringLiteral("training.hr_max"),
        QStringLiteral("training.hr_min"),
        QStringLiteral("training.type"),
        QStringLiteral("sleep.sleep_score"),
        QStringLiteral("sleep.duration"),
        QStringLiteral("sleep.efficiency"),
        QStringLiteral("sleep.readiness_score"),
        QStringLiteral("sleep.hr_average"),
        QStringLiteral("sleep.hr_min"),
        QStringLiteral("sleep.hrv_average"),
        QStringLiteral("sleep.deep_sleep_duration"),
        QStringLiteral("sleep.rem_sleep_duration"),
        QStringLiteral("sleep.light_sleep_duration"),
        QStringLiteral("activity.steps"),
        QStringLiteral("activity.calories_total"),
        QStringLiteral("activity.calories_active"),
        QStringLiteral("activity.active_time_minutes"),
        QStringLiteral("activity.distance_in_meters"),
        QStringLiteral("stress.stress"),
        QStringLiteral("wellness.readiness_score"),
        QStringLiteral("body.weight"),
        QStringLiteral("training.exercise_load"),
        QStringLiteral("training.polar_cardio_load"),
    };
    return keys;
}

BudgetedPrompt applyPromptBudget(const QString &prompt, int contextSize)
{
    // A context of 8000 leaves 7500 tokens, so 30000 characters pass while 30001, estimated at
    // 7501, do not. A context below 500 gives a negative threshold that no prompt can meet, and
    // then every droppable piece found is removed.
    const qsizetype threshold = qsizetype{contextSize} - 500;
    if (estimateTokens(prompt.size()) <= threshold)
        return {prompt, {}};
    // A piece runs up to the next line that starts with "## "; deeper headings such as "### " stay
    // inside it. The split swallows the marker of each piece after the first, so the loop puts it
    // back.
    QStringList pieces = prompt.split(QStringLiteral("\n## "));
    for (qsizetype i = 1; i < pieces.size(); ++i)
        pieces[i].prepend(QStringLiteral("## "));
    // Joined by single line breaks the pieces give back the prompt, so its length is kept as
    // pieces go instead of joining again before each check.
    qsizetype length = prompt.size();
    QStringList trimmedModules;
    for (const auto &[heading, module] : droppableSections) {
        // Checked before each heading, so dropping stops as soon as the prompt fits. Within one
        // heading, all pieces that start with it go together.
        if (estimateTokens(length) <= threshold)
            break;
        const QLatin1String start(heading);
        bool removed = false;
        // The loop head has no increment: after a removal the next piece sits at the same index,
        // so i moves on only past a piece that is kept.
        for (qsizetype i = 0; i < pieces.size();) {
            const QString &piece = pieces.at(i);
            // The first piece keeps whatever blanks the prompt began with, so they are skipped
            // before the heading is compared.
            const qsizetype blanks = std::distance(
                piece.begin(),
                std::find_if_not(piece.begin(), piece.end(), [](QChar c) { return c.isSpace(); }));
            if (!QStringView(piece).mid(blanks).startsWith(start)) {
                ++i;
                continue;
            }
            // A piece takes one line break along unless it is the last one left. In "ab\n## c", 7
            // characters long, removing "## c" subtracts 4 + 1 and leaves 2, the length of "ab".
            // The size is read before removeAt, since piece refers into the list.
            length -= piece.size() + (pieces.size() > 1 ? 1 : 0);
            pieces.removeAt(i);
            removed = true;
        }
        // The module is named once, however many pieces were removed under its heading.
        if (removed)
            trimmedModules.append(QString::fromLatin1(module));
    }
    return {pieces.join(QLatin1Char('\n')), trimmedModules};
}

LocalPromptBuilder::LocalPromptBuilder(Options options)
    : m_options(std::move(options))
{}

QStringList LocalPromptBuilder::effectiveMetricKeys() const
{
    // A list set in the options wins even when it is empty, whereas an empty list in the
    // configuration counts as not set.
    if (m_options.metricKeys)
        return *m_options.metricKeys;
    if (m_options.config && !m_options.config->metricKeys.isEmpty())
        return m_options.config->metricKeys;
    return builtInMetricReferenceKeys();
}

// The caller names the configured field by member pointer together with its built-in counterpart,
// so the two arguments must belong to the same module.
QString LocalPromptBuilder::configured(QString PromptConfig::*module, PromptText builtIn) const
{
    // A text of blanks is the configuration's own choice; only an empty one falls back.
    if (m_options.config && !((*m_options.config).*module).isEmpty())
        return (*m_options.config).*module;
    return builtInPromptText(builtIn);
}

QString LocalPromptBuilder::dateText() const
{
    const auto clock = m_options.clock ? m_options.clock : runtime::Clock::shared();
    const common::DateTime today = common::DateTime::fromQDateTime(clock->now()).toLocal();
    // The weekday is taken as 1 for Monday to 7 for Sunday; a value outside that range makes at()
    // throw instead of reading past the array. Month and day are padded to two digits, so month 3
    // is written "03".
    return builtInPromptText(PromptText::dateHeading)
           + QLatin1String(weekdayNames.at(static_cast<std::size_t>(today.weekday() - 1)))
           + QStringLiteral(", ") + QString::number(today.year()) + QLatin1Char('-')
           + QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')) + QLatin1Char('-')
           + QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'))
           + builtInPromptText(PromptText::dateClosing);
}

LocalPromptBuildResult LocalPromptBuilder::buildPrompt(const PromptRequest &request)
{
    // Points into m_options; null tells the intent functions that there is no configuration.
    const PromptConfig *config = m_options.config ? &*m_options.config : nullptr;
    Sections sections;
    sections.add("core_behavior", configured(&PromptConfig::coreMinimal, PromptText::core));
    // Instructions made of blanks add no section. Escaping turns a typed "</user_preferences>"
    // into "&lt;/user_preferences&gt;", which keeps it distinct from the closing tag added here.
    if (const QString instructions = m_options.customInstructions.trimmed();
        !instructions.isEmpty())
        sections.add("user_preferences",
                     builtInPromptText(PromptText::userPreferencesHeading)
                         + escapedInstructions(instructions)
                         + QStringLiteral("\n</user_preferences>"));
    if (request.hasWidgetAttachment)
        sections.add("widget_attachment_rules", builtInPromptText(PromptText::widgetAttachment));

    // Stays unset when the turn offers no tools, and the metadata then reports no intent rules.
    std::optional<QStringList> intentKinds;
    if (!request.tools.empty()) {
        // The metric_reference name gets no text of its own here; the budget step looks for its
        // heading within the joined prompt.
        sections.modules << QStringLiteral("tool_calling") << QStringLiteral("metric_reference")
                         << QStringLiteral("available_tools") << QStringLiteral("query_rules")
                         << QStringLiteral("widget_embed_rules")
                         << QStringLiteral("entity_embed_rules");
        sections.texts << configured(&PromptConfig::toolCalling, PromptText::toolCalling)
                       << toolContext(request.tools)
                       << configured(&PromptConfig::queryRules, PromptText::queryRules)
                       << configured(&PromptConfig::widgetEmbed, PromptText::widgetEmbed)
                       << builtInPromptText(PromptText::entityEmbed);

        std::optional<std::vector<AgentSkill>> skills;
        // Calling an empty std::function would throw, so a missing provider is skipped and counts
        // as no skills.
        if (m_options.skillsProvider)
            skills = m_options.skillsProvider();
        if (skills && !skills->empty())
            sections.add("agent_skills", skillsIndex(*skills));

        intentKinds = detectIntentRuleKinds(request.requestText, request.tools, config);
        if (intentKinds) {
            // Kinds can be detected without there being a rule line for them. The section is then
            // left out, yet the metadata still lists the kinds.
            if (QString rules = intentRulesText(*intentKinds, config); !rules.isEmpty())
                sections.add("request_specific_rules", std::move(rules));
        }

        if (offers(request.tools, "run_code")) {
            // The guide and its addons are joined into one text, while each adds a module name of
            // its own.
            QStringList parts{configured(&PromptConfig::runCodeGuide, PromptText::runCodeGuide)};
            sections.modules.append(QStringLiteral("run_code_guide"));
            // Relies on the kinds detected above, so detection has to come before this block.
            if (intentKinds && intentKinds->contains(QLatin1String("training_management"))) {
                sections.modules.append(QStringLiteral("run_code_training_addon"));
                parts.append(builtInPromptText(PromptText::runCodeTrainingAddon));
            }
            // Any "tag", also inside a longer word such as "stage".
            if (request.requestText.toLower().contains(QLatin1String("tag"))) {
                sections.modules.append(QStringLiteral("run_code_tag_addon"));
                parts.append(builtInPromptText(PromptText::runCodeTagAddon));
            }
            sections.texts.append(parts.join(QStringLiteral("\n\n")));
        }
        if (offers(request.tools, "todo_write"))
            sections.add("planning", configured(&PromptConfig::planning, PromptText::planning));
    }

    // The date is added to every prompt, with or without tools; the two lists after it appear only
    // when they have entries.
    sections.add("current_date", dateText());
    if (request.integrations && !request.integrations->isEmpty())
        sections.add("active_integrations",
                     QStringLiteral("## Active data sources\n")
                         + request.integrations->join(QStringLiteral(", ")));
    if (request.sportTypes && !request.sportTypes->isEmpty())
        sections.add("user_sport_types",
                     QStringLiteral("## User sport types\n")
                         + request.sportTypes->join(QStringLiteral(", ")));

    BudgetedPrompt budgeted =
        applyPromptBudget(sections.texts.join(QStringLiteral("\n\n")), request.contextSize);
    LocalPromptMetadata metadata;
    // Names the modules as they were added, including those the budget step has since removed;
    // trimmedModules tells which ones went.
    metadata.modules = sections.modules;
    if (!request.tools.empty())
        metadata.metricReference = effectiveMetricKeys();
    metadata.tools = toolNames(request.tools);
    metadata.integrations = request.integrations;
    metadata.sportTypes = request.sportTypes;
    metadata.intentRules = intentKinds;
    // The sizes describe the text after trimming, in UTF-16 units. They and the trimmed flag are
    // read before the moves below empty their sources.
    metadata.chars = static_cast<int>(budgeted.text.size());
    metadata.estTokens = static_cast<int>(estimateTokens(budgeted.text.size()));
    metadata.tokenBudget = request.contextSize;
    metadata.trimmed = !budgeted.trimmedModules.isEmpty();
    metadata.trimmedModules = std::move(budgeted.trimmedModules);
    return {std::move(budgeted.text), std::move(metadata)};
}

} // namespace tavrolo::agent_core
