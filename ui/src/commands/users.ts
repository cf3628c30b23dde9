// Sign-in and registration.
import { invoke } from './invoke';
import type { LoginResponse } from './types';

export const registerUser = (username: string, email: string, password: string) =>
  invoke<LoginResponse>('register_user', { username, email, password });

export const loginUser = (username: string, password: string) =>
  invoke<LoginResponse>('login_user', { username, password });
