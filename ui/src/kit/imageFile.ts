// The picture and logo fields: an image file of at most 5 MiB, kept as its data URL.
import toast from 'react-hot-toast';

export const MAX_IMAGE_BYTES = 5 * 1024 * 1024;

export const imageFileErrors = {
  notImage: 'لطفاً یک فایل تصویری انتخاب کنید',
  tooLarge: 'حجم فایل نباید بیشتر از 5 مگابایت باشد',
};

/** Why a chosen file cannot be taken, or null when it can. */
export function imageFileProblem(file: { type: string; size: number }): string | null {
  if (!file.type.startsWith('image/')) return imageFileErrors.notImage;
  if (file.size > MAX_IMAGE_BYTES) return imageFileErrors.tooLarge;
  return null;
}

export function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

/** The data URL of an acceptable chosen file; a refused one is told in a toast, an unreadable one logged. */
export async function pickImage(file: File | undefined | null): Promise<string | null> {
  if (!file) return null;
  const problem = imageFileProblem(file);
  if (problem) {
    toast.error(problem);
    return null;
  }
  try {
    return await readAsDataUrl(file);
  } catch (err) {
    console.error('Error reading image file:', err);
    return null;
  }
}
