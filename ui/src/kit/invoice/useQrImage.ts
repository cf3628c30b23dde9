// The QR code an invoice carries, drawn again only when its text changes.
import { useEffect, useState } from 'react';
import QRCode from 'qrcode';

/** The code for `text` as an image address; empty until drawn, or when it cannot be. */
export function useQrImage(text: string, colour: string): string {
  const [image, setImage] = useState('');
  useEffect(() => {
    let current = true;
    QRCode.toDataURL(text, { width: 200, margin: 2, color: { dark: colour, light: '#FFFFFF' } })
      .then((drawn) => current && setImage(drawn))
      .catch((error) => {
        console.error('Error generating QR code:', error);
        if (current) setImage('');
      });
    return () => {
      current = false;
    };
  }, [text, colour]);
  return image;
}
