// The page table: which screen each page id shows while a user is signed in.
// Screens that do not exist yet show the dashboard, as does an unknown id or a detail page without its selection.
import type { ReactNode } from 'react';
import Dashboard from './pages/Dashboard';
import type { PageContext } from './rootTypes';

type Screen = (ctx: PageContext) => ReactNode | null;

const screens: Record<string, Screen> = {};

export function renderPage(ctx: PageContext): ReactNode {
  const screen = screens[ctx.currentPage];
  return (screen && screen(ctx)) || <Dashboard {...ctx.dashboard} />;
}
