/*
 * Binds the names of a parsed library and lays out storage for its locals, writing the results
 * onto the tree's nodes for the evaluator. After a depth check, one pass collects the top-level
 * names and a second walks the declarations, keeping a stack of visible locals and recording
 * scopes, functions and references. A final placement step turns those records into slots and hop
 * counts; it has to wait because a closure late in a function changes where that function's
 * earlier variables live. The first problem found throws, which may leave the tree partly
 * annotated.
 */
#include "interpreter/internal/resolver.h"

#include "interpreter/internal/evaluator.h"
#include "interpreter/internal/library.h"
#include "interpreter/internal/parser.h"
#include "interpreter/library_names.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tavrolo::interpreter::internal {
namespace {

// The passes recurse once a tree level; the parser bounds the nesting of the source, this the
// chains a level may hold.
constexpr int maxTreeDepth = 4 * maxNesting;

// Walks with a stack of its own instead of recursing, so measuring a tree that is too deep cannot
// itself exhaust the call stack. The root counts as depth 1 and a node at exactly maxTreeDepth
// still passes. It follows children, type and body, the links the resolver recurses through.
void checkTreeDepth(const SyntaxTree &tree)
{
    std::vector<std::pair<const Node *, int>> pending{{tree.root(), 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > maxTreeDepth) {
            // No declaration is being resolved yet, so the last segment of the library's URI fills
            // that field: `package:app/main.dart` gives `main.dart`.
            CompileError error{QStringLiteral("Nesting too deep"),
                               tree.libraryUri().section(u'/', -1),
                               tree.libraryUri(),
                               node->line,
                               node->column};
            throw CompileFailure{error};
        }
        for (const Node *child : node->children) {
            // A child may be null where an optional part was left out; the resolver's own walks
            // test for it too.
            if (child)
                pending.emplace_back(child, depth + 1);
        }
        for (const Node *extra : {node->type, node->body}) {
            if (extra)
                pending.emplace_back(extra, depth + 1);
        }
    }
}

// Holds the state of one walk over one tree and is run once. Scopes, functions and variables are
// kept in growing vectors and refer to each other by index, since pointers into them would not
// survive a reallocation.
class Resolver final
{
public:
    explicit Resolver(SyntaxTree &tree)
        : m_tree(tree)
    {}

    void run()
    {
        const Node *unit = m_tree.root();
        // The names are collected before anything is resolved, so a body may use a function, class
        // or variable declared further down.
        for (const Node *declaration : unit->children)
            declareTopLevel(declaration);
        for (Node *declaration : unit->children)
            resolveTopLevel(declaration);
        // Needs the complete list of references: only then is it settled which functions have a
        // captured variable.
        placeVariables();
    }

private:
    void declareTopLevel(const Node *declaration)
    {
        switch (declaration->kind) {
        case NodeKind::Import:
            // An import without a prefix opens its library to bare names, so its URI is kept for
            // lookup(). With a prefix only the prefix becomes a name, and the library is not
            // searched for bare ones.
            if (declaration->text.isEmpty())
                m_imports.push_back(declaration->name);
            else
                m_prefixes.insert(declaration->text);
            break;
        case NodeKind::Class:
        case NodeKind::Enum:
            m_classes.insert(declaration->name, declaration);
            m_topLevel.insert(declaration->name);
            // A name noted here is not bound to a function node by resolve(), even if a function
            // of the same name exists as well.
            m_notFunctions.insert(declaration->name);
            break;
        case NodeKind::Function:
            m_topLevel.insert(declaration->name);
            // If two functions share a name, the later insert replaces the earlier one.
            m_functionsByName.insert(declaration->name, declaration);
            break;
        case NodeKind::Variable:
            for (const Node *declarator : declaration->children) {
                m_topLevel.insert(declarator->name);
                m_notFunctions.insert(declarator->name);
            }
            break;
        default:
            break;
        }
    }

    void resolveTopLevel(Node *declaration)
    {
        // Kept for failText(), which reports the declaration being resolved; resolveClass()
        // refines it for each member.
        m_declaration = declaration->name;
        switch (declaration->kind) {
        case NodeKind::Class:
            resolveClass(declaration);
            break;
        case NodeKind::Function:
            resolveFunction(declaration);
            break;
        case NodeKind::Variable:
            resolveVariables(declaration, false);
            break;
        default:
            break;
        }
    }

