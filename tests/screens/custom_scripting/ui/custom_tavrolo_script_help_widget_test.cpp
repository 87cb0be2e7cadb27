/*
 * Checks the help shown beside the script editor in two ways: as a widget whose examples can be
 * copied, and as the plain text that helpDocument() returns. The first test routes a click through
 * a clipboard placed in the global service registry, and the others compare the text with the
 * editor's templates and with scriptBuiltInFunctions(). The last test switches the active
 * language, which is process-wide state, so it takes its English text first and puts the earlier
 * language back before it compares.
 */
#include "screens/custom_scripting/ui/custom_tavrolo_script_help_widget.h"

#include "features/custom_scripting/script_editor_rules.h"
#include "features/custom_scripting/script_tool_bridge.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "platform/clipboard.h"
#include "runtime/service_registry.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::custom_scripting_ui {
namespace {

// Keeps the copied text in memory, so the test can read it back without touching the system
// clipboard.
class RecordingClipboard final : public platform::Clipboard
{
public:
    void setText(const QString &text) override { m_text = text; }

    [[nodiscard]] QString text() const override { return m_text; }

private:
    QString m_text;
};

TEST(CustomTavroloScriptHelpWidgetTest, EachExampleIsACodeBlockWhoseCopyTakesItsTextWithoutFences)
{
    auto clipboard = std::make_shared<RecordingClipboard>();
    auto &registry = runtime::ServiceRegistry::instance();
    // Registered before the widget exists and removed only after the inner scope has destroyed it,
    // so the widget has this clipboard for its whole life.
    registry.put<platform::Clipboard>(clipboard);
    {
        CustomTavroloScriptHelpWidget help;
        const auto blocks = help.findChildren<CustomCodeBlock *>();
        ASSERT_EQ(blocks.size(), 4);
        const CustomCodeBlock *session = blocks.front();
        // The block starts directly with the function's signature: neither the Markdown fence nor
        // its language tag may end up in what a user pastes into the editor.
        EXPECT_TRUE(session->code().startsWith(u"dynamic mySessionScript("));
        EXPECT_FALSE(session->code().contains(u"```"));
        auto *copy = session->findChild<QWidget *>(QStringLiteral("copyCode"));
        ASSERT_NE(copy, nullptr);
        // The window is shown before the click so that the copy button is laid out and can take a
        // real mouse event at its centre.
        help.show();
        QTest::mouseClick(copy, Qt::LeftButton);
        EXPECT_EQ(clipboard->text(), session->code());
        EXPECT_TRUE(blocks.back()->code().contains(u"'custom.tss_per_hour'"));
    }
    registry.remove<platform::Clipboard>();
}

TEST(CustomTavroloScriptHelpWidgetTest,
     TheExamplesAndTheTemplateReadOneKeyFormAndTheBuiltInsAreListed)
{
    const QString help = CustomTavroloScriptHelpWidget::helpDocument();
    // Every key an example or the editor's template reads is a two-part key.
    static const QRegularExpression indexed(QStringLiteral(R"re(\w+\[['"]([^'"]+)['"]\])re"));
    // Collects the keys of all three texts, so that the check after the loop can tell that the
    // pattern matched something; with no match at all the loop would pass silently.
    QStringList keys;
    for (const QString &text :
         {help,
          custom_scripting::boilerplateFunction(training::ScriptType::Session),
          custom_scripting::boilerplateFunction(training::ScriptType::Date)}) {
        for (auto it = indexed.globalMatch(text); it.hasNext();) {
            // Group 1 is the text between the quotes: session['training.distance'] gives
            // training.distance, with one dot. Single and double quotes both match, since the help
            // uses the first and the template the second.
            const QString key = it.next().captured(1);
            keys << key;
            // The template's own examples read keys of earlier results ("hrv_7day", "hr_tss").
            if (key == u"hrv_7day" || key == u"hr_tss")
                continue;
            EXPECT_EQ(key.count(u'.'), 1) << key.toStdString();
        }
    }
    EXPECT_TRUE(keys.contains(u"training.distance"));
    EXPECT_TRUE(custom_scripting::boilerplateFunction(training::ScriptType::Session)
                    .contains(u"session[\"training.distance\"]"));

    // The functions a script may call, as its program has them.
    EXPECT_TRUE(help.contains(u"## Built-in Functions"));
    for (const custom_scripting::ScriptBuiltInFunction &function :
         custom_scripting::scriptBuiltInFunctions())
        EXPECT_TRUE(help.contains(function.call)) << function.call.toStdString();
    for (const char *call : {"logger.log(message)",
                             "await metric_query({required List<String> metrics",
                             "await list_tags()",
                             "await get_training_session({required String sessionId})",
                             "await list_scheduled_sessions(Map<String, dynamic> args)"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(call))) << call;
    // Guards the other direction: the loops above prove that callable functions are listed, this
    // one that a tool outside a script's reach is not.
    EXPECT_FALSE(help.contains(u"sqlite_query")) << "a tool scripts may not call";
}

// In Finnish the help reads Finnish, its built-in functions' notes too, with the same examples to
// copy and every function a script may call.
TEST(CustomTavroloScriptHelpWidgetTest, InFinnishTheHelpReadsFinnishWithTheSameFunctions)
{
    const std::optional<l10n::AppLocalizations> before = l10n::L10n::active();
    // Has to be read before setActive, because helpDocument() builds its text in the language
    // active at the time of the call.
    const QString english = CustomTavroloScriptHelpWidget::helpDocument();
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    const QString finnish = CustomTavroloScriptHelpWidget::helpDocument();
    int blocks = 0;
    {
        CustomTavroloScriptHelpWidget help;
        // The count is copied out because the blocks belong to the widget, which must be built
        // while Finnish is active and is gone after this scope.
        blocks = static_cast<int>(help.findChildren<CustomCodeBlock *>().size());
    }
    // Restored ahead of the expectations, so the function descriptions fetched below are requested
    // under the earlier language, and later tests don't inherit Finnish.
    l10n::L10n::setActive(before);

    EXPECT_EQ(blocks, 4);
    for (const char *heading : {"# Tavrolon skriptiohje",
                                "## Skriptin rakenne",
                                "## Valmiit funktiot",
                                "## Palautusarvot",
                                "## Esimerkkiskriptit"})
        EXPECT_TRUE(finnish.contains(QString::fromUtf8(heading))) << heading;
    // No English line of prose, no English note of a function.
    for (const QString &line : english.split(u'\n')) {
        // Picks lines that must differ between languages. Indented lines and those with a
        // parenthesis or brace are taken for code, which both texts share, and lines of up to 12
        // characters are too short to tell.
        const bool prose = line.size() > 12 && line.contains(u' ') && !line.startsWith(u"  ")
                           && !line.contains(u'(') && !line.contains(u'{');
        // Headings and comment lines are compared whatever their length or brackets, since they
        // are translated too.
        if (prose || line.startsWith(u"#") || line.startsWith(u"// ")) {
            EXPECT_FALSE(finnish.contains(line)) << line.toStdString();
        }
    }
    for (const custom_scripting::ScriptBuiltInFunction &function :
         custom_scripting::scriptBuiltInFunctions()) {
        EXPECT_TRUE(finnish.contains(function.call)) << function.call.toStdString();
        // The closing newline ties the match to a whole note, so a description that is merely the
        // start of a longer line doesn't count.
        EXPECT_FALSE(finnish.contains(QStringLiteral("// ") + function.description + u'\n'))
            << function.description.toStdString();
    }
    // The examples read the same keys.
    EXPECT_TRUE(finnish.contains(u"session['training.distance']"));
    EXPECT_TRUE(finnish.contains(u"'custom.tss_per_hour'"));
}

} // namespace
} // namespace tavrolo::custom_scripting_ui
