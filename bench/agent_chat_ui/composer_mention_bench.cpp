// A keystroke in the composer's draft of 2,000 characters with 20 chips: the tokens are checked,
// the text re-mapped to its document of chips and the document laid out at 700 px (target: at
// most 2 ms per keystroke). The second benchmark types into the composer's field itself, whose
// document holds the chips as objects.
#include "bench/support/qt_benchmark_main.h"
#include "screens/agent_chat/ui/agent_mention.h"
#include "screens/agent_chat/ui/composer_text_field.h"
#include "screens/agent_chat/ui/mention_document_map.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTest>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using agent_chat::MentionDocumentMap;
using agent_chat::MentionToken;
using agent_chat::MentionTokenBook;
using agent_chat::RegisteredMentions;
using global_search::SearchResult;

constexpr int draftLength = 2'000;
constexpr int chipCount = 20;

struct Draft
{
    QString text;
    RegisteredMentions registered;
    MentionTokenBook book;
};

Draft draft()
{
    Draft d;
    const int gap = draftLength / chipCount;
    for (int index = 0; index < chipCount; ++index) {
        const QString id = QStringLiteral("s%1").arg(index);
        const QString token = agent_chat::mentionKey(QStringLiteral("training"), id);
        const int start = int(d.text.size());
        d.text += token + u' ';
        d.registered.registerTokenData(
            QStringLiteral("training"),
            id,
            SearchResult{.id = id, .displayName = QStringLiteral("Run")});
        d.book.insert(id,
                      MentionToken{token, start, start + int(token.size()), "training", id, {}});
        while (d.text.size() < (index + 1) * gap)
            d.text += QStringLiteral("easy tempo ");
    }
    return d;
}

void BM_KeystrokeInADraftWithTwentyChips(benchmark::State &state)
{
    Draft d = draft();
    QTextDocument document;
    document.setTextWidth(700);
    const int caret = int(d.text.size());
    for (auto _ : state) {
        // Typing at the end moves no token: the work is the check, the re-map and the layout.
        d.text.insert(caret, u'x');
        benchmark::DoNotOptimize(d.book.takeBrokenTokens(d.text));
        const MentionDocumentMap map(d.text, d.registered);
        document.setPlainText(map.documentText());
        benchmark::DoNotOptimize(document.size());
        benchmark::DoNotOptimize(map.documentPosition(caret + 1));
        d.text.remove(caret, 1);
    }
}

BENCHMARK(BM_KeystrokeInADraftWithTwentyChips)->Unit(benchmark::kMicrosecond);

/// One iteration is two keystrokes: a letter typed in the middle of the draft, which moves ten
/// chips, and the Backspace that takes it out again.
void BM_TwoKeystrokesInTheComposerFieldWithTwentyChips(benchmark::State &state)
{
    Draft d = draft();
    agent_chat::ComposerTextField field;
    field.resize(700, 120);
    field.setRegisteredMentions(&d.registered);
    field.setModelText(d.text, int(d.text.size()) / 2);
    field.show();
    QApplication::processEvents();
    if (field.chipCount() != chipCount)
        state.SkipWithError("the draft's chips were not drawn");
    for (auto _ : state) {
        QTest::keyClick(&field, Qt::Key_X);
        benchmark::DoNotOptimize(field.document()->documentLayout()->documentSize());
        QTest::keyClick(&field, Qt::Key_Backspace);
        benchmark::DoNotOptimize(field.document()->documentLayout()->documentSize());
    }
    state.SetItemsProcessed(2 * state.iterations());
}

BENCHMARK(BM_TwoKeystrokesInTheComposerFieldWithTwentyChips)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
