// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyFont } from './fonts';

const tried: string[] = [];

beforeEach(() => {
  vi.useFakeTimers();
  tried.length = 0;
  document.head.innerHTML = '';
  document.documentElement.removeAttribute('style');
  // No face loads: every attempt is recorded and fails.
  vi.stubGlobal(
    'FontFace',
    class {
      constructor(_family: string, source: string) {
        tried.push(source.replace(/^url\("(.*)"\)$/, '$1'));
      }
      load() {
        return Promise.reject(new Error('not found'));
      }
    },
  );
  Object.defineProperty(document, 'fonts', { configurable: true, value: { check: () => false, add: vi.fn() } });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const rootFont = () => document.documentElement.style.fontFamily;
const links = () => Array.from(document.head.querySelectorAll('link')).map((l) => l.getAttribute('href'));

describe('applyFont', () => {
  it.each(['/fonts/300.css', 'IRANSans'])('loads the stylesheet of %s once and then sets the family', async (setting) => {
    const sheet = setting === 'IRANSans' ? '/fonts/index.css' : setting;
    const applied = applyFont(setting);
    expect(links()).toEqual([sheet]);
    document.head.querySelector('link')!.dispatchEvent(new Event('load'));
    await vi.advanceTimersByTimeAsync(100);
    await applied;
    expect(rootFont()).toBe('"IRANSans", sans-serif');
    await applyFont(setting);
    expect(links()).toEqual([sheet]);
  });

  it('sets the family even when the stylesheet fails, logging one error', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const applied = applyFont('/fonts/900.css');
    document.head.querySelector('link')!.dispatchEvent(new Event('error'));
    await applied;
    expect(rootFont()).toBe('"IRANSans", sans-serif');
    expect(error).toHaveBeenCalledWith('Failed to load font CSS: /fonts/900.css');
  });

  it.each([null, undefined, '', 'system'])('clears the family for %j', async (setting) => {
    document.documentElement.style.fontFamily = 'X';
    await applyFont(setting);
    expect(rootFont()).toBe('');
  });

  it('looks for an unknown face in both font folders and still uses its name', async () => {
    await applyFont('CustomFace');
    expect(tried).toEqual([
      '/fonts/CustomFace.woff2',
      '/fonts/CustomFace.woff',
      '/fonts/CustomFace.ttf',
      '/fonts/CustomFace.otf',
      '/fonts/files/CustomFace.woff2',
      '/fonts/files/CustomFace.woff',
      '/fonts/files/CustomFace.ttf',
      '/fonts/files/CustomFace.otf',
    ]);
    expect(rootFont()).toBe('"CustomFace", sans-serif');
  });

  it('uses a family the web view already has without loading anything', async () => {
    Object.defineProperty(document, 'fonts', { configurable: true, value: { check: (d: string) => d === '1em "Times New Roman"' } });
    await applyFont('Times New Roman');
    expect(tried).toEqual([]);
    expect(rootFont()).toBe('"Times New Roman", sans-serif');
  });
});
