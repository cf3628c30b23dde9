// How the two A4 invoices tell themselves apart: sales in blue, purchases in green, and
// where their table columns stand. Whole class names, so that the style sheet keeps them.
export interface InvoiceScheme {
  stripe: string;
  soft: string;
  strong: string;
  button: string;
  buttonHover: string;
  payable: string;
  qrColour: string;
  /** The row number column: its heading, then its cells. */
  indexHead: string;
  indexCell: string;
  /** The money columns: their headings, then their cells. */
  figureHead: string;
  figureCell: string;
}

export const saleScheme: InvoiceScheme = {
  stripe: 'from-[#1d4ed8] to-[#3b82f6]',
  soft: 'bg-blue-50',
  strong: 'text-blue-700',
  button: 'bg-blue-600',
  buttonHover: 'hover:bg-blue-700',
  payable: 'text-[#60a5fa]',
  qrColour: '#1e3a8a',
  indexHead: 'text-center',
  indexCell: 'text-center',
  figureHead: 'text-right',
  figureCell: '',
};

export const purchaseScheme: InvoiceScheme = {
  stripe: 'from-[#047857] to-[#10b981]',
  soft: 'bg-emerald-50',
  strong: 'text-emerald-700',
  button: 'bg-emerald-600',
  buttonHover: 'hover:bg-emerald-700',
  payable: 'text-[#34d399]',
  qrColour: '#065f46',
  indexHead: 'text-right',
  indexCell: '',
  figureHead: 'text-left',
  figureCell: 'text-left',
};

/** A table cell's classes: its padding, then its alignment when it has one. */
export const cell = (align: string) => (align ? `p-2 ${align}` : 'p-2');
