// The expression parser against a small hand-written parser of the same grammar, on random
// texts: both accept the same texts, build the same trees and fail with the same text.
#include "features/custom_metrics/custom_metric_evaluator.h"
#include "features/custom_metrics/evaluation_exceptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace tavrolo::custom_metrics::expression_differential_test {
namespace {

/// A tree as text: N(value), V(name), Neg(x), Mod(x), Add(a,b), Sub, Mul, Div, Pow.
using Tree = std::string;

// Seventeen significant digits are enough to tell any two different doubles apart, so equal text
// means equal value and trees can be compared as strings.
std::string numberText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

/// Recursive descent over the grammar: each level's repetition gives an operator back when
/// no operand follows it.
class ReferenceParser
{
public:
    explicit ReferenceParser(std::string text)
        : m_text(std::move(text))
    {}

    /// The tree, or the failure text.
    std::pair<std::optional<Tree>, std::string> parse()
    {
        // Only the start and the end of the text are handled here. The level functions expect to
        // begin on a character that is not white space, so whoever calls them skips it first.
        skipSpace();
        auto tree = expression();
        // The first failure means no operand could be read at the start, as with "(1". The second
        // means a valid beginning with something left over: "1+" reads 1, gives the plus back and
        // stops there.
        if (!tree)
            return {std::nullopt, "letter expected"};
        skipSpace();
        if (m_at != m_text.size())
            return {std::nullopt, "end of input expected"};
        return {tree, {}};
    }

private:
    [[nodiscard]] bool atChar(char c) const { return m_at < m_text.size() && m_text[m_at] == c; }

    void skipSpace()
    {
        // The cast is needed because std::isspace is undefined for negative values, which a plain
        // char can hold. The digit and letter checks below cast for the same reason.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    /// `operand (op operand)*` with the operator's tree builder; false when none starts here.
    template<typename Operand, typename Join>
    std::optional<Tree> repeated(Operand operand, const std::string &operators, Join join)
    {
        auto result = (this->*operand)();
        if (!result)
            return std::nullopt;
        for (;;) {
            // Taken before the white space, so giving an operator back returns the space in front
            // of it as well.
            const std::size_t before = m_at;
            skipSpace();
            if (m_at >= m_text.size() || operators.find(m_text[m_at]) == std::string::npos) {
                m_at = before;
                return result;
            }
            const char sign = m_text[m_at++];
            skipSpace();
            auto right = (this->*operand)();
            if (!right) {
                m_at = before;
                return result;
            }
            // Folding into the left side makes the operators left-associative: "1-2-3" becomes
            // Sub(Sub(N(1),N(2)),N(3)).
            result = join(sign, *result, *right);
        }
    }

    // The loosest level. Its operands are whole products, so "1+2*3" becomes
    // Add(N(1),Mul(N(2),N(3))).
    std::optional<Tree> expression()
    {
        return repeated(&ReferenceParser::product, "+-", [](char sign, auto &a, auto &b) {
            return std::string(sign == '+' ? "Add(" : "Sub(") + a + "," + b + ")";
        });
    }

    std::optional<Tree> product()
    {
        return repeated(&ReferenceParser::power, "*/", [](char sign, auto &a, auto &b) {
            return std::string(sign == '*' ? "Mul(" : "Div(") + a + "," + b + ")";
        });
    }

    // Collects the whole chain first because powers group from the right, which the left fold of
    // repeated() cannot build.
    std::optional<Tree> power()
    {
        std::vector<Tree> operands;
        auto first = postfixed();
        if (!first)
            return std::nullopt;
        operands.push_back(*first);
        for (;;) {
            const std::size_t before = m_at;
            skipSpace();
            // The space skipped here is not given back. That does no harm, as the callers skip
            // white space before they look at the next character.
            if (!atChar('^'))
                break;
            ++m_at;
            skipSpace();
            auto next = postfixed();
            if (!next) {
                m_at = before;
                break;
            }
            operands.push_back(*next);
        }
        Tree result = operands.back();
        // Starts from the last operand and wraps leftwards: "2^3^2" becomes
        // Pow(N(2),Pow(N(3),N(2))). With a single operand the loop body never runs and the operand
        // is returned as it is.
        for (std::size_t i = operands.size() - 1; i-- > 0;)
            result = "Pow(" + operands[i] + "," + result + ")";
        return result;
    }

    // Percent signs apply to the operand together with its minus signs, so "-5%" becomes
    // Mod(Neg(N(5))). They bind tighter than a power.
    std::optional<Tree> postfixed()
    {
        auto operand = prefixed();
        if (!operand)
            return std::nullopt;
        int count = 0;
        for (;;) {
            const std::size_t before = m_at;
            skipSpace();
            if (!atChar('%')) {
                m_at = before;
                break;
            }
            ++m_at;
            ++count;
        }
        Tree result = *operand;
        // Every percent sign is consumed above, but at most two make a node: "5%%%" gives
        // Mod(Mod(N(5))), the same as "5%%".
        for (int i = 0; i < std::min(count, 2); ++i)
            result = "Mod(" + result + ")";
        return result;
    }

    // Minus signs bind tighter than a power, so "-2^2" becomes Pow(Neg(N(2)),N(2)). Pairs cancel
    // out: "--a" is V(a) and "---a" is Neg(V(a)).
    std::optional<Tree> prefixed()
    {
        const std::size_t start = m_at;
        int minuses = 0;
        while (atChar('-')) {
            ++m_at;
            ++minuses;
            skipSpace();
        }
        auto result = operand();
        if (!result) {
            // Hands back the minus signs too, because the callers rely on a failed operand leaving
            // the position unchanged.
            m_at = start;
            return std::nullopt;
        }
        return minuses % 2 == 1 ? "Neg(" + *result + ")" : *result;
    }

    // Parentheses leave no mark in the tree; they only shape it. A name must start with a letter,
    // so "_x" is no operand although an underscore may follow later.
    std::optional<Tree> operand()
    {
        const std::size_t start = m_at;
        if (atChar('(')) {
            ++m_at;
            skipSpace();
            auto inner = expression();
            if (inner) {
                skipSpace();
                if (atChar(')')) {
                    ++m_at;
                    return inner;
                }
            }
            // An unclosed or empty group goes back to its opening parenthesis. That is neither a
            // digit nor a letter, so the function then returns nothing.
            m_at = start;
        }
        if (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
            return number();
        if (m_at < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_at])))
            return identifier();
        return std::nullopt;
    }

