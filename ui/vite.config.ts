import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

export default defineConfig({
  plugins: [react(), tailwindcss()],
  // The shell serves the files from its own origin; absolute paths keep the font and sound paths stable.
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'node',
    include: ['src/**/*.test.ts'],
    // A test that opens a screen loads that screen's code inside the test; on a busy machine the
    // transform alone can pass the default 5 s.
    testTimeout: 15_000,
  },
});
