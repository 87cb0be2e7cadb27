/*
 * Checks how a skill's Markdown text becomes an AgentSkill and how an AgentSkill is turned into
 * text again. Two helpers call parseSkillMarkdown: one expects a skill and hands it back, the
 * other expects a refusal and hands back the error text. The tests compare exact strings for
 * names, descriptions, bodies, index lines and errors, so a change of wording in the parser has to
 * be made here too. The last test joins both directions by feeding serialized text back through
 * the parser.
 */
#include "agent_core/skills/agent_skill.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;

namespace {

const QString missingName =
    QStringLiteral("Skill is missing a \"name\" (frontmatter or directory name).");

// A parse error is recorded as a test failure with its text, and a default AgentSkill is returned
// so that the caller's comparisons still run. The fallback "folder" lets a text without a name
// parse.
AgentSkill parsed(const QString &text, std::optional<QString> fallback = QStringLiteral("folder"))
{
    const SkillParseResult result = parseSkillMarkdown(text, AgentSkillSource::user, fallback);
    EXPECT_FALSE(result.error.has_value()) << result.error.value_or(QString()).toStdString();
    return result.skill.value_or(AgentSkill{});
}

// Unlike parsed, this passes no fallback name unless the caller gives one; with a usable fallback
// the missing-name error could not come up.
QString errorOf(const QString &text, std::optional<QString> fallback = {})
{
    const SkillParseResult result = parseSkillMarkdown(text, AgentSkillSource::user, fallback);
    EXPECT_FALSE(result.skill.has_value());
    return result.error.value_or(QString());
}

} // namespace

TEST(SkillMarkdown, FrontMatterAndBody)
{
    // The description holds a colon of its own, so its line has to be split at the first colon.
    // The author line has no counterpart among the checked fields and must not disturb them.
    const AgentSkill skill = parsed("---\nname: pace\ndescription: Pace: how to read it\n"
                                    "when_to_use: pace questions\nversion: 2\nauthor: me\n---\n\n"
                                    "# Pace\nRead the splits.\n");
    EXPECT_EQ(skill.name, "pace");
    EXPECT_EQ(skill.description, "Pace: how to read it");
    EXPECT_EQ(skill.whenToUse, "pace questions");
    EXPECT_EQ(skill.version, "2");
    EXPECT_EQ(skill.body, "# Pace\nRead the splits.");
    EXPECT_EQ(skill.source, AgentSkillSource::user);
    EXPECT_EQ(skill.indexEntry(), "- **pace**: Pace: how to read it, triggers: pace questions");
    EXPECT_EQ(skill.toString(), "AgentSkill(pace, source: AgentSkillSource.user)");
}

TEST(SkillMarkdown, WithoutFrontMatterTheFallbackNameAndFirstSentence)
{
    const QString text =
        QStringLiteral("\n# Sleep analysis\n\nLook at the nights first.\nThen the trend.\n");
    // The fallback is trimmed before it becomes the name. The description skips the heading and
    // the blank lines, while the body keeps the heading.
    const AgentSkill skill = parsed(text, QStringLiteral("  sleep-analysis "));
    EXPECT_EQ(skill.name, "sleep-analysis");
    EXPECT_EQ(skill.description, "Look at the nights first.");
    EXPECT_EQ(skill.body, text.trimmed());
    EXPECT_EQ(skill.whenToUse, std::nullopt);

    // A front matter that never closes is body text.
    const AgentSkill open = parsed("---\nname: other\ndescription: d\nBody line.");
    EXPECT_EQ(open.name, "folder");
    EXPECT_EQ(open.description, "---");
    EXPECT_EQ(open.body, "---\nname: other\ndescription: d\nBody line.");
}

TEST(SkillMarkdown, ValuesAreCleaned)
{
    // The text in line goes between the name line and the closing ---, and may itself hold several
    // lines.
    struct Case
    {
        const char *line;
        const char *description;
    };

    const Case cases[] = {
        {"description: 'My Skill'", "My Skill"},
        {"description: \"  spaced  \"", "spaced"},
        {"description: '", "'"},
        {"description: 'mixed\"", "'mixed\""},
        {"description: a: b: c", "a: b: c"},
        {"description: \"say \\\"hi\\\"\"", "say \"hi\""},
        {"description: \"C:\\\\temp\"", "C:\\temp"},
        {"description: \"a \\n b\"", "a \\n b"},
        {"description: 'kept \\\" as is'", "kept \\\" as is"},
        {"description: plain \\\" stays", "plain \\\" stays"},
        {"description: \"\"", "Body."},
        {"description: one\ndescription: two", "two"},
        {"Description: other case\n: no key\nno colon", "Body."},
    };
    for (const Case &c : cases) {
        const QString text = QStringLiteral("---\nname: n\n") + QString::fromUtf8(c.line)
                             + QStringLiteral("\n---\nBody.");
        EXPECT_EQ(parsed(text).description, QString::fromUtf8(c.description)) << c.line;
    }
}