    // The members of a class and of the classes it extends in this library; false when a class
    // up the chain is declared elsewhere, whose members are not known here.
    bool collectMembers(const Node *type, QSet<QString> &members, int guard = 0) const
    {
        for (const Node *member : type->children) {
            if (member->kind == NodeKind::Function)
                members.insert(member->name);
            else if (member->kind == NodeKind::Field)
                for (const Node *declarator : member->children)
                    members.insert(declarator->name);
        }
        // The guard ends a chain that loops, such as A extends B and B extends A, which would
        // otherwise recurse without end. The names gathered so far are then taken as complete.
        if (!type->type || guard > maxNesting)
            return true;
        const Node *superclass = m_classes.value(type->type->name);
        // A superclass outside this tree leaves the member set open, unless it is Object.
        if (!superclass || superclass->kind != NodeKind::Class)
            return type->type->name == u"Object";
        return collectMembers(superclass, members, guard + 1);
    }

    void resolveClass(Node *type)
    {
        m_members.clear();
        // Gathered before the members are walked, so a method can use a field or method declared
        // below it or inherited.
        m_membersKnown = collectMembers(type, m_members);
        m_inClass = true;
        // This scope holds the class's type parameters. It has no owner node and belongs to no
        // function, so placeVariables() passes over it.
        pushScope(nullptr);
        for (Node *child : type->children) {
            // Declared ahead of the superclass and the members, because both may use them, as in
            // `class Box<T> extends Base<T>`.
            if (child->kind == NodeKind::TypeParameter)
                declare(child->name, child, Declared::TypeParameter);
        }
        if (type->type)
            resolveType(type->type);
        for (Node *member : type->children) {
            switch (member->kind) {
            case NodeKind::TypeParameter:
                break;
            case NodeKind::NamedType:
            case NodeKind::FunctionType:
                resolveType(member);
                break;
            case NodeKind::Field:
                m_declaration = type->name;
                resolveVariables(member, false);
                break;
            case NodeKind::Constructor:
                // A named constructor is reported as `Point.origin`, an unnamed one as plain
                // `Point`.
                m_declaration =
                    member->text.isEmpty() ? type->name : type->name + u'.' + member->text;
                resolveConstructor(member);
                break;
            default:
                m_declaration = type->name + u'.' + member->name;
                resolveFunction(member);
                break;
            }
        }
        popScope();
        m_inClass = false;
        m_members.clear();
    }

    void resolveConstructor(Node *constructor)
    {
        // The function is entered before its scope is pushed, since pushScope() stamps the scope
        // with the current function. Leaving goes in the reverse order.
        const int function = enterFunction(constructor);
        pushScope(constructor);
        resolveParameters(constructor);
        // The initialisers are resolved after the parameters are declared and inside their scope,
        // so `: x = a + 1` finds the parameter `a`.
        for (Node *initializer : constructor->children) {
            if (initializer->kind != NodeKind::Initializer)
                continue;
            const bool call = initializer->name == u"this" || initializer->name == u"super"
                              || initializer->name == u"assert";
            // What remains is a field initialiser, whose name must be a member. When a superclass
            // is declared elsewhere the member list is incomplete, so an unknown name is let
            // through.
            if (!call && !m_members.contains(initializer->name) && m_membersKnown)
                fail(initializer, initializer->name);
            for (Node *value : initializer->children)
                resolve(value);
        }
        if (constructor->type)
            resolveType(constructor->type);
        if (constructor->body)
            resolve(constructor->body);
        popScope();
        m_function = function;
    }

    void resolveParameters(Node *function)
    {
        // Type parameters go in first, in a pass of their own, because the types of the ordinary
        // parameters may name them.
        for (Node *parameter : function->children) {
            if (parameter->kind == NodeKind::TypeParameter)
                declare(parameter->name, parameter, Declared::TypeParameter);
        }
        for (Node *parameter : function->children) {
            if (parameter->kind != NodeKind::Parameter)
                continue;
            if (parameter->type)
                resolveType(parameter->type);
            // The default value is resolved before its own parameter is declared, so it cannot
            // refer to itself.
            for (Node *value : parameter->children)
                resolve(value);
            // A formal such as `this.x` has to name a member, with the same leniency for an
            // incompletely known class.
            if (parameter->has(FieldFormal) && m_membersKnown
                && !m_members.contains(parameter->name))
                fail(parameter, parameter->name);
            declare(parameter->name, parameter);
        }
    }

