/*
 * Checks how a widget is imported from JSON text, from the bottom up: the parser that finds a
 * version 2 widget in the text, the form that holds text and error, and the dialog around it. Text
 * moves from the clipboard or the keyboard into the form, and applying it either yields the
 * widget's JSON object or leaves a message to show. The dialog answers its task with that object,
 * already taken out of any wrapper. The dialog tests reach the clipboard through the process-wide
 * service registry, so it is removed after each of them.
 */
#include "runtime/tasks.h"
#include "screens/home/widget_add/import_widget_json_dialog.h"
#include "screens/home/widget_add/widget_json_parser.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_clipboard.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/theme_service.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::home_widget_add {
namespace {

using Json = nlohmann::ordered_json;

// The first message is for text in which no version 2 widget was found, the second for a wrapped
// widget whose version is another number.
const QString unsupportedJson =
    QStringLiteral("Unsupported widget JSON. Expected TavroloWidgetSpecV2 with version: 2.");
const QString unsupportedVersion = QStringLiteral(
    "Unsupported widget schema version. Expected TavroloWidgetSpecV2 with version: 2.");

TEST(WidgetJsonParserTest, FindsTheVersion2WidgetOrSaysWhyNot)
{
    const QString widget = QStringLiteral(R"({"id": "w", "version": 2, "title": "HR"})");

    struct Case
    {
        const char *name;
        QString text;
        std::optional<Json> widget{}; ///< none: fails with `error`
        QString error{};
    };

    // A wrapper object wins over the outer version, so the inner widget is returned although the
    // outside says 1. Without one, lists are tried by their first element: in the dashboard
    // "empty" has none and "list" starts with a number, so the search goes on to "widgets" and
    // returns "a". A version 2 in second place is not found. The number 2.0 counts as version 2,
    // the text "2" does not. The trailing comma's error names column 15, where the closing brace
    // stands.
    const Case cases[] = {
        {"bare", widget, Json::parse(widget.toStdString())},
        {"version 2.0",
         QStringLiteral(R"({"version": 2.0, "b": 1})"),
         Json{{"version", 2.0}, {"b", 1}}},
        {"byte-order mark and blank lines",
         QStringLiteral("\uFEFF\n\n  ") + widget + QStringLiteral("\n\n\uFEFF"),
         Json::parse(widget.toStdString())},
        {"wrapped",
         QStringLiteral(R"({"tavrolo_widget": {"version": 2, "id": "in"}, "version": 1})"),
         Json{{"version", 2}, {"id", "in"}}},
        {"wrapped version 3",
         QStringLiteral(R"({"tavrolo_widget": {"version": 3}})"),
         {},
         unsupportedVersion},
        {"exported dashboard",
         QStringLiteral(
             R"({"name": "D", "empty": [], "list": [1], "widgets": [{"version": 2, "id": "a"}, {"version": 2, "id": "b"}]})"),
         Json{{"version", 2}, {"id", "a"}}},
        {"only the first element counts",
         QStringLiteral(R"({"widgets": [{"version": 1}, {"version": 2}]})"),
         {},
         unsupportedJson},
        {"wrapper that is a number falls back to the lists",
         QStringLiteral(R"({"tavrolo_widget": 5, "w": [{"version": 2}]})"),
         Json{{"version", 2}}},
        {"version as text", QStringLiteral(R"({"version": "2"})"), {}, unsupportedJson},
        {"no version", QStringLiteral(R"({"title": "x"})"), {}, unsupportedJson},
        {"empty", QString(), {}, QStringLiteral("Please enter widget JSON")},
        {"blank with marks",
         QStringLiteral(" \uFEFF\t\n"),
         {},
         QStringLiteral("Please enter widget JSON")},
        {"array",
         QStringLiteral(R"([{"version": 2}])"),
         {},
         QStringLiteral("Widget JSON must be a JSON object")},
        {"number", QStringLiteral("2"), {}, QStringLiteral("Widget JSON must be a JSON object")},
        {"syntax error",
         QStringLiteral(R"({"version": 2,})"),
         {},
         QStringLiteral("parse error at line 1, column 15: syntax error while parsing object key "
                        "- unexpected '}'; expected string literal")},
        {"nested too deep",
         QString(70, u'[') + QString(70, u']'),
         {},
         QStringLiteral("JSON is nested deeper than 64 levels")},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto parsed = parseWidgetJsonMap(entry.text);
        if (entry.widget) {
            // The message after << is evaluated only if the assertion fails, so error() is not
            // asked of a success.
            ASSERT_TRUE(parsed.isSuccess()) << parsed.error().toStdString();
            // Comparing the dumped text is stricter than comparing values: it also checks the
            // order of keys and tells 2.0 from 2, which compare equal as JSON numbers.
            EXPECT_EQ(parsed.value().dump(), entry.widget->dump());
        } else {
            ASSERT_TRUE(parsed.isFailure()) << parsed.value().dump();
            EXPECT_EQ(parsed.error(), entry.error);
        }
    }
}

// Text beyond the one-mebibyte cap is refused before it is decoded.
TEST(WidgetJsonParserTest, RefusesTextLargerThanTheCap)
{
    // The filler alone is 1 << 20 = 1,048,576 characters, so with the text around it the whole is
    // just over the cap. It is valid version 2 JSON, so size is the only ground for refusing it.
    const QString large = QStringLiteral(R"({"version": 2, "pad": ")") + QString(1 << 20, u'x')
                          + QStringLiteral("\"}");
    EXPECT_EQ(parseWidgetJsonMap(large).error(), QStringLiteral("JSON is larger than 1 MiB"));
}

// Mutated widget texts never crash the parser (run under the sanitizers); what it answers is an
// object of version 2 or a message.
TEST(WidgetJsonParserTest, SurvivesMutatedText)
{
    // The seeds start close to the parser's branches: a wrapper next to a version, a list of
    // widgets, and nested arrays behind a UTF-8 byte-order mark. Small changes then reach deeper
    // code than random bytes would.
    const std::string seeds[] = {
        R"({"id":"w","version":2,"tavrolo_widget":{"version":2,"data":{"metrics":[{"key":"hr"}]}}})",
        R"({"widgets":[{"version":2.0,"title":"\u00e4"}],"name":"D"})",
        "\xEF\xBB\xBF[[[{\"version\":2}]]]",
    };
    // Holds JSON punctuation, a zero byte and pieces of broken UTF-8. The array has to be measured
    // with sizeof, since a string function would stop at the zero byte; the - 1 below leaves out
    // just the terminator.
    const char pieces[] = "{}[]\",:2\\ \x00\xff\xef\xbb\xbfv";
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[random() % std::size(seeds)];
        const int mutations = 1 + static_cast<int>(random() % 6);
        // Erasing can empty the text, and the modulo by its size would then divide by zero.
        for (int i = 0; i < mutations && !text.empty(); ++i) {
            const std::size_t at = random() % text.size();
            const char piece = pieces[random() % (sizeof(pieces) - 1)];
            switch (random() % 4) {
            case 0:
                text[at] = piece;
                break;
            case 1:
                // Inserts a run of up to 80 equal characters; a run of opening brackets can so
                // pass the nesting limit of 64.
                text.insert(at, 1 + random() % 80, piece);
                break;
            case 2:
                // A count that reaches past the end is cut off there by erase().
                text.erase(at, 1 + random() % 8);
                break;
            default:
                // Repeats the text before the position, which duplicates keys and brackets.
                // substr() makes a copy first, so the text is not read while it is being changed.
                text.insert(at, text.substr(0, at));
                break;
            }
        }
        // Invalid UTF-8 becomes replacement characters here, so the parser receives a valid string
        // even for broken bytes.
        const auto parsed = parseWidgetJsonMap(QString::fromUtf8(text));
        if (parsed) {
            ASSERT_TRUE(parsed.value().is_object()) << text;
            // The comparison is numeric, so a surviving 2.0 passes as well.
            ASSERT_EQ(parsed.value().at("version"), 2) << text;
        } else {
            ASSERT_FALSE(parsed.error().isEmpty()) << text;
        }
    }
}

