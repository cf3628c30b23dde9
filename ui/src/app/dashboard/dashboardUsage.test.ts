// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { DASHBOARD_USAGE_KEY, getDashboardUsage, orderByUsage, recordDashboardUsage } from './dashboardUsage';

const items = ['product', 'purchase', 'sales', 'stock', 'users', 'report'].map((page) => ({ page }));
const order = () => orderByUsage(items, getDashboardUsage()).map((item) => item.page);

beforeEach(() => localStorage.clear());

describe('dashboard usage', () => {
  it('puts the most used cards first and keeps the table order between equal counts', () => {
    localStorage.setItem(DASHBOARD_USAGE_KEY, JSON.stringify({ report: 2, sales: 2, users: 1 }));
    expect(order()).toEqual(['sales', 'report', 'users', 'product', 'purchase', 'stock']);
  });

  it.each([
    ['text that is not JSON', '{sales: 3'],
    ['a number', '42'],
    ['null', 'null'],
    ['a text', '"sales"'],
    ['true', 'true'],
    ['a list', '[5, 6]'],
  ])('treats %s as no data, and the next click stores a fresh map', (_, stored) => {
    localStorage.setItem(DASHBOARD_USAGE_KEY, stored);
    expect(getDashboardUsage()).toEqual({});
    expect(order()).toEqual(items.map((item) => item.page));
    recordDashboardUsage('stock');
    expect(JSON.parse(localStorage.getItem(DASHBOARD_USAGE_KEY)!)).toEqual({ stock: 1 });
  });

  it('adds one to the count of the clicked page and keeps the others', () => {
    recordDashboardUsage('users');
    recordDashboardUsage('sales');
    recordDashboardUsage('users');
    expect(getDashboardUsage()).toEqual({ users: 2, sales: 1 });
    expect(order().slice(0, 2)).toEqual(['users', 'sales']);
  });

  it('reads nothing and still opens the card when local storage refuses', () => {
    const storage = Object.getPrototypeOf(localStorage);
    const { getItem, setItem } = storage;
    storage.getItem = () => {
      throw new Error('denied');
    };
    storage.setItem = () => {
      throw new Error('full');
    };
    try {
      expect(getDashboardUsage()).toEqual({});
      expect(() => recordDashboardUsage('sales')).not.toThrow();
    } finally {
      Object.assign(storage, { getItem, setItem });
    }
  });

  it('counts a damaged entry inside a good map as zero', () => {
    localStorage.setItem(DASHBOARD_USAGE_KEY, JSON.stringify({ sales: 'many', stock: 1 }));
    expect(order()[0]).toBe('stock');
    recordDashboardUsage('sales');
    expect(getDashboardUsage().sales).toBe(1);
  });
});