    void resolveFunction(Node *function)
    {
        const int outer = enterFunction(function);
        pushScope(function);
        resolveParameters(function);
        // Resolved inside the function's scope, so the return type of `T first<T>(...)` finds `T`.
        if (function->type)
            resolveType(function->type);
        if (function->body)
            resolve(function->body);
        popScope();
        m_function = outer;
    }

    // Resolves a declaration's type and initialisers. Only local variables are pushed on the scope
    // stack; top-level ones and fields are found through m_topLevel and m_members.
    void resolveVariables(Node *variables, bool local)
    {
        if (variables->type)
            resolveType(variables->type);
        for (Node *declarator : variables->children) {
            // A top-level or field initialiser runs in a frame of its own.
            const int outer = local ? m_function : enterFunction(declarator);
            for (Node *value : declarator->children)
                resolve(value);
            m_function = outer;
            // Declared after its value is resolved: in `var x = x + 1` the right-hand `x` is an
            // outer one. In `var a = 1, b = a` the second declarator already sees the first.
            if (local)
                declare(declarator->name, declarator);
        }
    }

    void resolveType(Node *type)
    {
        if (type->kind == NodeKind::NamedType) {
            type->check = std::uint8_t(typeCheckOf(type));
            // Only the part before the first dot is looked up: for `ui.Color` it is `ui`, found as
            // an import prefix. An empty name, `void` and `dynamic` are accepted without a
            // look-up.
            const QString head = type->name.section(u'.', 0, 0);
            if (!type->name.isEmpty() && head != u"void" && head != u"dynamic"
                && lookup(head) == Binding::Unresolved)
                fail(type, head);
        } else if (type->type) {
            // For a function type this is the return type.
            resolveType(type->type);
        }
        for (Node *child : type->children) {
            if (!child)
                continue;
            // A parameter inside a function type contributes its type alone; its name is not
            // declared, as there is no body that could use it.
            if (child->kind == NodeKind::Parameter) {
                if (child->type)
                    resolveType(child->type);
            } else if (child->kind != NodeKind::TypeParameter) {
                resolveType(child);
            }
        }
    }

    // Whether evaluating `node` assigns no variable: nothing in it, a closure's body too, that
    // assigns, increments, awaits or loops in a collection.
    static bool assignsNothing(const Node *node)
    {
        switch (node->kind) {
        case NodeKind::Assignment:
        case NodeKind::Await:
        case NodeKind::CollectionFor:
            return false;
        case NodeKind::Prefix:
        case NodeKind::Postfix:
            // The two-character operators are `++` and `--`, which assign; `-x` and `!x` have one
            // character and do not.
            if (node->text.size() == 2)
                return false;
            break;
        default:
            break;
        }
        for (const Node *child : node->children) {
            if (child && !assignsNothing(child))
                return false;
        }
        return !node->body || assignsNothing(node->body);
    }

    // Marks the operands the evaluator may read a frame's variable around without a copy.
    static void markSteady(Node *node)
    {
        const auto mark = [](Node *operand) {
            if (operand && operand->kind != NodeKind::NamedArgument && assignsNothing(operand))
                operand->flags |= Steady;
        };
        if (node->kind == NodeKind::Call && node->children[0]->kind == NodeKind::MemberAccess) {
            for (std::size_t i = 1; i < node->children.size(); ++i)
                mark(node->children[i]);
        } else if (node->kind == NodeKind::Assignment
                   && node->children[0]->kind == NodeKind::Index) {
            mark(node->children[0]->children[1]);
            mark(node->children[1]);
        } else if ((node->kind == NodeKind::Prefix || node->kind == NodeKind::Postfix)
                   && node->children[0]->kind == NodeKind::Index) {
            mark(node->children[0]->children[1]);
        }
    }

    void resolveChildren(Node *node)
    {
        for (Node *child : node->children) {
            if (child)
                resolve(child);
        }
    }

