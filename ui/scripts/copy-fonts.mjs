// Lays out the IRANSans web font from its npm package under public/fonts/: the font files under the
// stems the font catalogue names, and one style sheet per weight. Weights or digit variants that the
// package does not ship get neither files nor a style sheet.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const pkgDir = dirname(require.resolve('libj-iransans/package.json'));
const outDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'public', 'fonts');
const formats = ['eot', 'ttf', 'woff', 'woff2'];

// weight, name inside the package's file names, stem of our files
const weights = [
  [200, 'UltraLight', 'IRANSansWeb_UltraLight'],
  [300, 'Light', 'IRANSansWeb_Light'],
  [400, '', 'IRANSansWeb'],
  [500, 'Medium', 'IRANSansWeb_Medium'],
  [700, 'Bold', 'IRANSansWeb_Bold'],
  [900, 'Black', 'IRANSansWeb_Black'],
];

function styleSheet(weight, stem) {
  const f = `./files/${stem}`;
  return (
    `@font-face {\n  font-family: IRANSans;\n  font-style: normal;\n  font-weight: ${weight};\n` +
    `  src: url('${f}.eot');\n` +
    `  src: url('${f}.eot?#iefix') format('embedded-opentype'), url('${f}.woff2') format('woff2'),` +
    ` url('${f}.woff') format('woff'), url('${f}.ttf') format('truetype');\n}\n`
  );
}

// Writes only what changed, so the build does not see new inputs every time.
function put(path, bytes) {
  if (existsSync(path) && readFileSync(path).equals(Buffer.from(bytes))) return;
  writeFileSync(path, bytes);
}

mkdirSync(join(outDir, 'files'), { recursive: true });
const missing = [];
for (const [weight, name, stem] of weights) {
  const sources = formats.map((ext) => join(pkgDir, 'fonts', `IRANSans${name}.${ext}`));
  if (!sources.every(existsSync)) {
    missing.push(`${weight} (${stem})`);
    continue;
  }
  formats.forEach((ext, i) => put(join(outDir, 'files', `${stem}.${ext}`), readFileSync(sources[i])));
  put(join(outDir, `${weight}.css`), styleSheet(weight, stem));
  if (weight === 400) put(join(outDir, 'index.css'), styleSheet(weight, stem));
}
if (missing.length) console.log(`copy-fonts: the font package has no files for weight ${missing.join(', ')}; no Persian-digit variants`);
