import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import AppRoot from './shell/AppRoot';
import ToastSound from './shell/ToastSound';
import AppToaster from './shell/AppToaster';
import './index.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppRoot />
    <ToastSound />
    <AppToaster />
  </StrictMode>,
);
