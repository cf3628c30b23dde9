// The customer and supplier form's fields, and the first required one left blank.

export interface PartyForm {
  full_name: string;
  phone: string;
  address: string;
  email: string;
  notes: string;
}

export const emptyPartyForm: PartyForm = { full_name: '', phone: '', address: '', email: '', notes: '' };

/** The message of the first required field that is blank after trimming, in the form's order, or null. */
export function partyFormProblem(f: PartyForm): string | null {
  if (!f.full_name.trim()) return 'نام کامل الزامی است';
  if (!f.phone.trim()) return 'شماره تماس الزامی است';
  if (!f.address.trim()) return 'آدرس الزامی است';
  return null;
}
