#!/usr/bin/env python3
"""Fails on every include or link that goes against the program's layer order.

The order is the README's Layout table: each row's folder may include its own
files and those of the folders in the rows below it, never a row above. A
folder nested in another row's folder (shell/framework inside shell) is a
layer of its own. Prints `file:line: text` for each wrong include and exits 1
when there is any. A layer's DEPS file (the libraries it links) is held to
the same order.

Usage: check_layers.py [ROOT]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ROW = re.compile(r'^\|\s*`([a-z_/]+)/`')
SOURCES = ('.h', '.cpp')


def layer_order(root):
    """The layers from the top of the stack down, as the README lists them."""
    layers = []
    in_layout = False
    with open(os.path.join(root, 'README.md'), encoding='utf-8') as readme:
        for line in readme:
            if line.startswith('## '):
                in_layout = line.strip() == '## Layout'
                continue
            m = ROW.match(line) if in_layout else None
            if m:
                layers.append(m.group(1))
    return layers


def layer_of(path, layers):
    """The deepest layer folder that holds `path`, or None."""
    best = None
    for layer in layers:
        if path == layer or path.startswith(layer + '/'):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def check(root):
    layers = layer_order(root)
    if not layers:
        print('README.md: no Layout table with folders found')
        return 1
    # Rank 0 is the bottom of the stack.
    rank = {layer: len(layers) - 1 - i for i, layer in enumerate(layers)}
    code_layers = [l for l in layers if l not in ('resources', 'tests', 'bench', 'tools', 'installer')]
    faults = 0
    for layer in code_layers:
        top = os.path.join(root, layer)
        for folder, _, names in os.walk(top):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                own = layer_of(path, code_layers)
                if own != layer:
                    continue  # a nested layer's file is checked under that layer
                with open(os.path.join(root, path), encoding='utf-8', errors='replace') as src:
                    for number, text in enumerate(src, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        target = layer_of(m.group(1), code_layers)
                        if target is None or target == own:
                            continue
                        if rank[target] > rank[own]:
                            print(f'{path}:{number}: {text.strip()}  ({own}/ may not include {target}/)')
                            faults += 1
    faults += check_deps(root, code_layers, rank)
    if faults:
        print(f'{faults} include(s) or link(s) against the layer order of README.md')
        return 1
    return 0


def check_deps(root, code_layers, rank):
    """A layer's DEPS file may name only the libraries of lower layers."""
    library = {'vx_' + layer.replace('/', '_'): layer for layer in code_layers}
    faults = 0
    for layer in code_layers:
        deps = os.path.join(root, layer, 'DEPS')
        if not os.path.exists(deps):
            continue
        with open(deps, encoding='utf-8') as listed:
            for number, text in enumerate(listed, 1):
                name = text.strip()
                target = library.get(name)
                if target and target != layer and rank[target] > rank[layer]:
                    print(f'{layer}/DEPS:{number}: {name}  ({layer}/ may not link {target}/)')
                    faults += 1
    return faults


def self_test():
    """The check fails on a small tree with a wrong include and a wrong link."""
    import tempfile
    with tempfile.TemporaryDirectory() as root:
        def write(path, text):
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        write('README.md', '## Layout\n\n| folder | what |\n|---|---|\n| `top/` | t |\n| `top/base/` | b |\n'
              '| `low/` | l |\n\n## Next\n')
        write('top/a.cpp', '#include "top/base/b.h"\n#include "low/c.h"\n')
        write('top/base/b.h', '#include "low/c.h"\n')
        write('low/c.h', '#pragma once\n')
        if check(root) != 0:
            return 'a tree in order was refused'
        write('top/base/b.cpp', '#include "top/a.h"\n')
        if check(root) != 1:
            return 'an include of a higher layer was let through'
        os.remove(os.path.join(root, 'top/base/b.cpp'))
        write('low/DEPS', 'vx_top_base\n')
        if check(root) != 1:
            return 'a link to a higher layer was let through'
    return None


if __name__ == '__main__':
    if sys.argv[1:] == ['--self-test']:
        fault = self_test()
        print(fault or 'the check catches wrong includes and links')
        sys.exit(1 if fault else 0)
    sys.exit(check(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
