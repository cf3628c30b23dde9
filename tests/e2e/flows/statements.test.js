// The customer and supplier statements: totals from the payments, a document owed in red and
// an overpaid one not, a row expanded to its lines, costs and payments, and the print.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { By } from 'selenium-webdriver';
import { openDashboardCard, openSignedIn } from '../lib/flows.js';
import { pdfGreyShare, pdfText } from '../lib/saved.js';
import { xpathLiteral } from '../lib/window.js';
import { invoke, seed } from '../lib/bridge.js';
import { kinds } from '../lib/parties.js';

const owner = { username: 'ledger', email: 'ledger@example.com', password: 'ledger-pass-1' };

describe('party statements', () => {
  let group;
  let app;

  before(async () => {
    ({ group, app } = await openSignedIn('statements', owner));
    for (const kind of kinds) {
      const party = await invoke(app, `create_${kind.table.slice(0, -1)}`, {
        fullName: kind.party,
        phone: '0700111222',
        address: 'کابل، کارته سه',
        email: null,
        notes: null,
      });
      await seed(app, kind.documents(party.id));
    }
  });
  after(async () => {
    await group?.close();
  });

  const row = (name) => app.visible(By.xpath(`//tr[.//span[normalize-space(.)=${xpathLiteral(name)}]]`), `row of ${name}`);
  const rowButton = async (name, title) => (await row(name)).findElement(By.xpath(`.//button[@title=${xpathLiteral(title)}]`));
  const isRed = async (element) => /text-red-600/.test(await element.getAttribute('class'));

  for (const kind of kinds) {
    test(`${kind.name}: totals, rows in red when owed, a row expanded, and the print`, async () => {
      await openDashboardCard(app, kind.card);
      await (await rowButton(kind.party, kind.detail)).click();
      await app.text(kind.statementTitle);
      for (const [id, paid, remaining, red] of kind.statementRows) {
        const line = await app.visible(By.css(`[data-doc-row="${id}"]`), `statement row ${id}`);
        const texts = await Promise.all((await line.findElements(By.css('td'))).map(async (td) => (await td.getText()).trim()));
        assert.deepEqual(texts.slice(4), [paid, remaining], `row ${id}`);
        assert.equal(await isRed(await line.findElement(By.css('[data-remaining]'))), red, `row ${id} red`);
      }
      const summary = await app.visible(By.css('[data-summary="مجموع باقیمانده"]'), 'the remaining total');
      assert.match(await summary.getText(), new RegExp(kind.totals[2].split(' ')[0]));
      await app.screenshot(`${kind.name}-statement`, summary);

      const [firstId] = kind.statementRows[0];
      await (await (await app.visible(By.css(`[data-doc-row="${firstId}"]`), 'the first row')).findElement(By.css('button'))).click();
      for (const text of kind.expanded) await app.text(text);
      await app.screenshot(`${kind.name}-statement-expanded`, await app.text(kind.expanded[0]), { top: false });

      const pdf = await group.printDuring(() => app.press('چاپ'));
      const printed = pdfText(pdf);
      for (const [id] of kind.statementRows) assert.match(printed, new RegExp(`#\\s*${id}\\b|\\b${id}\\s*#`), `document ${id} printed`);
      // On white paper, not on the screen's grey page (a sixth of the sheet when it was printed).
      assert.ok(pdfGreyShare(pdf) < 0.1, `grey share ${pdfGreyShare(pdf)}`);
      await app.press('بازگشت');
      await row(kind.party);
      await app.press('بازگشت به داشبورد');
    });
  }
});
