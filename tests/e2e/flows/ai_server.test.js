// The local AI server beside the window: with its port taken the app runs on without it;
// otherwise its built-in page, opened in a browser whose AI service SDK (a fake one here)
// has left credentials in local storage, hands them to the app, which answers them back.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import net from 'node:net';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { Builder, By } from 'selenium-webdriver';
import { FIRST_START, waitForLogin } from '../lib/flows.js';
import { openGroup } from '../lib/harness.js';
import { freePort, portAccepts, startLogged, stopTree } from '../lib/processes.js';
import { waitFor } from '../lib/wait.js';

const AI_PORT = 5021;
const PAGE = `http://127.0.0.1:${AI_PORT}/ai.html`;
const MINI_BROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const credentials = { app_id: 'e2e-app-id', auth_token: 'e2e-secret-token' };

// The SDK as the page sees it: it has signed the user in and keeps the two keys.
const FAKE_SDK = `
localStorage.setItem('puter.app.id', ${JSON.stringify(credentials.app_id)});
localStorage.setItem('puter.auth.token', ${JSON.stringify(credentials.auth_token)});
window.puter = {
  ai: { chat: async () => 'life is a fake answer' },
  print: (text) => { const p = document.createElement('p'); p.id = 'printed'; p.textContent = text; document.body.append(p); },
};
`;

function serveFakeSdk() {
  const server = createServer((request, response) => {
    response.writeHead(request.url.startsWith('/v2/') ? 200 : 404, { 'Content-Type': 'text/javascript' });
    response.end(request.url.startsWith('/v2/') ? FAKE_SDK : '');
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Holds the port the way another program would; whoever connects is hung up on.
function holdPort(port) {
  const server = net.createServer((socket) => socket.destroy());
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

function appLog(group) {
  return readFileSync(group.log, 'utf8');
}

// A plain browser session in MiniBrowser under the group's display and user.
async function openBrowser(group) {
  const port = await freePort();
  const log = join(group.out, 'browser.log');
  const driverProcess = startLogged('WebKitWebDriver', [`--port=${port}`], {
    env: group.environment(),
    cwd: group.cwd,
    log,
  });
  const server = `http://127.0.0.1:${port}`;
  await waitFor(async () => (await fetch(`${server}/status`).catch(() => null))?.ok, {
    timeout: 15000,
    what: 'WebKitWebDriver to answer',
  });
  const driver = await new Builder()
    .usingServer(server)
    .withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: MINI_BROWSER, args: ['--automation'] },
    })
    .build();
  return {
    driver,
    close: async () => {
      await driver.quit().catch(() => undefined);
      await stopTree(driverProcess);
    },
  };
}

describe('AI server', () => {
  let group;
  let sdk;
  let browser;

  before(async () => {
    group = await openGroup('ai_server');
    sdk = await serveFakeSdk();
  });
  after(async () => {
    await browser?.close();
    sdk?.close();
    await group?.close();
  });

  test('with its port taken the app still starts and says why the server is missing', async () => {
    const holder = await holdPort(AI_PORT);
    try {
      const app = await group.launch();
      await waitForLogin(app, FIRST_START);
      await waitFor(() => appLog(group).includes('The server will not be available at'), {
        timeout: 10000,
        what: 'the AI server to give up',
      });
      const log = appLog(group);
      assert.match(log, /❌ Failed to bind to 127\.0\.0\.1:5021: Address already in use\n {3}This might be because:\n/);
      assert.match(log, /❌ Failed to start AI server: Address already in use\n/);
      assert.equal(await app.run('return 1 + 1;'), 2);
    } finally {
      await group.quit();
      await new Promise((resolve) => holder.close(resolve));
    }
  });

  test('the built-in page hands the credentials over and the server answers them', async () => {
    const sdkUrl = `http://127.0.0.1:${sdk.address().port}/v2/`;
    const app = await group.launch({ env: { KORVEL_AI_SDK_URL: sdkUrl } });
    await waitForLogin(app, FIRST_START);
    await waitFor(() => portAccepts(AI_PORT), { timeout: 10000, what: 'the AI server to listen' });
    assert.match(appLog(group), /🚀 AI server started at http:\/\/127\.0\.0\.1:5021\/ai\.html/);
    assert.equal(await app.run('return window.__KORVEL_AI_SDK_URL__;'), sdkUrl);

    browser = await openBrowser(group);
    await browser.driver.get(PAGE);
    const status = await browser.driver.findElement(By.id('status-text'));
    await browser.driver.wait(
      async () => (await status.getText()) === 'Credentials stored successfully!',
      20000,
      'the page to store the credentials',
    );
    assert.equal(await browser.driver.findElement(By.id('app-id')).getText(), credentials.app_id);
    assert.doesNotMatch(await browser.driver.findElement(By.id('app-token')).getText(), /e2e-secret-token/);
    assert.equal(await browser.driver.findElement(By.id('printed')).getText(), 'life is a fake answer');
    // Two animation frames, so that the screenshot shows the page as it now stands.
    await browser.driver.executeAsyncScript(
      'const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done()));',
    );
    writeFileSync(join(group.out, 'ai-page.png'), Buffer.from(await browser.driver.takeScreenshot(), 'base64'));

    const answer = await fetch(`http://127.0.0.1:${AI_PORT}/api/get-credentials`, {
      headers: { Origin: 'app://localhost' },
    });
    assert.equal(answer.status, 200);
    assert.equal(answer.headers.get('access-control-allow-origin'), 'app://localhost');
    assert.deepEqual(await answer.json(), credentials);
    assert.doesNotMatch(appLog(group), /e2e-secret-token/);

    // The window's own poll fetches them from the server (its origin is allowed) within 5 s.
    const stored = () => app.run("return [localStorage.getItem('puter.app.id'), localStorage.getItem('puter.auth.token')];");
    await waitFor(async () => (await stored())[0] === credentials.app_id, {
      timeout: 7000,
      what: "the window's poll to store the credentials",
    });
    assert.deepEqual(await stored(), [credentials.app_id, credentials.auth_token]);
  });
});

