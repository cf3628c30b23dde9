// Everything a party statement shows, read at once: the partner, its documents and, per document,
// its payments, lines and additional costs.
import { getProducts, getUnits } from '../commands/catalogue';
import type { Party, Product, Unit } from '../commands/types';
import type { AdditionalCost } from './partyDocuments';
import type { Doc, DocDetail, PartyKind, Payment } from './partyKinds';

export interface DocExtras {
  payments: Payment[];
  costs: AdditionalCost[];
  /** Absent when one of the document's reads failed. */
  detail: DocDetail | null;
}

export interface Statement {
  partner: Party | null;
  docs: Doc[];
  extras: Map<number, DocExtras>;
  products: Product[];
  units: Unit[];
}

const ALL = 10000;

/** A failed read of one document empties only that document's payments and costs. */
async function extrasOf(kind: PartyKind, id: number): Promise<DocExtras> {
  try {
    const [payments, detail, costs] = await Promise.all([kind.readPayments(id), kind.readDetail(id), kind.readCosts(id)]);
    return { payments, costs, detail };
  } catch (err) {
    console.error('Error loading document details:', err);
    return { payments: [], costs: [], detail: null };
  }
}

export async function loadStatement(kind: PartyKind, partyId: number): Promise<Statement> {
  const [parties, allDocs, products, units] = await Promise.all([
    kind.list(1, ALL, '', 'id', 'asc'),
    kind.readDocs(),
    getProducts(1, ALL, '', 'id', 'asc'),
    getUnits(),
  ]);
  const partner = parties.items.find((p) => p.id === partyId) ?? null;
  const base = { products: products.items, units };
  if (!partner) return { partner, docs: [], extras: new Map(), ...base };
  const docs = allDocs.filter((d) => d.partyId === partyId);
  const extras = new Map<number, DocExtras>();
  await Promise.all(docs.map(async (d) => extras.set(d.id, await extrasOf(kind, d.id))));
  return { partner, docs, extras, ...base };
}
