// The optional choice of an account to pay from or into: the active accounts, by name.
import type { Account } from '../../commands/money';

interface ActiveAccountSelectProps {
  accounts: Account[];
  value: string;
  className: string;
  onChange: (accountId: string) => void;
}

export default function ActiveAccountSelect({ accounts, value, className, onChange }: ActiveAccountSelectProps) {
  return (
    <select value={value} className={className} onChange={(e) => onChange(e.target.value)}>
      <option value="">انتخاب حساب (اختیاری)</option>
      {accounts
        .filter((a) => a.is_active)
        .map((a) => (
          <option key={a.id} value={a.id}>
            {a.name}
          </option>
        ))}
    </select>
  );
}
