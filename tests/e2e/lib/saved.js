// What the app saved and printed: under --automation the app saves the page's downloads
// into KORVEL_AUTOMATION_DOWNLOAD_DIR and prints window.print() as a PDF into
// KORVEL_AUTOMATION_PRINT_DIR, without any dialog. The group points both at folders of
// its own (group.downloadsDir, group.printsDir); these read what lands there.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { decodePng } from './png.js';
import { inflateRawSync } from 'node:zlib';
import { waitFor } from './wait.js';

// A finished file: the app first claims the name with an empty file and the download
// replaces it whole when done (hidden temporary files meanwhile), so a visible file
// that is not empty is complete. A PDF is complete once it ends its last section.
function finished(folder, name) {
  if (name.startsWith('.')) return false;
  const path = join(folder, name);
  const size = statSync(path, { throwIfNoEntry: false })?.size ?? 0;
  if (size === 0) return false;
  if (!name.endsWith('.pdf')) return true;
  return readFileSync(path).subarray(-1024).includes('%%EOF');
}

export function finishedFiles(folder) {
  if (!existsSync(folder)) return [];
  return readdirSync(folder).filter((name) => finished(folder, name)).sort();
}

// Runs `action` (a press, a script) and waits for the one new finished file it makes in
// `folder`; answers its path. A file that was there before does not count.
export async function newFileDuring(folder, action, { timeout = 20000, what = 'a saved file' } = {}) {
  const before = new Set(finishedFiles(folder));
  await action();
  const name = await waitFor(() => finishedFiles(folder).find((n) => !before.has(n)), { timeout, what });
  return join(folder, name);
}

// The files of a zip archive (an XLSX workbook is one), by name.
export function readZip(path) {
  const zip = readFileSync(path);
  let end = zip.length - 22;
  while (end >= 0 && zip.readUInt32LE(end) !== 0x06054b50) end -= 1;
  if (end < 0) throw new Error(`${path} is not a zip archive`);
  const files = new Map();
  let at = zip.readUInt32LE(end + 16);
  for (let i = 0, count = zip.readUInt16LE(end + 10); i < count; i += 1) {
    const method = zip.readUInt16LE(at + 10);
    const size = zip.readUInt32LE(at + 20);
    const nameLength = zip.readUInt16LE(at + 28);
    const skip = nameLength + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
    const local = zip.readUInt32LE(at + 42);
    const name = zip.toString('utf8', at + 46, at + 46 + nameLength);
    const start = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    const stored = zip.subarray(start, start + size);
    files.set(name, method === 0 ? stored : inflateRawSync(stored));
    at += 46 + skip;
  }
  return files;
}

const unescapeXml = (text) =>
  text
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&#(\d+);/g, (_, n) => String.fromCodePoint(Number(n)))
    .replace(/&amp;/g, '&');

// The text of every <t> run inside one XML fragment (a shared or inline string).
const runs = (xml) => [...xml.matchAll(/<t(?:\s[^>]*)?>([^<]*)<\/t>/g)].map((m) => unescapeXml(m[1])).join('');

function columnIndex(ref) {
  let index = 0;
  for (const ch of ref.replace(/\d+$/, '')) index = index * 26 + (ch.charCodeAt(0) - 64);
  return index - 1;
}

