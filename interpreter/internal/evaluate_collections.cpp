// Lists and maps: literals with their type arguments, elements, indexing and for-in.

#include "interpreter/internal/evaluator.h"

namespace tavrolo::interpreter::internal {
namespace {

using Kind = Value::Kind;

// Sets the name alone; the other fields of the type keep their defaults, so the result has no type
// arguments.
RuntimeType named(const char16_t *name)
{
    RuntimeType type;
    type.name = QString::fromUtf16(name);
    return type;
}

// Inferred type arguments end in dynamic this deep: a value nested in itself again and again
// would otherwise carry a type as deep as its nesting, copied at every level.
constexpr int maxInferredDepth = 8;

// Depth counts from 1 for the type passed in by upperBound(). Levels 1 to 7 are kept and whatever
// stands at level 8 becomes dynamic, so List<List<int>> (levels 1, 2 and 3) comes through
// unchanged.
void limitDepth(RuntimeType &type, int depth)
{
    if (depth < maxInferredDepth) {
        for (RuntimeType &argument : type.arguments)
            limitDepth(argument, depth + 1);
        return;
    }
    // The whole type is replaced, so its own arguments go with it and the recursion ends here.
    type = named(u"dynamic");
}

// The type Dart infers for elements of these types: the shared one, num for ints and doubles,
// Object otherwise, nullable when null is among them.
RuntimeType upperBound(const std::vector<RuntimeType> &types)
{
    // This is the case of an untyped empty literal: `[]` gets the element type dynamic.
    if (types.empty())
        return named(u"dynamic");
    bool nullable = false;
    const RuntimeType *first = nullptr;
    bool same = true;
    bool numbers = true;
    for (const RuntimeType &type : types) {
        // Null only raises the flag and never becomes the first type, so [null, 1, 2] still
        // compares int with int and ends as int?.
        if (type.name == u"Null") {
            nullable = true;
            continue;
        }
        // Types are compared by their full text rather than by name alone, so two generic types
        // that share only a name need not count as the same.
        if (!first)
            first = &type;
        else if (type.text() != first->text())
            same = false;
        numbers = numbers && (type.name == u"int" || type.name == u"double" || type.name == u"num");
    }
    // Elements were present but each of them was null, unlike the empty case above.
    if (!first)
        return named(u"Null");
    // Sameness is tested before numbers, or [1, 2] would widen to num. [1, 2.5] gives num and [1,
    // 'a'] gives Object.
    RuntimeType result = same ? *first : numbers ? named(u"num") : named(u"Object");
    // A shared type that is already nullable stays so even when no plain null was among the
    // elements.
    result.nullable = result.nullable || nullable;
    limitDepth(result, 1);
    return result;
}

// Whether an element of a `{}` literal makes it a map: an entry, also under `if` and `for`.
bool yieldsEntry(const Node *element)
{
    // Goes down the then-branch of an `if` and the body of a `for` until something else is
    // reached. For `if (a) for (...) k: v` it steps twice and finds the entry. An else-branch is
    // not looked at.
    while (element
           && (element->kind == NodeKind::CollectionIf || element->kind == NodeKind::CollectionFor))
        element = element->kind == NodeKind::CollectionIf ? element->child(1) : element->body;
    return element && element->kind == NodeKind::MapEntry;
}

// A set's elements as a list, so that for-in and spreads walk them in insertion order.
Value iterableOf(const Value &value)
{
    // Anything but a set comes back unchanged, null and maps included, so callers still have to
    // check list() on the result.
    const MapValue *set = value.set();
    if (!set)
        return value;
    auto list = std::make_shared<ListValue>();
    // The new list takes over the set's element type, which a set keeps in the key field.
    list->element = set->key;
    std::vector<Value> items;
    items.reserve(set->entries.size());
    // A set stores its elements as the keys of a MapValue whose values are null, hence only the
    // first half is taken. The copy also means that changes made to the set during a walk don't
    // reach the walk.
    for (const auto &entry : set->entries)
        items.push_back(entry.first);
    list->items.assign(std::move(items));
    Value result;
    result.kind = Kind::List;
    result.heap = std::move(list);
    return result;
}

} // namespace

// Turns a type node into a runtime type, recursing through its arguments: Map<String, List<int>>
// yields Map with String and List, the latter holding int. A null node gives a default
// RuntimeType.
RuntimeType Evaluator::runtimeTypeOf(const Node *type)
{
    RuntimeType result;
    if (!type)
        return result;
    // Other kinds of type node are reduced to a plain Function with its nullability; parameter and
    // return types are dropped.
    if (type->kind != NodeKind::NamedType) {
        result.name = QStringLiteral("Function");
        result.nullable = type->has(Nullable);
        return result;
    }
    result.name = type->name;
    result.nullable = type->has(Nullable);
    for (const Node *argument : type->children)
        result.arguments.push_back(runtimeTypeOf(argument));
    return result;
}

// Takes the size the collection would have after growing and must be called before the growth. A
// size equal to the limit still passes.
void Evaluator::checkCollectionSize(std::size_t size) const
{
    if (size <= m_limits.maxCollectionElements)
        return;
    // Throws RunEnded directly instead of going through throwError(), which the type and range
    // errors here use.
    throw RunEnded{{QStringLiteral("Out of memory: a collection is capped at ")
                        + QString::number(m_limits.maxCollectionElements)
                        + QStringLiteral(" elements"),
                    stackTrace(),
                    false}};
}

// Adds what one element of a literal yields, which may be nothing, one value or many. `if` and
// `for` call back into this method with the same collection, so they nest freely. Which of list,
// map and set is non-null tells what is being built; map and set share the MapValue type.
void Evaluator::addElement(const Node *element, Value &collection)
{
    ListValue *list = collection.list();
    MapValue *map = collection.map();
    MapValue *set = collection.set();
    switch (element->kind) {
    case NodeKind::Spread: {
        const Value spread = iterableOf(evaluate(element->children[0]));
        // `...?` on null adds nothing; a plain `...` on null falls through to the TypeError below.
        if (spread.isNull() && element->has(NullAware))
            return;
        if (set && spread.list()) {
            // Only an item not yet present counts towards the limit. With two elements held and a
            // limit of three, spreading [1, 1] where 1 is already there passes without a check.
            for (const Value &item : spread.list()->items.values()) {
                if (!set->find(item))
                    checkCollectionSize(set->entries.size() + 1);
                set->set(item, Value::null());
            }
        } else if (list && spread.list()) {
            const std::vector<Value> items = spread.list()->items.values();
            // The whole spread is checked in one go, so a list that would exceed the limit
            // receives none of the items.
            checkCollectionSize(list->items.size() + items.size());
            list->items.insert(list->items.size(), items);
        } else if (map && spread.map()) {
            // Entries go in one by one, so a key the map already holds takes the later value:
            // {...{'a': 1}, ...{'a': 2}} ends with 'a' as 2. Such a key needs no room and is not
            // checked.
            for (const auto &[key, value] : spread.map()->entries) {
                if (!map->find(key))
                    checkCollectionSize(map->entries.size() + 1);
                map->set(key, value);
            }
        } else {
            place(element);
            throwError("TypeError",
                       QStringLiteral("type '") + spread.typeName()
                           + QStringLiteral("' is not a subtype of type 'Iterable'"));
        }
        // Runs once for the whole spread, after the last item is in.
        account(collection);
        return;
    }
    case NodeKind::CollectionIf:
        // Only the chosen branch is evaluated. With a false condition and no else, nothing is
        // added.
        if (condition(element->children[0]))
            addElement(element->children[1], collection);
        else if (const Node *otherwise = element->child(2))
            addElement(otherwise, collection);
        return;
    case NodeKind::CollectionFor: {
        if (element->has(ForInLoop)) {
            const Value iterable = iterableOf(evaluate(element->children[1]));
            if (!iterable.list())
                throwError("TypeError",
                           QStringLiteral("type '") + iterable.typeName()
                               + QStringLiteral("' is not a subtype of type 'Iterable'"));
            const Node *variable = element->children[0];
            // The items are copied before the first turn, so a body that changes the source list
            // doesn't alter which items are visited. The for-in statement in executeForIn() walks
            // the live list instead.
            const std::vector<Value> items = iterable.list()->items.values();
            for (const Value &item : items) {
                checkAbort();
                // Each turn has a variable of its own, as a closure made in it sees.
                const ScopeGuard turn(*this, element->scopeSize);
                // A bare identifier names a variable that exists already and is assigned;
                // otherwise the loop declares its own, which lives in the scope opened just above.
                if (variable->kind == NodeKind::Identifier)
                    writeName(variable, item);
                else
                    local(variable->children[0]) = item;
                addElement(element->body, collection);
            }
            return;
        }
        const ScopeGuard inner(*this, element->scopeSize);
        if (const Node *initializer = element->child(0)) {
            if (initializer->kind == NodeKind::VariableStatement)
                declareVariables(initializer);
            else
                evaluate(initializer);
        }
        // Child 1 is the condition and children from 2 on are the updates. Without a condition the
        // loop runs until something throws, which is why checkAbort() is called each turn. For
        // `for (var i = 0; i < 3; i++) i` it adds 0, 1 and 2 and tests the condition four times.
        while (!element->child(1) || condition(element->child(1))) {
            checkAbort();
            addElement(element->body, collection);
            for (std::size_t i = 2; i < element->children.size(); ++i)
                evaluate(element->children[i]);
        }
        return;
    }
    case NodeKind::MapEntry: {
        if (!map)
            throwError("UnsupportedError", QStringLiteral("a map entry in a list"));
        // The key is evaluated before the value, and both before the lookup, so the size check
        // sees the map as it is after any code they ran.
        const Value key = evaluate(element->children[0]);
        Value value = evaluate(element->children[1]);
        if (!map->find(key))
            checkCollectionSize(map->entries.size() + 1);
        map->set(key, std::move(value));
        account(collection);
        return;
    }
    default:
        if (set) {
            Value item = evaluate(element);
            // A repeated element leaves the size as it is and so passes even when the set is full.
            if (!set->find(item))
                checkCollectionSize(set->entries.size() + 1);
            set->set(item, Value::null());
            account(collection);
            return;
        }
        if (!list)
            throwError("UnsupportedError", QStringLiteral("a lone element in a map"));
        checkCollectionSize(list->items.size() + 1);
        list->items.push_back(evaluate(element));
        account(collection);
    }
}

// Chooses the kind of collection, fills it, and settles the type arguments last because inference
// needs the finished contents. The declared type counts only when it names the same kind of
// collection.
Value Evaluator::evaluateCollection(const Node *literal, const Node *declaredType)
{
    place(literal);
    const Node *explicitTypes = literal->type;
    // The argument count is part of the test because both children are read without a further
    // check below.
    const bool declaredMap = declaredType && declaredType->kind == NodeKind::NamedType
                             && declaredType->name == u"Map" && declaredType->children.size() == 2;
    const bool declaredList = declaredType && declaredType->kind == NodeKind::NamedType
                              && declaredType->name == u"List"
                              && declaredType->children.size() == 1;
    Value collection;
    if (literal->kind == NodeKind::ListLiteral) {
        collection.kind = Kind::List;
        collection.heap = std::make_shared<ListValue>();
    } else {
        const bool typedAsSet = explicitTypes && explicitTypes->children.size() == 1;
        const bool holdsEntries = !literal->children.empty() && yieldsEntry(literal->children[0]);
        const bool declaredSet = declaredType && declaredType->kind == NodeKind::NamedType
                                 && declaredType->name == u"Set";
        // One written type argument makes a set, so `<int>{}` is one. Otherwise the first element
        // decides: {1, 2} is a set and {'a': 1} a map, though a declared Map<K, V> keeps a literal
        // that starts with something other than an entry a map. An empty `{}` is a map unless a
        // Set is declared.
        const bool isSet = typedAsSet
                           || (!literal->children.empty() && !holdsEntries && !declaredMap)
                           || (literal->children.empty() && declaredSet);
        collection.kind = isSet ? Kind::Set : Kind::Map;
        collection.heap = std::make_shared<MapValue>();
    }
    // Elements are added in source order, so for a repeated map key the last one written wins.
    for (const Node *element : literal->children)
        addElement(element, collection);
    // Type arguments: written, else from the declared type, else inferred from the elements.
    if (ListValue *list = collection.list()) {
        if (explicitTypes && explicitTypes->children.size() == 1) {
            list->element = runtimeTypeOf(explicitTypes->children[0]);
        } else if (declaredList) {
            list->element = runtimeTypeOf(declaredType->children[0]);
        } else {
            std::vector<RuntimeType> types;
            for (const Value &item : list->items.values())
                types.push_back(item.runtimeType());
            list->element = upperBound(types);
            // Marks the element type as derived from the contents, in contrast to one that was
            // written or declared.
            list->inferred = true;
        }
        return collection;
    }
    if (MapValue *set = collection.set()) {
        if (explicitTypes && explicitTypes->children.size() == 1) {
            set->key = runtimeTypeOf(explicitTypes->children[0]);
        } else if (declaredType && declaredType->kind == NodeKind::NamedType
                   && declaredType->name == u"Set" && declaredType->children.size() == 1) {
            set->key = runtimeTypeOf(declaredType->children[0]);
        } else {
            // A bare `Set` without arguments makes `{}` a set too but gives no element type, so it
            // ends up here and an empty one gets dynamic.
            std::vector<RuntimeType> types;
            for (const auto &entry : set->entries)
                types.push_back(entry.first.runtimeType());
            set->key = upperBound(types);
            set->inferred = true;
        }
        return collection;
    }
    // Lists and sets have returned by now, so the collection is a map and this pointer is not
    // null.
    MapValue *map = collection.map();
    if (explicitTypes && explicitTypes->children.size() == 2) {
        map->key = runtimeTypeOf(explicitTypes->children[0]);
        map->value = runtimeTypeOf(explicitTypes->children[1]);
    } else if (declaredMap) {
        map->key = runtimeTypeOf(declaredType->children[0]);
        map->value = runtimeTypeOf(declaredType->children[1]);
    } else {
        // Keys and values are bounded separately: {'a': 1, 'b': 2.5} gives String and num, and an
        // empty map gives dynamic for both.
        std::vector<RuntimeType> keys;
        std::vector<RuntimeType> values;
        for (const auto &[key, value] : map->entries) {
            keys.push_back(key.runtimeType());
            values.push_back(value.runtimeType());
        }
        map->key = upperBound(keys);
        map->value = upperBound(values);
        map->inferred = true;
    }
    return collection;
}

Value Evaluator::evaluateIndex(const Node *expression)
{
    // A variable of this frame only this function's code can change: with an index that runs
    // none, both are read where they are.
    if (const Value *target = frameLocal(expression->children[0])) {
        const Node *at = expression->children[1];
        if (target->isNull() && expression->has(NullAware))
            return Value::null();
        // Neither the local nor the literal runs program code, so the target can be passed by
        // reference. Any other index falls through to the general path, which holds a copy of the
        // target while the index is evaluated.
        if (const Value *index = frameLocal(at))
            return indexed(*target, *index, expression);
        if (at->kind == NodeKind::IntLiteral)
            return indexed(*target, Value::ofInt(at->intValue), expression);
    }
    const Value target = evaluate(expression->children[0]);
    // With `?[` a null target ends the expression here, and the index is not evaluated.
    if (target.isNull() && expression->has(NullAware))
        return Value::null();
    const Value index = evaluate(expression->children[1]);
    return indexed(target, index, expression);
}

// Does the read for evaluateIndex() and for the compound forms in assignIndex(). Built-in lists
// and maps come first, then an operator of the program's own class, then library members; only
// after those does it throw.
Value Evaluator::indexed(const Value &target, const Value &index, const Node *at)
{
    place(at);
    if (const ListValue *list = target.list()) {
        if (index.kind != Kind::Int)
            throwError("TypeError",
                       QStringLiteral("type '") + index.typeName()
                           + QStringLiteral("' is not a subtype of type 'int'"));
        // The size is made signed so that a negative index compares correctly. A list of 3 takes 0
        // to 2, and an empty list takes no index at all.
        const auto size = static_cast<std::int64_t>(list->items.size());
        if (index.intValue < 0 || index.intValue >= size)
            throwError("RangeError",
                       QStringLiteral("(index): Index out of range: index should be "
                                      "less than ")
                           + QString::number(size) + QStringLiteral(": ")
                           + QString::number(index.intValue));
        return list->items.at(std::size_t(index.intValue));
    }
    if (MapValue *map = target.map()) {
        // A missing key reads as null rather than failing, so the caller can't tell it from a key
        // that holds null.
        const auto *entry = map->find(index);
        return entry ? entry->second : Value::null();
    }
    if (target.instance())
        return callMethod(target, QStringLiteral("[]"), {index}, {}, at);
    // An empty optional means the library offers no `[]` for this target, and control goes on to
    // the errors.
    if (std::optional<Value> value =
            callLibraryMember(target, QStringLiteral("[]"), {index}, {}, at))
        return *value;
    if (target.isNull())
        throwError("NoSuchMethodError", QStringLiteral("The method '[]' was called on null."));
    throwError("NoSuchMethodError",
               QStringLiteral("Class '") + target.typeName()
                   + QStringLiteral("' has no instance method '[]'."));
}

// The writing counterpart of indexed(). A list only has an existing slot replaced and never grows
// here, while a map may gain a key.
void Evaluator::storeIndex(const Value &target,
                           const Value &index,
                           const Value &value,
                           const Node *at)
{
    place(at);
    if (ListValue *list = target.list()) {
        const auto size = static_cast<std::int64_t>(list->items.size());
        if (index.kind != Kind::Int || index.intValue < 0 || index.intValue >= size)
            throwError("RangeError",
                       QStringLiteral("(index): Index out of range: index should be "
                                      "less than ")
                           + QString::number(size) + QStringLiteral(": ") + index.text());
        list->items.set(std::size_t(index.intValue), value);
        account(target);
        return;
    }
    if (MapValue *map = target.map()) {
        // A key of the program's own `==` is looked for again by set(), as it always was.
        auto *entry = map->find(index);
        if (entry && index.kind != Kind::Instance) {
            // A new value of a key the map holds leaves its storage as it was.
            entry->second = value;
            return;
        }
        // Only a new key needs room; overwriting works on a map that is already at the limit.
        if (!entry)
            checkCollectionSize(map->entries.size() + 1);
        map->set(index, value);
        account(target);
        return;
    }
    if (target.instance()) {
        callMethod(target, QStringLiteral("[]="), {index, value}, {}, at);
        return;
    }
    throwError("NoSuchMethodError",
               QStringLiteral("The method '[]=' was called on ")
                   + (target.isNull() ? QStringLiteral("null") : target.typeName()) + u'.');
}

Value Evaluator::assignIndex(const Node *assignment)
{
    const Node *access = assignment->children[0];
    // A frame's local indexed by and assigned an expression that assigns no variable stays as
    // it is while they are evaluated: it is read where it is, with no copy.
    const Value *steady = nullptr;
    // `++` and `--` have no right side to look at, so the index alone decides for them.
    if (access->children[1]->has(Steady)
        && (assignment->kind != NodeKind::Assignment || assignment->children[1]->has(Steady)))
        steady = frameLocal(access->children[0]);
    // Without a steady local the target is held by value, so that code run by the index or the
    // right side can't swap it for another before the store.
    Value held;
    if (!steady)
        held = evaluate(access->children[0]);
    const Value &target = steady ? *steady : held;
    // A null target under `?[` skips the index, the right side and the store.
    if (target.isNull() && access->has(NullAware))
        return Value::null();
    // An index that is a local of this frame stays as it is too, beside such a target.
    const Value *steadyIndex = steady ? frameLocal(access->children[1]) : nullptr;
    Value heldIndex;
    if (!steadyIndex)
        heldIndex = evaluate(access->children[1]);
    const Value &index = steadyIndex ? *steadyIndex : heldIndex;
    const QString &op = assignment->text;
    Value value;
    if (assignment->kind != NodeKind::Assignment) {
        // The old value is kept for the postfix form: with 5 in a[i], both forms store 6, but
        // a[i]++ returns 5 and ++a[i] returns 6.
        const Value before = indexed(target, index, access);
        value = applyOperator(op[0] == u'+' ? BinaryOp::Add : BinaryOp::Subtract,
                              before,
                              Value::ofInt(1),
                              assignment);
        storeIndex(target, index, value, assignment);
        return assignment->kind == NodeKind::Postfix ? before : value;
    }
    // A one-character operator is plain `=`, which stores without reading the old value first.
    if (op.size() == 1) {
        value = evaluate(assignment->children[1]);
    } else if (op.startsWith(u"??")) {
        // The value is evaluated only for a missing one, as in Dart.
        const Value current = indexed(target, index, access);
        // A value that is present is returned with neither the right side evaluated nor a store
        // made.
        if (!current.isNull())
            return current;
        value = evaluate(assignment->children[1]);
    } else {
        // The current value is read before the right side runs, so in `a[0] += f()` a change f
        // makes to a[0] doesn't enter the sum.
        const Value current = indexed(target, index, access);
        const Value right = evaluate(assignment->children[1]);
        value = applyOperator(BinaryOp(assignment->op), current, right, assignment);
    }
    storeIndex(target, index, value, assignment);
    return value;
}

Evaluator::Flow Evaluator::executeForIn(const Node *loop, const QString &label)
{
    // Holding the value here keeps the list alive for the whole loop, even if the body reassigns
    // the variable it came from.
    const Value iterable = iterableOf(evaluate(loop->children[1]));
    const ListValue *list = iterable.list();
    if (!list)
        throwError("TypeError",
                   QStringLiteral("type '") + iterable.typeName()
                       + QStringLiteral("' is not a subtype of type 'Iterable'"));
    const Node *variable = loop->children[0];
    // The size is read again each turn because the body may change the list: appended items are
    // visited too, and after a removal the index can't run past the end. A set is walked through
    // the copy iterableOf() made, so there the count is fixed.
    for (std::size_t i = 0; i < list->items.size(); ++i) {
        checkAbort();
        // Each turn has a variable of its own, as a closure made in it sees.
        const ScopeGuard turn(*this, loop->scopeSize);
        if (variable->kind == NodeKind::Identifier)
            writeName(variable, list->items.at(i));
        else
            local(variable->children[0]) = list->items.at(i);
        Flow flow = execute(loop->body);
        // loopContinues() weighs the body's outcome against this loop's label. When the loop is
        // not to go on, the flow is handed to the caller, and the turn's scope closes on the way
        // out.
        if (!loopContinues(flow, label))
            return flow;
    }
    return Flow::Normal;
}

} // namespace tavrolo::interpreter::internal
