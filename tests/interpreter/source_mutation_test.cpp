/*
 * Damages four Dart programs at random and feeds each result to the tokenizer, the compiler and
 * the formatter, which must cope with whatever text arrives. The tolerant tokens must rebuild the
 * source exactly. Compiling and formatting are then judged separately: each either succeeds or
 * reports an error placed inside the source, and a successful layout must format to itself.
 */
#include "format_cases.h"
#include "interpreter/formatter.h"
#include "interpreter/program.h"
#include "interpreter/tokenizer.h"
#include "script_programs.h"

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::interpreter {
namespace {

// Characters that change the structure of Dart text the most.
const QString structural = QStringLiteral("(){}[]<>'\"$\\/*;:,.?!=+-r\n 0a");

// Applies one to four edits: cut up to 8 characters, insert a structural one, copy in up to 32
// characters from elsewhere in the text, or overwrite one. The loop stops once the text is empty,
// since the modulo by its size and `text[at]` need at least one character.
QString mutated(const QString &original, std::mt19937 &random)
{
    QString text = original;
    const int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits && !text.isEmpty(); ++i) {
        const int at = int(random() % std::uint32_t(text.size()));
        const int length = 1 + int(random() % 8);
        switch (random() % 4) {
        case 0:
            text.remove(at, length);
            break;
        case 1:
            text.insert(at, structural[int(random() % std::uint32_t(structural.size()))]);
            break;
        case 2:
            text.insert(at, text.mid(int(random() % std::uint32_t(text.size())), length * 4));
            break;
        default:
            text[at] = structural[int(random() % std::uint32_t(structural.size()))];
        }
    }
    return text;
}

void expectPlaced(const CompileError &error, const QString &source)
{
    EXPECT_FALSE(error.message.isEmpty());
    EXPECT_GE(error.line, 1);
    EXPECT_GE(error.column, 1);
    EXPECT_LE(error.line, source.count(u'\n') + 1);
}

TEST(SourceMutationTest, DamagedProgramsGiveATreeOrAPlacedErrorAndFormatStably)
{
    const QStringList originals{testing::userScriptProgram(),
                                testing::sandboxProgram(),
                                QStringLiteral("main(){var a=[1,2,3];for(var x in a){print(x);}}"),
                                QStringLiteral("main(){switch(x){case 1:a();break;default:b();}}")};
    // The fixed seed repeats the same edits on each run, so a failure can be reproduced.
    std::mt19937 random(212);
    int compiled = 0;
    int failed = 0;
    for (const QString &original : originals) {
        for (int round = 0; round < 120; ++round) {
            const QString source = mutated(original, random);
            QString joined;
            for (const Token &token : tokenizeTolerant(source))
                joined += source.mid(token.offset, token.length);
            ASSERT_EQ(joined, source);

            const auto library = compileLibrary(QStringLiteral("package:m/main.dart"), source);
            if (library) {
                ++compiled;
            } else {
                ++failed;
                expectPlaced(library.error(), source);
            }
            const auto layout = formatSource(source);
            if (layout) {
                // What formats, formats again to itself.
                const auto again = formatSource(*layout);
                ASSERT_TRUE(again) << layout->toStdString();
                EXPECT_EQ(again->toStdString(), layout->toStdString());
            } else
                expectPlaced(layout.error(), source);
        }
    }
    // Both counts must be positive, or one branch above was never exercised.
    EXPECT_GT(compiled, 0);
    EXPECT_GT(failed, 0);
}

} // namespace
} // namespace tavrolo::interpreter
