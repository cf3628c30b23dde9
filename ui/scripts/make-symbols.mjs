// Gathers every symbol the screens' sources write (what is neither ASCII nor Arabic script) and
// has scripts/subset-symbols.py cut a font of just those out of Debian's fonts, under
// public/fonts/, so that the app draws them on a machine that has no font for them.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const sources = join(here, '..', 'src');
const outDir = join(here, '..', 'public', 'fonts');

// Arabic and its presentation forms come from the text fonts; marks, joiners and variation
// selectors draw nothing of their own.
const skipped = /[\p{Script_Extensions=Arabic}\p{M}\p{Cf}\p{Z}\p{Cc}]/u;

function* files(folder) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) yield* files(path);
    else if (/\.(tsx?|css)$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name)) yield path;
  }
}

const symbols = new Set();
for (const path of files(sources)) {
  for (const char of readFileSync(path, 'utf8')) {
    if (char.codePointAt(0) > 0x7f && !skipped.test(char)) symbols.add(char);
  }
}

// The Python that has fontTools: Debian's, which the machine's own python3 need not be.
const python = ['/usr/bin/python3', 'python3'].find((candidate) => {
  try {
    execFileSync(candidate, ['-c', 'import fontTools'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
});
if (!python) {
  console.error('make-symbols: no Python with fontTools: install fonttools (scripts/setup.sh does)');
  process.exit(1);
}
execFileSync(python, [join(here, 'subset-symbols.py'), outDir, [...symbols].join('')], { stdio: 'inherit' });
