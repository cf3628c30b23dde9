import { describe, expect, it } from 'vitest';
import { fontFamilyFromPath, fontSettingOf, getAvailableFonts } from './fonts';

describe('font family of a font file', () => {
  it.each([
    ['/fonts/files/IRANSansWeb_Light_FaNum.woff2', 'IRANSansWebLight'],
    ['/fonts/files/IRANSansWeb.woff2', 'IRANSansWeb'],
    ['/fonts/files/IRANSansWeb_FaNum.woff2', 'IRANSansWeb'],
    ['/fonts/files/IRANSansWeb_Bold.WOFF', 'IRANSansWebBold'],
    ['/x/My_Face.TTF', 'My_Face'],
    ['/x/Face.otf', 'Face'],
    ['/x/Face.eot', 'Face'],
    ['/x/Face.svg', 'Face.svg'],
  ])('%s → %s', (path, family) => {
    expect(fontFamilyFromPath(path)).toBe(family);
  });
});

describe('font catalogue', () => {
  it('offers 29 entries in order, each storing its file or name', () => {
    const fonts = getAvailableFonts();
    expect(fonts).toHaveLength(29);
    expect(fonts.map(fontSettingOf).slice(0, 6)).toEqual(['', 'Arial', 'Times New Roman', 'Courier New', '/fonts/index.css', '/fonts/200.css']);
    expect(fonts[16]).toEqual({ name: 'IRANSans', file: '/fonts/900-pn.css', displayName: 'IRANSans (Black - 900) با اعداد فارسی' });
    expect(fonts[23]).toEqual({
      name: 'IRANSansWeb_FaNum',
      file: '/fonts/files/IRANSansWeb_FaNum.woff2',
      displayName: 'IRANSansWeb (با اعداد فارسی)',
    });
    expect(fonts[28].name).toBe('IRANSansWeb_UltraLight_FaNum');
    expect(getAvailableFonts()).not.toBe(fonts);
  });
});
