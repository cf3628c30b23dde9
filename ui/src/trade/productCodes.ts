// A product's bar code and QR code: the random code the form offers, the QR text, the drawing
// settings and the names of the saved PNG files.
import JsBarcode from 'jsbarcode';
import QRCode from 'qrcode';
import type { Product } from '../commands/types';

/** Twelve random digits, from 10^11 up to 10^12 − 1; nothing checks that no product has them. */
export function randomBarCode(random: () => number = Math.random): string {
  return String(Math.floor(1e11 + random() * 9e11));
}

/** The QR code's text: the compact JSON of id, name, bar code and price (null when none or 0). */
export function qrText(product: Pick<Product, 'id' | 'name' | 'bar_code' | 'price'>): string {
  return JSON.stringify({
    id: product.id,
    name: product.name,
    bar_code: product.bar_code || null,
    price: product.price || null,
  });
}

export const barCodeFileName = (p: Pick<Product, 'name' | 'bar_code'>) => `barcode-${p.name}-${p.bar_code}.png`;
export const qrCodeFileName = (p: Pick<Product, 'name' | 'id'>) => `qrcode-${p.name}-${p.id}.png`;

/** Code 128 with the code set chosen by the text; throws for text outside 7-bit ASCII. */
export function drawBarCode(canvas: HTMLCanvasElement, code: string): void {
  JsBarcode(canvas, code, { format: 'CODE128', width: 2, height: 100, displayValue: true, fontSize: 20, margin: 10 });
}

export function drawQrCode(canvas: HTMLCanvasElement, text: string): Promise<void> {
  return QRCode.toCanvas(canvas, text, { width: 300, margin: 2, color: { dark: '#000000', light: '#FFFFFF' }, errorCorrectionLevel: 'M' });
}

/** Hands the canvas's picture to the web view as a PNG download under `fileName`. */
export function saveCanvas(canvas: HTMLCanvasElement, fileName: string): Promise<void> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => {
      if (!blob) {
        reject(new Error('the canvas gave no picture'));
        return;
      }
      const url = URL.createObjectURL(blob);
      const link = document.createElement('a');
      link.href = url;
      link.download = fileName;
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
      resolve();
    }, 'image/png');
  });
}
