// The company font: the catalogue offered on the settings page and the step that applies a choice.

export interface FontOption {
  name: string;
  file: string;
  displayName: string;
}

const weights: [string, string][] = [
  ['200', 'UltraLight'],
  ['300', 'Light'],
  ['400', 'Normal'],
  ['500', 'Medium'],
  ['700', 'Bold'],
  ['900', 'Black'],
];

const webFiles: [string, string][] = [
  ['IRANSansWeb', 'IRANSansWeb (Regular)'],
  ['IRANSansWeb_Light', 'IRANSansWeb Light'],
  ['IRANSansWeb_Medium', 'IRANSansWeb Medium'],
  ['IRANSansWeb_Bold', 'IRANSansWeb Bold'],
  ['IRANSansWeb_Black', 'IRANSansWeb Black'],
  ['IRANSansWeb_UltraLight', 'IRANSansWeb UltraLight'],
];

export function getAvailableFonts(): FontOption[] {
  return [
    { name: 'system', file: '', displayName: 'سیستم پیشفرض' },
    { name: 'Arial', file: '', displayName: 'Arial' },
    { name: 'Times New Roman', file: '', displayName: 'Times New Roman' },
    { name: 'Courier New', file: '', displayName: 'Courier New' },
    { name: 'IRANSans', file: '/fonts/index.css', displayName: 'IRANSans (پیشفرض)' },
    ...weights.map(([w, label]) => ({ name: 'IRANSans', file: `/fonts/${w}.css`, displayName: `IRANSans (${label} - ${w})` })),
    ...weights.map(([w, label]) => ({
      name: 'IRANSans',
      file: `/fonts/${w}-pn.css`,
      displayName: `IRANSans (${label} - ${w}) با اعداد فارسی`,
    })),
    ...webFiles.map(([stem, label]) => ({ name: stem, file: `/fonts/files/${stem}.woff2`, displayName: label })),
    ...webFiles.map(([stem, label]) => ({
      name: `${stem}_FaNum`,
      file: `/fonts/files/${stem}_FaNum.woff2`,
      displayName: stem === 'IRANSansWeb' ? 'IRANSansWeb (با اعداد فارسی)' : `${label} (با اعداد فارسی)`,
    })),
  ];
}

/** The value a catalogue entry stores in the company settings' font field. */
export function fontSettingOf(option: FontOption): string {
  if (option.name === 'system') return '';
  return option.file || option.name;
}

/** The family name given to a font file loaded by its path (IRANSansWeb_Light_FaNum.woff2 → IRANSansWebLight). */
export function fontFamilyFromPath(path: string): string {
  const last = path.split('/').pop() ?? '';
  return last
    .replace(/\.(woff2|woff|ttf|otf|eot)$/i, '')
    .replace(/_FaNum$/, '')
    .replace(/^IRANSansWeb_?/, 'IRANSansWeb');
}

const isSystem = (setting: string | null | undefined) => !setting || setting === 'system';

export function loadFontStylesheet(path: string, family: string): Promise<string> {
  const existing = Array.from(document.querySelectorAll('link')).some((link) => link.getAttribute('href') === path);
  if (existing) return Promise.resolve(family);
  return new Promise((resolve) => {
    const link = document.createElement('link');
    link.rel = 'stylesheet';
    link.href = path;
    link.onload = () => setTimeout(() => resolve(family), 100);
    link.onerror = () => {
      console.error(`Failed to load font CSS: ${path}`);
      resolve(family);
    };
    document.head.appendChild(link);
  });
}

async function tryFace(family: string, url: string): Promise<boolean> {
  try {
    const face = new FontFace(family, `url("${url}")`);
    await face.load();
    document.fonts.add(face);
    return true;
  } catch {
    return false;
  }
}

const unquoted = (family: string) => family.replace(/^(["'])(.*)\1$/, '$2');

// Latin and Dari letters of different widths, drawn large enough that one face's metrics
// never round to another's.
const SAMPLE = 'mmmmmmmmmmlli WQ@#0123 سلام کتابداری';
const FALLBACKS = ['serif', 'sans-serif'];

/** Whether the system has a face of `family`: a sample drawn in it measures other than in a fallback. */
function installed(family: string): boolean {
  const context = document.createElement('canvas').getContext('2d');
  if (!context) return false;
  const width = (font: string) => {
    context.font = font;
    return context.measureText(SAMPLE).width;
  };
  // Two fallbacks, so that a family that is itself one of them is still found.
  return FALLBACKS.some((fallback) => width(`72px "${family}", ${fallback}`) !== width(`72px ${fallback}`));
}

/**
 * Whether the web view can draw `family` now: a face of it is loaded in the document or
 * installed. The font set's check() alone answers true for a family it has no face of at
 * all (nothing needs loading for it), so it only rules out faces still loading.
 */
function hasFace(family: string): boolean {
  try {
    if (!document.fonts.check(`1em "${family}"`)) return false;
    for (const face of document.fonts) if (face.status === 'loaded' && unquoted(face.family) === family) return true;
    return installed(family);
  } catch {
    return false;
  }
}

export async function loadFont(setting: string | null | undefined): Promise<string | null> {
  if (isSystem(setting)) return null;
  const font = setting as string;
  const entry = getAvailableFonts().find((option) => option.name === font || option.file === font);
  if (entry && entry.file.endsWith('.css')) return loadFontStylesheet(entry.file, entry.name);
  if (hasFace(font)) return font;
  if (font.includes('/') && !font.endsWith('.css')) {
    const family = fontFamilyFromPath(font);
    try {
      const face = new FontFace(family, `url("${font}")`);
      await face.load();
      document.fonts.add(face);
      return family;
    } catch (err) {
      console.error(`Error loading font from path ${font}:`, err);
    }
  }
  const extensions = ['.woff2', '.woff', '.ttf', '.otf'];
  for (const folder of ['/fonts/', '/fonts/files/']) {
    for (const ext of extensions) {
      if (await tryFace(font, `${folder}${font}${ext}`)) return font;
    }
  }
  return font;
}

export async function applyFont(setting: string | null | undefined): Promise<void> {
  const root = document.documentElement;
  if (isSystem(setting)) {
    root.style.removeProperty('font-family');
    return;
  }
  const family = await loadFont(setting);
  if (family) root.style.fontFamily = `"${family}", sans-serif, KorvelSymbols`;
}
