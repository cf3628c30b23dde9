// A stand-in for the AI service on loopback. "/v2/" serves an SDK script whose
// `puter.ai.chat` posts (messages, options) here; each post is recorded and answered with
// the next answer the test queued. Every load of the script is recorded with its query.
import { createServer } from 'node:http';

function sdkScript(origin) {
  return `
window.puter = {
  ai: {
    chat: async (messages, options) => {
      const answer = await fetch(${JSON.stringify(`${origin}/chat`)}, {
        method: 'POST',
        headers: { 'Content-Type': 'text/plain' },
        body: JSON.stringify({ messages, options: options ?? null }),
      });
      const reply = await answer.json();
      if (!answer.ok) throw new Error(reply.error);
      return reply.answer;
    },
  },
  print: () => {},
};
`;
}

function readBody(request) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    request.on('error', reject);
  });
}

export async function startFakeAiSdk() {
  const sdk = {
    /** The query text of every load of the script ("appId=…&authToken=…"). */
    loads: [],
    /** Every chat call: { messages, options }. */
    chats: [],
    answers: [],
    /** Queues answers: a text, or an object as the service's chat answer. */
    answer(...answers) {
      sdk.answers.push(...answers);
    },
    get url() {
      return `${sdk.origin}/v2/`;
    },
  };
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const cors = { 'Access-Control-Allow-Origin': '*' };
    if (request.method === 'GET' && url.pathname === '/v2/') {
      sdk.loads.push(url.search.replace(/^\?/, ''));
      response.writeHead(200, { ...cors, 'Content-Type': 'text/javascript' });
      response.end(sdkScript(sdk.origin));
      return;
    }
    if (request.method === 'POST' && url.pathname === '/chat') {
      sdk.chats.push(JSON.parse(await readBody(request)));
      const json = { ...cors, 'Content-Type': 'application/json' };
      if (sdk.answers.length === 0) {
        response.writeHead(500, json);
        response.end(JSON.stringify({ error: 'the fake service has no answer queued' }));
        return;
      }
      response.writeHead(200, json);
      response.end(JSON.stringify({ answer: sdk.answers.shift() }));
      return;
    }
    response.writeHead(404, cors);
    response.end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  sdk.origin = `http://127.0.0.1:${server.address().port}`;
  sdk.close = () => new Promise((resolve) => server.close(resolve));
  return sdk;
}