// A blank clipboard sets an error and leaves the text alone, so what was typed earlier can still
// be applied at the end. Editing clears the error. Pasting trims the surrounding white space, and
// apply() puts "Invalid widget JSON: " in front of the parser's message and returns nothing on
// failure.
TEST(ImportWidgetJsonFormTest, PastingEditingAndApplying)
{
    ImportWidgetJsonForm form;
    form.paste(QStringLiteral(" \n "));
    EXPECT_EQ(form.error(), QStringLiteral("Clipboard is empty"));
    EXPECT_EQ(form.text(), QString());
    form.editText(QStringLiteral("{"));
    EXPECT_EQ(form.error(), std::nullopt);

    form.editText(QString());
    EXPECT_EQ(form.apply(), std::nullopt);
    EXPECT_EQ(form.error(), QStringLiteral("Invalid widget JSON: Please enter widget JSON"));
    form.paste(QStringLiteral("\n  {\"version\": 2}  \n"));
    EXPECT_EQ(form.text(), QStringLiteral("{\"version\": 2}"));
    EXPECT_EQ(form.error(), std::nullopt);
    form.paste(QString());
    EXPECT_EQ(form.text(), QStringLiteral("{\"version\": 2}"));
    EXPECT_EQ(form.apply(), (Json{{"version", 2}}));
}

