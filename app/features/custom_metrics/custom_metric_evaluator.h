#pragma once

#include "features/custom_metrics/expression_nodes.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tavrolo::custom_metrics {

/// One expression parsed once, to be evaluated with many sets of values.
class ParsedExpression final
{
public:
    ParsedExpression(QString expression, std::shared_ptr<const ExpressionNode> root);

    [[nodiscard]] const QString &expression() const { return m_expression; }

    [[nodiscard]] const ExpressionNode &root() const { return *m_root; }

    /// The variables in the order a post-order walk meets them (their first appearance from
    /// left to right), each once.
    [[nodiscard]] const QStringList &variables() const { return m_variables; }

    /// Throws MetricEvaluationException with the expression error text when a variable has no
    /// value; arithmetic never throws (infinities and NaN are values).
    [[nodiscard]] double evaluate(const VariableValues &variables) const;

private:
    QString m_expression;
    std::shared_ptr<const ExpressionNode> m_root;
    QStringList m_variables;
};

/// The arithmetic expressions of calculation custom metrics over metric variables. Keeps no
/// state: one instance parses and evaluates any number of expressions, on any thread.
class CustomMetricEvaluator final
{
public:
    /// Longer expressions are refused before they are parsed.
    static constexpr qsizetype maxExpressionLength = 4096;
    /// Parentheses nested deeper than this are refused: the parser recurses per level.
    static constexpr int maxParenthesesDepth = 100;

    CustomMetricEvaluator() = default;

    /// Parses the whole text; throws MetricEvaluationException whose message is the
    /// expression error text ("letter expected", "end of input expected", too long, too
    /// deep).
    [[nodiscard]] ParsedExpression parse(const QString &expression) const;

    /// parse(expression).evaluate(variables).
    [[nodiscard]] double evaluate(const QString &expression, const VariableValues &variables) const;

    /// parse(expression).variables(); nothing is evaluated.
    [[nodiscard]] QStringList extractVariables(const QString &expression) const;
};

} // namespace tavrolo::custom_metrics
