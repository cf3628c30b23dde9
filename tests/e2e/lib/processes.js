// Child processes of the suite: the virtual display, the driver, and the clean-up of
// everything they started. Only processes this suite spawned (and their descendants,
// found by parent id) are ever signalled.
import { spawn } from 'node:child_process';
import { createWriteStream, readdirSync, readFileSync } from 'node:fs';
import net from 'node:net';
import { waitFor } from './wait.js';

// A TCP port nobody listens on right now (the kernel picks it).
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export function portAccepts(port) {
  return new Promise((resolve) => {
    const socket = net.connect({ host: '127.0.0.1', port });
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });
}

// Can this process bind the port itself? (Nobody holds it, whatever the address.)
export function portBindable(port) {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.once('error', () => resolve(false));
    server.listen(port, '127.0.0.1', () => server.close(() => resolve(true)));
  });
}

function parentOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    // The command name sits in parentheses and may hold spaces; the fields after it are plain.
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return -1;
  }
}

export function descendantsOf(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (/^\d+$/.test(entry)) parents.set(Number(entry), parentOf(entry));
  }
  const found = [];
  let frontier = [root];
  while (frontier.length > 0) {
    const next = [];
    for (const [pid, parent] of parents) {
      if (frontier.includes(parent)) {
        found.push(pid);
        next.push(pid);
      }
    }
    frontier = next;
  }
  return found;
}

// When the process began (clock ticks after boot): with the id, it names one process even
// after the id has been given to another.
export function startTime(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19];
  } catch {
    return undefined;
  }
}

export function alive(pid) {
  try {
    process.kill(pid, 0);
    // A zombie still answers the signal test; its state letter tells.
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

// Starts a long-running helper with its output kept in a log file.
export function startLogged(command, args, { env, cwd, log, extraFds = [] }) {
  const out = createWriteStream(log, { flags: 'a' });
  const child = spawn(command, args, { env, cwd, stdio: ['ignore', 'pipe', 'pipe', ...extraFds] });
  child.stdout.pipe(out);
  child.stderr.pipe(out);
  child.exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  return child;
}

// Stops a child and whatever it started: a polite TERM first, KILL for what stays.
export async function stopTree(child, { timeout = 10000 } = {}) {
  if (!child || child.pid === undefined) return;
  const tree = [...descendantsOf(child.pid), child.pid].map((pid) => [pid, startTime(pid)]);
  const living = () => tree.filter(([pid, start]) => alive(pid) && startTime(pid) === start).map(([pid]) => pid);
  const signal = (name) => {
    for (const pid of living()) {
      try {
        process.kill(pid, name);
      } catch {
        // already gone
      }
    }
  };
  signal('SIGTERM');
  try {
    await waitFor(() => living().length === 0, { timeout, what: 'the processes to end' });
  } catch {
    signal('SIGKILL');
  }
}

// A virtual X display of its own; Xvfb picks the display number and reports it on fd 3.
export async function startDisplay(log) {
  const child = startLogged(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp', '-noreset'],
    { env: process.env, log, extraFds: ['pipe'] },
  );
  const display = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk.toString();
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    child.once('exit', (code) => reject(new Error(`Xvfb ended with ${code} before it had a display (see ${log})`)));
  });
  return { display, child, stop: () => stopTree(child) };
}

// The process's command name as the kernel keeps it (cut to 15 characters).
export function commandName(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return undefined;
  }
}
