// Classes, enums and their instances: constructors, fields, getters, setters and statics.

#include "interpreter/internal/evaluator.h"
#include "interpreter/internal/library.h"

#include <algorithm>

namespace tavrolo::interpreter::internal {
namespace {

using Kind = Value::Kind;

const QString toStringName = QStringLiteral("toString");

// The member `name` of `type` or of the first class up its chain that declares it.
const Node *memberOf(const ClassInfo *type,
                     QHash<QString, const Node *> ClassInfo::*members,
                     const QString &name,
                     const ClassInfo **owner)
{
    // Starting at the class itself makes an override win over the member it overrides. `owner` is
    // written only on a hit and names the declaring class, which callers need for the member's
    // name, its library and its `super` lookups. A null `type` gives null.
    for (; type; type = type->superclass) {
        if (const Node *member = (type->*members).value(name)) {
            if (owner)
                *owner = type;
            return member;
        }
    }
    return nullptr;
}

// Tells `operator -()` from `operator -(other)` by the lack of a parameter. Both are named `-` in
// the tree, so declareClasses stores the unary one under a key of its own; otherwise the second of
// the two would replace the first in the method table.
bool isUnaryMinus(const Node *member)
{
    return member->has(Operator) && member->name == u"-"
           && std::none_of(member->children.begin(), member->children.end(), [](const Node *c) {
                  return c->kind == NodeKind::Parameter;
              });
}

} // namespace

// Works in two passes. The first enters the classes and enums of all libraries, the second links
// superclasses and makes the enum values, so a class can extend one that is declared further down
// or in another library. The libraries keep pointers to the elements of m_classes, which therefore
// must not move as it grows.
void Evaluator::declareClasses()
{
    for (Library &library : m_libraries) {
        for (const Node *declaration : library.tree->root()->children) {
            if (declaration->kind != NodeKind::Class && declaration->kind != NodeKind::Enum)
                continue;
            ClassInfo &type = m_classes.emplace_back();
            type.node = declaration;
            type.name = declaration->name;
            type.libraryUri = library.tree->libraryUri();
            type.isEnum = declaration->kind == NodeKind::Enum;
            library.classes.insert(type.name, &type);
            for (const Node *member : declaration->children) {
                // Keyed by the name after the dot, with the empty string for the unnamed
                // constructor; runConstructor looks that one up with `QString()`.
                if (member->kind == NodeKind::Constructor)
                    type.constructors.insert(member->text, member);
                else if (member->kind == NodeKind::Function)
                    (member->has(Getter)   ? type.getters
                     : member->has(Setter) ? type.setters
                                           : type.methods)
                        .insert(isUnaryMinus(member) ? unaryMinusName : member->name, member);
                else if (member->kind == NodeKind::Field && !member->has(Static)) {
                    // Kept as whole declarations in source order, the order in which
                    // runConstructor initialises them. The types are stored for each declarator,
                    // since `int a, b;` gives one type to two fields.
                    type.fields.push_back(member);
                    for (const Node *declarator : member->children)
                        type.fieldTypes.insert(declarator->name, member->type);
                } else if (member->kind == NodeKind::Field)
                    for (const Node *declarator : member->children) {
                        // Nothing is evaluated here. The initialiser of a static runs when
                        // staticMember first reads it, by which time every class is known.
                        type.staticDeclarators.insert(declarator->name, declarator);
                        type.staticTypes.insert(declarator->name, member->type);
                    }
            }
        }
    }
    for (ClassInfo &type : m_classes) {
        // A superclass name that no library declares leaves the pointer null, and the class is
        // then handled like one without a superclass.
        if (type.node->type)
            type.superclass = classNamed(type.node->type->name);
        if (!type.isEnum)
            continue;
        for (const Node *enumValue : type.node->children) {
            auto instance = std::make_shared<InstanceValue>();
            instance->type = &type;
            instance->className = type.name;
            instance->enumName = enumValue->name;
            // The index is the number of values made so far: in `enum E { a, b }` the first gets 0
            // and the second 1. It has to be taken before the push_back below.
            instance->fields = {
                {QStringLiteral("index"), Value::ofInt(std::int64_t(type.enumValues.size()))},
                {QStringLiteral("name"), Value::ofString(enumValue->name)}};
            Value value;
            value.kind = Kind::Instance;
            value.heap = std::move(instance);
            type.enumValues.push_back(std::move(value));
        }
    }
}

const ClassInfo *Evaluator::classNamed(const QString &name) const
{
    // The library being run comes first, so its own class wins over one of the same name
    // elsewhere. The others are then searched in the order of m_libraries, and null means that no
    // library declares the name.
    if (m_current) {
        if (const ClassInfo *type = m_current->classes.value(name))
            return type;
    }
    for (const Library &library : m_libraries) {
        if (const ClassInfo *type = library.classes.value(name))
            return type;
    }
    return nullptr;
}

const ClassInfo *Evaluator::classReferredBy(const Node *expression) const
{
    // The binding is tested and not just the name, so a local variable called like a class is not
    // mistaken for it.
    if (expression->kind != NodeKind::Identifier || expression->binding != Binding::TopLevel)
        return nullptr;
    return classNamed(expression->name);
}

bool Evaluator::isInstanceOf(const Value &value, const QString &className) const
{
    const InstanceValue *instance = value.instance();
    if (!instance)
        return false;
    // `Enum` is no declared superclass of the enums, so the walk up the chain would not find it.
    if (instance->type->isEnum && className == u"Enum")
        return true;
    for (const ClassInfo *type = instance->type; type; type = type->superclass) {
        if (type->name == className)
            return true;
    }
    return false;
}

// Settles which constructor is meant before anything is made. Enums are refused, as their values
// exist from declareClasses on. A factory returns what its body or its redirect target gives, and
// only the remaining constructors reach the part that allocates an instance and fills it through
// runConstructor.
Value Evaluator::construct(const ClassInfo &type,
                           const QString &constructor,
                           Positional positional,
                           const std::vector<std::pair<QString, Value>> &named,
                           const Node *at)
{
    place(at);
    if (type.isEnum || (type.node->has(Abstract) && !type.constructors.contains(constructor)))
        throwError("UnsupportedError", QStringLiteral("Cannot instantiate '") + type.name + u'\'');
    const Node *declaration = type.constructors.value(constructor);
    // The one call allowed without a declaration is that of the unnamed constructor on a class
    // that declares none. `declaration` then stays null and runConstructor does what a default
    // constructor would. As soon as a class declares `A.named`, a plain `A()` fails here.
    if (!declaration && !(constructor.isEmpty() && type.constructors.isEmpty()))
        throwError("NoSuchMethodError",
                   QStringLiteral("No constructor '") + type.name
                       + (constructor.isEmpty() ? QString() : u'.' + constructor)
                       + QStringLiteral("' declared in class '") + type.name + u'\'');
    if (declaration && declaration->has(Factory)) {
        if (declaration->has(Redirecting)) {
            // The target reads `B` or `B.named`, kept whole as one type name.
            const QString &redirect = declaration->type->name;
            // For `B.named` the dot is at 1, so `B` is the class and `named` the constructor; a
            // plain `B` asks for the unnamed one. The arguments are passed on as they came, and
            // the target may be a redirecting factory itself.
            const qsizetype dot = redirect.indexOf(u'.');
            const ClassInfo *target = classNamed(dot < 0 ? redirect : redirect.left(dot));
            if (!target)
                throwError("UnsupportedError",
                           QStringLiteral("\"") + redirect
                               + QStringLiteral("\" is not available here"));
            return construct(
                *target, dot < 0 ? QString() : redirect.mid(dot + 1), positional, named, at);
        }
        FunctionValue factory{
            declaration,
            nullptr,
            type.name + (declaration->text.isEmpty() ? QString() : u'.' + declaration->text),
            type.libraryUri,
            &type};
        return invoke(factory, positional, named, at);
    }
    // m_instances doesn't keep instances alive, so entries of dead ones pile up until a sweep. The
    // next sweep is due at twice the number of survivors, but not below 1024: with 3000 left it
    // waits for 6000. This keeps the cost of sweeping small for each instance made.
    if (m_instances.size() >= m_pruneInstancesAt) {
        std::erase_if(m_instances, [](const auto &instance) { return instance.expired(); });
        m_pruneInstancesAt = std::max<std::size_t>(1024, m_instances.size() * 2);
    }
    auto instance = std::make_shared<InstanceValue>();
    instance->type = &type;
    instance->className = type.name;
    m_instances.push_back(instance);
    Value self;
    self.kind = Kind::Instance;
    self.heap = std::move(instance);
    // The fields are filled in through `self`, so account comes after this call, when the instance
    // has its contents.
    runConstructor(type, declaration, self, positional, named, at);
    account(self);
    return self;
}

// Runs one class's share of construction on an instance that already exists, and calls itself for
// the superclass on the same `self`. The order is field initialisers, `this.x` and `super.x`
// parameters, the initialiser list, the superclass, then the constructor's body. `self` must hold
// an instance, as it is dereferenced without a test.
void Evaluator::runConstructor(const ClassInfo &type,
                               const Node *constructor,
                               const Value &self,
                               Positional positional,
                               const std::vector<std::pair<QString, Value>> &named,
                               const Node *at)
{
    InstanceValue &instance = *self.instance();
    // Field initialisers run first and see no parameter.
    for (const Node *field : type.fields) {
        for (const Node *declarator : field->children)
            instance.fields.emplace_back(declarator->name,
                                         initialiserValue(field->type, declarator));
    }
    std::vector<Value> superPositional;
    std::vector<std::pair<QString, Value>> superNamed;
    bool superCalled = false; // or redirected to another constructor of this class
    if (constructor) {
        // The parameters bind like a function's; `this.x` sets the field, `super.x` passes on.
        FunctionValue declaration{
            constructor, nullptr, memberName(type, constructor), type.libraryUri, &type};
        declaration.self = self.heap;
        // The callback runs when the parameters are bound, which is why `local` can read them, and
        // before the body. Whatever the body may rely on has to be done inside it.
        invokeWith(declaration, positional, named, at, [&] {
            for (const Node *parameter : constructor->children) {
                if (parameter->kind != NodeKind::Parameter)
                    continue;
                const Value *value = &local(parameter);
                if (parameter->has(FieldFormal)) {
                    // The loop over type.fields has already made a slot for each field this class
                    // declares, so the parameter replaces the initialiser's value there. A new
                    // slot is added only if the name has none.
                    Value checked = fieldValue(type, parameter->name, *value, nullptr);
                    if (Value *field = instance.field(parameter->name))
                        *field = std::move(checked);
                    else
                        instance.fields.emplace_back(parameter->name, std::move(checked));
                } else if (parameter->has(SuperFormal)) {
                    if (parameter->has(NamedParameter))
                        superNamed.emplace_back(parameter->name, *value);
                    else
                        superPositional.push_back(*value);
                }
            }
            // A second loop over the same children, so that an initialiser can use every parameter
            // wherever it stands in the list.
            for (const Node *initializer : constructor->children) {
                if (initializer->kind != NodeKind::Initializer)
                    continue;
                place(initializer);
                if (initializer->name == u"assert") {
                    // The message is evaluated only when the condition fails, so its side effects
                    // don't show in a passing assert.
                    if (!condition(initializer->children[0]))
                        throwError("AssertionError",
                                   initializer->children.size() > 1
                                       ? evaluate(initializer->children[1]).text()
                                       : QString());
                    continue;
                }
                if (initializer->name == u"this" || initializer->name == u"super") {
                    // Starts from the values of the `super.x` parameters and adds the written
                    // arguments: `B(super.a) : super(b: 2)` passes `a` by position and `b` by
                    // name.
                    std::vector<Value> callPositional = superPositional;
                    std::vector<std::pair<QString, Value>> callNamed = superNamed;
                    addArguments(initializer, 0, callPositional, callNamed);
                    const ClassInfo *target =
                        initializer->name == u"this" ? &type : type.superclass;
                    // Also set for `this(...)`, because the constructor redirected to makes the
                    // superclass part itself. Without the flag the implicit call below would run
                    // the superclass constructor a second time.
                    superCalled = true;
                    if (target)
                        runConstructor(*target,
                                       target->constructors.value(initializer->text),
                                       self,
                                       callPositional,
                                       callNamed,
                                       initializer);
                    continue;
                }
                Value value = fieldValue(type,
                                         initializer->name,
                                         evaluate(initializer->children[0]),
                                         initializer->children[0]);
                if (Value *field = instance.field(initializer->name))
                    *field = std::move(value);
                else
                    instance.fields.emplace_back(initializer->name, std::move(value));
            }
            // The superclass is made before this constructor's body runs.
            if (type.superclass && !superCalled)
                runConstructor(*type.superclass,
                               type.superclass->constructors.value(QString()),
                               self,
                               superPositional,
                               superNamed,
                               at);
        });
        return;
    }
    // Without a declared constructor the superclass's unnamed one runs with no arguments. If it
    // isn't declared either, the lookup gives null and the same path is taken one class further
    // up.
    if (type.superclass)
        runConstructor(
            *type.superclass, type.superclass->constructors.value(QString()), self, {}, {}, at);
}

// Looks for a getter, then a stored field, then a method, which comes back as a function bound to
// the target. An empty result means that the target is no instance or has no such member; it
// raises no error itself, so callers can go on to library members or globals.
std::optional<Value> Evaluator::property(const Value &target, const QString &name)
{
    InstanceValue *instance = target.instance();
    if (!instance)
        return std::nullopt;
    const ClassInfo *owner = nullptr;
    if (const Node *getter = memberOf(instance->type, &ClassInfo::getters, name, &owner))
        return callDeclaration(getter,
                               memberName(*owner, getter),
                               owner->libraryUri,
                               nullptr,
                               target.heap,
                               owner,
                               {},
                               {},
                               {});
    if (Value *field = instance->field(name))
        return *field;
    if (const Node *method = memberOf(instance->type, &ClassInfo::methods, name, &owner))
        return methodValue(target, *owner, method);
    return std::nullopt;
}

// Members declared by the program come before those of the library, and a library method that is
// read but not called becomes a function holding a copy of the target. The errors are last, with
// null tested first so that it gets its own message.
Value Evaluator::getProperty(const Value &target,
                             const QString &name,
                             const Node *at,
                             std::int32_t member)
{
    if (std::optional<Value> value = property(target, name))
        return *value;
    place(at);
    if (std::optional<Value> value = readLibraryMember(target, name, member))
        return *value;
    if (!target.isNull() && hasLibraryMethod(target, name, member))
        return libraryTearOff(name, std::make_shared<const Value>(target));
    if (target.isNull())
        throwError("NoSuchMethodError",
                   QStringLiteral("The getter '") + name + QStringLiteral("' was called on null."));
    // Gives the type's name as a string value.
    if (name == u"runtimeType")
        return Value::ofString(target.typeName());
    throwError("NoSuchMethodError",
               QStringLiteral("Class '") + target.typeName()
                   + QStringLiteral("' has no instance getter '") + name + QStringLiteral("'."));
}

void Evaluator::setProperty(const Value &target, const QString &name, Value value, const Node *at)
{
    // Enum instances skip this block and end in the error below, so their `index` and `name` can't
    // be assigned.
    if (InstanceValue *instance = target.instance(); instance && !instance->type->isEnum) {
        const ClassInfo *owner = nullptr;
        if (const Node *setter = memberOf(instance->type, &ClassInfo::setters, name, &owner)) {
            // The function value is a temporary. It lives until the end of the full expression,
            // which is long enough for the reference that invoke works on.
            invoke(*methodValue(target, *owner, setter).function(), {std::move(value)}, {}, at);
            return;
        }
        if (Value *field = instance->field(name)) {
            *field = fieldValue(*instance->type, name, std::move(value), nullptr);
            return;
        }
    }
    place(at);
    if (target.isNull())
        throwError("NoSuchMethodError",
                   QStringLiteral("The setter '") + name
                       + QStringLiteral("=' was called on null."));
    throwError("NoSuchMethodError",
               QStringLiteral("Class '") + target.typeName()
                   + QStringLiteral("' has no instance setter '") + name + QStringLiteral("='."));
}

Value Evaluator::callMethod(const Value &target,
                            const QString &name,
                            Positional positional,
                            const std::vector<std::pair<QString, Value>> &named,
                            const Node *at,
                            std::int32_t member)
{
    if (InstanceValue *instance = target.instance()) {
        const ClassInfo *owner = nullptr;
        // A declared method is called straight from its node, without first making a function
        // value as a read through property would.
        if (const Node *method = memberOf(instance->type, &ClassInfo::methods, name, &owner))
            return callDeclaration(method,
                                   memberName(*owner, method),
                                   owner->libraryUri,
                                   nullptr,
                                   target.heap,
                                   owner,
                                   positional,
                                   named,
                                   {});
        // Covers a call such as `item.callback(1)`, where a field or getter holds a function. A
        // value that is no function is dropped, and the search goes on with the library members.
        if (std::optional<Value> value = property(target, name); value && value->function())
            return invoke(*value->function(), positional, named, at);
    }
    place(at);
    // Placed after the program's own methods, so a declared `toString` wins, and before the null
    // test, so `toString()` on null gives text and no error.
    if (positional.empty() && named.empty() && name == toStringName)
        return Value::ofString(textOf(target));
    if (std::optional<Value> value = callLibraryMember(target, name, positional, named, at, member))
        return *value;
    if (target.isNull())
        throwError("NoSuchMethodError",
                   QStringLiteral("The method '") + name + QStringLiteral("' was called on null."));
    throwError("NoSuchMethodError",
               QStringLiteral("Class '") + target.typeName()
                   + QStringLiteral("' has no instance method '") + name + QStringLiteral("'."));
}

bool Evaluator::equals(const Value &left, const Value &right, const Node *at)
{
    // Null equals only null, and no `operator ==` is called with it.
    const InstanceValue *instance = left.instance();
    if (!instance || right.isNull())
        return dartEquals(left, right);
    const ClassInfo *owner = nullptr;
    // Only the left operand's class is searched, so with a declared `==` the result can depend on
    // which side a value stands. An instance whose chain declares none is compared by dartEquals.
    const Node *method =
        memberOf(instance->type, &ClassInfo::methods, QStringLiteral("=="), &owner);
    if (!method)
        return dartEquals(left, right);
    const Value result = invoke(*methodValue(left, *owner, method).function(), {right}, {}, at);
    // The declared operator is program code and may return anything. The test keeps boolValue from
    // being read on a value of another kind. `at` is null when the call comes from `equal`, and
    // the current place is then kept.
    if (result.kind != Kind::Bool) {
        if (at)
            place(at);
        throwError("TypeError",
                   QStringLiteral("type '") + result.typeName()
                       + QStringLiteral("' is not a subtype of type 'bool'"));
    }
    return result.boolValue;
}

bool Evaluator::declaresEquality(const Value &instance) const
{
    const InstanceValue *self = instance.instance();
    return self && memberOf(self->type, &ClassInfo::methods, QStringLiteral("=="), nullptr);
}

bool Evaluator::equal(const Value &instance, const Value &other)
{
    return equals(instance, other, nullptr);
}

QString Evaluator::text(const Value &instance)
{
    const InstanceValue *self = instance.instance();
    const ClassInfo *owner = nullptr;
    const Node *method =
        self ? memberOf(self->type, &ClassInfo::methods, QStringLiteral("toString"), &owner)
             : nullptr;
    // The result is a null string, not just an empty one, when no class in the chain declares
    // `toString`. textOf tests for that to choose its fallback.
    if (!method)
        return {};
    return invoke(*methodValue(instance, *owner, method).function(), {}, {}, nullptr).text();
}

// Builds each name once and keeps it under its node: class `A` gives `A` for the unnamed
// constructor, `A.b` for a named one and `A.f` for a method. The result refers into the map and is
// still in use while nested calls add names, so entries must stay where they are.
const QString &Evaluator::memberName(const ClassInfo &owner, const Node *member)
{
    auto found = m_memberNames.find(member);
    if (found == m_memberNames.end()) {
        const QString &own = member->kind == NodeKind::Constructor ? member->text : member->name;
        QString name = owner.name;
        if (member->kind != NodeKind::Constructor || !own.isEmpty())
            name += u'.' + own;
        found = m_memberNames.emplace(member, std::move(name)).first;
    }
    return found->second;
}

Value Evaluator::methodValue(const Value &self, const ClassInfo &owner, const Node *method)
{
    Value value;
    value.kind = Kind::Function;
    auto function = std::make_shared<FunctionValue>(
        FunctionValue{method, nullptr, memberName(owner, method), owner.libraryUri, &owner});
    // Sharing the heap object keeps the instance alive for as long as the function value exists,
    // even if the program holds on to nothing else.
    function->self = self.heap;
    value.heap = std::move(function);
    return value;
}

// Searches the enum's `values`, then its constants, then each class up the chain for a static
// field, method or getter. A method is returned as a function value, while a getter is called at
// once.
Value Evaluator::staticMember(const ClassInfo &type, const QString &name, const Node *at)
{
    if (type.isEnum && name == u"values") {
        Value list;
        list.kind = Kind::List;
        // Each read of `values` makes a new list object, filled from the stored enum values.
        auto items = std::make_shared<ListValue>();
        items->element.name = type.name;
        items->items.assign(type.enumValues);
        list.heap = std::move(items);
        return list;
    }
    if (type.isEnum) {
        for (const Value &value : type.enumValues) {
            if (value.instance()->enumName == name)
                return value;
        }
    }
    for (const ClassInfo *owner = &type; owner; owner = owner->superclass) {
        if (auto found = owner->staticValues.find(name); found != owner->staticValues.end())
            return found.value();
        if (const Node *declarator = owner->staticDeclarators.value(name)) {
            // The value is stored only after the initialiser has returned. If that throws, nothing
            // is kept and the next read runs it again.
            Value value = initialiserValue(owner->staticTypes.value(name), declarator);
            owner->staticValues.insert(name, value);
            return value;
        }
        const Node *function = owner->methods.value(name);
        if (!function)
            function = owner->getters.value(name);
        // Instance methods are in the same table, so the flag has to be tested. An instance member
        // of that name doesn't end the search, which goes on in the superclass.
        if (function && function->has(Static)) {
            Value value;
            value.kind = Kind::Function;
            value.heap = std::make_shared<FunctionValue>(FunctionValue{
                function, nullptr, owner->name + u'.' + name, owner->libraryUri, owner});
            if (function->has(Getter))
                return invoke(*value.function(), {}, {}, at);
            return value;
        }
    }
    place(at);
    throwError("NoSuchMethodError",
               QStringLiteral("No static getter '") + name + QStringLiteral("' declared in class '")
                   + type.name + QStringLiteral("'."));
}

bool Evaluator::setStatic(const ClassInfo &type, const QString &name, const Value &value)
{
    for (const ClassInfo *owner = &type; owner; owner = owner->superclass) {
        if (owner->staticDeclarators.contains(name)) {
            // Writing needs no earlier read. staticMember looks in staticValues first, so the
            // initialiser of a static that is assigned before its first read never runs.
            owner->staticValues.insert(name, value);
            return true;
        }
        if (const Node *setter = owner->setters.value(name); setter && setter->has(Static)) {
            invoke(
                FunctionValue{setter, nullptr, owner->name + u'.' + name, owner->libraryUri, owner},
                {value},
                {},
                nullptr);
            return true;
        }
    }
    // Raises no error: assignMember turns false into one, and writeMember hands it to its caller.
    return false;
}

Value Evaluator::superMember(const Node *access)
{
    // The search starts above the class that declares the running method, not above the instance's
    // own class. With C extending B extending A, `super.f` in a method of B looks from A even on a
    // C instance; starting from the instance's class would find B's `f` again and never end.
    const ClassInfo *owner = m_frames.empty() ? nullptr : m_frames.back().owner;
    Value thisValue;
    if (m_context.self) {
        thisValue.kind = Kind::Instance;
        thisValue.heap = m_context.self;
    }
    Value *self = m_context.self ? &thisValue : nullptr;
    place(access);
    if (!owner || !self || !owner->superclass)
        throwError("NoSuchMethodError",
                   QStringLiteral("The superclass has no member '") + access->name
                       + QStringLiteral("'."));
    const ClassInfo *where = nullptr;
    if (const Node *getter = memberOf(owner->superclass, &ClassInfo::getters, access->name, &where))
        return invoke(*methodValue(*self, *where, getter).function(), {}, {}, access);
    if (const Node *method = memberOf(owner->superclass, &ClassInfo::methods, access->name, &where))
        return methodValue(*self, *where, method);
    // Fields of all classes in the chain share one list on the instance, so `super.x` for a field
    // is read there. Library members are found on this path too.
    return getProperty(*self, access->name, access);
}

// `super`, class names, library names and import prefixes are handled first because they stand for
// no value that could be evaluated. Anything else is evaluated and read as a property.
Value Evaluator::evaluateMemberAccess(const Node *access)
{
    const Node *target = access->children[0];
    if (target->kind == NodeKind::Super)
        return superMember(access);
    if (const ClassInfo *type = classReferredBy(target))
        return staticMember(*type, access->name, access);
    if (target->kind == NodeKind::Identifier
        && (target->binding == Binding::Library || target->binding == Binding::ImportPrefix)) {
        // A library type keeps its name in the key, so `Type.member` is looked up whole, while an
        // import prefix is dropped and `prefix.member` is looked up as `member`.
        const QString name =
            target->binding == Binding::Library ? target->name + u'.' + access->name : access->name;
        if (std::optional<Value> value = readLibrary(name))
            return *value;
        place(access);
        throwError("NoSuchMethodError",
                   QStringLiteral("No static getter '") + access->name
                       + QStringLiteral("' declared in class '") + target->name
                       + QStringLiteral("'."));
    }
    const Value value = evaluate(target);
    // Has to come before getProperty, which throws for a null target.
    if (value.isNull() && access->has(NullAware))
        return value;
    return getProperty(value, access->name, access, access->member);
}

// Resolves a bare name from the inside out: members of `this`, then statics of the class whose
// code is running and its superclasses, then the globals of the current library. The middle step
// uses the frame's owner, so it also works in a static method, where there is no `self`.
Value Evaluator::readMember(const Node *identifier)
{
    if (m_context.self) {
        Value self;
        self.kind = Kind::Instance;
        self.heap = m_context.self;
        if (std::optional<Value> value = property(self, identifier->name))
            return *value;
    }
    const ClassInfo *owner = m_frames.empty() ? nullptr : m_frames.back().owner;
    for (const ClassInfo *type = owner; type; type = type->superclass) {
        if (type->staticDeclarators.contains(identifier->name)
            || type->methods.contains(identifier->name) || type->getters.contains(identifier->name))
            return staticMember(*type, identifier->name, identifier);
    }
    return globalValue(*m_current, identifier->name, identifier);
}

bool Evaluator::writeMember(const Node *identifier, Value &value)
{
    if (m_context.self) {
        Value self;
        self.kind = Kind::Instance;
        self.heap = m_context.self;
        const InstanceValue *instance = self.instance();
        // setProperty throws for an unknown name, so the test comes first. A name that the
        // instance lacks can then still be tried as a static, and false tells the caller that
        // nothing was written.
        if (instance
            && (const_cast<InstanceValue *>(instance)->field(identifier->name)
                || memberOf(instance->type, &ClassInfo::setters, identifier->name, nullptr))) {
            setProperty(self, identifier->name, value, identifier);
            return true;
        }
    }
    const ClassInfo *owner = m_frames.empty() ? nullptr : m_frames.back().owner;
    return owner && setStatic(*owner, identifier->name, value);
}

Value Evaluator::assignMember(const Node *assignment)
{
    const Node *access = assignment->children[0];
    const ClassInfo *type = classReferredBy(access->children[0]);
    // Evaluated once and reused for the read and the write, so `next().x += 1` calls `next` a
    // single time. When the left side names a class there is no target value, and `type` chooses
    // the static path throughout.
    const Value target = type ? Value::null() : evaluate(access->children[0]);
    // `a?.x = v` on null ends here, before the right side is evaluated.
    if (!type && target.isNull() && access->has(NullAware))
        return target;
    const auto read = [&] {
        return type ? staticMember(*type, access->name, access)
                    : getProperty(target, access->name, access);
    };
    const QString &op = assignment->text;
    Value value;
    // Handles `++` and `--`. With `o.x` at 4, both `o.x++` and `++o.x` store 5, but the first
    // returns 4 and leaves here, while the second goes on to the common store below and returns 5.
    if (assignment->kind != NodeKind::Assignment) {
        const Value before = read();
        value = applyOperator(assignment->text[0] == u'+' ? BinaryOp::Add : BinaryOp::Subtract,
                              before,
                              Value::ofInt(1),
                              assignment);
        if (assignment->kind == NodeKind::Postfix) {
            type ? void(setStatic(*type, access->name, value))
                 : setProperty(target, access->name, value, access);
            return before;
        }
    } else if (op.size() == 1) {
        value = evaluate(assignment->children[1]);
    } else if (op.size() == 3 && op[0] == u'?') {
        value = read();
        if (!value.isNull())
            return value;
        value = evaluate(assignment->children[1]);
    } else {
        // The old value is read before the right side runs. If `o.x` is 1 and `g()` sets it to 10
        // and returns 2, `o.x += g()` stores 3.
        const Value current = read();
        const Value right = evaluate(assignment->children[1]);
        value = applyOperator(BinaryOp(assignment->op), current, right, assignment);
    }
    if (type) {
        if (!setStatic(*type, access->name, value)) {
            place(access);
            throwError("NoSuchMethodError",
                       QStringLiteral("No static setter '") + access->name
                           + QStringLiteral("' declared in class '") + type->name
                           + QStringLiteral("'."));
        }
    } else {
        setProperty(target, access->name, value, access);
    }
    return value;
}

Value Evaluator::evaluateCascade(const Node *cascade)
{
    const Value target = evaluate(cascade->children[0]);
    // The target is evaluated once and put on a stack, so a cascade nested in a section gets its
    // own entry and the outer one is on top again afterwards. The values of the sections are
    // dropped and the target is the result.
    m_cascades.push_back(target);

    struct Pop
    {
        std::vector<Value> &cascades;

        // Runs on every way out, including an exception from a section. Otherwise a stale target
        // would stay on top for the enclosing cascade.
        ~Pop() { cascades.pop_back(); }
    } pop{m_cascades};

    for (std::size_t i = 1; i < cascade->children.size(); ++i)
        evaluate(cascade->children[i]);
    return target;
}

QString Evaluator::textOf(const Value &value)
{
    if (value.instance()) {
        // isNull and not isEmpty, so that only a missing `toString` leads on to the default text.
        if (QString own = text(value); !own.isNull())
            return own;
    }
    // Elements print through their own toString too.
    if (value.list() || value.map() || value.set()) {
        try {
            // Passes textOf for the elements, so instances nested at any depth go through their
            // own `toString`.
            return collectionText(value, [this](const Value &item) { return textOf(item); });
        } catch (const TextTooLong &) {
            failStringCap();
        }
    }
    return value.text();
}

} // namespace tavrolo::interpreter::internal
