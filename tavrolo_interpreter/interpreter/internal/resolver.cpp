/*
 * Binds the identifiers of a syntax tree to the kind of declaration they name, and throws
 * CompileFailure at the first name that has none. The tree's depth is checked first, with a loop
 * instead of recursion, because the walk after it recurses. The walk then takes two passes over
 * the unit: one gathers the top-level names, the next goes through types, initializers and bodies.
 * Locals sit on one stack that scopes mark and cut back, while class members, imports and labels
 * are kept beside it. The result is left in the nodes themselves, as their binding.
 */
#include "tavrolo_interpreter/interpreter/internal/resolver.h"

#include "tavrolo_interpreter/interpreter/internal/parser.h"
#include "tavrolo_interpreter/interpreter/library_names.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tavrolo::interpreter::internal {
namespace {

// The passes recurse once a tree level; the parser bounds the nesting of the source, this the
// chains a level may hold.
constexpr int maxTreeDepth = 4 * maxNesting;

// Keeps its own stack on the heap, so a tree too deep for recursion can still be measured. The
// root counts as level 1, and a node at exactly maxTreeDepth still passes.
void checkTreeDepth(const SyntaxTree &tree)
{
    std::vector<std::pair<const Node *, int>> pending{{tree.root(), 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > maxTreeDepth) {
            // No declaration is known at this stage, so the last part of the library URI takes its
            // place: "package:app/main.dart" gives "main.dart".
            CompileError error{QStringLiteral("Nesting too deep"),
                               tree.libraryUri().section(u'/', -1),
                               tree.libraryUri(),
                               node->line,
                               node->column};
            throw CompileFailure{error};
        }
        for (const Node *child : node->children) {
            if (child)
                pending.emplace_back(child, depth + 1);
        }
        // Type and body hang outside the children but are recursed into as well, so a long chain
        // through them has to count towards the depth too.
        for (const Node *extra : {node->type, node->body}) {
            if (extra)
                pending.emplace_back(extra, depth + 1);
        }
    }
}

// Serves one tree and one run. A failure leaves the scope and label stacks as they stand, so an
// instance that has thrown is not to be used again.
class Resolver final
{
public:
    explicit Resolver(SyntaxTree &tree)
        : m_tree(tree)
    {}

    // Declaring everything before resolving anything lets a function call another that stands
    // further down in the source.
    void run()
    {
        const Node *unit = m_tree.root();
        for (const Node *declaration : unit->children)
            declareTopLevel(declaration);
        for (Node *declaration : unit->children)
            resolveTopLevel(declaration);
    }

private:
    void declareTopLevel(const Node *declaration)
    {
        switch (declaration->kind) {
        case NodeKind::Import:
            // An import without a prefix opens its library's names to plain look-up. With a prefix
            // only the prefix itself becomes a known name, and the library is not searched for
            // unprefixed names.
            if (declaration->text.isEmpty())
                m_imports.push_back(declaration->name);
            else
                m_prefixes.insert(declaration->text);
            break;
        case NodeKind::Class:
        case NodeKind::Enum:
            m_classes.insert(declaration->name, declaration);
            m_topLevel.insert(declaration->name);
            break;
        case NodeKind::Function:
            m_topLevel.insert(declaration->name);
            break;
        case NodeKind::Variable:
            for (const Node *declarator : declaration->children)
                m_topLevel.insert(declarator->name);
            break;
        default:
            break;
        }
    }

