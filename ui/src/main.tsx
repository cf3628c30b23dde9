import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import AppRoot from './app/AppRoot';
import ToastSound from './app/ToastSound';
import AppToaster from './app/AppToaster';
import './index.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppRoot />
    <ToastSound />
    <AppToaster />
  </StrictMode>,
);