class ImportWidgetJsonDialogTest : public tavrolo::testing::ThemedTest
{
protected:
    // The clipboard leaves the process-wide registry before the base class tears down the theme,
    // so a later test cannot find this one's fake.
    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<platform::Clipboard>();
        ThemedTest::TearDown();
    }

    std::shared_ptr<tavrolo::testing::FakeClipboard> clipboard =
        std::make_shared<tavrolo::testing::FakeClipboard>();
};

TEST_F(ImportWidgetJsonDialogTest, ApplyingPastedJsonClosesWithTheWidgetMap)
{
    // Registered before the dialog opens. The test keeps the same object, so text set on it later
    // is what the second paste reads.
    runtime::ServiceRegistry::instance().put<platform::Clipboard>(clipboard);
    QWidget window;
    window.resize(900, 700);
    window.show();
    // The task stays pending while the dialog is open; it is awaited after the last apply().
    auto result = ImportWidgetJsonDialog::show(&window);
    tavrolo::testing::settleEvents();
    auto *content = window.findChild<ImportWidgetJsonContent *>();
    ASSERT_NE(content, nullptr);
    auto *field = content->findChild<kit::TavroloTextField *>();
    ASSERT_NE(field, nullptr);

    content->pasteFromClipboard();
    EXPECT_EQ(field->field()->errorText(), QStringLiteral("Clipboard is empty"));
    // A lone bracket clears the clipboard message at once, since editing does not parse. The
    // syntax error appears on apply(), and the dialog remains usable for the next paste.
    field->setText(QStringLiteral("["));
    EXPECT_EQ(field->field()->errorText(), QString());
    content->apply();
    EXPECT_TRUE(field->field()->errorText().startsWith(QStringLiteral("Invalid widget JSON: ")));

    clipboard->setText(QStringLiteral(R"({"tavrolo_widget": {"version": 2, "id": "x"}})"));
    content->pasteFromClipboard();
    EXPECT_EQ(field->text(), clipboard->text());
    EXPECT_EQ(field->field()->errorText(), QString());
    content->apply();
    const auto map = tavrolo::testing::awaitTask(std::move(result));
    ASSERT_TRUE(map.has_value());
    // The result is the inner object, without the "tavrolo_widget" wrapper that was pasted.
    EXPECT_EQ(*map, (Json{{"version", 2}, {"id", "x"}}));
}

TEST_F(ImportWidgetJsonDialogTest, ScreenshotsOnTheDesktopAndOnAPhone)
{
    // Returns the callback that fills a window for a shot. withError is captured by value because
    // the callback runs after this lambda has returned.
    const auto open = [this](bool withError) {
        return [this, withError](QWidget &window) {
            runtime::fireAndForget(ImportWidgetJsonDialog::show(&window), QStringLiteral("shot"));
            tavrolo::testing::settleEvents();
            auto *content = window.findChild<ImportWidgetJsonContent *>();
            ASSERT_NE(content, nullptr);
            // The version is the text "2", which the parser refuses, so apply() leaves the dialog
            // open with its error for the desktop picture. The phone picture skips apply() and
            // shows the filled field without an error.
            content->findChild<kit::TavroloTextField *>()->setText(
                QStringLiteral("{\n  \"version\": \"2\",\n  \"title\": \"Resting HR\"\n}"));
            if (withError)
                content->apply();
        };
    };
    const auto [light, dark] =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, {900, 620}, open(true));
    EXPECT_TRUE(QFileInfo::exists(tavrolo::testing::saveSideBySide(
        light, dark, QStringLiteral("widget_import_json_dialog.png"))));
    const auto [phoneLight, phoneDark] =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, {420, 760}, open(false));
    EXPECT_TRUE(QFileInfo::exists(tavrolo::testing::saveSideBySide(
        phoneLight, phoneDark, QStringLiteral("widget_import_json_dialog_phone.png"))));
}

} // namespace
} // namespace tavrolo::home_widget_add
