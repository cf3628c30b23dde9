// The employee and month choices of the salary and deduction dialogs.
import type { Employee } from '../commands/staff';
import { persianMonthNames } from '../kit/dates';
import { Field, inputClass } from '../kit/formParts';

/** Each employee by name, with the position in parentheses when there is one; the value is the id. */
export function EmployeeSelect({ employees, value, onChange }: { employees: Employee[]; value: string; onChange: (id: string) => void }) {
  return (
    <Field label="کارمند" required>
      <select required value={value} className={inputClass} onChange={(e) => onChange(e.target.value)}>
        <option value="">کارمند را انتخاب کنید</option>
        {employees.map((e) => (
          <option key={e.id} value={e.id}>
            {e.position ? `${e.full_name} (${e.position})` : e.full_name}
          </option>
        ))}
      </select>
    </Field>
  );
}

/** The twelve month names in calendar order; the value is the name. */
export function MonthSelect({ value, firstEntry, onChange }: { value: string; firstEntry: string; onChange: (month: string) => void }) {
  return (
    <Field label="ماه" required>
      <select required value={value} className={inputClass} onChange={(e) => onChange(e.target.value)}>
        <option value="">{firstEntry}</option>
        {persianMonthNames.map((m) => (
          <option key={m}>{m}</option>
        ))}
      </select>
    </Field>
  );
}