// An XLSX workbook's sheets as rows of cell values, by sheet name: text as text, numbers
// as numbers, empty cells as ''. Enough to check what an export wrote.
export function readXlsx(path) {
  const files = readZip(path);
  const text = (name) => files.get(name)?.toString('utf8') ?? '';
  const shared = [...text('xl/sharedStrings.xml').matchAll(/<si>([\s\S]*?)<\/si>/g)].map((m) => runs(m[1]));
  const targets = new Map(
    [...text('xl/_rels/workbook.xml.rels').matchAll(/<Relationship\b[^>]*>/g)].map((m) => [
      /Id="([^"]+)"/.exec(m[0])[1],
      /Target="([^"]+)"/.exec(m[0])[1].replace(/^\/?(xl\/)?/, 'xl/'),
    ]),
  );
  const sheets = {};
  for (const [tag] of text('xl/workbook.xml').matchAll(/<sheet\b[^>]*>/g)) {
    const name = unescapeXml(/name="([^"]*)"/.exec(tag)[1]);
    const target = targets.get(/r:id="([^"]+)"/.exec(tag)[1]);
    const rows = [];
    for (const [, rowXml] of text(target).matchAll(/<row\b[^>]*>([\s\S]*?)<\/row>/g)) {
      const row = [];
      for (const [, attributes, body = ''] of rowXml.matchAll(/<c\b([^>]*?)(?:\/>|>([\s\S]*?)<\/c>)/g)) {
        const ref = /r="([A-Z]+\d+)"/.exec(attributes)?.[1];
        const type = /t="([^"]+)"/.exec(attributes)?.[1];
        const raw = /<v>([^<]*)<\/v>/.exec(body)?.[1];
        let value = '';
        if (type === 's') value = shared[Number(raw)];
        else if (type === 'inlineStr') value = runs(body);
        else if (type === 'str' || type === 'e') value = unescapeXml(raw ?? '');
        else if (type === 'b') value = raw === '1';
        else if (raw !== undefined) value = Number(raw);
        const index = ref ? columnIndex(ref) : row.length;
        while (row.length < index) row.push('');
        row[index] = value;
      }
      rows.push(row);
    }
    sheets[name] = rows;
  }
  return sheets;
}

// A printed PDF's text, page by page in reading order (poppler's pdftotext).
export function pdfText(path) {
  return execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', path, '-'], { encoding: 'utf8' });
}

export const pdfPages = (path) => pdfInfo(path).pages;

// The share of a printed PDF's first page that is plain grey (a screen background printed
// along), drawn by poppler's pdftoppm at a low resolution; text and white paper do not count.
export function pdfGreyShare(path) {
  const root = `${path}-page`;
  execFileSync('pdftoppm', ['-png', '-r', '30', '-f', '1', '-l', '1', '-singlefile', path, root]);
  const { width, height, channels, pixels } = decodePng(readFileSync(`${root}.png`));
  let grey = 0;
  for (let i = 0; i < width * height; i += 1) {
    const [r, g, b] = pixels.subarray(i * channels, i * channels + 3);
    if (Math.max(r, g, b) - Math.min(r, g, b) < 10 && r > 120 && r < 235) grey += 1;
  }
  return grey / (width * height);
}

// A PDF's page count and its first page's size as poppler's pdfinfo names it ("… (A4)").
export function pdfInfo(path) {
  const info = execFileSync('pdfinfo', [path], { encoding: 'utf8' });
  return { pages: Number(/^Pages:\s+(\d+)/m.exec(info)?.[1] ?? 0), pageSize: /^Page size:\s+(.*)$/m.exec(info)?.[1] ?? '' };
}

// The fonts a PDF uses, as poppler's pdffonts lists them: the name without its subset tag
// ("AAAAAA+"), the type ("CID TrueType", "Type 3", …), whether it is embedded and whether it
// is tagged as a subset. The columns stand where the dashes under the heading stand.
export function pdfFonts(path) {
  const [, rule, ...rows] = execFileSync('pdffonts', [path], { encoding: 'utf8' }).split('\n');
  const columns = [...rule.matchAll(/-+/g)].map((m) => [m.index, m.index + m[0].length]);
  return rows
    .filter((line) => line.trim() !== '')
    .map((line) => {
      const [name, type, , emb, sub] = columns.map(([from, to]) => line.slice(from, to).trim());
      return { name: name.replace(/^[A-Z]{6}\+/, ''), type, embedded: emb === 'yes', subset: sub === 'yes' };
    });
}

// The pictures a PDF embeds, as poppler's pdfimages lists them: their page and pixel size.
export function pdfImages(path) {
  const list = execFileSync('pdfimages', ['-list', path], { encoding: 'utf8' });
  return list
    .split('\n')
    .slice(2)
    .filter((line) => line.trim() !== '')
    .map((line) => {
      const [page, , , width, height] = line.trim().split(/\s+/);
      return { page: Number(page), width: Number(width), height: Number(height) };
    });
}
