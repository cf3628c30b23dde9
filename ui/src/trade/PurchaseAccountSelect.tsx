// The account a purchase payment is drawn from: the active accounts of the chosen currency.
import type { Account, Currency } from '../commands/money';

/** Active accounts held in the currency of that name. */
export function accountsInCurrency(accounts: Account[], currencies: Currency[], currencyName: string): Account[] {
  const currency = currencies.find((c) => c.name === currencyName);
  if (!currency) return [];
  return accounts.filter((a) => a.is_active && a.currency_id === currency.id);
}

const accountLabel = (a: Account) => (a.account_code ? `${a.name} (${a.account_code})` : a.name);

interface PurchaseAccountSelectProps {
  accounts: Account[];
  currencies: Currency[];
  currency: string;
  value: string;
  placeholder: string;
  /** Shown as the only choice when the currency has no account; none when not given. */
  noneText?: string;
  className: string;
  onChange: (accountId: string) => void;
}

export default function PurchaseAccountSelect({ accounts, currencies, currency, value, placeholder, noneText, className, onChange }: PurchaseAccountSelectProps) {
  const choices = accountsInCurrency(accounts, currencies, currency);
  return (
    <select value={value} disabled={!currency} className={`${className} disabled:opacity-50`} onChange={(e) => onChange(e.target.value)}>
      {currency && choices.length === 0 && noneText ? (
        <option value="">{noneText}</option>
      ) : (
        <option value="">{placeholder}</option>
      )}
      {choices.map((a) => (
        <option key={a.id} value={a.id}>
          {accountLabel(a)}
        </option>
      ))}
    </select>
  );
}