    void resolveTopLevel(Node *declaration)
    {
        // Errors report this name as the place of the failure, so it has to be set before anything
        // in the declaration is resolved.
        m_declaration = declaration->name;
        switch (declaration->kind) {
        case NodeKind::Class:
            resolveClass(declaration);
            break;
        case NodeKind::Function:
            resolveFunction(declaration);
            break;
        case NodeKind::Variable:
            // The names are already in m_topLevel. Passing false keeps them off the local stack,
            // where no scope is open to remove them again.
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
        // Constructors are left out, as they are not reached by a bare name. One field node may
        // hold several declarators: "int a, b;" adds both a and b.
        for (const Node *member : type->children) {
            if (member->kind == NodeKind::Function)
                members.insert(member->name);
            else if (member->kind == NodeKind::Field)
                for (const Node *declarator : member->children)
                    members.insert(declarator->name);
        }
        // The guard ends the recursion when classes extend each other in a circle, such as A
        // extends B and B extends A. The members met so far then count as complete.
        if (!type->type || guard > maxNesting)
            return true;
        const Node *superclass = m_classes.value(type->type->name);
        // Naming Object as the superclass is the same as naming none: the member list is still
        // complete. Any other class not declared in this library makes it incomplete.
        if (!superclass || superclass->kind != NodeKind::Class)
            return type->type->name == u"Object";
        return collectMembers(superclass, members, guard + 1);
    }

    void resolveClass(Node *type)
    {
        // Members are gathered before any of them is resolved, so a method can use a field
        // declared below it.
        m_members.clear();
        m_membersKnown = collectMembers(type, m_members);
        m_inClass = true;
        pushScope();
        // Type parameters come before the superclass and the members, since both may name them, as
        // in "class Box<T> extends Base<T>".
        for (Node *child : type->children) {
            if (child->kind == NodeKind::TypeParameter)
                declare(child->name);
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
                // An error in an unnamed constructor of Point is reported under "Point", in one
                // named origin under "Point.origin".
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
        // From here on "this", "super" and bare member names stop resolving for the declarations
        // that follow the class.
        m_inClass = false;
        m_members.clear();
    }

    void resolveConstructor(Node *constructor)
    {
        // One scope spans parameters, initializers and body, so the last two can both read the
        // parameters.
        pushScope();
        resolveParameters(constructor);
        for (Node *initializer : constructor->children) {
            if (initializer->kind != NodeKind::Initializer)
                continue;
            // These three names introduce a call or a check and not a field, so they are not
            // looked for among the members.
            const bool call = initializer->name == u"this" || initializer->name == u"super"
                              || initializer->name == u"assert";
            // An initializer has to name a member. If a class up the chain is declared elsewhere,
            // the name can't be judged and is accepted.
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
    }

    // Declares into the scope on top of the stack, so the caller has to push one first and pop it
    // afterwards.
    void resolveParameters(Node *function)
    {
        // A loop of its own puts all type parameters in place before the first parameter type is
        // looked at, wherever they stand among the children.
        for (Node *parameter : function->children) {
            if (parameter->kind == NodeKind::TypeParameter)
                declare(parameter->name);
        }
        for (Node *parameter : function->children) {
            if (parameter->kind != NodeKind::Parameter)
                continue;
            if (parameter->type)
                resolveType(parameter->type);
            // The default value is resolved before its parameter is declared, so it sees the
            // earlier parameters but not the one it belongs to.
            for (Node *value : parameter->children)
                resolve(value);
            if (parameter->has(FieldFormal) && m_membersKnown
                && !m_members.contains(parameter->name))
                fail(parameter, parameter->name);
            declare(parameter->name);
        }
    }

    void resolveFunction(Node *function)
    {
        pushScope();
        resolveParameters(function);
        // The return type waits until the parameters are done because it may name a type
        // parameter, as in "T first<T>(List<T> items)".
        if (function->type)
            resolveType(function->type);
        if (function->body)
            resolve(function->body);
        popScope();
    }

    void resolveVariables(Node *variables, bool local)
    {
        if (variables->type)
            resolveType(variables->type);
        for (Node *declarator : variables->children) {
            // The initializer is resolved before the name is declared: in "var x = x + 1" the
            // right-hand x is an outer one. In "var a = 1, b = a" the second declarator already
            // sees a.
            for (Node *value : declarator->children)
                resolve(value);
            if (local)
                declare(declarator->name);
        }
    }

    void resolveType(Node *type)
    {
        if (type->kind == NodeKind::NamedType) {
            // Only the part before the first dot is looked up: for "ui.Color" that is "ui", and
            // "Color" is not checked here. Names without a dot are taken whole.
            const QString head = type->name.section(u'.', 0, 0);
            if (!type->name.isEmpty() && head != u"void" && head != u"dynamic"
                && lookup(head) == Binding::Unresolved)
                fail(type, head);
        } else if (type->type) {
            // Reached by types that are not plain names; a function type keeps its return type
            // here.
            resolveType(type->type);
        }
        for (Node *child : type->children) {
            if (!child)
                continue;
            // Parameters of a function type matter only for their types; their names are not
            // declared anywhere.
            if (child->kind == NodeKind::Parameter) {
                if (child->type)
                    resolveType(child->type);
            } else if (child->kind != NodeKind::TypeParameter) {
                resolveType(child);
            }
        }
    }

    void resolveChildren(Node *node)
    {
        for (Node *child : node->children) {
            if (child)
                resolve(child);
        }
    }

    void resolveLoopVariable(Node *variable)
    {
        // "for (x in items)" assigns to a variable that must already exist, while "for (var x in
        // items)" declares a new one in the loop's scope.
        if (variable->kind == NodeKind::Identifier)
            resolve(variable);
        else
            resolveVariables(variable, true);
    }

    void resolve(Node *node)
    {
        switch (node->kind) {
        case NodeKind::Identifier:
            node->binding = lookup(node->name);
            if (node->binding == Binding::Unresolved)
                fail(node, node->name);
            return;
        case NodeKind::Block:
            pushScope();
            resolveChildren(node);
            popScope();
            return;
        case NodeKind::VariableStatement:
            resolveVariables(node, true);
            return;
        case NodeKind::LocalFunction:
            // Declared before its body is resolved, unlike a variable, so that a local function
            // can call itself.
            declare(node->children[0]->name);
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
        // The condition lies among the children and is resolved in the surrounding scope, so it
        // can't see variables declared in the body's block.
        case NodeKind::While:
        case NodeKind::DoWhile:
            resolveChildren(node);
            resolveLoopBody(node->body);
            return;
        case NodeKind::SwitchCase:
            pushScope();
            resolveChildren(node);
            popScope();
            return;
        case NodeKind::Switch:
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
            // The type is resolved before the scope opens, so neither of the clause's own names
            // can hide it. Both names are optional and vanish with the clause.
            if (node->type)
                resolveType(node->type);
            pushScope();
            if (!node->name.isEmpty())
                declare(node->name);
            if (!node->text.isEmpty())
                declare(node->text);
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
            // Only a jump with a label is checked, and its label must belong to a statement still
            // being resolved. One without a label passes.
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
            return;
        case NodeKind::InstanceCreation:
            // The first child is the type to create and goes through resolveType; the expressions
            // start at index 1.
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
        // Nodes without a rule of their own declare nothing, so it is enough to go through their
        // children and body.
        default:
            resolveChildren(node);
            if (node->body)
                resolve(node->body);
            return;
        }
    }

    void resolveLoop(Node *loop)
    {
        pushScope();
        // The iterable, child 1, comes before the variable, child 0: in "for (var x in x)" the
        // second x is an outer one. A counting loop goes in source order, so its condition and
        // update see the variable.
        if (loop->has(ForInLoop) || loop->kind == NodeKind::ForIn) {
            resolve(loop->children[1]);
            resolveLoopVariable(loop->children[0]);
        } else {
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

    [[nodiscard]] Binding lookup(const QString &name) const
    {
        // Searched from the newest name back, so an inner local hides an outer one of the same
        // name.
        for (auto it = m_scope.rbegin(); it != m_scope.rend(); ++it) {
            if (*it == name)
                return Binding::Local;
        }
        // With an unknown superclass, each name that is not a local counts as a member, even one
        // that also exists at top level. Within such a class no name is therefore reported as
        // missing.
        if (m_inClass && (m_members.contains(name) || !m_membersKnown))
            return Binding::ClassMember;
        if (m_topLevel.contains(name))
            return Binding::TopLevel;
        if (m_prefixes.contains(name))
            return Binding::ImportPrefix;
        // The core library is searched without an import, and ahead of the imported ones.
        if (libraryDeclares(u"dart:core", name))
            return Binding::Library;
        for (const QString &import : m_imports) {
            if (libraryDeclares(import, name))
                return Binding::Library;
        }
        return Binding::Unresolved;
    }

    void declare(const QString &name) { m_scope.push_back(name); }

    void pushScope() { m_scopeStarts.push_back(m_scope.size()); }

    // Cuts the stack back to the last mark: with marks 0 and 2 and five names, names 2 to 4 go and
    // the first two stay. Each pushScope needs exactly one popScope.
    void popScope()
    {
        m_scope.resize(m_scopeStarts.back());
        m_scopeStarts.pop_back();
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

    // Held by reference and changed in place, so the tree has to outlive the resolver.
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
    std::vector<std::size_t> m_scopeStarts;
    // Break and continue targets: a name for a labelled statement, empty for a loop or switch.
    std::vector<QString> m_labels;
    QString m_declaration;
};

} // namespace

// The order matters: the resolver recurses without a depth limit of its own and relies on the
// check before it.
void resolveNames(SyntaxTree &tree)
{
    checkTreeDepth(tree);
    Resolver(tree).run();
}

} // namespace tavrolo::interpreter::internal
