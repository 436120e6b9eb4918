#!/usr/bin/env python3
"""The framework's layers, as its CMakeLists.txt lists them (LVR_LAYERS, bottom
up: core, data, controls, signing, the report engine, the report designer, the
report form, the registration of the classes):

- every file of the library is in one layer, the files of a unit in the same;
- no unit includes one of a layer above it, and no units include each other in
  a circle;
- no layer calls one above it: a function declared in one layer's file (the
  declaration a source writes for itself, or a header's) and defined only in a
  higher layer's is a call up that no include shows;
- the installed headers (LVR_PUBLIC_HEADERS) stand on their own: each includes
  only installed headers, none is the designer's (the library's own parts),
  and no header goes out but those listed.

A unit is a header and its source (and a private header, Name_p.h)."""
import glob
import os
import re
import sys

INCLUDE = re.compile(r'#include [<"](?:lvr/)?((?:\w+/)+\w+?)(_p)?\.h[>"]')
# Parts of the library a screen package never includes.
INTERNAL = {"LVR_REPORT_DESIGNER"}
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "static_assert", "decltype", "alignof",
            "catch", "using", "typedef", "friend", "operator", "new", "delete", "throw"}


def cmake_lists(text):
    text = re.sub(r"#[^\n]*", "", text)
    return {name: body.split() for name, body in re.findall(r"\bset\((\w+)\s+([^)]*)\)", text)}


def strip_code(text):
    """The text without comments, literals' contents and preprocessor lines."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == "R" and text.startswith('R"', i):
            delim = text[i + 2:text.find("(", i)]
            j = text.find(")" + delim + '"', i)
            i = n if j < 0 else j + len(delim) + 2
            out.append('""')
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            while True:
                j = text.find("\n", i)
                if j < 0 or text[j - 1] != "\\":
                    break
                i = j + 1
            i = n if j < 0 else j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def function_name(head):
    """The name of the function a statement's head declares or defines, if any."""
    m = re.search(r"([A-Za-z_~]\w*(?:\s*::\s*[A-Za-z_~]\w*)*)\s*\(", head)
    if not m:
        return None
    before = head[:m.start()].strip()
    name = re.sub(r"\s", "", m.group(1))
    if not before or "=" in before or name.split("::")[-1] in KEYWORDS or before.split()[0] in KEYWORDS:
        return None
    if re.match(r"(template\b.*)?\b(class|struct|enum|union)\b", before):
        return None
    return name


def scan(text):
    """The functions a file declares and defines at namespace scope, and the
    namespaces it opens."""
    declared, defined, namespaces = set(), [], set()
    stack, head = [], ""
    for c in strip_code(text):
        at_namespace_scope = all(kind == "namespace" for kind in stack)
        if c == "{":
            opened = re.search(r'\bnamespace\s*(\w*)\s*$|\bextern\s*""\s*$', head)
            if opened:
                namespaces.add(opened.group(1) or "")
            elif at_namespace_scope:
                name = function_name(head)
                if name and re.search(r"\)\s*(const\s*)?(noexcept\s*)?(->[^{;]*)?(:.*)?$", head, re.S):
                    defined.append(name)
            stack.append("namespace" if opened else "other")
            head = ""
        elif c == "}":
            if stack:
                stack.pop()
            head = ""
        elif c == ";":
            if at_namespace_scope:
                name = function_name(head)
                if name and "::" not in name and re.search(r"\)\s*(const\s*)?(noexcept\s*)?$", head):
                    declared.add(name)
            head = ""
        else:
            head += c
    return declared, defined, namespaces


def main(root):
    faults = []
    lists = cmake_lists(open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read())
    order = lists.get("LVR_LAYERS")
    if not order:
        print("CMakeLists.txt lists no LVR_LAYERS")
        return 1
    layer_of_file = {}
    for layer in order:
        for path in lists.get(layer, []):
            if path.endswith((".h", ".cpp")):
                layer_of_file[path] = layer
    files = sorted(os.path.relpath(f, root) for f in
                   glob.glob(os.path.join(root, "include/**/*.h"), recursive=True)
                   + glob.glob(os.path.join(root, "src/**/*.*"), recursive=True) if f.endswith((".h", ".cpp")))
    layer, deps, texts = {}, {}, {}
    for f in files:
        if f not in layer_of_file:
            faults.append(f"{f} is in no layer of CMakeLists.txt")
            continue
        unit = os.path.basename(f).split(".")[0].removesuffix("_p")
        if layer.setdefault(unit, layer_of_file[f]) != layer_of_file[f]:
            faults.append(f"{f}: its unit {unit} is in {layer[unit]}, this file in {layer_of_file[f]}")
        with open(os.path.join(root, f), encoding="utf-8") as text:
            texts[f] = text.read()
        for path, _ in INCLUDE.findall(texts[f]):
            name = path.split("/")[-1]
            if name != unit:
                deps.setdefault(unit, set()).add(name)
    for f in sorted(set(layer_of_file) - set(files)):
        faults.append(f"CMakeLists.txt lists {f}, which is not there")

    def rank(unit):
        return order.index(layer[unit])

    def short(unit):
        return f"{layer[unit].removeprefix('LVR_').lower()}/{unit}"

    for unit, used in sorted(deps.items()):
        for other in sorted(used):
            if other in layer and rank(other) > rank(unit):
                faults.append(f"{short(unit)} uses {short(other)}, a layer above it")

    # calls up: declared in one layer, defined only above it
    scans = {f: scan(text) for f, text in texts.items()}
    namespaces = set().union(*(s[2] for s in scans.values())) if scans else set()
    definitions = {}
    for f, (_, defined, _) in scans.items():
        for name in defined:
            *qualifier, last = name.split("::")
            if all(part in namespaces for part in qualifier):
                definitions.setdefault(last, set()).add(f)
    for f, (declared, _, _) in sorted(scans.items()):
        for name in sorted(declared):
            where = definitions.get(name, set())
            ranks = {order.index(layer_of_file[d]) for d in where}
            own = order.index(layer_of_file[f])
            if ranks and min(ranks) > own:
                above = sorted(d for d in where if order.index(layer_of_file[d]) > own)
                faults.append(f"{f} declares {name}(), defined above its layer in {', '.join(above)}")

    # the installed headers
    cmake = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
    if re.search(r"install\s*\(\s*DIRECTORY\s+include", cmake):
        faults.append("CMakeLists.txt installs the folder include whole, not its list of public headers")
        public = {f for f in files if f.startswith("include/")}
    else:
        public = set(lists.get("LVR_PUBLIC_HEADERS", []))
    for header in sorted(public):
        if header not in texts:
            faults.append(f"LVR_PUBLIC_HEADERS lists {header}, which is not there")
            continue
        if layer_of_file.get(header) in INTERNAL:
            faults.append(f"{header} is installed, but it is the library's own ({layer_of_file[header]})")
        for path, private in INCLUDE.findall(texts[header]):
            included = f"include/lvr/{path}.h"
            if private or included not in public:
                faults.append(f"{header} is installed, but includes {path}{private}.h, which is not")

    # circles, by depth-first search
    state = {}

    def visit(unit, path):
        state[unit] = "open"
        for other in sorted(deps.get(unit, ())):
            if state.get(other) == "open":
                faults.append("circle: " + " -> ".join(path[path.index(other):] + [other]))
            elif other not in state:
                visit(other, path + [other])
        state[unit] = "done"

    for unit in sorted(layer):
        if unit not in state:
            visit(unit, [unit])
    for fault in faults:
        print(fault)
    print(f"{len(layer)} units in {len(order)} layers, {len(public)} headers installed, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
