/*
 * Computes the value of a parsed expression by walking its tree recursively. Each operator node
 * evaluates its operands with the same variable table and combines the results, while numbers and
 * variables end the recursion. Arithmetic edge cases yield infinities or NaN; a variable missing
 * from the table throws, which abandons the whole evaluation.
 */
#include "features/custom_metrics/expression_nodes.h"

#include "features/custom_metrics/evaluation_exceptions.h"

#include <cmath>

namespace tavrolo::custom_metrics {

double positiveFraction(double value)
{
    if (!std::isfinite(value))
        return std::nan("");
    // trunc rounds toward zero, so the remainder keeps the sign of the value: -2.25 leaves -0.25,
    // which the next step lifts to 0.75.
    double remainder = value - std::trunc(value);
    if (remainder < 0)
        remainder += 1;
    // -0 and the zero of a whole number both read +0.
    return remainder == 0 ? 0.0 : remainder;
}

double NumberNode::evaluate(const VariableValues &) const
{
    return value;
}

void NumberNode::visit(const Visitor &callback) const
{
    callback(*this);
}

double VariableNode::evaluate(const VariableValues &variables) const
{
    // A find tells a missing name from a stored zero; QHash::value() would return 0 for both.
    const auto found = variables.constFind(name);
    if (found == variables.constEnd())
        throw MetricEvaluationException(
            QStringLiteral("Variable \"") + name
            + QStringLiteral("\" does not have a value. Make sure the metric is enabled and has "
                             "data for this calculation."));
    return *found;
}

void VariableNode::visit(const Visitor &callback) const
{
    callback(*this);
}

void UnaryNode::visit(const Visitor &callback) const
{
    operand->visit(callback);
    callback(*this);
}

double NegationNode::evaluate(const VariableValues &variables) const
{
    return -operand->evaluate(variables);
}

double ModuloNode::evaluate(const VariableValues &variables) const
{
    return positiveFraction(operand->evaluate(variables));
}

void BinaryNode::visit(const Visitor &callback) const
{
    left->visit(callback);
    right->visit(callback);
    callback(*this);
}

double AdditionNode::evaluate(const VariableValues &variables) const
{
    // Evaluated in its own statement because C++ does not fix the operand order of +. If both
    // sides lack a variable, the error names the left one.
    const double a = left->evaluate(variables);
    return a + right->evaluate(variables);
}

double SubtractionNode::evaluate(const VariableValues &variables) const
{
    const double a = left->evaluate(variables);
    return a - right->evaluate(variables);
}

double MultiplicationNode::evaluate(const VariableValues &variables) const
{
    const double a = left->evaluate(variables);
    return a * right->evaluate(variables);
}

double DivisionNode::evaluate(const VariableValues &variables) const
{
    const double a = left->evaluate(variables);
    // No check for zero: 1 / 0 gives infinity and 0 / 0 gives NaN.
    return a / right->evaluate(variables);
}

double PowerNode::evaluate(const VariableValues &variables) const
{
    const double base = left->evaluate(variables);
    const double exponent = right->evaluate(variables);
    // The small exponents are multiplied out, as the language has always computed them: a
    // cube differs from a correctly rounded pow in its last bit now and then.
    if (exponent == 1)
        return base;
    if (exponent == 2)
        return base * base;
    if (exponent == 3)
        return base * base * base;
    if (exponent == 0.5) {
        // sqrt(-0.0) would return -0, where pow returns +0.
        if (base == 0)
            return 0.0;
        // sqrt of negative infinity is NaN, where pow with 0.5 gives positive infinity.
        if (base == -HUGE_VAL)
            return HUGE_VAL;
        return std::sqrt(base);
    }
    // x^0 = 1 and 1^y = 1 even for NaN; a negative finite base with a non-integer exponent is
    // NaN.
    return std::pow(base, exponent);
}

} // namespace tavrolo::custom_metrics
