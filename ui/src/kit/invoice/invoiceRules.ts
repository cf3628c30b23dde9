// The invoice's own style rules. They live in the invoice's style element, not in the app's
// style sheet, so that they leave every other printout alone once the invoice is closed.
//
// In print: no tool bar, a white page, the bare card at its 210 mm. The card is wider than
// what the sheet's margins leave, so the page is laid out left to right: the card overflows
// to the right, where the printout shrinks the page to fit it whole (past the left edge it
// would be cut), and its rows wrap as on screen, where their heights were measured. Each
// table of lines after the first starts a sheet; a row, the totals card and the closing
// block are never cut across two sheets. On screen the tables read as one: their later
// headers are folded to nothing, not taken out, so that their columns keep the widths the
// header gives them and the rows wrap as they will in print. A weight without a face of its
// own is drawn in the nearest face, not emboldened, on screen as in print: the printout
// turns emboldened text into Type 3 outlines, a font of its own for each text colour.
export const INVOICE_RULES = `
.invoice-page { font-synthesis: none; }
@media screen {
  .invoice-lines-next > thead th { height: 0; padding-top: 0; padding-bottom: 0; border: 0; font-size: 0; line-height: 0; }
}
@media print {
  html, body { background: #fff !important; }
  .invoice-toolbar { display: none !important; }
  .invoice-page { direction: ltr !important; background: #fff !important; padding: 0 !important; margin: 0 !important; min-height: 0 !important; }
  .invoice-card { direction: rtl !important; box-shadow: none !important; border: none !important; border-radius: 0 !important; width: 210mm !important; max-width: none !important; margin: 0 !important; overflow: visible !important; }
  .invoice-lines-next { break-before: page; page-break-before: always; }
  .invoice-card tr, .invoice-totals, .invoice-closing { break-inside: avoid; page-break-inside: avoid; }
}`;
