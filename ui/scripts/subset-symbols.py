"""Cuts the symbols the screens draw out of Debian's fonts into small faces of the family
"KorvelSymbols" and writes their style sheet, so that a machine without those fonts still draws
every symbol. Arguments: the output folder, then one argument holding the characters.

Each character comes from the first source that has it: DejaVu Sans (fonts-dejavu-core) for the
text symbols, in its regular and bold weights, and Symbola (fonts-symbola) for the pictures that
DejaVu lacks. The faces are renamed: a modified DejaVu may not carry its name, and a printed
document then names the face it really used.
"""
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

DEJAVU = '/usr/share/fonts/truetype/dejavu'
SOURCES = [
    # stem, package, {weight: file}; a source with one file serves every weight
    ('Text', 'fonts-dejavu-core', {'400': f'{DEJAVU}/DejaVuSans.ttf', '700': f'{DEJAVU}/DejaVuSans-Bold.ttf'}),
    ('Pictures', 'fonts-symbola', {'100 900': '/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf'}),
]
FAMILY = 'KorvelSymbols'


def cut(source, chars, target, style):
    options = subset.Options()
    options.hinting = False
    options.name_IDs = ['*']
    # Lone symbols need no shaping, kerning or hinting: only their outlines and metrics.
    options.layout_features = []
    options.drop_tables += ['DSIG', 'FFTM', 'kern']
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    postscript = f'{FAMILY}-{style}'
    names = font['name']
    names.names = [n for n in names.names if n.nameID not in (1, 2, 3, 4, 6, 16, 17)]
    for name_id, text in ((1, FAMILY), (2, 'Regular'), (3, postscript), (4, f'{FAMILY} {style}'), (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
    # The same characters give the same bytes, and an unchanged file is left as it is, so that the
    # build does not see new inputs every time.
    font.recalcTimestamp = False
    buffer = io.BytesIO()
    subset.save_font(font, buffer, options)
    put(target, buffer.getvalue())


def put(path, data):
    if os.path.exists(path):
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    with open(path, 'wb') as f:
        f.write(data)


def main():
    out, chars = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.join(out, 'symbols'), exist_ok=True)
    left = sorted(set(chars), key=ord)
    rules = []
    for stem, package, files in SOURCES:
        missing = [f for f in files.values() if not os.path.exists(f)]
        if missing:
            sys.exit(f'subset-symbols: {missing[0]} is missing: install {package} (scripts/setup.sh does)')
        cmaps = {weight: TTFont(f).getBestCmap() for weight, f in files.items()}
        taken = [c for c in left if all(ord(c) in cmap for cmap in cmaps.values())]
        left = [c for c in left if c not in taken]
        if not taken:
            continue
        ranges = ', '.join(f'U+{ord(c):X}' for c in taken)
        for weight, source in files.items():
            style = stem if len(files) == 1 else f'{stem}{weight}'
            name = f'{style}.ttf'
            cut(source, taken, os.path.join(out, 'symbols', name), style)
            rules.append(
                f'@font-face {{\n  font-family: {FAMILY};\n  font-style: normal;\n  font-weight: {weight};\n'
                f"  src: url('./symbols/{name}') format('truetype');\n  unicode-range: {ranges};\n}}\n"
            )
    if left:
        sys.exit('subset-symbols: no font has ' + ' '.join(f'U+{ord(c):04X}' for c in left))
    put(os.path.join(out, 'symbols.css'), ''.join(rules).encode('utf-8'))


main()