    // `for (x in items)` reuses an existing variable, so the name is looked up; `for (var x in
    // items)` declares a new one.
    void resolveLoopVariable(Node *variable)
    {
        if (variable->kind == NodeKind::Identifier)
            resolve(variable);
        else
            resolveVariables(variable, true);
    }

    // Works in two steps: the first switch notes operators and member ids on the node, the second
    // walks the parts in the order and scope their names need. Identifiers are finished in the
    // first.
    void resolve(Node *node)
    {
        switch (node->kind) {
        case NodeKind::Identifier:
            node->binding = lookup(node->name);
            if (node->binding == Binding::Unresolved)
                fail(node, node->name);
            // A local is recorded for placement, as its slot is not known yet. A top-level
            // function is linked to its node at once, which later makes the name a candidate for a
            // direct call.
            if (node->binding == Binding::Local)
                refer(node);
            else if (node->binding == Binding::TopLevel && !m_notFunctions.contains(node->name))
                node->function = m_functionsByName.value(node->name);
            return;
        case NodeKind::Binary:
            node->op = std::uint8_t(binaryOpOf(node->text));
            break;
        case NodeKind::Assignment:
            node->op = std::uint8_t(binaryOpOf(QStringView(node->text).chopped(1)));
            break;
        case NodeKind::Prefix:
        case NodeKind::Postfix:
            // The first character is enough: `++` gives `+`, `--` gives `-`.
            node->op = std::uint8_t(binaryOpOf(QStringView(node->text).left(1)));
            break;
        case NodeKind::MemberAccess:
            node->member = libraryMemberId(node->name);
            break;
        default:
            break;
        }
        markSteady(node);
        switch (node->kind) {
        case NodeKind::Block:
            pushScope(node);
            resolveChildren(node);
            popScope();
            return;
        case NodeKind::VariableStatement:
            resolveVariables(node, true);
            return;
        case NodeKind::LocalFunction:
            // Declared before its body is resolved, so the function can call itself. The slot is
            // written on the statement node, not on the function inside it.
            declare(node->children[0]->name, node);
            resolveFunction(node->children[0]);
            return;
        case NodeKind::Closure:
            resolveFunction(node->children[0]);
            return;
        case NodeKind::For:
        case NodeKind::CollectionFor:
        case NodeKind::ForIn:
            resolveLoop(node);
            return;
        case NodeKind::While:
        case NodeKind::DoWhile:
            // The condition is resolved outside the loop body's label entry.
            resolveChildren(node);
            resolveLoopBody(node->body);
            return;
        case NodeKind::SwitchCase:
            pushScope(node);
            resolveChildren(node);
            popScope();
            return;
        case NodeKind::Switch:
            // The empty entry cannot match a named break or continue, because the check below
            // looks at non-empty names alone.
            m_labels.push_back({});
            resolveChildren(node);
            m_labels.pop_back();
            return;
        case NodeKind::Try:
            resolveChildren(node);
            if (node->body)
                resolve(node->body);
            return;
        case NodeKind::CatchClause:
            // The caught type is resolved outside the scope that holds the exception and the stack
            // trace.
            if (node->type)
                resolveType(node->type);
            pushScope(node);
            if (!node->name.isEmpty())
                declare(node->name, node);
            // Both names are declared on the same node, so the kind tells placement to write this
            // one to stackSlot and stackHops, keeping the exception's slot intact.
            if (!node->text.isEmpty())
                declare(node->text, node, Declared::StackTrace);
            resolveChildren(node);
            popScope();
            return;
        case NodeKind::Labeled:
            m_labels.push_back(node->name);
            resolveChildren(node);
            m_labels.pop_back();
            return;
        case NodeKind::Break:
        case NodeKind::Continue:
            if (!node->name.isEmpty() && !std::count(m_labels.begin(), m_labels.end(), node->name))
                fail(node, node->name);
            return;
        case NodeKind::Is:
        case NodeKind::As:
            resolveType(node->type);
            resolveChildren(node);
            return;
        case NodeKind::ListLiteral:
        case NodeKind::SetOrMapLiteral:
        case NodeKind::Call:
            if (node->type)
                resolveType(node->type);
            resolveChildren(node);
            // Tested after the children are resolved, since that is what sets `function` on the
            // callee. Whether the call can be direct is decided in placeVariables(), because the
            // callee may stand further down with its slots unplaced.
            if (node->kind == NodeKind::Call && node->children[0]->kind == NodeKind::Identifier
                && node->children[0]->function)
                m_callsByName.push_back(node);
            return;
        case NodeKind::InstanceCreation:
            // The first child is the type to create and goes through resolveType(); the rest are
            // arguments.
            resolveType(node->children[0]);
            for (std::size_t i = 1; i < node->children.size(); ++i)
                resolve(node->children[i]);
            return;
        case NodeKind::This:
        case NodeKind::Super:
            if (!m_inClass)
                failText(node,
                         QStringLiteral("'") + (node->kind == NodeKind::This ? u"this" : u"super")
                             + QStringLiteral("' is only usable inside a class"));
            return;
        default:
            resolveChildren(node);
            if (node->body)
                resolve(node->body);
            return;
        }
    }

