// One test group: a fresh user (temporary HOME and XDG_DATA_HOME), a current folder
// without `.env`, a virtual display, and the real `korvel` started through WebKitWebDriver.
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Builder } from 'selenium-webdriver';
import { newFileDuring } from './saved.js';
import { Window } from './window.js';
import { alive, descendantsOf, freePort, portAccepts, portBindable, startDisplay, startLogged, startTime, stopTree } from './processes.js';
import { waitFor } from './wait.js';

const here = dirname(fileURLToPath(import.meta.url));

// The app's own server always listens here.
export const APP_DB_PORT = 3306;

function appPath() {
  const path = process.env.KORVEL_APP;
  if (!path) throw new Error('KORVEL_APP is not set: run the suite through ctest, or set it to the built korvel');
  if (!existsSync(path)) throw new Error(`KORVEL_APP points at ${path}, which does not exist`);
  return path;
}

function outputRoot() {
  return process.env.KORVEL_E2E_OUT ?? join(here, '..', 'out');
}

export class Group {
  constructor(name) {
    this.name = name;
    this.root = mkdtempSync(join(tmpdir(), `korvel-e2e-${name}-`));
    this.home = join(this.root, 'home');
    this.dataHome = join(this.home, '.local', 'share');
    this.dataFolder = join(this.dataHome, 'tessaro-app');
    this.cwd = join(this.root, 'work');
    this.runtimeDir = join(this.root, 'run');
    this.tmpDir = join(this.root, 'tmp');
    // Where the app saves downloads and printed PDFs under --automation (lib/saved.js).
    this.downloadsDir = join(this.root, 'downloads');
    this.printsDir = join(this.root, 'prints');
    this.out = join(outputRoot(), name);
    rmSync(this.out, { recursive: true, force: true });
    for (const folder of [this.home, this.dataHome, this.cwd, this.out, this.tmpDir, this.downloadsDir, this.printsDir])
      mkdirSync(folder, { recursive: true });
    mkdirSync(this.runtimeDir, { recursive: true, mode: 0o700 });
    this.log = join(this.out, 'app.log');
    writeFileSync(this.log, '');
    this.display = null;
    this.app = null;
    this.starts = 0;
  }

  async open() {
    this.display = await startDisplay(join(this.out, 'xvfb.log'));
    return this;
  }

  // The settings file of the app's data folder, as a first start would leave it to the user.
  writeDataEnv(text) {
    mkdirSync(this.dataFolder, { recursive: true });
    writeFileSync(join(this.dataFolder, '.env'), text);
  }

  environment(extra = {}) {
    // A clean environment: nothing of the caller's database settings may leak in.
    const env = {
      PATH: process.env.PATH ?? '/usr/local/bin:/usr/bin:/bin',
      HOME: this.home,
      XDG_DATA_HOME: this.dataHome,
      XDG_CACHE_HOME: join(this.home, '.cache'),
      XDG_CONFIG_HOME: join(this.home, '.config'),
      XDG_RUNTIME_DIR: this.runtimeDir,
      // A starting MariaDB clears the temporary files in its temporary folder; on the shared
      // /tmp that has broken the first start's set-up of the server while other tests ran.
      TMPDIR: this.tmpDir,
      DISPLAY: this.display.display,
      LANG: 'C.UTF-8',
      NO_AT_BRIDGE: '1',
      GTK_A11Y: 'none',
      KORVEL_AUTOMATION_DOWNLOAD_DIR: this.downloadsDir,
      KORVEL_AUTOMATION_PRINT_DIR: this.printsDir,
      ...extra,
    };
    for (const [key, value] of Object.entries(env)) if (value === undefined) delete env[key];
    return env;
  }

  // Runs `action` (a press that saves a file) and answers the path of the file it saved.
  downloadDuring(action, { timeout, what = 'a downloaded file' } = {}) {
    return newFileDuring(this.downloadsDir, action, { timeout, what });
  }

  // Runs `action` (a press that prints) and answers the path of the PDF it printed.
  printDuring(action, { timeout, what = 'a printed PDF' } = {}) {
    return newFileDuring(this.printsDir, action, { timeout, what });
  }