    static bool isWordCharacter(char c)
    {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    }

    Tree number()
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        // The point belongs to the number only when a digit follows. "1." reads as 1 and leaves
        // the point behind, which parse() then reports as text after the end. There is no exponent
        // form either: "1e5" stops after the 1.
        if (atChar('.') && m_at + 1 < m_text.size()
            && std::isdigit(static_cast<unsigned char>(m_text[m_at + 1]))) {
            ++m_at;
            while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
                ++m_at;
        }
        return "N(" + numberText(std::stod(m_text.substr(start, m_at - start))) + ")";
    }

    Tree identifier()
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && isWordCharacter(m_text[m_at]))
            ++m_at;
        // A dot joins name parts only when a word character follows, so "t.a.b" is one name while
        // "a." leaves its dot. A part after a dot may start with a digit, as in "a.1".
        while (atChar('.') && m_at + 1 < m_text.size() && isWordCharacter(m_text[m_at + 1])) {
            ++m_at;
            while (m_at < m_text.size() && isWordCharacter(m_text[m_at]))
                ++m_at;
        }
        return "V(" + m_text.substr(start, m_at - start) + ")";
    }

    std::string m_text;
    std::size_t m_at = 0;
};

// Writes the parser's nodes in the same notation the reference builds, so two trees are equal
// exactly when their texts are.
Tree treeOf(const ExpressionNode &node)
{
    if (const auto *number = dynamic_cast<const NumberNode *>(&node))
        return "N(" + numberText(number->value) + ")";
    if (const auto *variable = dynamic_cast<const VariableNode *>(&node))
        return "V(" + variable->name.toStdString() + ")";
    if (const auto *negation = dynamic_cast<const NegationNode *>(&node))
        return "Neg(" + treeOf(*negation->operand) + ")";
    if (const auto *modulo = dynamic_cast<const ModuloNode *>(&node))
        return "Mod(" + treeOf(*modulo->operand) + ")";
    // Casting to a reference throws std::bad_cast for a node that is none of the kinds above and
    // not binary either. Any binary node not named below is written as a power, so a new binary
    // type needs its own branch.
    const auto &binary = dynamic_cast<const BinaryNode &>(node);
    const char *name = dynamic_cast<const AdditionNode *>(&node)         ? "Add("
                       : dynamic_cast<const SubtractionNode *>(&node)    ? "Sub("
                       : dynamic_cast<const MultiplicationNode *>(&node) ? "Mul("
                       : dynamic_cast<const DivisionNode *>(&node)       ? "Div("
                                                                         : "Pow(";
    return name + treeOf(*binary.left) + "," + treeOf(*binary.right) + ")";
}

