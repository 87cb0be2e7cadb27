/*
 * Turns source text into shared, read-only syntax trees, one for each file, and gathers them into
 * a program keyed by address. Each file goes through the cache first; on a miss it is tokenized,
 * stripped of comments, parsed and then resolved, in that order. Failures travel as results:
 * exceptions for compile errors and exhausted memory are caught during compilation and turned into
 * errors.
 */
#include "interpreter/program.h"

#include "interpreter/internal/library_cache.h"
#include "interpreter/internal/parser.h"
#include "interpreter/internal/resolver.h"
#include "interpreter/tokenizer.h"

#include <new>

namespace tavrolo::interpreter {
namespace {

common::Result<std::shared_ptr<const SyntaxTree>, CompileError>
parseAndResolveWithin(const QString &uri, const QString &source)
{
    auto tokens = tokenize(source, uri);
    if (!tokens)
        return common::Failure{tokens.error()};
    // The parser is given no comment tokens, so its grammar need not allow for them between other
    // tokens.
    Tokens significant;
    significant.reserve(tokens->size());
    for (const Token &token : *tokens) {
        if (token.kind != TokenKind::Comment)
            significant.push_back(token);
    }
    auto tree = std::make_shared<SyntaxTree>(uri, source);
    try {
        internal::Parser parser(*tree, std::move(significant));
        tree->setRoot(parser.parseCompilationUnit());
        // Names are resolved while the tree is still mutable; on return it becomes a pointer to
        // const.
        internal::resolveNames(*tree);
    } catch (const internal::CompileFailure &failure) {
        return common::Failure{failure.error};
    }
    return std::shared_ptr<const SyntaxTree>(std::move(tree));
}

// A source too large for the memory left is refused as a program, in the interpreter's words.
common::Result<std::shared_ptr<const SyntaxTree>, CompileError>
parseAndResolve(const QString &uri, const QString &source)
{
    try {
        return parseAndResolveWithin(uri, source);
    } catch (const std::bad_alloc &) {
        // The file name is the part after the last slash: "package:app/main.dart" gives
        // "main.dart".
        return common::Failure{CompileError{
            QStringLiteral("Out of memory while compiling"), uri.section(u'/', -1), uri, 1, 1}};
    }
}

} // namespace

QString libraryUri(const QString &package, const QString &file)
{
    return QStringLiteral("package:") + package + u'/' + file;
}

std::shared_ptr<const SyntaxTree> Program::library(const QString &uri) const
{
    return m_libraries.value(uri);
}

common::Result<std::shared_ptr<const SyntaxTree>, CompileError>
compileLibrary(const QString &uri, const QString &source)
{
    internal::LibraryCache &cache = internal::LibraryCache::instance();
    if (auto cached = cache.find(uri, source))
        return cached;
    auto compiled = parseAndResolve(uri, source);
    // Only successes are stored, so a source that failed is compiled again when it is next asked
    // for.
    if (compiled)
        cache.insert(uri, source, *compiled);
    return compiled;
}

common::Result<Program, CompileError> compileProgram(const Packages &packages)
{
    Program program;
    // Maps iterate in key order, so with several faulty files the error reported is that of the
    // first by package, then file name.
    for (auto package = packages.begin(); package != packages.end(); ++package) {
        for (auto file = package->begin(); file != package->end(); ++file) {
            const QString uri = libraryUri(package.key(), file.key());
            auto library = compileLibrary(uri, file.value());
            if (!library)
                return common::Failure{library.error()};
            program.m_libraries.insert(uri, *library);
        }
    }
    return program;
}

} // namespace tavrolo::interpreter
