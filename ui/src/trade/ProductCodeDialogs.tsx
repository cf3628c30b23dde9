// The bar-code and QR-code dialogs of the products page: each draws on a canvas and saves it as a PNG.
import { useEffect, useRef } from 'react';
import toast from 'react-hot-toast';
import { Download } from 'lucide-react';
import type { Product } from '../commands/types';
import { CancelButton } from '../kit/formParts';
import { DialogHead, Modal } from './catalogueParts';
import { barCodeFileName, drawBarCode, drawQrCode, qrCodeFileName, qrText, saveCanvas } from './productCodes';

interface CodeDialogProps {
  title: string;
  product: Product;
  /** Draws on the canvas; a throw or a rejection is the drawing's failure. */
  draw: ((canvas: HTMLCanvasElement) => void | Promise<void>) | null;
  failure: { toast: string; log: string };
  note?: string;
  download: { label: string; fileName: string; done: string };
  onClose: () => void;
}

function CodeDialog({ title, product, draw, failure, note, download, onClose }: CodeDialogProps) {
  const canvas = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    const target = canvas.current;
    if (!target || !draw) return;
    Promise.resolve()
      .then(() => draw(target))
      .catch((err) => {
        toast.error(failure.toast);
        console.error(failure.log, err);
      });
    // One drawing per opening: the dialog is made anew for each product.
  }, []);

  const save = async () => {
    if (!canvas.current) return;
    try {
      await saveCanvas(canvas.current, download.fileName);
      toast.success(download.done);
    } catch (err) {
      console.error('Error saving picture:', err);
    }
  };

  return (
    <Modal onClose={onClose} width="max-w-lg">
      <DialogHead title={title} subtitle={product.name} />
      <div className="flex min-h-40 items-center justify-center rounded-2xl bg-white p-4">
        {draw ? <canvas ref={canvas} data-code-canvas={title} /> : <p className="text-center text-amber-700">{note}</p>}
      </div>
      <div className="mt-6 flex justify-end gap-3">
        <CancelButton label="لغو" onClick={onClose} />
        <button
          type="button"
          disabled={!draw}
          onClick={() => void save()}
          className="flex items-center gap-2 rounded-xl bg-gradient-to-r from-purple-600 to-blue-600 px-6 py-3 font-semibold text-white shadow disabled:opacity-50"
        >
          <Download size={18} />
          {download.label}
        </button>
      </div>
    </Modal>
  );
}

export function BarCodeDialog({ product, onClose }: { product: Product; onClose: () => void }) {
  const code = product.bar_code;
  return (
    <CodeDialog
      title="بارکد"
      product={product}
      draw={code ? (canvas) => drawBarCode(canvas, code) : null}
      failure={{ toast: 'خطا در تولید بارکد', log: 'Error generating barcode:' }}
      note="بارکد برای این جنس تنظیم نشده است. لطفاً ابتدا بارکد را در فرم ویرایش تنظیم کنید."
      download={{ label: 'دانلود بارکد', fileName: barCodeFileName(product), done: 'بارکد با موفقیت دانلود شد' }}
      onClose={onClose}
    />
  );
}

export function QrCodeDialog({ product, onClose }: { product: Product; onClose: () => void }) {
  return (
    <CodeDialog
      title="QR Code"
      product={product}
      draw={(canvas) => drawQrCode(canvas, qrText(product))}
      failure={{ toast: 'خطا در تولید QR Code', log: 'Error generating QR code:' }}
      download={{ label: 'دانلود QR Code', fileName: qrCodeFileName(product), done: 'QR Code با موفقیت دانلود شد' }}
      onClose={onClose}
    />
  );
}
