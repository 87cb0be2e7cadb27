/*
 * Checks how an installed behaviour object takes over equality and text for script instances. The
 * plain map and text checks run first, because the scope, once constructed, stays in force until
 * the test returns. After that, dartEquals, the keys of MapValue and the text of a list all give
 * answers that match RowsById, and its call counter shows that it was really consulted.
 */
#include "interpreter/value.h"

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

Value instanceWith(int id)
{
    auto instance = std::make_shared<InstanceValue>();
    instance->className = QStringLiteral("Row");
    instance->fields.emplace_back(QStringLiteral("id"), Value::ofInt(id));
    Value value;
    value.kind = Value::Kind::Instance;
    value.heap = std::move(instance);
    return value;
}

// Rows are equal by their id, as a class's own `==` would make them.
class RowsById final : public InstanceBehaviour
{
public:
    [[nodiscard]] bool declaresEquality(const Value &instance) const override
    {
        return instance.instance() != nullptr;
    }

    [[nodiscard]] bool equal(const Value &instance, const Value &other) override
    {
        ++calls;
        // Only the right side is tested for being an instance, so the left must already be one;
        // comparing with null ends here as false, before a field is read.
        return other.instance()
               && instance.instance()->field(QStringLiteral("id"))->intValue
                      == other.instance()->field(QStringLiteral("id"))->intValue;
    }

    [[nodiscard]] QString text(const Value &instance) override
    {
        return QStringLiteral("Row ") + instance.instance()->field(QStringLiteral("id"))->text();
    }

    int calls = 0;
};

TEST(InstanceBehaviourTest, TheProgramsEqualityAndTextHoldOnlyOnTheThreadThatSetsThem)
{
    const Value first = instanceWith(1);
    const Value same = instanceWith(1);
    const Value other = instanceWith(2);
    MapValue plain;
    plain.set(first, Value::ofInt(10));
    plain.set(same, Value::ofInt(11));
    EXPECT_FALSE(dartEquals(first, same));
    EXPECT_EQ(plain.entries.size(), 2u);
    EXPECT_EQ(first.text(), u"Instance of 'Row'");

    RowsById rows;
    const InstanceBehaviourScope scope(&rows);
    EXPECT_TRUE(dartEquals(first, same));
    EXPECT_FALSE(dartEquals(first, other));
    EXPECT_FALSE(dartEquals(first, Value::null()));
    MapValue byId;
    byId.set(first, Value::ofInt(10));
    byId.set(same, Value::ofInt(11));
    byId.set(other, Value::ofInt(20));
    // Three stores give two entries: the second row with id 1 replaces 10 by 11 under the first
    // key.
    ASSERT_EQ(byId.entries.size(), 2u);
    EXPECT_EQ(byId.find(instanceWith(1))->second.intValue, 11);
    EXPECT_EQ(Value::ofList({first, other}).text(), u"[Row 1, Row 2]");
    EXPECT_GT(rows.calls, 0);
}

} // namespace
} // namespace tavrolo::interpreter
