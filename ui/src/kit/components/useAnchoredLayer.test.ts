import { describe, expect, it } from 'vitest';
import { placeLayer, type AnchorBox, type AnchorPosition, type ClearBox, type LayerSize } from './useAnchoredLayer';

// A field 40 px tall (300 px wide unless told) in a window 1024 × 700; the layer 320 × 430.
const field = (top: number, left = 600, width = 300): AnchorBox => ({ top, bottom: top + 40, left, width, viewWidth: 1024, viewHeight: 700 });
const layer = { width: 320, height: 430 };
// A field as wide as a dialog's, with no room for the layer at either side of it.
const wide = (top: number) => field(top, 212, 600);

describe('placeLayer', () => {
  it.each([
    ['below the field while it fits there', field(100), {}, { top: 140, left: 600 }],
    ['above the field, held by its bottom edge, when only that side has room', field(500), {}, { bottom: 200, left: 600 }],
    ['beside the field at its left when neither side has room', field(300), {}, { top: 262, left: 272 }],
    ['beside the field at its right when only that side has room', field(300, 100), {}, { top: 262, left: 408 }],
    ['beside the field, level with it, where the window lets it', field(250, 100), {}, { top: 250, left: 408 }],
    ['in its shorter look when no side has room and it has one', wide(300), { canShorten: true }, { top: 262, left: 212, shorten: true }],
    ['as low as the window lets it when nothing else fits', wide(300), {}, { top: 262, left: 212 }],
    ['inside the window at its left edge', field(100, -50), {}, { top: 140, left: 8 }],
    ['inside the window at its right edge', field(100, 900), {}, { top: 140, left: 696 }],
  ])('stands %s', (_, box, options, expected) => {
    expect(placeLayer(box, layer, options)).toEqual({ ...expected, width: box.width });
  });

  it.each([
    ['above the field when below it covers what it is to keep clear', field(450), { width: 320, height: 200 }, [{ top: 500, bottom: 540, left: 600, right: 700 }], { bottom: 250, left: 600 }],
    ['below the field, right edges aligned, when its left edge would cover it', field(100, 300, 600), layer, [{ top: 150, bottom: 200, left: 300, right: 400 }], { top: 140, left: 580 }],
    ['beside the field, moved up just enough to clear it', field(300), layer, [{ top: 640, bottom: 680, left: 200, right: 500 }], { top: 202, left: 272 }],
    ['where every place covers some, at the place covering the least', field(300), layer, [{ top: 300, bottom: 340, left: 100, right: 1000 }, { top: 650, bottom: 690, left: 100, right: 1000 }], { top: 212, left: 272 }],
  ])('stands %s', (_, box, size, keepClear, expected) => {
    expect(placeLayer(box, size, { keepClear })).toEqual({ ...expected, width: box.width });
  });

  it('stands below the field until the layer has been measured', () => {
    expect(placeLayer(field(500), null)).toEqual({ top: 540, left: 600, width: 300 });
  });

  it('keeps its top in the window when it is taller than the window', () => {
    expect(placeLayer(field(300), { width: 320, height: 800 }).top).toBe(8);
  });
});

// The date pop-up as it is measured at 1024 × 700, and where its dialog's fields and buttons stand
// there: the usual look of a month of five or six weeks, and the shorter one.
const looks = { five: { width: 300, height: 373 }, six: { width: 300, height: 413 } };
const shortLooks = { five: { width: 300, height: 285 }, six: { width: 300, height: 313 } };
const at1024 = (top: number, left: number, width: number): AnchorBox => ({ top, bottom: top + 50, left, width, viewWidth: 1024, viewHeight: 700 });
const box = (top: number, bottom: number, left: number, right: number): ClearBox => ({ top, bottom, left, right });

/** Where the pop-up settles as the field's hook places it: in its usual look, then shorter when it asks. */
function settle(anchor: AnchorBox, weeks: 'five' | 'six', keepClear: ClearBox[]): ClearBox {
  let size: LayerSize = looks[weeks];
  let placed: AnchorPosition = placeLayer(anchor, size, { canShorten: true, keepClear });
  if (placed.shorten) {
    size = shortLooks[weeks];
    placed = placeLayer(anchor, size, { keepClear });
  }
  const top = placed.top ?? anchor.viewHeight - placed.bottom! - size.height;
  return { top, bottom: top + size.height, left: placed.left, right: placed.left + size.width };
}

const overlap = (a: ClearBox, b: ClearBox) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

describe('the date pop-up of a dialog at 1024 × 700', () => {
  it.each([
    // the field, and what stands beside it: the dialog's buttons, or the page's other date field and its action
    ['the expense dialog', at1024(354, 524, 340), [box(585, 633, 168, 373)]],
    ['the deposit dialog', at1024(359, 520, 248), [box(566, 614, 256, 455)]],
    ['the reports page, "از تاریخ"', at1024(341, 516, 452), [box(313, 391, 48, 500), box(503, 551, 48, 968)]],
    ['the reports page, "تا تاریخ"', at1024(341, 48, 452), [box(313, 391, 516, 968), box(503, 551, 48, 968)]],
  ])('in %s leaves its field and the buttons beside it uncovered, in a month of five or six weeks', (_, anchor, keepClear) => {
    const fieldBox = box(anchor.top, anchor.bottom, anchor.left, anchor.left + anchor.width);
    for (const weeks of ['five', 'six'] as const) {
      const layerBox = settle(anchor, weeks, keepClear);
      expect(layerBox.top).toBeGreaterThanOrEqual(0);
      expect(layerBox.bottom).toBeLessThanOrEqual(anchor.viewHeight);
      expect([fieldBox, ...keepClear].filter((clear) => overlap(layerBox, clear))).toEqual([]);
    }
  });
});