  // Starts the app; `portFree` false skips the check that nobody holds the app's port.
  // `attached` starts the app itself, with WebKit's inspector server on a free port, and a
  // driver that attaches to it instead of spawning it: the driver deletes a session whose
  // page crashed, and an attached app outlives that, so `reconnect` opens a new session on it.
  async launch({ env = {}, portFree = true, attached = false } = {}) {
    if (this.app) throw new Error('the app is already running in this group');
    if (portFree) {
      await waitFor(() => portBindable(APP_DB_PORT), {
        timeout: 60000,
        what: `port ${APP_DB_PORT} to be free (another program holds it; the app's own server needs it)`,
      });
    }
    this.starts += 1;
    writeFileSync(this.log, `\n==== start ${this.starts}\n`, { flag: 'a' });
    const spawned = { binary: appPath(), args: ['--automation'] };
    let appProcess = null;
    let target = [];
    if (attached) {
      const inspector = await freePort();
      appProcess = startLogged(spawned.binary, spawned.args, {
        env: this.environment({ ...env, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspector}` }),
        cwd: this.cwd,
        log: this.log,
      });
      await waitFor(
        () => {
          if (appProcess.exitCode !== null) throw new Error(`the app ended (see ${this.log})`);
          return portAccepts(inspector);
        },
        { timeout: 30000, what: "the app's inspector server" },
      );
      target = [`--target=127.0.0.1:${inspector}`];
    }
    const port = await freePort();
    const driverProcess = startLogged('WebKitWebDriver', [`--port=${port}`, ...target], {
      env: this.environment(env),
      cwd: this.cwd,
      log: this.log,
    });
    const server = `http://127.0.0.1:${port}`;
    const capabilities = attached
      ? { browserName: 'korvel' }
      : { browserName: 'korvel', 'webkitgtk:browserOptions': spawned };
    const openSession = () => new Builder().usingServer(server).withCapabilities(capabilities).build();
    let driver;
    try {
      await waitFor(
        async () => {
          if (driverProcess.exitCode !== null) throw new Error(`WebKitWebDriver ended (see ${this.log})`);
          const answer = await fetch(`${server}/status`);
          return answer.ok;
        },
        { timeout: 15000, what: 'WebKitWebDriver to answer' },
      );
      driver = await openSession();
    } catch (error) {
      await stopTree(driverProcess);
      await stopTree(appProcess);
      throw new Error(`no session with the app: ${error.message} (see ${this.log})`);
    }
    const app = new Window(driver, this);
    app.driverProcess = driverProcess;
    app.appProcess = appProcess;
    // The driver keeps a crashed session until it is next spoken to, and refuses a second one
    // till then: the old one is ended first.
    app.reconnect = async () => {
      await app.driver.quit().catch(() => {});
      app.driver = await waitFor(openSession, { timeout: 30000, what: 'a new session with the running app' });
      return app;
    };
    app.processes = new Map();
    app.remember = () => {
      const root = appProcess ?? driverProcess;
      for (const pid of [...(appProcess ? [appProcess.pid] : []), ...descendantsOf(root.pid)])
        app.processes.set(pid, startTime(pid));
    };
    app.remember();
    this.app = app;
    return app;
  }

  // Ends the session the way a user closes the window, and checks that the app and its
  // database server are gone; whatever stays is stopped and reported.
  async quit() {
    const app = this.app;
    if (!app) return { clean: true };
    this.app = null;
    // Only the very processes seen of the app: an id given since to another is left alone.
    const left = () =>
      [...app.processes].filter(([pid, start]) => alive(pid) && startTime(pid) === start).map(([pid]) => pid);
    let clean = false;
    try {
      app.remember();
      try {
        // A driver attached to a running app leaves it running on quit; its window is closed.
        if (app.appProcess) await app.driver.close();
        await app.driver.quit();
      } catch (error) {
        writeFileSync(this.log, `\n(quit failed: ${error.message})\n`, { flag: 'a' });
      }
      clean = await waitFor(() => left().length === 0, { timeout: 15000, what: 'the app and its server to end' }).catch(
        () => false,
      );
    } finally {
      for (const pid of left()) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch {
          // already gone
        }
      }
      await stopTree(app.driverProcess);
      // An ended child's id may be another's by now: only a living one is stopped.
      if (app.appProcess?.exitCode === null && app.appProcess.signalCode === null) await stopTree(app.appProcess);
    }
    return { clean };
  }

  // Ends the group; the app and its server must not outlive the window.
  async close() {
    let ended = { clean: false };
    try {
      ended = await this.quit();
    } finally {
      if (this.display) await this.display.stop();
    }
    if (!process.env.KORVEL_E2E_KEEP) rmSync(this.root, { recursive: true, force: true });
    if (!ended.clean) throw new Error(`the app or its database server stayed after the window closed (see ${this.log})`);
  }
}

export async function openGroup(name) {
  return new Group(name).open();
}
