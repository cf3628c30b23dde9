// The sale and purchase records as the party pages and statements read them: each is the
// commands' own record, and a line or cost is either kind's.
import type { Sale, SaleAdditionalCost, SaleItem, SaleServiceItem } from '../commands/sales';
import type { Purchase, PurchaseAdditionalCost, PurchaseItem } from '../commands/types';

export type { PurchasePayment } from '../commands/types';
export type { SalePayment } from '../commands/sales';

export type SaleDoc = Sale;
export type PurchaseDoc = Purchase;
export type DocItem = SaleItem | PurchaseItem;
export type ServiceItem = SaleServiceItem;
export type AdditionalCost = SaleAdditionalCost | PurchaseAdditionalCost;
