// A Dari keyboard types Persian digits (۰–۹); Arabic-Indic ones (٠–٩) and the Arabic decimal
// separator "٫" are met too. The fields read each as the ASCII digit or point it stands for.

const PERSIAN_ZERO = 0x06f0;
const ARABIC_INDIC_ZERO = 0x0660;
const ARABIC_DECIMAL_SEPARATOR = '\u066b';

/** The text with every Persian and Arabic-Indic digit as its ASCII digit, and "٫" as ".". */
export function asciiDigits(text: string): string {
  return text.replace(/[\u06f0-\u06f9\u0660-\u0669\u066b]/g, (c) => {
    if (c === ARABIC_DECIMAL_SEPARATOR) return '.';
    const code = c.charCodeAt(0);
    return String(code >= PERSIAN_ZERO ? code - PERSIAN_ZERO : code - ARABIC_INDIC_ZERO);
  });
}
