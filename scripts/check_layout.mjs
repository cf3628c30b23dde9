#!/usr/bin/env node
// Checks the tree's floors: a native file includes only its own room or rooms on
// lower floors, an interface file imports likewise, and no files import each other
// in a circle. Prints every offending line and exits 1 when there is one.
//
//   node scripts/check_layout.mjs [checkout]   (default: this script's checkout)
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), '..'));

// Highest first. A path belongs to the first prefix it starts with; rooms on one
// floor may use each other as long as no circle forms.
const nativeFloors = [
  ['src/main.cpp'],
  ['src/shell/'],
  ['src/app.'],
  ['src/commands/'],
  ['src/accounts/', 'src/trade/', 'src/staff/', 'src/printing/', 'src/server/', 'src/db_commands/'],
  ['src/startup/'],
  ['src/users/', 'src/backup/'],
  ['src/store/'],
  ['src/records/'],
  ['src/db/'],
  ['src/json/', 'src/util/'],
];
const interfaceFloors = [
  ['ui/src/main.tsx', 'ui/src/app/'],
  // Every other folder of ui/src is a room of screens.
  ['ui/src/'],
  ['ui/src/kit/'],
  ['ui/src/commands/'],
];

function filesUnder(folder, pattern) {
  const found = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (pattern.test(name)) found.push(relative(root, path));
    }
  };
  if (existsSync(join(root, folder))) walk(join(root, folder));
  return found;
}

// Floor number (0 = lowest) and room of a path, or null when no floor names it.
function placeOf(path, floors) {
  // Interface floors list the generic 'ui/src/' after the top floor, so look for
  // the longest matching prefix rather than the first.
  let best = null;
  floors.forEach((prefixes, index) => {
    for (const prefix of prefixes) {
      if (path.startsWith(prefix) && (!best || prefix.length > best.prefix.length))
        best = { floor: floors.length - 1 - index, prefix };
    }
  });
  if (!best) return null;
  // A room is the folder a prefix names, sub-folders included; the catch-all
  // 'ui/src/' holds one room per folder.
  const rest = path.slice(best.prefix.length);
  const room = best.prefix === 'ui/src/' && rest.includes('/') ? best.prefix + rest.split('/')[0] : best.prefix;
  return { floor: best.floor, room: room.replace(/\/$/, '') };
}

function nativeImports(file) {
  const text = readFileSync(join(root, file), 'utf8');
  const names = [...text.matchAll(/^\s*#\s*include\s+"([^"]+)"/gm)].map((m) => m[1]);
  return names
    .map((name) => [join('src', name), join(dirname(file), name)].find((p) => existsSync(join(root, p))))
    .filter(Boolean);
}

const scriptEndings = ['', '.ts', '.tsx', '.js', '.mjs', '/index.ts', '/index.tsx'];
function interfaceImports(file) {
  const text = readFileSync(join(root, file), 'utf8');
  const pattern = /(?:import|export)\s[^'"]*?from\s*['"](\.[^'"]+)['"]|import\s*\(\s*['"](\.[^'"]+)['"]\s*\)|import\s+['"](\.[^'"]+)['"]/g;
  const found = [];
  for (const m of text.matchAll(pattern)) {
    const target = join(dirname(file), m[1] ?? m[2] ?? m[3]);
    const hit = scriptEndings.map((end) => target + end).find((p) => existsSync(join(root, p)) && statSync(join(root, p)).isFile());
    if (hit) found.push(hit);
  }
  return found;
}

function check(files, importsOf, floors) {
  const problems = [];
  const graph = new Map();
  for (const file of files) {
    const from = placeOf(file, floors);
    const targets = importsOf(file);
    graph.set(file, targets);
    for (const target of targets) {
      const to = placeOf(target, floors);
      if (from && to && to.floor > from.floor) problems.push(`up a floor: ${file} -> ${target}`);
    }
  }
  for (const circle of circlesOf(graph)) problems.push(`circle: ${circle.join(' -> ')}`);
  // Rooms too: two rooms that use each other are one room in two folders.
  const rooms = new Map();
  for (const [file, targets] of graph) {
    const from = placeOf(file, floors)?.room;
    if (!from) continue;
    if (!rooms.has(from)) rooms.set(from, []);
    for (const target of targets) {
      const to = placeOf(target, floors)?.room;
      if (to && to !== from && !rooms.get(from).includes(to)) rooms.get(from).push(to);
    }
  }
  for (const circle of circlesOf(rooms)) problems.push(`rooms in a circle: ${circle.join(' -> ')}`);
  return problems;
}

// Every strongly connected group of two or more files (or one importing itself).
function circlesOf(graph) {
  let counter = 0;
  const index = new Map(), low = new Map(), stack = [], onStack = new Set(), groups = [];
  const visit = (node) => {
    index.set(node, counter);
    low.set(node, counter++);
    stack.push(node);
    onStack.add(node);
    for (const next of graph.get(node) ?? []) {
      if (!graph.has(next)) continue;
      if (!index.has(next)) {
        visit(next);
        low.set(node, Math.min(low.get(node), low.get(next)));
      } else if (onStack.has(next)) low.set(node, Math.min(low.get(node), index.get(next)));
    }
    if (low.get(node) !== index.get(node)) return;
    const group = [];
    let member;
    do {
      member = stack.pop();
      onStack.delete(member);
      group.push(member);
    } while (member !== node);
    if (group.length > 1 || (graph.get(node) ?? []).includes(node)) groups.push([...group, group[0]]);
  };
  for (const node of graph.keys()) if (!index.has(node)) visit(node);
  return groups;
}

const problems = [
  ...check(filesUnder('src', /\.(h|cpp|in)$/), nativeImports, nativeFloors),
  ...check(filesUnder('ui/src', /\.(ts|tsx)$/), interfaceImports, interfaceFloors),
];
for (const line of problems) console.log(line);
if (problems.length) {
  console.log(`${problems.length} layout problem(s) in ${root}`);
  process.exit(1);
}
console.log(`layout holds in ${root}`);
