// The app's window as a user sees it: find by visible text, placeholder and role, type,
// press, read toasts, and take screenshots that must show something.
import { appendFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { By, Key, until } from 'selenium-webdriver';
import { colourSpread, decodePng } from './png.js';
import { waitFor } from './wait.js';

export const TIMEOUT = 20000;

export function xpathLiteral(text) {
  if (!text.includes('"')) return `"${text}"`;
  if (!text.includes("'")) return `'${text}'`;
  return `concat("${text.split('"').join('", \'"\', "')}")`;
}

// Writes down every toast the page shows from now on, and forgets those before: a press that
// should toast is checked against what came after it. Set up again after a page load.
const WATCH_TOASTS = `if (!window.__toastsSeen) {
    window.__toastsSeen = [];
    const note = (node) => {
      if (node.nodeType !== 1) return;
      const toasts = node.matches('[role="status"]') ? [node] : node.querySelectorAll('[role="status"]');
      for (const toast of toasts) window.__toastsSeen.push(toast.textContent.replace(/\\s+/g, ' ').trim());
    };
    new MutationObserver((records) => records.forEach((record) => record.addedNodes.forEach(note)))
      .observe(document.documentElement, { childList: true, subtree: true });
  }
  window.__toastsSeen.length = 0;`;

// The toast holding the text that is on the page now, else whether one came and went since
// the last press (it is then taken off the list). One look, so that nothing falls between.
const FIND_TOAST = `const [text] = arguments;
  const shown = [...document.querySelectorAll('[role="status"]')]
    .find((toast) => toast.textContent.replace(/\\s+/g, ' ').trim().includes(text));
  if (shown) return shown;
  const seen = window.__toastsSeen ?? [];
  const at = seen.findIndex((seenText) => seenText.includes(text));
  if (at >= 0) seen.splice(at, 1);
  return at >= 0;`;

// What a press at the in-view centre of the element given would reach instead of it (as the
// driver works that centre out: from the first box of the element, or of the list an option
// is in, within the window), described by its tag, id, classes, role and the start of its
// text; null when the element itself (or something inside it) would get the press.
const COVER = `const element = arguments[0].closest('select') ?? arguments[0];
  const box = element.getClientRects()[0];
  if (!box) return null;
  const left = Math.max(box.left, 0), right = Math.min(box.right, innerWidth);
  const top = Math.max(box.top, 0), bottom = Math.min(box.bottom, innerHeight);
  if (left >= right || top >= bottom) return null;
  const hit = document.elementFromPoint((left + right) / 2, (top + bottom) / 2);
  if (!hit || hit === element || element.contains(hit)) return null;
  const name = (node) => {
    const classes = typeof node.className === 'string' ? node.className.trim().split(/\\s+/).filter(Boolean).slice(0, 4) : [];
    const role = node.getAttribute('role');
    return node.tagName.toLowerCase() + (node.id ? '#' + node.id : '') + classes.map((c) => '.' + c).join('') +
      (role ? '[role=' + role + ']' : '');
  };
  const chain = [];
  for (let node = hit; node && node !== document.body && chain.length < 4; node = node.parentElement) chain.push(name(node));
  const text = (hit.textContent ?? '').replace(/\\s+/g, ' ').trim().slice(0, 80);
  return chain.join(' < ') + (text ? ' "' + text + '"' : '');`;

export class Window {
  constructor(driver, group) {
    this.driver = driver;
    this.group = group;
  }

  // Runs a script in the page and gives its value back.
  run(script, ...args) {
    return this.driver.executeScript(script, ...args);
  }

  // The first element the locator finds, once it is shown. It is looked up afresh on every
  // try, since the interface may draw it anew meanwhile. A user scrolls to what lies outside
  // the window, and the visibility check counts that hidden, so it is scrolled into view.
  async visible(locator, what, timeout = TIMEOUT) {
    let found = false;
    try {
      return await waitFor(
        async () => {
          const [element] = await this.driver.findElements(locator);
          if (!element) return false;
          found = true;
          await this.run('arguments[0].scrollIntoView({block: "nearest", inline: "nearest"});', element);
          return (await element.isDisplayed()) && element;
        },
        { timeout, what },
      );
    } catch (error) {
      await this.evidence(`no ${what}`);
      throw new Error(found ? `${what} is not visible` : `no ${what}`, { cause: error });
    }
  }

  // Waits for a condition of the page; a timeout leaves the evidence behind.
  async until(condition, what, timeout = TIMEOUT) {
    try {
      return await this.driver.wait(condition, timeout, `timed out waiting for ${what}`);
    } catch (error) {
      await this.evidence(what);
      throw error;
    }
  }

  // What the window showed when a wait failed: a screenshot and the page's markup.
  async evidence(why) {
    this.group.failures = (this.group.failures ?? 0) + 1;
    const base = join(this.group.out, `failure-${this.group.failures}`);
    try {
      writeFileSync(`${base}.png`, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
      writeFileSync(`${base}.html`, `<!-- ${why} -->\n${await this.driver.getPageSource()}`);
    } catch {
      // the window may be gone; the error itself says enough then
    }
  }

  // Clicks `element` (named `what` in a failure). A click that lands on something lying over
  // it fails naming that something, and leaves the screenshot and the markup behind.
  async click(element, what) {
    try {
      await element.click();
    } catch (error) {
      if (error.name !== 'ElementClickInterceptedError') throw error;
      const cover = await this.run(COVER, element).catch(() => null);
      const why = `the press on ${what} went to ${cover ?? 'something that has gone since'}`;
      await this.evidence(why);
      throw new Error(why, { cause: error });
    }
  }

  // The innermost visible element whose own text holds `text`.
  text(text, timeout = TIMEOUT) {
    return this.visible(By.xpath(`//*[text()[contains(., ${xpathLiteral(text)})]]`), `text "${text}"`, timeout);
  }

  field(placeholder, timeout = TIMEOUT) {
    return this.visible(By.css(`input[placeholder="${placeholder}"]`), `field "${placeholder}"`, timeout);
  }

  button(label, timeout = TIMEOUT) {
    const literal = xpathLiteral(label);
    return this.visible(
      By.xpath(`//button[normalize-space(.)=${literal} or @title=${literal} or @aria-label=${literal}]`),
      `button "${label}"`,
      timeout,
    );
  }

  async press(label) {
    for (let attempt = 1; ; attempt += 1) {
      const element = await this.button(label);
      try {
        await this.until(until.elementIsEnabled(element), `button "${label}" to be enabled`);
        await this.scrollTo(element);
        await this.run(WATCH_TOASTS);
        await this.click(element, `button "${label}"`);
        return;
      } catch (error) {
        // Drawn anew between the look-up and the press: look it up again.
        if (error.name !== 'StaleElementReferenceError' || attempt === 3) throw error;
      }
    }
  }

  // Presses a button whose effect shows at once, and waits for that effect. Under a heavy
  // load the virtual display has been seen to drop a click; a press without any effect is
  // repeated (and written to the group's log) rather than failing the flow.
  async pressFor(label, effect, what) {
    for (let attempt = 1; ; attempt += 1) {
      await this.press(label);
      try {
        return await this.driver.wait(effect, 5000);
      } catch (error) {
        if (attempt === 3) {
          await this.evidence(what);
          throw new Error(`pressing "${label}" did not lead to ${what}`);
        }
        appendFileSync(this.group.log, `\n(e2e: pressing "${label}" had no effect; pressed again)\n`);
      }
    }
  }

  // Picks the option shown as `option` in a select, as a user does.
  async choose(select, option) {
    await this.scrollTo(select);
    await this.click(await select.findElement(By.xpath(`./option[normalize-space(.)=${xpathLiteral(option)}]`)), `option "${option}"`);
  }

  // The select that offers `first` among its options (its prompt, mostly).
  selectOffering(first, scope = null) {
    const path = `//select[option[normalize-space(.)=${xpathLiteral(first)}]]`;
    if (scope) return scope.findElement(By.xpath(`.${path}`));
    return this.visible(By.xpath(path), `choice "${first}"`);
  }

  async scrollTo(element) {
    await this.run('arguments[0].scrollIntoView({block: "center", inline: "center"});', element);
  }

  // Empties a field the way a user does (select all, delete), then types.
  async type(placeholder, value) {
    const element = await this.field(placeholder);
    await this.fill(element, value);
    return element;
  }

  async fill(element, value) {
    await this.scrollTo(element);
    await this.click(element, `the field for "${value}"`);
    await element.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    if (value !== '') await element.sendKeys(value);
    await this.until(async () => (await element.getAttribute('value')) === String(value), `"${value}" in the field`);
  }

  // A number field that turns an empty value into a default at once: the typing replaces
  // the selected text instead of clearing it first.
  async fillNumber(element, value) {
    await this.scrollTo(element);
    await this.click(element, `the field for ${value}`);
    await element.sendKeys(Key.chord(Key.CONTROL, 'a'));
    await element.sendKeys(String(value));
    await this.until(async () => (await element.getAttribute('value')) === String(value), `the number ${value} in the field`);
  }

  // Pastes `text` over what a field holds, as a user does: copied with Control+C from a text
  // box of its own (gone at once), then Control+V in the field, through the engine's clipboard.
  async paste(element, text) {
    const ctrl = (key) => this.driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
    await this.run(
      `const box = document.createElement('textarea');
       box.value = arguments[0];
       document.body.append(box);
       box.select();
       window.__pasteSource = box;`,
      text,
    );
    await ctrl('c');
    await this.run('window.__pasteSource.remove(); delete window.__pasteSource;');
    await this.scrollTo(element);
    await this.click(element, `the field for the pasted "${text}"`);
    await ctrl('a');
    await ctrl('v');
  }

  // Waits for a toast holding `text` (react-hot-toast gives each a role of "status").
  // The toast shown, or true when it came and went since the last press before any look found
  // it on the page (a three-second toast has been missed so under a heavy load).
  async toast(text, timeout = TIMEOUT) {
    const what = `toast "${text}"`;
    try {
      return await waitFor(
        async () => {
          const found = await this.run(FIND_TOAST, text);
          // One still on the page is waited for until it shows; the list speaks for one gone.
          if (found === true || found === false) return found;
          return (await found.isDisplayed()) && found;
        },
        { timeout, what },
      );
    } catch (error) {
      await this.evidence(`no ${what}`);
      throw new Error(`${what} is not visible`, { cause: error });
    }
  }

  // Waits until no toast is left on the screen, so that the next toast read is a new one.
  // (Toasts take no pointer, so none is held on the screen by where the pointer rests.)
  async toastsGone(timeout = TIMEOUT) {
    await waitFor(async () => (await this.driver.findElements(By.css('[role="status"]'))).length === 0, {
      timeout,
      what: 'the toasts to go',
    });
  }

  async gone(locator, what, timeout = TIMEOUT) {
    await waitFor(
      async () => {
        const found = await this.driver.findElements(locator);
        for (const element of found) {
          try {
            if (await element.isDisplayed()) return false;
          } catch {
            // detached meanwhile: gone
          }
        }
        return true;
      },
      { timeout, what: `${what} to go` },
    );
  }

  async textGone(text, timeout = TIMEOUT) {
    await this.gone(By.xpath(`//*[text()[contains(., ${xpathLiteral(text)})]]`), `text "${text}"`, timeout);
  }

  // Waits until `element` and its ancestors are fully opaque and it stands still, so that a
  // fade or slide-in has ended.
  async settled(element) {
    let last = '';
    await waitFor(
      async () => {
        const now = await this.run(
          `let e = arguments[0]; let opacity = 1;
           for (let n = e; n && n.nodeType === 1; n = n.parentElement) opacity *= Number(getComputedStyle(n).opacity);
           const r = e.getBoundingClientRect();
           // Endless decorations aside, no animation may still be running.
           const running = document.getAnimations().filter((a) => a.playState === 'running' &&
             a.effect?.getComputedTiming().endTime !== Infinity).length;
           return opacity + ':' + running + ':' + [r.x, r.y, r.width, r.height].map(Math.round).join(',');`,
          element,
        );
        const still = now === last && now.startsWith('1:0:');
        last = now;
        return still;
      },
      { what: 'the screen to settle' },
    );
  }

  async frames(count = 2) {
    await this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1]; let left = arguments[0];
       const step = () => (--left <= 0 ? done() : requestAnimationFrame(step));
       requestAnimationFrame(step);`,
      count,
    );
  }

  // Saves a screenshot under the build tree, after the screen has settled and two frames
  // have been drawn; a blank or one-colour picture fails the test.
  async screenshot(name, settleOn, { top = true } = {}) {
    if (top) {
      // The screen from its top, whichever element scrolls it.
      await this.run(`window.scrollTo(0, 0);
        for (const e of document.querySelectorAll('*')) if (e.scrollTop) e.scrollTop = 0;
        document.activeElement?.blur?.();`);
    }
    if (settleOn) await this.settled(settleOn);
    await this.frames(2);
    const png = Buffer.from(await this.driver.takeScreenshot(), 'base64');
    const path = join(this.group.out, `${String(this.group.shots = (this.group.shots ?? 0) + 1).padStart(2, '0')}-${name}.png`);
    writeFileSync(path, png);
    const spread = colourSpread(decodePng(png));
    if (spread.colours < 24 || spread.dominant > 0.97) {
      throw new Error(`screenshot ${path} looks blank (${spread.colours} colours, ${Math.round(spread.dominant * 100)}% one colour)`);
    }
    return path;
  }

  async rootClasses() {
    return this.run('return document.documentElement.className;');
  }

  // The page's footer: it fades in last, so a screen has settled once it has.
  footer() {
    return this.visible(By.css('footer'), 'footer');
  }

  // The text of the page's footer (the product name and the version).
  async footerText() {
    const footer = await this.footer();
    await waitFor(async () => (await footer.getText()).trim() !== '', { what: 'the footer text' });
    return (await footer.getText()).replace(/\s+/g, ' ').trim();
  }
}
