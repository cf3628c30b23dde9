// Synthesises the two interface sounds (a mouse click and a notification chime) and encodes them
// as MP3 with lame, so no recorded media is kept in the tree.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const rate = 48000;
const outDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'assets', 'sounds');

function wav(samples) {
  const channels = 2;
  const data = Buffer.alloc(samples.length * channels * 2);
  samples.forEach((s, i) => {
    const v = Math.max(-1, Math.min(1, s)) * 32767;
    data.writeInt16LE(Math.round(v), i * 4);
    data.writeInt16LE(Math.round(v), i * 4 + 2);
  });
  const head = Buffer.alloc(44);
  head.write('RIFF', 0);
  head.writeUInt32LE(36 + data.length, 4);
  head.write('WAVEfmt ', 8);
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);
  head.writeUInt16LE(channels, 22);
  head.writeUInt32LE(rate, 24);
  head.writeUInt32LE(rate * channels * 2, 28);
  head.writeUInt16LE(channels * 2, 32);
  head.writeUInt16LE(16, 34);
  head.write('data', 36);
  head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]);
}

function render(seconds, fn) {
  return Array.from({ length: Math.round(seconds * rate) }, (_, i) => fn(i / rate));
}

// A short, dry tick: a falling 2.4 kHz burst of a few milliseconds with a touch of noise.
let seed = 7;
const noise = () => ((seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff) * 2 - 1;
const click = render(1.0, (t) =>
  t < 0.03 ? Math.exp(-t * 260) * (0.7 * Math.sin(2 * Math.PI * 2400 * t) + 0.3 * noise()) : 0,
);

// Two soft bell tones, the second a fifth above the first.
const bell = (t, start, freq) =>
  t < start ? 0 : Math.exp(-(t - start) * 5) * (Math.sin(2 * Math.PI * freq * (t - start)) + 0.3 * Math.sin(4 * Math.PI * freq * (t - start)));
const chime = render(1.0, (t) => 0.35 * (bell(t, 0, 880) + bell(t, 0.12, 1320)));

mkdirSync(outDir, { recursive: true });
for (const [name, samples] of [
  ['computer-mouse-click', click],
  ['new-notification', chime],
]) {
  const wavPath = join(outDir, `${name}.wav`);
  const fresh = join(outDir, `${name}.new.mp3`);
  const target = join(outDir, `${name}.mp3`);
  writeFileSync(wavPath, wav(samples));
  try {
    execFileSync('lame', ['--quiet', '-b', '256', '-m', 'j', '--resample', '48', wavPath, fresh]);
    // Leave an unchanged file alone so the build does not see a new input every time.
    if (existsSync(target) && readFileSync(target).equals(readFileSync(fresh))) rmSync(fresh);
    else renameSync(fresh, target);
  } catch (err) {
    console.error(`make-sounds: lame failed (is it installed? scripts/setup.sh installs it): ${err.message}`);
    process.exit(1);
  } finally {
    rmSync(wavPath, { force: true });
  }
}
