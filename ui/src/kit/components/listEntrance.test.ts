import { describe, expect, it } from 'vitest';
import { LAST_ENTRANCE_START, listEntrance, listExit } from './listEntrance';

const delayOf = (index: number, step: number) => listEntrance(index, step).delay as number;
const durationOf = (index: number, step: number) => listEntrance(index, step).duration as number;

describe('list entrance', () => {
  it.each([
    // [index, step, delay]: the first items keep their stagger, the later ones wait no longer
    [0, 0.05, 0],
    [1, 0.05, 0.05],
    [4, 0.05, 0.2],
    [5, 0.05, 0.25],
    [99, 0.05, LAST_ENTRANCE_START],
    [3, 0.03, 0.09],
    [99, 0.03, LAST_ENTRANCE_START],
    [-1, 0.05, 0],
  ])('item %i at %f s apart starts after %f s', (index, step, delay) => {
    expect(delayOf(index, step)).toBeCloseTo(delay, 10);
  });

  it.each([100, 1000])('a page of %i rows is in place within half a second', (rows) => {
    for (const step of [0.03, 0.05]) expect(delayOf(rows - 1, step) + durationOf(rows - 1, step)).toBeLessThanOrEqual(0.5);
  });

  it('leaves without waiting for its place in the list', () => {
    expect(listExit.transition).not.toHaveProperty('delay');
  });
});
