/*
 * Guards the link between the icon constants of the approval card and the glyphs in the shipped
 * icon font. Each row takes an icon, either a constant or the result of toolIcon or
 * parameterSectionIcon, and looks up the name the font file gives to its code point. Comparing
 * names and not numbers catches a code point that exists but draws another picture.
 */
#include "screens/agent_chat/ui/tool_approval_icons.h"

#include "icon_font_glyph_names.h"
#include "ui_kit/kit/kit_fonts.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

// The card's glyphs are chosen by code point; these are the glyphs those code points draw in
// the font the kit ships, so a guessed code point (a "©" where braces were meant) shows here.
TEST(ToolApprovalIconsTest, EveryGlyphOfTheCardIsTheNamedGlyphOfTheKitsFont)
{
    kit::registerKitFonts();
    const testing::IconFontGlyphNames font(QStringLiteral(":/tavrolo/kit/fonts/lucide.ttf"));
    // Stops the test here if the font could not be read, since otherwise every row below would
    // fail for the same reason.
    ASSERT_TRUE(font.isRead());

    // The tool rows also fix how names are matched: the upper-case TAVROLO_QUERY_TOOL still gets
    // the database glyph, while metric_query has no icon of its own and falls back to the wrench.
    // Two uses may share a glyph, as scheduling and date range do.
    const struct
    {
        const char *use;
        kit::Icon icon;
        const char *glyph;
    } cases[] = {
        {"approval header", tool_icons::approval, "shield-check"},
        {"raw JSON toggle", tool_icons::rawJson, "braces"},
        {"formatted view toggle", tool_icons::formattedView, "list"},
        {"copy arguments", tool_icons::copy, "copy"},
        {"approve and don't ask again", tool_icons::approveAlways, "check-check"},
        {"Tavrolo data query", toolIcon(QStringLiteral("TAVROLO_QUERY_TOOL")), "database"},
        {"database query", toolIcon(QStringLiteral("sqlite_query_tool")), "database"},
        {"sport types", toolIcon(QStringLiteral("get_users_sport_types_tool")), "dumbbell"},
        {"show widget", toolIcon(QStringLiteral("show_widget_tool")), "layout-dashboard"},
        {"training template",
         toolIcon(QStringLiteral("create_training_template_tool")),
         "clipboard-list"},
        {"scheduling", toolIcon(QStringLiteral("schedule_training_session_tool")), "calendar-days"},
        {"any other tool", toolIcon(QStringLiteral("metric_query")), "wrench"},
        {"metrics", parameterSectionIcon(ParameterSectionKind::metrics), "chart-line"},
        {"date range", parameterSectionIcon(ParameterSectionKind::dateRange), "calendar-days"},
        {"filters", parameterSectionIcon(ParameterSectionKind::filters), "filter"},
        {"aggregation", parameterSectionIcon(ParameterSectionKind::aggregation), "sigma"},
        {"limit", parameterSectionIcon(ParameterSectionKind::limit), "hash"},
        {"date combining", parameterSectionIcon(ParameterSectionKind::dateCombining), "combine"},
    };

    for (const auto &row : cases)
        EXPECT_EQ(font.nameOf(row.icon.codePoint).toStdString(), row.glyph) << row.use;
}

} // namespace
} // namespace tavrolo::agent_chat
