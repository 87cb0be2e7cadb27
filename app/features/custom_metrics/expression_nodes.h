#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace tavrolo::custom_metrics {

/// The values of an expression's variables by name (case-sensitive).
using VariableValues = QHash<QString, double>;

/// One node of a parsed custom metric expression. Trees are immutable.
class ExpressionNode
{
public:
    using Visitor = std::function<void(const ExpressionNode &)>;

    ExpressionNode() = default;
    ExpressionNode(const ExpressionNode &) = delete;
    ExpressionNode &operator=(const ExpressionNode &) = delete;
    virtual ~ExpressionNode() = default;

    /// IEEE arithmetic throughout; throws MetricEvaluationException for a variable without a
    /// value. A two-operand node evaluates its left operand first.
    [[nodiscard]] virtual double evaluate(const VariableValues &variables) const = 0;
    /// Post-order: the operands (left, then right), then the node itself.
    virtual void visit(const Visitor &callback) const = 0;
};

using ExpressionNodePtr = std::unique_ptr<const ExpressionNode>;

class NumberNode final : public ExpressionNode
{
public:
    explicit NumberNode(double value)
        : value(value)
    {}

    [[nodiscard]] double evaluate(const VariableValues &variables) const override;
    void visit(const Visitor &callback) const override;

    const double value;
};

class VariableNode final : public ExpressionNode
{
public:
    explicit VariableNode(QString name)
        : name(std::move(name))
    {}

    [[nodiscard]] double evaluate(const VariableValues &variables) const override;
    void visit(const Visitor &callback) const override;

    /// The identifier as written.
    const QString name;
};

/// A node of one operand: the prefix "-" and the postfix "%".
class UnaryNode : public ExpressionNode
{
public:
    explicit UnaryNode(ExpressionNodePtr operand)
        : operand(std::move(operand))
    {}

    void visit(const Visitor &callback) const final;

    const ExpressionNodePtr operand;
};

class NegationNode final : public UnaryNode
{
public:
    using UnaryNode::UnaryNode;
    [[nodiscard]] double evaluate(const VariableValues &variables) const override;
};

/// The remainder after division by 1, made non-negative (2.75% is 0.75, -1.25% is 0.75);
/// neither a percentage nor a division by 100.
class ModuloNode final : public UnaryNode
{
public:
    using UnaryNode::UnaryNode;
    [[nodiscard]] double evaluate(const VariableValues &variables) const override;
};

class BinaryNode : public ExpressionNode
{
public:
    BinaryNode(ExpressionNodePtr left, ExpressionNodePtr right)
        : left(std::move(left))
        , right(std::move(right))
    {}

    void visit(const Visitor &callback) const final;

    const ExpressionNodePtr left;
    const ExpressionNodePtr right;
};

class AdditionNode final : public BinaryNode
{
public:
    using BinaryNode::BinaryNode;
    [[nodiscard]] double evaluate(const VariableValues &variables) const override;
};

class SubtractionNode final : public BinaryNode
{
public:
    using BinaryNode::BinaryNode;
    [[nodiscard]] double evaluate(const VariableValues &variables) const override;
};

class MultiplicationNode final : public BinaryNode
{
public:
    using BinaryNode::BinaryNode;
    [[nodiscard]] double evaluate(const VariableValues &variables) const override;
};

class DivisionNode final : public BinaryNode
{
public:
    using BinaryNode::BinaryNode;
    [[nodiscard]] double evaluate(const VariableValues &variables) const override;
};

class PowerNode final : public BinaryNode
{
public:
    using BinaryNode::BinaryNode;
    [[nodiscard]] double evaluate(const VariableValues &variables) const override;
};

/// The remainder rule of ModuloNode.
[[nodiscard]] double positiveFraction(double value);

} // namespace tavrolo::custom_metrics
