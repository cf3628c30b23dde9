/** The 32 px ring shown while a list loads. */
export default function Spinner({ className = '' }: { className?: string }) {
  return (
    <div
      className={`mx-auto h-8 w-8 animate-spin rounded-full border-2 border-purple-600 border-t-transparent ${className}`}
      role="progressbar"
    />
  );
}
