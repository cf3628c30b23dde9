#pragma once

// A shop's books for the benchmarks that read big tables: a fixed catalogue and
// 20,000 purchase batches, and as many sales as asked for (three lines each, drawn
// from the batches, a payment for each paid sale) over the three years 2022-2024.
// Also the statements the interface's sales report sends through db_query.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/database.h"

namespace korvel::bench {

// A day of the three years 2022-2024 for the expression `n` over the sequence rows.
inline std::string shop_day(const std::string& n) {
  return "DATE_FORMAT(DATE_ADD('2022-01-01', INTERVAL (" + n + ") % 1096 DAY), '%Y-%m-%d')";
}

inline std::vector<std::string> shop_fill(int sales) {
  const std::string n = std::to_string(sales);
  return {
      "INSERT INTO customers (full_name, phone, address) SELECT CONCAT('مشتری ', seq), CONCAT('0700', seq), "
      "'کابل' FROM seq_1_to_200",
      "INSERT INTO suppliers (full_name, phone, address) SELECT CONCAT('تمویل کننده ', seq), '0700', 'کابل' FROM "
      "seq_1_to_50",
      "INSERT INTO products (name, price) SELECT CONCAT('محصول ', seq), 10 + seq FROM seq_1_to_300",
      "INSERT INTO accounts (name, currency_id) SELECT CONCAT('حساب ', seq), 1 FROM seq_1_to_5",
      "INSERT INTO expense_types (name) SELECT CONCAT('نوع ', seq) FROM seq_1_to_12",
      "INSERT INTO purchases (supplier_id, date, currency_id, total_amount, batch_number) SELECT 1 + seq % 50, " +
          shop_day("seq * 11") + ", 1, 1000 + seq % 900, CONCAT('B-', seq) FROM seq_1_to_20000",
      // One batch per purchase, big enough that selling never empties it.
      "INSERT INTO purchase_items (purchase_id, product_id, unit_id, per_price, amount, total, cost_price, "
      "retail_price) SELECT id, 1 + id % 300, 1, 50, 100000, 5000000, IF(id % 4 = 0, NULL, 55), IF(id % 3 = 0, "
      "NULL, 70) FROM purchases",
      "INSERT INTO sales (customer_id, date, notes, currency_id, exchange_rate, total_amount, base_amount, "
      "paid_amount, created_at) SELECT 1 + seq % 200, " +
          shop_day("seq * 7") + ", IF(seq % 10 = 0, CONCAT('سفارش ', seq), NULL), 1, 1, 300 + seq % 500, 300 + " +
          "seq % 500, seq % 300, TIMESTAMP('2022-01-01') + INTERVAL seq * 600 SECOND FROM seq_1_to_" + n,
      "INSERT INTO sale_items (sale_id, product_id, unit_id, per_price, amount, total, purchase_item_id) SELECT "
      "s.id, 1 + (1 + (s.id * 3 + k.seq) % 20000) % 300, 1, 100, 1 + k.seq, 100 * (1 + k.seq), 1 + (s.id * 3 + "
      "k.seq) % 20000 FROM sales s JOIN seq_0_to_2 k",
      "INSERT INTO sale_payments (sale_id, account_id, currency_id, amount, base_amount, date) SELECT id, 1 + id % "
      "5, 1, paid_amount, paid_amount, date FROM sales WHERE paid_amount > 0",
      "INSERT INTO expenses (expense_type_id, account_id, amount, currency, rate, total, date) SELECT 1 + seq % 12, "
      "1 + seq % 5, 10 + seq % 90, 'افغانی', 1, 10 + seq % 90, " +
          shop_day("seq * 13") + " FROM seq_1_to_20000",
      "INSERT INTO account_transactions (account_id, transaction_type, amount, currency, rate, total, "
      "transaction_date) SELECT 1 + seq % 5, IF(seq % 3 = 0, 'withdraw', 'deposit'), seq % 700, 'افغانی', 1, seq % "
      "700, " +
          shop_day("seq * 17") + " FROM seq_1_to_20000",
      // The statistics a live table has had time to gather, so that plans do not flip mid-run.
      "ANALYZE TABLE sales, sale_items, sale_payments, purchases, purchase_items, expenses, account_transactions",
  };
}

// Fills an open database that has the schema; a failure ends the run.
inline void fill_shop(db::Database& db, int sales) {
  for (const std::string& sql : shop_fill(sales)) {
    if (auto done = db.execute(sql); !done) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), done.error().c_str());
      std::exit(1);
    }
  }
}

// The sales report's three statements, as the interface sends them
// (ui/src/accounts/reports/salesReports.ts), each with [from, to].
struct ReportStatement {
  const char* name;
  const char* sql;
};

inline constexpr ReportStatement kSalesReport[] = {
    {"sales",
     "SELECT s.id, s.date, c.full_name as customer_name, s.total_amount, s.base_amount, (s.paid_amount * "
     "s.exchange_rate) as paid_amount, (s.base_amount - s.paid_amount * s.exchange_rate) as remaining_amount, "
     "s.notes, curr.name as currency_name, s.exchange_rate FROM sales s LEFT JOIN customers c ON s.customer_id = "
     "c.id LEFT JOIN currencies curr ON s.currency_id = curr.id WHERE s.date >= ? AND s.date <= ? ORDER BY s.date "
     "DESC, s.id DESC"},
    {"sale lines",
     "SELECT si.sale_id, si.product_id, p.name as product_name, si.per_price, si.amount, si.total, u.name as "
     "unit_name FROM sale_items si JOIN sales s ON si.sale_id = s.id LEFT JOIN products p ON si.product_id = p.id "
     "LEFT JOIN units u ON si.unit_id = u.id WHERE s.date >= ? AND s.date <= ? ORDER BY si.sale_id, si.id"},
    {"sale payments",
     "SELECT sp.sale_id, sp.amount, sp.base_amount, sp.date as payment_date, a.name as account_name, curr.name as "
     "currency_name FROM sale_payments sp JOIN sales s ON sp.sale_id = s.id LEFT JOIN accounts a ON sp.account_id "
     "= a.id LEFT JOIN currencies curr ON sp.currency_id = curr.id WHERE s.date >= ? AND s.date <= ? ORDER BY "
     "sp.sale_id, sp.date"},
};

}  // namespace korvel::bench
