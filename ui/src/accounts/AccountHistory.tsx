// The accounts page's side panel: the chosen account's per-currency balances and its transactions.
import type { Account, AccountCurrencyBalance, AccountTransaction, Currency } from '../commands/money';
import { formatPersianDate } from '../kit/dates';
import { balanceCurrencyName, formatMoney } from './accountForm';

interface AccountHistoryProps {
  account: Account | null;
  transactions: AccountTransaction[];
  balances: AccountCurrencyBalance[];
  currencies: Currency[];
}

export const balanceColour = (value: number) => (value >= 0 ? 'text-green-600 dark:text-green-400' : 'text-red-600 dark:text-red-400');

export default function AccountHistory({ account, transactions, balances, currencies }: AccountHistoryProps) {
  return (
    <section className="rounded-3xl bg-white p-6 shadow-lg dark:bg-gray-800">
      <h2 className="mb-4 text-xl font-bold text-gray-900 dark:text-white">
        {account ? `تاریخچه تراکنشها - ${account.name}` : 'تاریخچه تراکنشها'}
      </h2>
      {!account ? (
        <p className="py-12 text-center text-gray-500 dark:text-gray-400">یک حساب را انتخاب کنید</p>
      ) : (
        <>
          {balances.length > 0 && (
            <div className="mb-4 rounded-2xl bg-purple-50 p-4 dark:bg-purple-900/20">
              <p className="mb-2 text-sm font-semibold text-gray-700 dark:text-gray-300">موجودیها بر اساس ارز:</p>
              {balances.map((b) => (
                <div key={b.id} data-balance={balanceCurrencyName(currencies, b.currency_id)} className="flex justify-between text-sm">
                  <span className="text-gray-600 dark:text-gray-300">{balanceCurrencyName(currencies, b.currency_id)}</span>
                  <span dir="ltr" className={`font-bold ${balanceColour(b.balance)}`}>
                    {formatMoney(b.balance)}
                  </span>
                </div>
              ))}
            </div>
          )}
          {transactions.length === 0 ? (
            <p className="py-8 text-center text-gray-500 dark:text-gray-400">هیچ تراکنشی ثبت نشده است</p>
          ) : (
            <div className="max-h-[32rem] space-y-3 overflow-y-auto">
              {transactions.map((tx) => {
                const deposit = tx.transaction_type === 'deposit';
                return (
                  <div key={tx.id} data-transaction={tx.id} className="rounded-2xl border border-gray-100 p-4 dark:border-gray-700">
                    <div className="mb-2 flex items-center justify-between gap-2">
                      <div className="flex gap-2">
                        <span
                          className={`rounded-full px-3 py-1 text-xs font-semibold ${
                            deposit ? 'bg-green-100 text-green-700 dark:bg-green-900/40 dark:text-green-300' : 'bg-red-100 text-red-700 dark:bg-red-900/40 dark:text-red-300'
                          }`}
                        >
                          {deposit ? 'واریز' : 'برداشت'}
                        </span>
                        {tx.is_full && (
                          <span className="rounded-full bg-amber-100 px-3 py-1 text-xs font-semibold text-amber-700 dark:bg-amber-900/40 dark:text-amber-300">کامل</span>
                        )}
                      </div>
                      <span dir="ltr" className={`font-bold ${deposit ? 'text-green-600 dark:text-green-400' : 'text-red-600 dark:text-red-400'}`}>
                        {deposit ? '+' : '-'}
                        {formatMoney(tx.total)}
                      </span>
                    </div>
                    <p className="text-sm text-gray-600 dark:text-gray-300">
                      مقدار: {formatMoney(tx.amount)} {tx.currency}
                    </p>
                    <p className="text-sm text-gray-600 dark:text-gray-300">نرخ: {tx.rate}</p>
                    <p className="text-sm text-gray-600 dark:text-gray-300">تاریخ: {formatPersianDate(tx.transaction_date)}</p>
                    {tx.notes && <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">{tx.notes}</p>}
                  </div>
                );
              })}
            </div>
          )}
        </>
      )}
    </section>
  );
}