TEST(SkillMarkdown, ErrorsInTheirOrder)
{
    EXPECT_EQ(errorOf("---\ndescription: d\n---\nBody."), missingName);
    // A fallback made of blanks counts as no name at all.
    EXPECT_EQ(errorOf("Body only.", QStringLiteral("   ")), missingName);
    // A heading is not taken as a description, so this body cannot fill the gap.
    EXPECT_EQ(errorOf("---\nname: n\n---\n# Only a heading"),
              "Skill \"n\" is missing a \"description\".");
    // The description check comes first, so neither gives the description error.
    EXPECT_EQ(errorOf("---\nname: n\n---\n"), "Skill \"n\" is missing a \"description\".");
    EXPECT_EQ(errorOf("---\nname: n\ndescription: d\n---\n  \n"), "Skill \"n\" has an empty body.");
}

TEST(SkillMarkdown, CarriageReturnLineBreaks)
{
    // With front matter the body comes out with plain \n between its lines. Without it, as in the
    // next case, the inner \r\n stays and just the ends are trimmed.
    const AgentSkill framed = parsed("---\r\nname: n\r\ndescription: d\r\n---\r\nOne.\r\nTwo.\r\n");
    EXPECT_EQ(framed.name, "n");
    EXPECT_EQ(framed.body, "One.\nTwo.");

    const AgentSkill bare = parsed("# Title\r\nFirst line.\r\nSecond.\r\n");
    EXPECT_EQ(bare.description, "First line.");
    EXPECT_EQ(bare.body, "# Title\r\nFirst line.\r\nSecond.");
}

TEST(SkillMarkdown, EmptyTriggersLeaveTheIndexPlain)
{
    // A key with nothing after its colon reads as absent rather than as an empty string, so the
    // index line gets no triggers part.
    const AgentSkill skill = parsed("---\nname: n\ndescription: d\nwhen_to_use:\n---\nBody.");
    EXPECT_EQ(skill.whenToUse, std::nullopt);
    EXPECT_EQ(skill.indexEntry(), "- **n**: d");
}

// Quotes and backslashes in a saved description come back unchanged, however often it is saved.
TEST(SkillMarkdown, SavedValuesReadBackUnchanged)
{
    const QString values[] = {
        QStringLiteral("say \"hi\""),
        QStringLiteral("C:\\temp\\new: a path"),
        QStringLiteral("\\\\server\\share: a network path"),
        QStringLiteral("it's \\\"quoted\\\""),
        QStringLiteral("'single'"),
        QStringLiteral("\"double\""),
        QStringLiteral("plain \\ backslash"),
    };
    for (const QString &value : values) {
        AgentSkill skill{QStringLiteral("n"),
                         value,
                         value,
                         value,
                         QStringLiteral("Body."),
                         AgentSkillSource::user};
        // Each round saves what the round before it read, so a lost quote or an extra backslash
        // would be carried along and show in the comparison afterwards.
        for (int save = 0; save < 3; ++save) {
            const QString text = serializeSkillMarkdown(
                skill.body, skill.description, skill.name, skill.version, skill.whenToUse);
            skill = parsed(text);
        }
        EXPECT_EQ(skill.description, value) << value.toStdString();
        EXPECT_EQ(skill.whenToUse, value) << value.toStdString();
        EXPECT_EQ(skill.version, value) << value.toStdString();
    }
    // The quotes force the quoted and escaped form, while "runs" is written bare. The empty
    // version gets no line, and the blanks around the description and the body are trimmed.
    EXPECT_EQ(serializeSkillMarkdown(QStringLiteral("  Body.\n"),
                                     QStringLiteral(" say \"hi\" "),
                                     QStringLiteral("n"),
                                     QString(),
                                     QStringLiteral("runs")),
              "---\nname: n\ndescription: \"say \\\"hi\\\"\"\nwhen_to_use: runs\n---\n\nBody.\n");
}
