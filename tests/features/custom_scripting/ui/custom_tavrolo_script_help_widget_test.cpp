/*
 * Clicks the copy button of a help example and compares what reaches a registered in-memory
 * clipboard with the code of that block, which must not contain the Markdown fences.
 */
#include "features/custom_scripting/ui/custom_tavrolo_script_help_widget.h"

#include "platform/clipboard.h"
#include "runtime/service_registry.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::custom_scripting_ui {
namespace {

// Keeps the copied text in memory, so the test neither reads nor changes the system clipboard.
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
    // This registry is shared by the whole process, so the clipboard put here is removed at the
    // end and does not reach later tests.
    auto &registry = runtime::ServiceRegistry::instance();
    registry.put<platform::Clipboard>(clipboard);
    {
        // Lives in an inner block so that the widget is gone before its clipboard leaves the
        // registry.
        CustomTavroloScriptHelpWidget help;
        const auto blocks = help.findChildren<CustomCodeBlock *>();
        ASSERT_EQ(blocks.size(), 3);
        const CustomCodeBlock *session = blocks.front();
        EXPECT_TRUE(session->code().startsWith(u"dynamic mySessionScript("));
        EXPECT_FALSE(session->code().contains(u"```"));
        auto *copy = session->findChild<QWidget *>(QStringLiteral("copyCode"));
        ASSERT_NE(copy, nullptr);
        // Shown first so that the button has its place, as mouseClick aims at its centre by
        // default.
        help.show();
        QTest::mouseClick(copy, Qt::LeftButton);
        EXPECT_EQ(clipboard->text(), session->code());
        EXPECT_TRUE(blocks.back()->code().contains(u"'custom.tss_per_hour'"));
    }
    registry.remove<platform::Clipboard>();
}

} // namespace
} // namespace tavrolo::custom_scripting_ui
