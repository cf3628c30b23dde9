// The company an invoice is issued by.
import { useEffect, useState } from 'react';
import { getCompanySettings } from '../../commands/company';
import type { CompanySettings } from '../../commands/types';

/** The company settings given, or read once when none were given. */
export function useInvoiceCompany(given: CompanySettings | null): CompanySettings | null {
  const [own, setOwn] = useState<CompanySettings | null>(null);
  useEffect(() => {
    if (given) return;
    let current = true;
    getCompanySettings()
      .then((settings) => current && setOwn(settings))
      .catch((error) => console.error('Failed to load company settings for invoice:', error));
    return () => {
      current = false;
    };
  }, [given]);
  return given ?? own;
}
