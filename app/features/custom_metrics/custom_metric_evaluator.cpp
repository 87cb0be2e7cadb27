/*
 * Turns the text of an arithmetic expression into an immutable tree of nodes and computes its
 * value. Parsing runs in two stages: PEGTL matches the grammar and yields a parse tree of tokens
 * and joining levels, then build walks that tree recursively and creates the expression nodes. The
 * result is a ParsedExpression, which holds the text, the root and the variable names, so the
 * parser is not needed again to evaluate it. Refusals while parsing and failures while evaluating
 * both leave as MetricEvaluationException with a message made by expressionError.
 */
#include "features/custom_metrics/custom_metric_evaluator.h"

#include "features/custom_metrics/evaluation_exceptions.h"
#include "features/custom_metrics/internal/expression_grammar.h"
#include "features/custom_metrics/script_error_message_formatter.h"

#include <tao/pegtl/contrib/limit_depth.hpp>
#include <tao/pegtl/contrib/parse_tree.hpp>

#include <charconv>
#include <cmath>
#include <string>

namespace tavrolo::custom_metrics {

namespace {

namespace pegtl = tao::pegtl;
namespace parse_tree = tao::pegtl::parse_tree;
using ParseNode = parse_tree::node;

// Seven rules nest per level of parentheses (expression, product, power, postfixed, prefixed,
// operand, parenthesised), a few more around the innermost operand.
constexpr std::size_t maxRuleDepth = 7 * CustomMetricEvaluator::maxParenthesesDepth + 12;

// Attached to the rules as their PEGTL action. Going past maxRuleDepth (7 * 100 + 12 = 712) throws
// parse_error, which parse tells apart from a plain mismatch, where the tree is null.
template<typename Rule>
struct DepthLimit : pegtl::limit_depth<maxRuleDepth>
{};

// The tree keeps the tokens and the levels that join more than one operand; a level around a
// single operand is folded away, and the nodes of branches that failed are dropped.
template<typename Rule>
struct Selector
    : parse_tree::selector<Rule,
                           parse_tree::store_content::on<grammar::number, grammar::identifier>,
                           parse_tree::remove_content::on<grammar::minusSign,
                                                          grammar::percentSign,
                                                          grammar::multiplySign,
                                                          grammar::divideSign,
                                                          grammar::plusSign,
                                                          grammar::subtractSign>,
                           parse_tree::fold_one::on<grammar::prefixed,
                                                    grammar::postfixed,
                                                    grammar::power,
                                                    grammar::product,
                                                    grammar::expression>>
{};

// Returns the exception rather than throwing it, so that the throw stands visibly at each caller.
MetricEvaluationException expressionError(const QString &expression, const QString &failure)
{
    return MetricEvaluationException(
        ScriptErrorMessageFormatter::formatExpressionError(expression, failure));
}

/// A refused text is user input of any length: its message quotes the beginning only.
QString quotedBeginning(const QString &expression)
{
    // A text of exactly 200 characters is quoted whole; from 201 on it is cut and the dots are
    // added.
    constexpr qsizetype quoted = 200;
    if (expression.size() <= quoted)
        return expression;
    return ScriptErrorMessageFormatter::leftOnCodePoint(expression, quoted) + QStringLiteral("...");
}

// Reads a literal with from_chars, which ignores the locale: the decimal sign is "." on every
// system. A literal beyond the range of double is not an error but becomes 0 or infinity.
double numberValue(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc::result_out_of_range)
        return value;
    // Out of range: too large when the whole part has a digit other than 0, else too small.
    const std::string_view whole = text.substr(0, text.find('.'));
    // from_chars leaves the value untouched when out of range, so the text decides. A 1 followed
    // by 400 digits has a whole part with a nonzero digit and gives infinity; "0." with 400 zeros
    // and a 1 has the whole part "0" and gives 0.
    return whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : HUGE_VAL;
}

ExpressionNodePtr build(const ParseNode &node);

// The children are the minus signs followed by the operand, so the count of signs is the number of
// children less one. Three signs before x give one NegationNode, two give x itself.
ExpressionNodePtr buildPrefixed(const ParseNode &node)
{
    ExpressionNodePtr operand = build(*node.children.back());
    // Negating twice is exact, so a run of minus signs folds to its parity.
    if ((node.children.size() - 1) % 2 == 1)
        return std::make_unique<NegationNode>(std::move(operand));
    return operand;
}

// The mirror image of buildPrefixed: the operand comes first and the percent signs follow it. Four
// signs after x make four signs in the parse tree but only two nested ModuloNodes, so a long run
// does not deepen the expression tree.
ExpressionNodePtr buildPostfixed(const ParseNode &node)
{
    ExpressionNodePtr operand = build(*node.children.front());
    // The second remainder can still change a value (a tiny negative remainder plus 1 rounds
    // to 1, which gives 0), every later one cannot: a run folds to at most two.
    const std::size_t count = std::min<std::size_t>(node.children.size() - 1, 2);
    for (std::size_t i = 0; i < count; ++i)
        operand = std::make_unique<ModuloNode>(std::move(operand));
    return operand;
}

// Groups from the right, starting at the last operand and wrapping it leftwards. The children are
// operands only, as Selector keeps no sign for this level. Operands 2, 3, 2 give 2 to the power of
// (3 to the power of 2), that is 512, where grouping from the left would give 64.
ExpressionNodePtr buildPower(const ParseNode &node)
{
    ExpressionNodePtr result = build(*node.children.back());
    // The test compares before it decrements, so the body sees size - 2 down to 0 and the unsigned
    // index is not used after it wraps.
    for (std::size_t i = node.children.size() - 1; i-- > 0;)
        result = std::make_unique<PowerNode>(build(*node.children[i]), std::move(result));
    return result;
}

// Serves both the product and the expression level. Division is what remains after the other three
// signs, so a new sign in the grammar needs its own test above the last return.
ExpressionNodePtr joined(const ParseNode &sign, ExpressionNodePtr left, ExpressionNodePtr right)
{
    if (sign.is_type<grammar::plusSign>())
        return std::make_unique<AdditionNode>(std::move(left), std::move(right));
    if (sign.is_type<grammar::subtractSign>())
        return std::make_unique<SubtractionNode>(std::move(left), std::move(right));
    if (sign.is_type<grammar::multiplySign>())
        return std::make_unique<MultiplicationNode>(std::move(left), std::move(right));
    return std::make_unique<DivisionNode>(std::move(left), std::move(right));
}

/// Operands and signs alternate; grouped from the left.
ExpressionNodePtr buildLeftGrouped(const ParseNode &node)
{
    ExpressionNodePtr result = build(*node.children.front());
    // Steps from sign to sign, and the bound makes sure an operand follows. For 8 - 3 - 2 the
    // first pass makes (8 - 3) and the second ((8 - 3) - 2), which is 3; grouping from the right
    // would give 7.
    for (std::size_t i = 1; i + 1 < node.children.size(); i += 2)
        result = joined(*node.children[i], std::move(result), build(*node.children[i + 1]));
    return result;
}

// Picks the builder by the rule a parse node came from, and the builders call back here for their
// operands. Product and expression nodes reach the last return. Parentheses have no node of their
// own: their effect is already in the nesting.
ExpressionNodePtr build(const ParseNode &node)
{
    if (node.is_type<grammar::number>())
        return std::make_unique<NumberNode>(numberValue(node.string_view()));
    // The name is copied out of the parsed text, which lives only as long as the call to parse.
    // fromLatin1 takes one byte as one character, which holds for ASCII names.
    if (node.is_type<grammar::identifier>())
        return std::make_unique<VariableNode>(QString::fromLatin1(node.string_view()));
    if (node.is_type<grammar::prefixed>())
        return buildPrefixed(node);
    if (node.is_type<grammar::postfixed>())
        return buildPostfixed(node);
    if (node.is_type<grammar::power>())
        return buildPower(node);
    return buildLeftGrouped(node);
}

// Names are compared with their case, so "Pace" and "pace" are two variables. For a + b * a the
// list is a, b.
QStringList variablesOf(const ExpressionNode &root)
{
    QStringList variables;
    root.visit([&variables](const ExpressionNode &node) {
        if (const auto *variable = dynamic_cast<const VariableNode *>(&node);
            variable && !variables.contains(variable->name))
            variables << variable->name;
    });
    return variables;
}

} // namespace