/// Texts near the grammar: tokens of every kind, white space, and characters that break them.
class TextGenerator
{
public:
    // A fixed seed repeats the same texts from run to run with one standard library. Another
    // library may give others, as the standard leaves the algorithm of uniform_int_distribution
    // open.
    explicit TextGenerator(unsigned seed)
        : m_random(seed)
    {}

    std::string next()
    {
        std::string text = expression(0);
        // Now and then a character is dropped or put in somewhere.
        const int edits = pick(4) == 0 ? 1 + pick(2) : 0;
        // One text in four gets one or two edits. The check for empty text matters after an erase,
        // since pick(0) would ask for a range whose end lies before its start.
        for (int i = 0; i < edits && !text.empty(); ++i) {
            const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(text.size())));
            if (pick(2) == 0)
                text.erase(at, 1);
            else
                text.insert(at, 1, "()+-*/^%. 1a_x\t,e"[pick(17)]);
        }
        return text;
    }

private:
    // The bounds are inclusive, so the result runs from 0 to count - 1 and count must be at least
    // 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    std::string space()
    {
        return pick(3) == 0 ? std::string(1 + pick(2), pick(4) ? ' ' : '\t') : "";
    }

    std::string operand(int depth)
    {
        // Half of the picks open a group and recurse. Beyond depth 4 only numbers and names are
        // left, which is what ends the recursion.
        switch (depth > 4 ? pick(2) : pick(4)) {
        case 0: {
            std::string number = std::to_string(pick(1000));
            if (pick(3) == 0)
                number += "." + std::to_string(pick(100));
            return number;
        }
        case 1: {
            static const char *names[] = {
                "a", "b", "sleep.score", "custom.my_metric", "x1", "t.a.b"};
            return names[pick(6)];
        }
        default:
            return "(" + space() + expression(depth + 1) + space() + ")";
        }
    }

    std::string expression(int depth)
    {
        std::string text;
        // Fewer terms in the deep levels keep the texts from growing out of hand.
        const int terms = 1 + pick(depth > 3 ? 2 : 4);
        for (int i = 0; i < terms; ++i) {
            if (i > 0)
                text += space() + "+-*/^"[pick(5)] + space();
            // One operand in four gets one to three minus signs, so both odd and even counts
            // occur. Likewise the percent signs below go up to three, one past the number that
            // still makes nodes.
            text += std::string(pick(4) == 0 ? 1 + pick(3) : 0, '-') + space() + operand(depth);
            if (pick(5) == 0)
                text += space() + std::string(1 + pick(3), '%');
        }
        return text;
    }

    std::mt19937 m_random;
};

TEST(ExpressionDifferentialTest, RandomTextsParseAsTheReferenceParsesThem)
{
    const CustomMetricEvaluator evaluator;
    TextGenerator generator(20240917);
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string text = generator.next();
        // Adds the random text to a failure message; without it a mismatch could not be traced to
        // its input.
        SCOPED_TRACE(text);
        const auto [expected, expectedFailure] = ReferenceParser(text).parse();
        try {
            const ParsedExpression parsed = evaluator.parse(QString::fromStdString(text));
            // An ASSERT, because the next line dereferences the reference tree. It ends the test
            // at the first text the two parsers disagree on.
            ASSERT_TRUE(expected) << "the reference fails with " << expectedFailure;
            EXPECT_EQ(treeOf(parsed.root()), *expected);
            ++accepted;
        } catch (const MetricEvaluationException &error) {
            ASSERT_FALSE(expected) << "the reference reads " << *expected;
            // Only the ending is compared: what comes before the colon is the parser's own
            // wording, which the reference does not produce.
            EXPECT_TRUE(error.message().endsWith(QString::fromStdString(": " + expectedFailure)))
                << error.message().toStdString();
        }
    }
    // Both kinds of texts were met often.
    EXPECT_GT(accepted, 1000);
    // Together the bounds demand more than 1000 accepted and more than 500 refused texts out of
    // 5000. A generator that drifted to one side would leave half of the comparison almost
    // untried.
    EXPECT_LT(accepted, 4500);
}

} // namespace
} // namespace tavrolo::custom_metrics::expression_differential_test
