import { describe, expect, it } from 'vitest';
import { isValidElement, type ReactElement } from 'react';
import { renderPage } from './pages';
import { CompanySettingsPage, Dashboard, DeductionPage, EmployeePage, ProfilePage, SalaryPage, UsersPage } from './lazyScreens';
import type { PageContext } from './rootTypes';

const goBack = () => undefined;
const navigateTo = () => undefined;
const replaceCurrentUser = () => undefined;
const companySaved = () => undefined;
const user = { id: 7, username: 'ali', email: 'a@b.c' };

function pageOf(currentPage: string, navigate: (page: string) => void = navigateTo) {
  const ctx = {
    currentPage,
    currentUser: user,
    companySettings: null,
    companySaved,
    navigateTo: navigate,
    goBack,
    replaceCurrentUser,
    selectedSupplierId: null,
    selectedCustomerId: null,
    invoiceData: null,
    dashboard: {},
  } as unknown as PageContext;
  const element = renderPage(ctx);
  expect(isValidElement(element)).toBe(true);
  return element as ReactElement<Record<string, unknown>>;
}

describe('page table', () => {
  it.each([
    ['users', UsersPage, { currentUser: user }],
    ['profile', ProfilePage, { userId: 7, onProfileUpdate: replaceCurrentUser }],
    ['company', CompanySettingsPage, { onNavigate: navigateTo, onSaved: companySaved }],
    ['deduction', DeductionPage, {}],
  ] as const)('%s shows its screen', (page, screen, props) => {
    const element = pageOf(page);
    expect(element.type).toBe(screen);
    expect(element.props).toMatchObject({ onBack: goBack, ...props });
  });

  it.each([
    ['employee', EmployeePage, 'onNavigateToSalary', 'salary'],
    ['salary', SalaryPage, 'onNavigateToDeduction', 'deduction'],
  ] as const)('%s shows its screen, whose header action opens %s', (page, screen, action, next) => {
    const opened: string[] = [];
    const element = pageOf(page, (to) => opened.push(to));
    expect(element.type).toBe(screen);
    expect(element.props.onBack).toBe(goBack);
    (element.props[action] as () => void)();
    expect(opened).toEqual([next]);
  });

  it.each(['dashboard', 'invoice', 'supplierDetail', 'customerDetail', 'nothing'])(
    '%s without a selection, or an unknown id, shows the dashboard',
    (page) => {
      expect(pageOf(page).type).toBe(Dashboard);
    },
  );
});
