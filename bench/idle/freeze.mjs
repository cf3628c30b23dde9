// How long the window goes without answering while a command runs: the page counts the
// longest gap between its animation frames (drawn only when the window's thread takes
// them) and between ticks of a 5 ms timer, from just before the command to its answer.
const WATCH = `const [cmd, args, done] = arguments;
  let frameGap = 0, timerGap = 0, lastFrame = performance.now(), lastTick = lastFrame, running = true;
  const frame = (now) => { frameGap = Math.max(frameGap, now - lastFrame); lastFrame = now; if (running) requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
  const timer = setInterval(() => { const now = performance.now(); timerGap = Math.max(timerGap, now - lastTick); lastTick = now; }, 5);
  const began = performance.now();
  setTimeout(() => {
    window.webkit.messageHandlers.invoke.postMessage({ cmd, args }).then(
      (reply) => finish(String(reply).startsWith('{"err"') ? String(reply).slice(0, 200) : null),
      (error) => finish(String(error)),
    );
  }, 50);
  function finish(error) {
    const took = performance.now() - began - 50;
    // One more frame after the answer, so that a gap ending with the command is counted.
    requestAnimationFrame((now) => {
      frameGap = Math.max(frameGap, now - lastFrame);
      running = false;
      clearInterval(timer);
      done({ took, frameGap, timerGap, error });
    });
  }`;

export async function longestAnswer(app, cmd, args) {
  return app.driver.executeAsyncScript(WATCH, cmd, args);
}

// The year's sales as the reports screen asks for them: the documents, their lines, their payments.
export function yearSalesReport(year) {
  const range = [`${year}-01-01`, `${year}-12-31`];
  const saleColumns =
    'SELECT s.id, s.date, c.full_name as customer_name, s.total_amount, s.base_amount, ' +
    '(s.paid_amount * s.exchange_rate) as paid_amount, (s.base_amount - s.paid_amount * s.exchange_rate) as remaining_amount, ' +
    's.notes, curr.name as currency_name, s.exchange_rate FROM sales s ' +
    'LEFT JOIN customers c ON s.customer_id = c.id LEFT JOIN currencies curr ON s.currency_id = curr.id ';
  return [
    saleColumns + 'WHERE s.date >= ? AND s.date <= ? ORDER BY s.date DESC, s.id DESC',
    'SELECT si.sale_id, si.product_id, p.name as product_name, si.per_price, si.amount, si.total, u.name as unit_name ' +
      'FROM sale_items si JOIN sales s ON si.sale_id = s.id LEFT JOIN products p ON si.product_id = p.id ' +
      'LEFT JOIN units u ON si.unit_id = u.id WHERE s.date >= ? AND s.date <= ? ORDER BY si.sale_id, si.id',
  ].map((sql) => ({ sql, params: range }));
}

// `count` sales of one customer spread over the year, written by the server itself.
export function salesSeed(year, count) {
  return [
    { sql: "INSERT INTO customers (full_name, phone, address) VALUES ('bench', '0', '-')", params: [] },
    {
      sql:
        'INSERT INTO sales (customer_id, date, currency_id, total_amount, base_amount, paid_amount) ' +
        `SELECT (SELECT MAX(id) FROM customers), DATE_FORMAT(DATE_ADD(?, INTERVAL seq MOD 365 DAY), '%Y-%m-%d'), ` +
        `(SELECT MIN(id) FROM currencies), seq MOD 997, seq MOD 997, seq MOD 500 FROM seq_1_to_${count}`,
      params: [`${year}-01-01`],
    },
  ];
}
