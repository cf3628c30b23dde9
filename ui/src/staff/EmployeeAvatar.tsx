// How an employee is pictured in the staff lists.

/** An employee's photo as a circle, or the first letter of the name on a gradient circle. */
export function EmployeeAvatar({ photo, name, size = 'h-10 w-10 text-base' }: { photo?: string | null; name: string; size?: string }) {
  if (photo) return <img src={photo} alt="" className={`${size} shrink-0 rounded-full object-cover`} />;
  return (
    <span className={`${size} flex shrink-0 items-center justify-center rounded-full bg-gradient-to-br from-purple-500 to-blue-500 font-bold text-white`}>
      {name.charAt(0)}
    </span>
  );
}
