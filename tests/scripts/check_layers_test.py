#!/usr/bin/env python3
"""scripts/check-layers: a planted wrong arrow of each kind fails with its file and line; a
tree that follows the layers passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers")

LAYERS = """
module app/common          1
module app/data/database   3
module app/data/samplestore     3
module app/data/storage    3
module app/core            4
module app/features        4
module agent_core    4
module ui_kit  5
kit-only 5 uses app/core/engine
allow app/data/storage -> app/data/database
deny app/core -> app/features
deny agent_core -> app/features app/data app/core
"""

MODULES = {
    "app/common": "common",
    "app/data/database": "database",
    "app/data/samplestore": "samplestore",
    "app/data/storage": "storage",
    "app/core/engine": "engine",
    "app/features/model": "model",
    "app/features/data": "training_data",
    "ui_kit/kit": "kit",
    "agent_core": "agent_core",
}


class CheckLayersTest(unittest.TestCase):
    def tree(self, includes, links=None):
        """A small tree: one source per module with the given includes, one header each."""
        root = tempfile.mkdtemp()
        for folder, target in MODULES.items():
            os.makedirs(os.path.join(root, folder, "internal"))
            deps = " ".join("tavrolo::" + MODULES[d] for d in (links or {}).get(folder, []))
            with open(os.path.join(root, folder, "CMakeLists.txt"), "w") as f:
                f.write(f"tavrolo_add_module({target}\n    SOURCES a.cpp a.h\n    PUBLIC_DEPS {deps})\n")
            open(os.path.join(root, folder, "a.h"), "w").close()
            open(os.path.join(root, folder, "internal", "b.h"), "w").close()
            with open(os.path.join(root, folder, "a.cpp"), "w") as f:
                f.write('#include "a.h"\n\n')
                for header in includes.get(folder, []):
                    f.write(f'#include "{header}"\n')
        layers = os.path.join(root, "layers.txt")
        with open(layers, "w") as f:
            f.write(LAYERS)
        return root, layers

    def check(self, includes, links=None):
        root, layers = self.tree(includes, links)
        run = subprocess.run([sys.executable, CHECKER, "--root", root, "--layers", layers],
                             capture_output=True, text=True)
        return run.returncode, run.stdout

    def test_a_tree_that_follows_the_layers_passes(self):
        code, out = self.check({"app/features/data": ["data/database/a.h", "features/model/a.h"],
                                "app/data/storage": ["data/database/a.h"],
                                "ui_kit/kit": ["common/a.h"]})
        self.assertEqual(code, 0, out)

    def test_wrong_arrows_fail_naming_file_and_line(self):
        cases = [
            ("an arrow upwards", {"app/data/database": ["features/model/a.h"]},
             "app/data/database/a.cpp:3: app/data/database (layer 3) uses app/features/model (layer 4)"),
            ("a store using another store", {"app/data/samplestore": ["data/database/a.h"]},
             "app/data/samplestore/a.cpp:3: app/data/samplestore uses the store app/data/database"),
            ("another module's internal header", {"app/features/data": ["features/model/internal/b.h"]},
             "app/features/data/a.cpp:3: includes app/features/model/internal/b.h"),
            ("a denied arrow", {"app/core/engine": ["features/data/a.h"]},
             "app/core/engine/a.cpp:3: app/core/engine may not use app/features/data"),
            ("the agent core using a feature", {"agent_core": ["features/model/a.h"]},
             "agent_core/a.cpp:3: agent_core may not use app/features/model"),
            ("the kit using a store", {"ui_kit/kit": ["data/database/a.h"]},
             "ui_kit/kit/a.cpp:3: ui_kit/kit (layer 5) uses app/data/database"),
        ]
        for name, includes, expected in cases:
            with self.subTest(name):
                code, out = self.check(includes)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_links_and_cycles_are_checked_too(self):
        code, out = self.check({}, links={"app/common": ["app/data/database"]})
        self.assertEqual(code, 1)
        self.assertIn("app/common/CMakeLists.txt:1: app/common (layer 1) uses app/data/database", out)
        code, out = self.check({"app/features/data": ["features/model/a.h"],
                                "app/features/model": ["features/data/a.h"]})
        self.assertEqual(code, 1)
        self.assertIn("cycle: app/features/data -> app/features/model -> app/features/data", out)


if __name__ == "__main__":
    unittest.main()
