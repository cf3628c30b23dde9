import { describe, expect, it } from 'vitest';
import { placeLayer, type AnchorBox } from './useAnchoredLayer';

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

  it('stands below the field until the layer has been measured', () => {
    expect(placeLayer(field(500), null)).toEqual({ top: 540, left: 600, width: 300 });
  });

  it('keeps its top in the window when it is taller than the window', () => {
    expect(placeLayer(field(300), { width: 320, height: 800 }).top).toBe(8);
  });
});