    void resolveLoop(Node *loop)
    {
        // In a for-in loop child 0 is the variable and child 1 the iterable. Resolving the
        // iterable first lets `for (var x in x)` read an outer `x`.
        if (loop->has(ForInLoop) || loop->kind == NodeKind::ForIn) {
            // The iterable is evaluated once, outside the scope each turn makes.
            resolve(loop->children[1]);
            pushScope(loop);
            resolveLoopVariable(loop->children[0]);
        } else {
            pushScope(loop);
            // The parts of a counting loop share one scope, so the condition and the updates see
            // the variable declared at the start.
            resolveChildren(loop);
        }
        resolveLoopBody(loop->body);
        popScope();
    }

    void resolveLoopBody(Node *body)
    {
        m_labels.push_back({});
        resolve(body);
        m_labels.pop_back();
    }

    // Searches from the innermost local outwards, then class members, top-level names, import
    // prefixes, dart:core and the unprefixed imports; the first hit wins, which gives shadowing.
    [[nodiscard]] Binding lookup(const QString &name) const
    {
        for (auto it = m_scope.rbegin(); it != m_scope.rend(); ++it) {
            if (*it == name)
                return Binding::Local;
        }
        // With an incompletely known superclass, each name that is not a local counts as a member
        // here. In such a class even a call of a top-level function binds as ClassMember, and no
        // undeclared name is reported.
        if (m_inClass && (m_members.contains(name) || !m_membersKnown))
            return Binding::ClassMember;
        if (m_topLevel.contains(name))
            return Binding::TopLevel;
        if (m_prefixes.contains(name))
            return Binding::ImportPrefix;
        if (libraryDeclares(u"dart:core", name))
            return Binding::Library;
        for (const QString &import : m_imports) {
            if (libraryDeclares(import, name))
                return Binding::Library;
        }
        return Binding::Unresolved;
    }

    enum class Declared : std::uint8_t { Variable, TypeParameter, StackTrace };

    // A local as the placement pass sees it.
    struct VariableRecord
    {
        Node *declaration;
        int scope;
        int function;
        Declared kind;
        int slot = -1;
    };

    // Records stay in the list after the scope is popped, because placement walks the parent links
    // later. `size` counts the variables stored on the heap and stays 0 in a function without
    // captures.
    struct ScopeRecord
    {
        Node *owner;
        int parent;
        int function;
        std::vector<int> variables;
        int size = 0;
    };

    struct FunctionRecord
    {
        Node *node;
        // A closure made in it captures one of its variables: they live in scopes on the heap.
        bool captured = false;
    };

    // Keeps the scope the name was used in, from which the hops to the declaring scope are
    // counted.
    struct Reference
    {
        Node *name;
        int variable;
        int scope;
    };

    // Needs an open scope. A repeated name is not rejected: searches start at the top of the
    // stack, so the newest one is found.
    void declare(const QString &name, Node *declaration, Declared kind = Declared::Variable)
    {
        m_scope.push_back(name);
        // Pushed in step with m_scope, so one index gives both a name and its variable record.
        m_scopeVariables.push_back(int(m_variables.size()));
        m_scopeRecords[std::size_t(m_currentScope)].variables.push_back(int(m_variables.size()));
        m_variables.push_back({declaration, m_currentScope, m_function, kind});
    }

