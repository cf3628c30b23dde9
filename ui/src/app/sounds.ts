// The click and notification players: one each for the page's life, created on first use.
import clickUrl from '../assets/sounds/computer-mouse-click.mp3';
import notificationUrl from '../assets/sounds/new-notification.mp3';

interface Sound {
  url: string;
  volume: number;
  name: string;
  player?: HTMLAudioElement;
}

const click: Sound = { url: clickUrl, volume: 0.3, name: 'click' };
const notification: Sound = { url: notificationUrl, volume: 0.4, name: 'notification' };

function play(sound: Sound): void {
  try {
    if (!sound.player) {
      sound.player = new Audio(sound.url);
      sound.player.volume = sound.volume;
      sound.player.preload = 'auto';
    }
    // Restarting cuts a sound still playing short, so sounds of one kind never overlap.
    sound.player.currentTime = 0;
    sound.player.play().catch((reason) => console.debug(`Could not play ${sound.name} sound:`, reason));
  } catch (err) {
    console.debug(`Error playing ${sound.name} sound:`, err);
  }
}

export const playClickSound = () => play(click);
export const playNotificationSound = () => play(notification);
