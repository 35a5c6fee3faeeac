'use strict';
// The wire's held replies against a real HTTP server: a reply is parked until its release, and a
// client that goes away leaves nothing parked, also when it left before its reply was parked.

const assert = require('node:assert/strict');
const http = require('node:http');
const { after, before, describe, it } = require('node:test');
const { Wire } = require('../src/wire');
const { withTimeout } = require('../test_support/harness');

describe('station-sim wire holds', { timeout: 30000 }, () => {
  let server;
  let port;
  /** What the next request does with its response: (req, res) => void. */
  let handler = null;

  before(async () => {
    server = http.createServer((req, res) => handler(req, res));
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    port = server.address().port;
  });
  after(() => new Promise((resolve) => server.close(resolve)));

  /** Starts a POST that the client abandons after its first byte; resolves when it has gone. */
  const abandonedRequest = () => {
    const giveUp = new AbortController();
    const request = http.request({ host: '127.0.0.1', port, method: 'POST', path: '/held', signal: giveUp.signal });
    const gone = new Promise((resolve) => request.on('error', resolve));
    request.write('a');
    return { abort: () => giveUp.abort(), gone };
  };

  it('drops a held reply whose client closes while it waits', async () => {
    const wire = new Wire();
    const outcome = new Promise((resolve) => {
      handler = (req, res) => resolve(wire.hold(1, '/held', res));
    });
    const client = abandonedRequest();
    await withTimeout(new Promise((resolve) => {
      const poll = () => (wire.listHeld().length === 1 ? resolve() : setTimeout(poll, 10));
      poll();
    }), 'the reply held');
    client.abort();
    await client.gone;
    assert.equal(await withTimeout(outcome, 'the held reply given up'), false);
    assert.deepEqual(wire.listHeld(), []);
  });

  it('holds nothing for a client that closed before its reply was parked', async () => {
    const wire = new Wire();
    let closed;
    const parked = new Promise((resolve) => {
      handler = (req, res) => {
        // The route is still working when the client goes; the reply comes to the hold after.
        closed = new Promise((done) => res.once('close', done));
        closed.then(() => resolve({ reply: wire.hold(2, '/held', res) }));
      };
    });
    const client = abandonedRequest();
    await withTimeout(new Promise((resolve) => {
      const poll = () => (closed ? resolve() : setTimeout(poll, 10));
      poll();
    }), 'the request in its route');
    client.abort();
    await client.gone;
    const { reply } = await withTimeout(parked, 'the hold called');
    assert.deepEqual(wire.listHeld(), [], 'nothing stays parked for a client that has gone');
    assert.equal(await withTimeout(reply, 'the hold given up at once'), false);
    assert.deepEqual(wire.release(null).released, []);
  });
});
