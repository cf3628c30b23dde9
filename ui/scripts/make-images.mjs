// Draws the product logo (a JPEG, encoded by cjpeg) and the page icon (an SVG) at build time.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';

const outDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'public');
mkdirSync(outDir, { recursive: true });

function put(path, bytes) {
  if (existsSync(path) && readFileSync(path).equals(Buffer.from(bytes))) return;
  writeFileSync(path, bytes);
}

// A rounded violet-to-indigo tile with a white "K" made of three strokes.
const width = 1230;
const height = 1222;
const from = [124, 58, 237];
const to = [79, 70, 229];
const radius = 220;

function inRoundedTile(x, y) {
  const cx = Math.min(Math.max(x, radius), width - radius);
  const cy = Math.min(Math.max(y, radius), height - radius);
  return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2;
}

function nearSegment(x, y, [x1, y1], [x2, y2], half) {
  const dx = x2 - x1;
  const dy = y2 - y1;
  const t = Math.max(0, Math.min(1, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)));
  return (x - x1 - t * dx) ** 2 + (y - y1 - t * dy) ** 2 <= half * half;
}

const strokes = [
  [[430, 300], [430, 922]],
  [[450, 640], [800, 300]],
  [[560, 540], [820, 922]],
];

const pixels = Buffer.alloc(width * height * 3);
for (let y = 0; y < height; y++) {
  for (let x = 0; x < width; x++) {
    const i = (y * width + x) * 3;
    let rgb = [255, 255, 255];
    if (inRoundedTile(x, y) && !strokes.some(([a, b]) => nearSegment(x, y, a, b, 55))) {
      const t = (x + y) / (width + height);
      rgb = from.map((c, k) => Math.round(c + (to[k] - c) * t));
    }
    pixels[i] = rgb[0];
    pixels[i + 1] = rgb[1];
    pixels[i + 2] = rgb[2];
  }
}

const ppm = join(tmpdir(), `korvel-logo-${process.pid}.ppm`);
writeFileSync(ppm, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), pixels]));
try {
  put(join(outDir, 'logo.jpeg'), execFileSync('cjpeg', ['-quality', '90', ppm]));
} catch (err) {
  console.error(`make-images: cjpeg failed (is it installed? scripts/setup.sh installs it): ${err.message}`);
  process.exit(1);
} finally {
  rmSync(ppm, { force: true });
}

put(
  join(outDir, 'icon.svg'),
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#7c3aed"/><stop offset="1" stop-color="#4f46e5"/></linearGradient></defs>
  <rect width="64" height="64" rx="12" fill="url(#g)"/>
  <path d="M22 16v32M23 33l18-17M28 28l14 20" stroke="#fff" stroke-width="6" stroke-linecap="round" fill="none"/>
</svg>
`,
);
