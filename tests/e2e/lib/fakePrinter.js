// A network receipt printer on loopback: it accepts connections and keeps, per
// connection, every byte it was sent, once the sender has closed the line.
import net from 'node:net';

export async function startFakePrinter() {
  const printer = { receipts: [], sockets: new Set() };
  const server = net.createServer((socket) => {
    printer.sockets.add(socket);
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('close', () => {
      printer.sockets.delete(socket);
      printer.receipts.push(Buffer.concat(chunks));
    });
    socket.on('error', () => {});
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  printer.port = server.address().port;
  printer.close = () =>
    new Promise((resolve) => {
      for (const socket of printer.sockets) socket.destroy();
      server.close(resolve);
    });
  return printer;
}
