// A file field that speaks the interface's language. The engine draws a bare file input's
// button and its "nothing chosen" line in its own words, which are English here, so the
// input itself stays out of sight and this label stands in for it.

export const fileChooserTexts = {
  choose: 'انتخاب فایل',
  noFile: 'فایلی انتخاب نشده است',
};

interface FileChooserProps {
  /** What the chooser offers, as the input's `accept`. */
  accept?: string;
  /** The name of the file the form holds, or empty for none. */
  fileName: string;
  onFile: (file: File | undefined) => void;
}

export default function FileChooser({ accept, fileName, onFile }: FileChooserProps) {
  return (
    <label className="flex w-full cursor-pointer items-center text-sm text-gray-600 dark:text-gray-300">
      <input
        type="file"
        accept={accept}
        className="peer sr-only"
        onChange={(e) => {
          onFile(e.target.files?.[0]);
          // The same file chosen again after a removal is a change again.
          e.target.value = '';
        }}
      />
      <span className="ml-4 shrink-0 rounded-lg bg-purple-100 px-4 py-2 text-purple-700 peer-focus-visible:ring-2 peer-focus-visible:ring-purple-500/50 dark:bg-purple-900 dark:text-purple-300">
        {fileChooserTexts.choose}
      </span>
      <span className="min-w-0 truncate">{fileName ? <bdi>{fileName}</bdi> : fileChooserTexts.noFile}</span>
    </label>
  );
}