// The root must not be null. Members are initialised in the order of their declaration, so m_root
// has to stay declared before m_variables, which is computed from it.
ParsedExpression::ParsedExpression(QString expression, std::shared_ptr<const ExpressionNode> root)
    : m_expression(std::move(expression))
    , m_root(std::move(root))
    , m_variables(variablesOf(*m_root))
{}

// Whatever standard exception the nodes raise is turned into the one type that callers handle,
// with the whole expression in its message.
double ParsedExpression::evaluate(const VariableValues &variables) const
{
    try {
        return m_root->evaluate(variables);
    } catch (const EvaluationException &error) {
        throw expressionError(m_expression, error.message());
    } catch (const std::exception &error) {
        throw expressionError(m_expression, QString::fromUtf8(error.what()));
    }
}

ParsedExpression CustomMetricEvaluator::parse(const QString &expression) const
{
    if (expression.size() > maxExpressionLength) {
        throw expressionError(
            quotedBeginning(expression),
            QStringLiteral("expression longer than %1 characters").arg(maxExpressionLength));
    }
    // The input and the nodes of the tree point into this string instead of copying it, so it must
    // stay alive and unchanged until build has finished.
    const std::string text = expression.toStdString();
    pegtl::memory_input input(text, "expression");
    std::unique_ptr<ParseNode> tree;
    try {
        tree = parse_tree::parse<grammar::text, Selector, DepthLimit>(input);
    } catch (const pegtl::parse_error &) {
        throw expressionError(
            quotedBeginning(expression),
            QStringLiteral("parentheses nested deeper than %1 levels").arg(maxParenthesesDepth));
    }
    // A null tree means that the grammar did not match at all. A match may also stop before the
    // end of the text, which the next check finds from the input left over.
    if (!tree)
        throw expressionError(expression, QStringLiteral("letter expected"));
    if (!input.empty())
        throw expressionError(expression, QStringLiteral("end of input expected"));
    // The tree's own root is only a container; its first child is the top node of the expression.
    return ParsedExpression(expression, build(*tree->children.front()));
}

// Parses anew at each call. For many sets of values, keep the result of parse and evaluate that.
double CustomMetricEvaluator::evaluate(const QString &expression,
                                       const VariableValues &variables) const
{
    return parse(expression).evaluate(variables);
}

// Refuses the same texts as parse, with the same exception, as the whole text must parse before
// its names are known.
QStringList CustomMetricEvaluator::extractVariables(const QString &expression) const
{
    return parse(expression).variables();
}

} // namespace tavrolo::custom_metrics
