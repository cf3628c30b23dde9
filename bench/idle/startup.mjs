// How a start looks to the user, read from screenshots taken as fast as the driver gives
// them: when the page first painted, when the window looks final (all but a sliver of its
// pixels as they end) and when it stands still (every pixel as it ends).
import { decodePng } from '../../tests/e2e/lib/png.js';

const STILL_FOR_MS = 2500;
const GIVE_UP_MS = 15000;
// Below this share of changed pixels a frame looks like the final one.
const LOOKS_FINAL = 0.005;

function changedShare(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  const channels = a.pixels.length / (a.width * a.height);
  let changed = 0;
  for (let p = 0; p < a.pixels.length; p += channels) {
    if (a.pixels[p] !== b.pixels[p] || a.pixels[p + 1] !== b.pixels[p + 1] || a.pixels[p + 2] !== b.pixels[p + 2]) changed += 1;
  }
  return changed / (a.width * a.height);
}

// Frames until the page has shown `ready()` and nothing changed for STILL_FOR_MS.
async function frames(app, ready) {
  const taken = [];
  const began = Date.now();
  let readySince = null;
  while (Date.now() - began < GIVE_UP_MS) {
    const asked = Date.now();
    const png = await app.driver.takeScreenshot().catch(() => null);
    if (png === null) continue;
    const at = (asked + Date.now()) / 2;
    taken.push({ at, png });
    if (readySince === null && (await ready().catch(() => false))) readySince = at;
    if (readySince === null) continue;
    const changed = taken.findLastIndex((frame) => frame.png !== png);
    const unchangedSince = taken[changed + 1].at;
    if (at - Math.max(unchangedSince, readySince) >= STILL_FOR_MS) break;
  }
  return taken;
}

// Milliseconds from `since` (the epoch time the app's process began) to the first paint,
// to the window looking final and to its standing still.
export async function startTimes(app, ready, since) {
  const shots = await frames(app, ready);
  const firstPaint = await app
    .run(`const paints = performance.getEntriesByType('paint');
          const first = paints.find((p) => p.name === 'first-contentful-paint') ?? paints[0];
          return first ? performance.timeOrigin + first.startTime : null;`)
    .catch(() => null);
  const last = shots.at(-1).png;
  const stillFrom = shots.findLastIndex((frame) => frame.png !== last) + 1;
  const end = decodePng(Buffer.from(last, 'base64'));
  let finalFrom = stillFrom;
  while (finalFrom > 0 && changedShare(decodePng(Buffer.from(shots[finalFrom - 1].png, 'base64')), end) < LOOKS_FINAL) finalFrom -= 1;
  return {
    firstPaint: firstPaint === null ? NaN : firstPaint - since,
    final: shots[finalFrom].at - since,
    still: shots[stillFrom].at - since,
    frames: shots.length,
  };
}
