#!/usr/bin/env python3
"""Checks that every file includes only what its library declares.

The libraries and their dependencies are read from the one place each layer declares them:
engine/CMakeLists.txt (`nw_module(NAME DEPS ...)`, sources in engine/src/NAME, headers in
engine/include/nw/NAME) and game/CMakeLists.txt (`nw_game_library(NAME [DIRS ...] DEPS ...)`, sources
and headers in game/<dir>). A quoted include "nw/render/Sprite.h" belongs to the engine module render;
"actors/Actor.h" to the game library that holds game/actors. A file may include its own library and
any library its library depends on, directly or through others. Angle-bracket includes (the standard
library, SDL, Box2D) are not checked here: the build's link lines govern those.

Usage: check_includes.py [ROOT]   (ROOT: the source tree, by default two folders up from here)
Exit status 0 when every include is allowed, 1 otherwise (each offence printed as file:line).
"""
import re
import sys
from pathlib import Path

CALL = re.compile(r"^\s*(nw_module|nw_game_library)\s*\(([^)]*)\)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = {".cpp", ".h", ".hpp", ".cc"}


def parse_calls(text):
    """Yields (function, name, dirs, deps) for each declaration in a CMake file."""
    text = re.sub(r"#.*", "", text)
    for match in CALL.finditer(text):
        words = match.group(2).split()
        if not words:
            continue
        name, section = words[0], None
        dirs, deps = [], []
        for word in words[1:]:
            if word in ("DIRS", "DEPS"):
                section = word
            elif section == "DIRS":
                dirs.append(word)
            elif section == "DEPS":
                deps.append(word)
        yield match.group(1), name, dirs or [name], deps


class Libraries:
    """Every declared library, what it owns and what it may see."""

    def __init__(self, root):
        self.root = Path(root)
        self.deps = {}        # library -> declared libraries of ours
        self.owner_dirs = []  # (folder relative to root, library), longest first
        self.header_roots = []  # (include prefix, library): "nw/render/" or "actors/"
        for cmake, kind in (("engine/CMakeLists.txt", "engine"), ("game/CMakeLists.txt", "game")):
            path = self.root / cmake
            if not path.is_file():
                continue
            for function, name, dirs, deps in parse_calls(path.read_text(encoding="utf-8")):
                if function == "nw_module":
                    lib = "nw_" + name
                    self.owner_dirs += [(f"engine/src/{name}", lib), (f"engine/include/nw/{name}", lib)]
                    self.header_roots.append((f"nw/{name}/", lib))
                else:
                    lib = "nw_game_" + name
                    for d in dirs:
                        self.owner_dirs.append((f"game/{d}", lib))
                        self.header_roots.append((f"{d}/", lib))
                self.deps[lib] = [d for d in deps if d.startswith("nw_")]
        self.owner_dirs.sort(key=lambda entry: -len(entry[0]))

    def visible(self, lib):
        """The library itself and everything it depends on, without recursion."""
        seen, todo = {lib}, [lib]
        while todo:
            for dep in self.deps.get(todo.pop(), []):
                if dep not in seen:
                    seen.add(dep)
                    todo.append(dep)
        return seen

    def owner(self, relative):
        for folder, lib in self.owner_dirs:
            if relative == folder or relative.startswith(folder + "/"):
                return lib
        return None

    def library_of_include(self, include, top):
        """The library owning the header an include names, looked up where the compiler looks:
        engine files see engine/src and engine/include, game files see game/ and engine/include."""
        # An engine file naming a game header is caught too: the engine knows no game.
        search = ("engine/src", "engine/include", "game") if top == "engine" else ("game", "engine/include")
        for folder in search:
            if (self.root / folder / include).is_file():
                return self.owner(f"{folder}/{include}")
        for prefix, lib in self.header_roots:  # a header not written yet still names its library
            if include.startswith(prefix) and (top == "game" or prefix.startswith("nw/")):
                return lib
        return None


def offences(root):
    libs = Libraries(root)
    found = []
    for top in ("engine", "game"):
        base = libs.root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(libs.root).as_posix()
            lib = libs.owner(relative)
            if lib is None:
                continue  # a program's own file (game/main.cpp) may use every library
            allowed = libs.visible(lib)
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                target = libs.library_of_include(match.group(1), top)
                if target is not None and target not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    found.append(f"{relative}:{line}: {lib} includes \"{match.group(1)}\" of {target}, "
                                 f"which it does not declare")
    return found


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parents[2]
    bad = offences(root)
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} include(s) outside the declared dependencies", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