    void pushScope(Node *owner)
    {
        m_scopeStarts.push_back(m_scope.size());
        m_scopeRecords.push_back({owner, m_currentScope, m_function, {}});
        m_currentScope = int(m_scopeRecords.size()) - 1;
    }

    void popScope()
    {
        m_scope.resize(m_scopeStarts.back());
        m_scopeVariables.resize(m_scopeStarts.back());
        m_scopeStarts.pop_back();
        m_currentScope = m_scopeRecords[std::size_t(m_currentScope)].parent;
    }

    // Enters a function's (or an initialiser's) frame; returns the one to go back to.
    int enterFunction(Node *node)
    {
        const int outer = m_function;
        m_functions.push_back({node});
        m_function = int(m_functions.size()) - 1;
        return outer;
    }

    // Notes what a local's name refers to; a name in another function captures its variable.
    void refer(Node *name)
    {
        int variable = -1;
        for (std::size_t i = m_scope.size(); i-- > 0;) {
            if (m_scope[i] == name->name) {
                variable = m_scopeVariables[i];
                break;
            }
        }
        if (variable < 0)
            return;
        const VariableRecord &record = m_variables[std::size_t(variable)];
        if (record.kind == Declared::TypeParameter)
            return;
        // Capture applies to the whole function: one variable used by an inner closure moves the
        // function's other locals to heap scopes as well.
        if (record.function != m_function && record.function >= 0)
            m_functions[std::size_t(record.function)].captured = true;
        m_references.push_back({name, variable, m_currentScope});
    }

    // Meaningful only once the scope sizes are final. A scope that is empty or holds nothing but
    // type parameters does not exist at run time and must not be counted as a hop.
    [[nodiscard]] bool madeAtRunTime(int scope) const
    {
        const ScopeRecord &record = m_scopeRecords[std::size_t(scope)];
        return record.function >= 0 && m_functions[std::size_t(record.function)].captured
               && record.size > 0;
    }

    // Each local gets a slot of its function's frame, or, in a function whose variables a
    // closure captures, an index in the scope made for its block when the block runs.
    void placeVariables()
    {
        std::vector<int> frameSlots(m_functions.size(), 0);
        // Scopes are listed in the order they were opened, so a function's parameters are placed
        // before the locals of its body.
        for (ScopeRecord &scope : m_scopeRecords) {
            if (scope.function < 0)
                continue;
            const bool captured = m_functions[std::size_t(scope.function)].captured;
            for (const int variable : scope.variables) {
                VariableRecord &record = m_variables[std::size_t(variable)];
                if (record.kind == Declared::TypeParameter)
                    continue;
                // For `f(a, b) { var c; }` without a capture, a, b and c get frame slots 0, 1 and
                // 2. With one, a and b are 0 and 1 in the function's scope and c is 0 in the
                // block's. Sibling blocks do not reuse frame slots.
                record.slot = captured ? scope.size++ : frameSlots[std::size_t(scope.function)]++;
                Node *declaration = record.declaration;
                if (record.kind == Declared::StackTrace) {
                    declaration->stackSlot = record.slot;
                    declaration->stackHops = captured ? 0 : -1;
                } else {
                    declaration->slot = record.slot;
                    // -1 means the slot is in the frame; 0 or more counts heap scopes to climb,
                    // and a declaration always writes to its own scope.
                    declaration->hops = captured ? 0 : -1;
                }
            }
            if (scope.owner)
                scope.owner->scopeSize = scope.size;
        }
        // Arities come after the slots they check and before the calls that read them.
        for (std::size_t i = 0; i < m_functions.size(); ++i) {
            m_functions[i].node->frameSize = frameSlots[i];
            markDirectArity(m_functions[i]);
        }
        for (Node *call : m_callsByName)
            markDirectCall(call);
        for (const Reference &reference : m_references) {
            const VariableRecord &record = m_variables[std::size_t(reference.variable)];
            reference.name->slot = record.slot;
            if (!m_functions[std::size_t(record.function)].captured) {
                reference.name->hops = -1;
                continue;
            }
            int hops = 0;
            // Take `f(x) { var y = 0; return () => x; }`. The closure captures nothing of its own
            // to hold, so its scope is skipped; the block holding y adds one hop; the walk then
            // reaches the scope of x with hops 1.
            for (int scope = reference.scope; scope >= 0 && scope != record.scope;
                 scope = m_scopeRecords[std::size_t(scope)].parent) {
                if (madeAtRunTime(scope))
                    ++hops;
            }
            reference.name->hops = hops;
        }
    }

