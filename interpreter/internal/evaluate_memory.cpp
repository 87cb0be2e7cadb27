// The live bytes of the program's values: each collection, instance, closure and string holds a
// charge of the run's meter that grows with it and is given back when it is destroyed.

#include "interpreter/internal/evaluator.h"

namespace tavrolo::interpreter::internal {
namespace {

using Kind = Value::Kind;

// Capacity is counted, not size: a map with 5 entries and room for 8 is charged for 8 pairs, as
// that is the storage it holds.
std::int64_t mapBytes(const MapValue &map)
{
    return std::int64_t(sizeof(MapValue))
           + std::int64_t(map.entries.capacity() * sizeof(std::pair<Value, Value>))
           + map.positions.bytes();
}

std::int64_t variablesBytes(const std::vector<std::pair<QString, Value>> &variables)
{
    return std::int64_t(variables.capacity() * sizeof(std::pair<QString, Value>));
}

} // namespace

// Sets the value's charge to its present size, so it has to be called again after the value grows.
// Kinds not listed pass without a charge here; strings take theirs in cappedString() and
// cappedText().
void Evaluator::account(const Value &value) const
{
    bool fits = true;
    switch (value.kind) {
    case Kind::List: {
        ListValue &list = *value.list();
        fits =
            list.charge.resize(m_meter.get(), std::int64_t(sizeof(ListValue)) + list.items.bytes());
        break;
    }
    case Kind::Map:
    case Kind::Set: {
        // Sets share the map's representation, which is why one cast serves both kinds.
        auto &map = *static_cast<MapValue *>(value.heap.get());
        fits = map.charge.resize(m_meter.get(), mapBytes(map));
        break;
    }
    case Kind::Instance: {
        InstanceValue &instance = *value.instance();
        fits = instance.charge.resize(
            m_meter.get(), std::int64_t(sizeof(InstanceValue)) + variablesBytes(instance.fields));
        break;
    }
    case Kind::Function: {
        auto &function = *static_cast<FunctionValue *>(value.heap.get());
        std::int64_t bytes = sizeof(FunctionValue);
        // A closure answers for the slots of the scope it captured, but not for that scope's
        // parents.
        if (function.scope)
            bytes += std::int64_t(sizeof(Scope))
                     + std::int64_t(function.scope->variables.capacity() * sizeof(Value));
        fits = function.charge.resize(m_meter.get(), bytes);
        break;
    }
    default:
        break;
    }
    if (!fits)
        failMemory();
}

void Evaluator::failMemory() const
{
    // RunEnded is not a ThrownValue, so executeTry() does not catch it: the program can neither
    // handle running out of memory nor run a `finally` block on the way out.
    throw RunEnded{{QStringLiteral("Out of memory"), stackTrace(), false}};
}

} // namespace tavrolo::interpreter::internal
