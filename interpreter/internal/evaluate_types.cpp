// Declared types of parameters, fields and returns, checked as Dart's implicit casts.

#include "interpreter/internal/evaluator.h"

namespace tavrolo::interpreter::internal {
namespace {

using Kind = Value::Kind;

// The core types a value can be told apart by; type parameters and library classes pass.
constexpr const char16_t *checkedCoreTypes[] = {
    u"int", u"double", u"num", u"String", u"bool", u"List", u"Map", u"Null", u"Future", u"Set"};

} // namespace

bool Evaluator::isCheckedType(const Node *type) const
{
    if (!type || type->kind != NodeKind::NamedType)
        return false;
    // Its arguments too: `List<T>` cannot be told apart without knowing T.
    for (const Node *argument : type->children) {
        if (argument->name != u"dynamic" && argument->name != u"Object" && !isCheckedType(argument))
            return false;
    }
    for (const char16_t *name : checkedCoreTypes) {
        if (type->name == name)
            return true;
    }
    return classNamed(type->name) != nullptr;
}

Value Evaluator::implicitCast(const Node *type, Value value, const Node *expression)
{
    if (!isCheckedType(type))
        return value;
    if (value.kind == Kind::Int && type->name == u"double") {
        if (!expression || expression->kind == NodeKind::IntLiteral)
            return Value::ofDouble(static_cast<double>(value.intValue));
    }
    // A literal whose type arguments were only inferred takes those of the declared type.
    const RuntimeType declared = runtimeTypeOf(type);
    if (ListValue *list = value.list();
        list && list->inferred && declared.name == u"List" && declared.arguments.size() == 1) {
        bool fits = true;
        for (const Value &item : list->items.values())
            fits = fits && isSubtype(item.runtimeType(), declared.arguments[0]);
        if (fits) {
            list->element = declared.arguments[0];
            list->inferred = false;
        }
    }
    if (MapValue *map = value.map();
        map && map->inferred && declared.name == u"Map" && declared.arguments.size() == 2) {
        bool fits = true;
        for (const auto &[key, item] : map->entries)
            fits = fits && isSubtype(key.runtimeType(), declared.arguments[0])
                   && isSubtype(item.runtimeType(), declared.arguments[1]);
        if (fits) {
            map->key = declared.arguments[0];
            map->value = declared.arguments[1];
            map->inferred = false;
        }
    }
    if (matches(value, type))
        return value;
    if (expression)
        place(expression);
    throwError("TypeError",
               QStringLiteral("type '") + value.typeName()
                   + QStringLiteral("' is not a subtype of type '") + typeText(type) + u'\'');
}

Value Evaluator::cast(const Node *type, Value value, const Node *expression)
{
    // The core types' checks that pass without the whole cast; anything else takes it.
    if (passesAtOnce(type, value))
        return value;
    return implicitCast(type, std::move(value), expression);
}

Value Evaluator::fieldValue(const ClassInfo &type,
                            const QString &name,
                            Value value,
                            const Node *expression)
{
    for (const ClassInfo *owner = &type; owner; owner = owner->superclass) {
        if (auto found = owner->fieldTypes.find(name); found != owner->fieldTypes.end())
            return implicitCast(found.value(), std::move(value), expression);
    }
    return value;
}

} // namespace tavrolo::interpreter::internal