    static void markDirectCall(Node *call)
    {
        // The children are the callee and its arguments, so a function of arity 2 needs exactly
        // three. A call with another count or with a named argument keeps the general path.
        const Node *function = call->children[0]->function;
        if (!function || function->directArity < 0
            || call->children.size() != std::size_t(function->directArity) + 1)
            return;
        for (std::size_t i = 1; i < call->children.size(); ++i) {
            if (call->children[i]->kind == NodeKind::NamedArgument)
                return;
        }
        call->flags |= DirectCall;
    }

    // Records the parameter count of a function whose arguments can go straight into the frame:
    // three required positional parameters in slots 0, 1 and 2 give 3. Captured variables, async
    // bodies and optional or named parameters rule it out.
    static void markDirectArity(const FunctionRecord &function)
    {
        Node *node = function.node;
        if (node->kind != NodeKind::Function || function.captured || node->has(Async)
            || node->scopeSize != 0)
            return;
        std::int32_t count = 0;
        for (const Node *parameter : node->children) {
            // A generic function's type parameters come first: it takes the general path.
            if (parameter->kind != NodeKind::Parameter)
                return;
            if (parameter->has(NamedParameter) || parameter->has(OptionalPositional)
                || parameter->hops >= 0 || parameter->slot != count)
                return;
            ++count;
        }
        node->directArity = count;
    }

    // The check a declared type needs that the evaluator can make without looking the type up.
    static TypeCheck typeCheckOf(const Node *type)
    {
        if (!type->children.empty())
            return TypeCheck::Full;
        const QString &name = type->name;
        if (name == u"int")
            return TypeCheck::Int;
        if (name == u"double")
            return TypeCheck::Double;
        if (name == u"num")
            return TypeCheck::Num;
        if (name == u"String")
            return TypeCheck::String;
        if (name == u"bool")
            return TypeCheck::Bool;
        if (name == u"void")
            return TypeCheck::Void;
        if (name == u"dynamic" || name == u"Object")
            return TypeCheck::None;
        return TypeCheck::Full;
    }

    [[noreturn]] void fail(const Node *at, const QString &name) const
    {
        failText(at, QStringLiteral("Could not find declaration \"") + name + u'"');
    }

    [[noreturn]] void failText(const Node *at, const QString &message) const
    {
        throw CompileFailure{
            CompileError{message, m_declaration, m_tree.libraryUri(), at->line, at->column}};
    }

    SyntaxTree &m_tree;
    QSet<QString> m_topLevel;
    QSet<QString> m_prefixes;
    QStringList m_imports;
    QHash<QString, const Node *> m_classes;
    QSet<QString> m_members;
    bool m_membersKnown = true;
    bool m_inClass = false;
    // Locals as one stack; each scope starts at a mark.
    std::vector<QString> m_scope;
    // Parallel to m_scope: the index in m_variables of the local at the same position.
    std::vector<int> m_scopeVariables;
    std::vector<std::size_t> m_scopeStarts;
    std::vector<VariableRecord> m_variables;
    std::vector<ScopeRecord> m_scopeRecords;
    std::vector<FunctionRecord> m_functions;
    std::vector<Reference> m_references;
    // Calls of a top-level function of the tree by its name.
    std::vector<Node *> m_callsByName;
    // -1 stands for no open scope, and in m_function for code outside a function, such as a
    // class's type parameters.
    int m_currentScope = -1;
    int m_function = -1;
    QHash<QString, const Node *> m_functionsByName;
    QSet<QString> m_notFunctions;
    // Break and continue targets: a name for a labelled statement, empty for a loop or switch.
    std::vector<QString> m_labels;
    QString m_declaration;
};

} // namespace

void resolveNames(SyntaxTree &tree)
{
    // Has to come first, as the resolver's recursion relies on the depth limit.
    checkTreeDepth(tree);
    Resolver(tree).run();
}

} // namespace tavrolo::interpreter::internal
