// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyFont } from './fonts';

const tried: string[] = [];
// The font files the page can load, and the families the system has installed.
const files = new Set<string>();
const systemFamilies = new Set<string>();

// The web view's font set as WebKit keeps it: check() answers true for a family it has no
// face of at all, since nothing needs loading for it; the faces added are iterable.
function fontSet() {
  const faces: { family: string; status: string }[] = [];
  return Object.assign(faces, { check: () => true, add: vi.fn((face: { family: string; status: string }) => faces.push(face)) });
}

// A canvas whose sample widths tell an installed family from the fallback, as a real one does.
function measuringCanvas() {
  const context = {
    font: '',
    measureText() {
      const named = [...systemFamilies].some((family) => this.font.includes(`"${family}"`));
      return { width: (this.font.endsWith('sans-serif') ? 410 : 395) + (named ? 17 : 0) };
    },
  };
  return vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(context as never);
}

beforeEach(() => {
  vi.useFakeTimers();
  tried.length = 0;
  files.clear();
  systemFamilies.clear();
  document.head.innerHTML = '';
  document.documentElement.removeAttribute('style');
  // Every attempt is recorded; only the files in `files` load.
  vi.stubGlobal(
    'FontFace',
    class {
      status = 'unloaded';
      readonly url: string;
      constructor(
        readonly family: string,
        source: string,
      ) {
        this.url = source.replace(/^url\("(.*)"\)$/, '$1');
        tried.push(this.url);
      }
      load() {
        if (!files.has(this.url)) return Promise.reject(new Error('not found'));
        this.status = 'loaded';
        return Promise.resolve(this);
      }
    },
  );
  Object.defineProperty(document, 'fonts', { configurable: true, value: fontSet() });
  measuringCanvas();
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
    expect(rootFont()).toBe('"IRANSans", sans-serif, KorvelSymbols');
    await applyFont(setting);
    expect(links()).toEqual([sheet]);
  });

  it('sets the family even when the stylesheet fails, logging one error', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const applied = applyFont('/fonts/900.css');
    document.head.querySelector('link')!.dispatchEvent(new Event('error'));
    await applied;
    expect(rootFont()).toBe('"IRANSans", sans-serif, KorvelSymbols');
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
    expect(rootFont()).toBe('"CustomFace", sans-serif, KorvelSymbols');
  });

  it('uses a family the system has installed without loading anything', async () => {
    systemFamilies.add('Times New Roman');
    await applyFont('Times New Roman');
    expect(tried).toEqual([]);
    expect(rootFont()).toBe('"Times New Roman", sans-serif, KorvelSymbols');
  });

  it.each([
    ['/fonts/files/IRANSansWeb.woff2', 'IRANSansWeb'],
    ['/fonts/files/IRANSansWeb_Light.woff2', 'IRANSansWebLight'],
    ['/fonts/files/IRANSansWeb_Bold_FaNum.woff2', 'IRANSansWebBold'],
  ])('loads the font file %s as a face of its own, %s', async (setting, family) => {
    files.add(setting);
    await applyFont(setting);
    expect(tried).toEqual([setting]);
    expect([...document.fonts].map((face) => [face.family, face.status])).toEqual([[family, 'loaded']]);
    expect(rootFont()).toBe(`"${family}", sans-serif, KorvelSymbols`);
  });

  it('uses a family whose face the document has loaded without loading it again', async () => {
    files.add('/fonts/files/IRANSansWeb.woff2');
    await applyFont('/fonts/files/IRANSansWeb.woff2');
    await applyFont('IRANSansWeb');
    expect(tried).toEqual(['/fonts/files/IRANSansWeb.woff2']);
    expect(rootFont()).toBe('"IRANSansWeb", sans-serif, KorvelSymbols');
  });

  it('goes on to the font folders when a font file does not load, logging it', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await applyFont('/x/Face.ttf');
    expect(error).toHaveBeenCalledWith('Error loading font from path /x/Face.ttf:', expect.any(Error));
    expect(tried).toHaveLength(9);
    expect(tried.slice(0, 2)).toEqual(['/x/Face.ttf', '/fonts//x/Face.ttf.woff2']);
    expect(rootFont()).toBe('"/x/Face.ttf", sans-serif, KorvelSymbols');
  });
});
