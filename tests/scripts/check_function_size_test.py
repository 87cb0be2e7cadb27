#!/usr/bin/env python3
"""scripts/check-function-size: each function of a planted source is found with its name, the
line of its opening brace and its length, whatever braces its strings, macros, default
arguments and constructor initializers hold; a function over the limit fails the check with
its file and line, one within it passes."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
CHECKER = os.path.join(SCRIPTS, "check-function-size")


def load_checker():
    sys.path.insert(0, SCRIPTS)
    loader = importlib.machinery.SourceFileLoader("check_function_size", CHECKER)
    spec = importlib.util.spec_from_loader("check_function_size", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def body(lines):
    return "\n".join("    step();" for _ in range(lines))


# Each case: a source text and the (name, line of the opening brace, lines) found in it.
CASES = [
    ("a plain function", "void f()\n{\n" + body(3) + "\n}\n", [("f", 2, 4)]),
    ("braces in a string and a character",
     'void f()\n{\n    auto s = "{";\n    char c = \'{\';\n}\nvoid g()\n{\n}\n',
     [("f", 2, 3), ("g", 7, 1)]),
    ("a digit separator is no character",
     "void f()\n{\n    int n = 1'000;\n    char c = '}';\n}\nvoid g()\n{\n}\n",
     [("f", 2, 3), ("g", 7, 1)]),
    ("braces in a raw string",
     'void f()\n{\n    auto s = R"x({"a": ")")x";\n}\nvoid g()\n{\n}\n',
     [("f", 2, 2), ("g", 6, 1)]),
    ("a macro's braces", "#define BLOCK(x) { x; }\nvoid f()\n{\n" + body(2) + "\n}\n",
     [("f", 3, 3)]),
    ("a lambda counts with its function",
     "void f()\n{\n    auto g = [] {\n" + body(2) + "\n    };\n}\n", [("f", 2, 5)]),
    ("namespaces, a class and its inline members",
     "namespace a::b {\nnamespace {\nclass A\n{\npublic:\n    void m() { step(); }\n"
     "    int v{3};\n    std::function<void()> f{};\n};\n}\n}\n",
     [("m", 6, 0)]),
    ("a constructor whose last member is set in braces",
     "A::A(int x)\n    : m_a(x)\n    , m_b{x}\n{\n" + body(3) + "\n}\nvoid g()\n{\n}\n",
     [("A::A", 4, 4), ("g", 10, 1)]),
    ("a constructor's member set to a lambda in braces",
     "A::A()\n    : m_a{[this] { step(); }}\n    , m_b(1)\n{\n" + body(2) + "\n}\n",
     [("A::A", 4, 3)]),
    ("a constructor whose base is given a braced value",
     "A::A(QWidget *parent)\n    : Base({.spacing = 2}, parent)\n    , m_a(1)\n{\n" + body(2)
     + "\n}\nvoid g()\n{\n}\n",
     [("A::A", 4, 3), ("g", 9, 1)]),
    ("a braced default argument",
     "bool put(std::shared_ptr<T> s, const QString &tag = {})\n{\n" + body(2) + "\n}\n",
     [("put", 2, 3)]),
]


class CheckFunctionSizeTest(unittest.TestCase):
    def test_functions_found(self):
        checker = load_checker()
        for name, text, expected in CASES:
            with self.subTest(name):
                self.assertEqual(list(checker.functions(text)), expected)

    def run_on(self, text):
        root = tempfile.mkdtemp()
        subprocess.run(["git", "init", "-q", root], check=True)
        os.makedirs(os.path.join(root, "app"))
        path = os.path.join(root, "app", "planted.cpp")
        with open(path, "w") as source:
            source.write(text)
        return subprocess.run([sys.executable, CHECKER, "--limit", "5", path], cwd=root,
                              capture_output=True, text=True)

    def test_the_limit(self):
        too_long = "A::A()\n    : m_a{1}\n{\n" + body(6) + "\n}\n"
        result = self.run_on(too_long)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("app/planted.cpp:3: A::A is 7 lines, over 5", result.stdout)
        result = self.run_on("void f()\n{\n" + body(4) + "\n}\n")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
