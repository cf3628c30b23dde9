// The database as the AI service is told about it: a fixed text, not read from the
// database, and the tables whose columns it may ask for.

const STAMPS = 'created_at, updated_at DATETIME';
const CREATED = 'created_at DATETIME';
const PEOPLE = ['id INTEGER PK', 'full_name TEXT, phone TEXT, address TEXT, email TEXT, notes TEXT', STAMPS];

const TABLES: [string, string[]][] = [
  ['users', ['id INTEGER PK', 'username TEXT, email TEXT, password_hash TEXT, full_name TEXT, phone TEXT', 'role TEXT, is_active INTEGER', STAMPS]],
  ['currencies', ['id INTEGER PK', 'name TEXT UNIQUE, base INTEGER, rate REAL', STAMPS]],
  ['suppliers', PEOPLE],
  ['customers', PEOPLE],
  ['unit_groups', ['id INTEGER PK', 'name TEXT UNIQUE', STAMPS]],
  ['units', ['id INTEGER PK', 'name TEXT UNIQUE, group_id INTEGER -> unit_groups(id), ratio REAL, is_base INTEGER', STAMPS]],
  ['products', [
    'id INTEGER PK',
    'name TEXT, description TEXT, price REAL, currency_id INTEGER -> currencies(id), supplier_id INTEGER -> suppliers(id)',
    'stock_quantity REAL, unit TEXT, image_path TEXT, bar_code TEXT',
    STAMPS,
  ]],
  ['purchases', ['id INTEGER PK', 'supplier_id INTEGER -> suppliers(id), date TEXT, notes TEXT', 'total_amount REAL, additional_cost REAL', STAMPS]],
  ['purchase_items', [
    'id INTEGER PK',
    'purchase_id INTEGER -> purchases(id), product_id INTEGER -> products(id), unit_id INTEGER -> units(id)',
    'per_price REAL, amount REAL, total REAL',
    CREATED,
  ]],
  ['purchase_additional_costs', ['id INTEGER PK', 'purchase_id INTEGER -> purchases(id), name TEXT, amount REAL', CREATED]],
  ['purchase_payments', [
    'id INTEGER PK',
    'purchase_id INTEGER -> purchases(id), account_id INTEGER -> accounts(id)',
    'amount REAL, currency TEXT, rate REAL, total REAL, date TEXT, notes TEXT',
    CREATED,
  ]],
  ['sales', [
    'id INTEGER PK',
    'customer_id INTEGER -> customers(id), date TEXT, notes TEXT',
    'currency_id INTEGER -> currencies(id), exchange_rate REAL',
    'total_amount REAL, base_amount REAL, paid_amount REAL, additional_cost REAL',
    STAMPS,
  ]],
  ['sale_items', [
    'id INTEGER PK',
    'sale_id INTEGER -> sales(id), product_id INTEGER -> products(id), unit_id INTEGER -> units(id)',
    'per_price REAL, amount REAL, total REAL',
    CREATED,
  ]],
  ['sale_payments', [
    'id INTEGER PK',
    'sale_id INTEGER -> sales(id), account_id INTEGER -> accounts(id), currency_id INTEGER -> currencies(id)',
    'exchange_rate REAL, amount REAL, base_amount REAL, date TEXT',
    CREATED,
  ]],
  ['sale_additional_costs', ['id INTEGER PK', 'sale_id INTEGER -> sales(id), name TEXT, amount REAL', CREATED]],
  ['services', [
    'id INTEGER PK',
    'customer_id INTEGER -> customers(id), date TEXT, notes TEXT',
    'currency_id INTEGER -> currencies(id), exchange_rate REAL',
    'total_amount REAL, base_amount REAL, paid_amount REAL',
    STAMPS,
  ]],
  ['service_items', ['id INTEGER PK', 'service_id INTEGER -> services(id), name TEXT, price REAL, quantity REAL, total REAL', CREATED]],
  ['service_payments', [
    'id INTEGER PK',
    'service_id INTEGER -> services(id), account_id INTEGER -> accounts(id), currency_id INTEGER -> currencies(id)',
    'exchange_rate REAL, amount REAL, base_amount REAL, date TEXT',
    CREATED,
  ]],
  ['expense_types', ['id INTEGER PK', 'name TEXT UNIQUE', STAMPS]],
  ['expenses', [
    'id INTEGER PK',
    'expense_type_id INTEGER -> expense_types(id), amount REAL, currency TEXT, rate REAL, total REAL',
    'date TEXT, bill_no TEXT, description TEXT',
    STAMPS,
  ]],
  ['employees', [
    'id INTEGER PK',
    'full_name TEXT, phone TEXT, email TEXT, address TEXT, position TEXT, hire_date TEXT',
    'base_salary REAL, photo_path TEXT, notes TEXT',
    STAMPS,
  ]],
  ['salaries', [
    'id INTEGER PK',
    'employee_id INTEGER -> employees(id), year INTEGER, month TEXT, amount REAL, deductions REAL, notes TEXT',
    STAMPS,
    'UNIQUE(employee_id, year, month)',
  ]],
  ['deductions', ['id INTEGER PK', 'employee_id INTEGER -> employees(id), year INTEGER, month TEXT', 'currency TEXT, rate REAL, amount REAL', STAMPS]],
  ['company_settings', ['id INTEGER PK', 'name TEXT, logo TEXT, phone TEXT, address TEXT, font TEXT', STAMPS]],
  ['coa_categories', [
    'id INTEGER PK',
    'parent_id INTEGER -> coa_categories(id), name TEXT, code TEXT UNIQUE, category_type TEXT, level INTEGER',
    STAMPS,
  ]],
  ['account_currency_balances', [
    'id INTEGER PK',
    'account_id INTEGER -> accounts(id), currency_id INTEGER -> currencies(id), balance REAL',
    'updated_at DATETIME',
    'UNIQUE(account_id, currency_id)',
  ]],
  ['journal_entries', [
    'id INTEGER PK',
    'entry_number TEXT UNIQUE, entry_date TEXT, description TEXT, reference_type TEXT, reference_id INTEGER',
    STAMPS,
  ]],
  ['journal_entry_lines', [
    'id INTEGER PK',
    'journal_entry_id INTEGER -> journal_entries(id), account_id INTEGER -> accounts(id), currency_id INTEGER -> currencies(id)',
    'debit_amount REAL, credit_amount REAL, exchange_rate REAL, base_amount REAL, description TEXT',
    CREATED,
  ]],
  ['currency_exchange_rates', [
    'id INTEGER PK',
    'from_currency_id INTEGER -> currencies(id), to_currency_id INTEGER -> currencies(id), rate REAL, date TEXT',
    CREATED,
  ]],
  ['accounts', [
    'id INTEGER PK',
    'name TEXT, currency_id INTEGER -> currencies(id), coa_category_id INTEGER -> coa_categories(id)',
    'account_code TEXT UNIQUE, account_type TEXT, initial_balance REAL, current_balance REAL, is_active INTEGER, notes TEXT',
    STAMPS,
  ]],
  ['account_transactions', [
    'id INTEGER PK',
    'account_id INTEGER -> accounts(id), transaction_type TEXT (deposit/withdraw)',
    'amount REAL, currency TEXT, rate REAL, total REAL, transaction_date TEXT, is_full INTEGER, notes TEXT',
    STAMPS,
  ]],
];

/** The tables `describe_table` answers for, in the schema's order. */
export const ALLOWED_TABLES: readonly string[] = TABLES.map(([name]) => name);

export const SCHEMA_TEXT =
  '\n## Database Schema (SQLite)\n\n' +
  TABLES.map(([name, lines]) => [`### ${name}`, ...lines.map((line) => `- ${line}`)].join('\n')).join('\n\n') +
  '\n';
