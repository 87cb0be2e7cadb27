/*
 * Checks which JSON texts parseWidgetConfig() takes as a widget embed and how it turns down the
 * others. One test feeds it accepted spellings and reads the decoded map; the other two feed it
 * faulty or excessive input and read the error text. The cases share no state, so their order does
 * not matter.
 */
#include "features/agent/widget_embed_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrolo::agent {
namespace {

TEST(WidgetEmbedParserTest, AcceptsVersionTwoAndWritesItAsANumber)
{
    // A missing version, the number 2, the text "2" and 2.0 must all end up as the same value. The
    // third text also carries a // comment, which strict JSON forbids.
    const std::vector<QString> accepted{
        QStringLiteral(R"({"title":"HR"})"),
        QStringLiteral(R"({"version":2,"title":"HR"})"),
        QStringLiteral(R"({"version":"2", // the model's note
                           "title":"HR"})"),
        QStringLiteral(R"({"version":2.0,"title":"HR"})"),
    };
    for (const auto &json : accepted) {
        const auto parsed = parseWidgetConfig(json);
        ASSERT_TRUE(parsed) << json.toStdString();
        EXPECT_EQ(parsed.value()["version"], 2) << json.toStdString();
        // The comparison above would also hold for a floating-point 2.0, so the stored type is
        // checked separately.
        EXPECT_TRUE(parsed.value()["version"].is_number_integer());
        EXPECT_EQ(parsed.value()["title"], "HR");
    }
}

TEST(WidgetEmbedParserTest, RefusalsNameTheirReasonAfterOnePrefix)
{
    const std::vector<std::pair<QString, QString>> refused{
        {QStringLiteral(R"({"version":3})"),
         QStringLiteral("Inline widget embed must be TavroloWidgetSpecV2 with \"version\": 2, "
                        "got 3")},
        {QStringLiteral(R"({"version":"two"})"), QStringLiteral("version")},
        {QStringLiteral("[1,2]"), QStringLiteral("not a map")},
        {QStringLiteral("{\"title\":"), QString()},
    };
    for (const auto &[json, reason] : refused) {
        const auto parsed = parseWidgetConfig(json);
        ASSERT_FALSE(parsed) << json.toStdString();
        EXPECT_TRUE(parsed.error().startsWith(QStringLiteral("Invalid JSON configuration: ")))
            << parsed.error().toStdString();
        EXPECT_TRUE(parsed.error().contains(reason)) << parsed.error().toStdString();
    }
}

TEST(WidgetEmbedParserTest, OversizedOrDeepJsonIsRefusedBeforeDecoding)
{
    const QString large = QStringLiteral(R"({"title":")")
                          + QString((std::size_t{1} << 20) + 16, u'a') + QStringLiteral("\"}");
    // One outer object and 70 nested ones open 71 braces, matched by 71 closing ones: the text is
    // well-formed, so its depth is what it is refused for.
    QString deep = QStringLiteral(R"({"title":"x","n":)");
    for (int i = 0; i < 70; ++i)
        deep += QStringLiteral(R"({"n":)");
    deep += u'1' + QString(71, u'}');
    for (const auto &json : {large, deep}) {
        const auto parsed = parseWidgetConfig(json);
        ASSERT_FALSE(parsed);
        EXPECT_TRUE(parsed.error().startsWith(QStringLiteral("Invalid JSON configuration: ")))
            << parsed.error().left(200).toStdString();
    }
}

} // namespace
} // namespace tavrolo::agent
