#!/usr/bin/env python3
"""scripts/check-string-sums: a returned string sum without a declared return type fails with
its file and line, in a lambda and in an `auto` function; declared, non-string or nested
returns pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-string-sums")

# Each case: a source text and whether the check must refuse it.
CASES = [
    ("lambda over a temporary literal",
     '[&files](std::size_t index) {\n    return QStringLiteral("Failed: ") + files[index].path;\n}',
     True),
    ("one-line lambda, literal second",
     'auto f = [](const QString &text) { return text + QStringLiteral(" +skill"); };', True),
    ("u-string piece",
     'auto f = [](const QString &id) { return id + u" (copy)"; };', True),
    ("percent builder",
     'auto f = [](const QString &a) { return a % QLatin1String("x"); };', True),
    ("auto function",
     'auto label(const QString &name)\n{\n    return QStringLiteral("Name: ") + name;\n}', True),
    ("declared return type",
     'auto f = [](const QString &id) -> QString { return QStringLiteral("W ") + id; };', False),
    ("numbers only",
     'auto f = [](int a, int b) { return a + b; };', False),
    ("sum kept in a QString first",
     'auto f = [](const QString &a) { QString s = QStringLiteral("x") + a; return s; };',
     False),
    ("named function with a return type",
     'QString label(const QString &name)\n{\n    return QStringLiteral("Name: ") + name;\n}',
     False),
    ("nested lambda declared, outer returns no sum",
     'auto f = [] {\n    auto g = [](const QString &a) -> QString { return a + u"x"; };\n'
     '    return g(QString());\n};', False),
    ("string literal holding a plus",
     'auto f = [] { return QStringLiteral("a + b"); };', False),
    ("increment is no sum",
     'auto f = [](int i) { return i++ + 0; };', False),
]


class CheckStringSumsTest(unittest.TestCase):
    def run_on(self, text):
        root = tempfile.mkdtemp()
        os.makedirs(os.path.join(root, "app"))
        path = os.path.join(root, "app", "planted.cpp")
        with open(path, "w") as f:
            f.write("void planted()\n{\n" + text + "\n}\n")
        return subprocess.run([sys.executable, CHECKER, "--root", root],
                              capture_output=True, text=True)

    def test_cases(self):
        for name, text, refused in CASES:
            with self.subTest(name):
                result = self.run_on(text)
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout)
                if refused:
                    self.assertIn("app/planted.cpp:", result.stdout)

    def test_names_the_line_of_the_return(self):
        result = self.run_on('auto f = [](const QString &a) {\n    int n = 0;\n'
                             '    return QStringLiteral("x") + a;\n};')
        self.assertIn("app/planted.cpp:5:", result.stdout)


if __name__ == "__main__":
    unittest.main()
