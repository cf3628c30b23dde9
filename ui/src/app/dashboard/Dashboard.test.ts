// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, createElement, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { renderPage } from '../pages';
import { emptyDashboardStats } from './dashboardStats';
import type { PageContext } from '../rootTypes';
import type { User } from '../../commands/types';

let root: Root;
let host: HTMLDivElement;

const user = { id: 1, username: 'ali', email: 'a@b.c', role: 'admin', is_active: 1 } as User;

/** The page table under a root that switches page ids as the cards ask. */
function Shell() {
  const [page, setPage] = useState('dashboard');
  const noop = () => undefined;
  const ctx = {
    currentPage: page,
    currentUser: user,
    companySettings: null,
    navigateTo: setPage,
    goBack: () => setPage('dashboard'),
    selectedSupplierId: null,
    selectedCustomerId: null,
    invoiceData: null,
    dashboard: {
      dashboardStats: emptyDashboardStats,
      statsLoading: false,
      companySettings: null,
      currentUser: user,
      darkTheme: false,
      aiDialogOpen: false,
      setAiDialogOpen: noop,
      refreshStats: noop,
      // The cards open ids that have no screen, so the dashboard stays and shows the new order.
      navigateTo: (id: string) => setPage(`${id}-without-screen`),
      toggleTheme: noop,
      logout: noop,
    },
  } as unknown as PageContext;
  return renderPage(ctx);
}

const cardTitles = () => Array.from(document.querySelectorAll('main button span.font-bold')).map((el) => el.textContent);

beforeEach(() => {
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  window.webkit = { messageHandlers: { invoke: { postMessage: async () => ({ ok: '20.0.2' }) } } };
});

afterEach(async () => {
  vi.restoreAllMocks();
  await act(async () => root.unmount());
  host.remove();
});

describe('dashboard menu', () => {
  it('orders the cards afresh when a card opens a page that still shows the dashboard', async () => {
    host = document.createElement('div');
    document.body.appendChild(host);
    root = createRoot(host);
    await act(async () => {
      root.render(createElement(Shell));
      // The page table loads the dashboard on its first showing.
      await import('./Dashboard');
    });
    expect(cardTitles()[0]).toBe('مدیریت اجناس');

    const stock = Array.from(document.querySelectorAll('main button')).find((b) => b.textContent?.includes('موجودی (بر اساس دسته)'))!;
    await act(async () => (stock as HTMLButtonElement).click());

    expect(JSON.parse(localStorage.getItem('korvel_dashboard_usage')!)).toEqual({ stock: 1 });
    expect(cardTitles().slice(0, 2)).toEqual(['موجودی (بر اساس دسته)', 'مدیریت اجناس']);
  });
});
