'use strict';
// socket.io namespace "/user": who may connect, "msg" from the app, and "order_count" pushes.

const assert = require('node:assert/strict');
const { after, before, describe, it } = require('node:test');
const { io } = require('socket.io-client');
const { startSim, withTimeout } = require('../test_support/harness');

const kCounterKeys = ['abnormal', 'arrived', 'arriving', 'delivering', 'loaded', 'loading',
  'pending', 'relaying', 'taking', 'externalCreated', 'externalAccepted', 'externalArrived',
  'externalDelivering', 'abnormalAddress', 'loader_taking', 'preparing'];

/** A client of "/user" as the app makes it: WebSocket only, identity in the handshake headers. */
function connect(sim, headers) {
  const socket = io(`${sim.base}/user`, {
    transports: ['websocket'],
    extraHeaders: headers,
    reconnection: false,
    forceNew: true,
  });
  // Settled once, at the first connect or connect error, whenever the caller gets to wait.
  socket.ready = new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('connect_error', reject);
  });
  socket.ready.catch(() => {});
  socket.counts = [];
  socket.countWaiters = [];
  socket.on('order_count', (data) => {
    socket.counts.push(data);
    for (const w of socket.countWaiters.splice(0)) w(data);
  });
  return socket;
}

function nextCount(socket) {
  return withTimeout(new Promise((resolve) => socket.countWaiters.push(resolve)), '"order_count"');
}

function connected(socket) {
  return withTimeout(socket.ready, 'the connection');
}

function once(socket, event) {
  return withTimeout(new Promise((resolve) => socket.once(event, (...args) => resolve(args))), `"${event}"`);
}

describe('station-sim socket.io "/user"', { timeout: 30000 }, () => {
  let sim;
  const sockets = [];
  const open = (headers) => {
    const s = connect(sim, headers);
    sockets.push(s);
    return s;
  };
  before(async () => { sim = await startSim(['--count-interval', '0']); });
  after(async () => {
    for (const s of sockets) s.close();
    await sim.stop();
  });

  it('refuses a handshake without a live session', async () => {
    const master = await sim.session('13800000001');
    const refused = [
      {},
      { uid: master.uid },
      { uid: master.uid, token: 'bad' },
      { uid: '10002', token: master.token },
    ];
    for (const headers of refused) {
      const err = await connected(open(headers)).then(() => null, (e) => e);
      assert.ok(err, `connected with ${JSON.stringify(headers)}`);
      assert.equal(err.message, 'unauthorized');
      assert.equal(err.data.code, 1001);
    }
    assert.equal((await sim.control('sessions')).socketCount, 0);
  });

  it('accepts a live session, counts the connection and logs its "msg"', async () => {
    const headers = await sim.session('13800000002');
    const socket = open(headers);
    await connected(socket);
    socket.emit('msg', 'test');
    await sim.waitForLine(/"msg" from uid 10002: \["test"\]/, 'the logged "msg"');
    const { sockets: list } = await sim.control('sessions');
    const mine = list.find((s) => s.id === socket.id);
    assert.equal(mine.uid, 10002);
    assert.equal(mine.shopId, 101);
    assert.equal(mine.msgCount, 1);
    socket.close();
  });

  it('pushes "order_count" to the changed order\'s shop only', async () => {
    const here = open(await sim.session('13800000001')); // shop 101
    const there = open(await sim.session('13800000006')); // shop 102
    await Promise.all([connected(here), connected(there)]);
    const start = await sim.control('counts', { shopId: 101 });
    const otherShop = await sim.control('counts', { shopId: 102 });

    const pushed = nextCount(here);
    await sim.control('order-state', { orderId: 900013, taskStatus: 2 }); // taking -> delivering
    const counts = await pushed;
    assert.deepEqual(Object.keys(counts), kCounterKeys);
    assert.deepEqual(counts, { ...start, taking: start.taking - 1, delivering: start.delivering + 1 });

    // A push to shop 102 now must be the first "order_count" shop 102 ever saw.
    const theirs = nextCount(there);
    assert.deepEqual(await sim.control('emit', { shopId: 102 }), { receivers: 1 });
    assert.deepEqual(await theirs, otherShop);
    assert.equal(there.counts.length, 1);

    const noChange = here.counts.length;
    await sim.control('order-state', { orderId: 900013, taskStatus: 2 });
    const marker = nextCount(here);
    await sim.control('emit', { shopId: 101 });
    await marker;
    assert.equal(here.counts.length, noChange + 1, 'a change that moves no counter pushes nothing');
    await sim.control('reset');
    here.close();
    there.close();
  });

  it('closes the connections of a session that logs out or expires', async () => {
    for (const end of ['logout', 'expire']) {
      const headers = await sim.session('13800000005');
      const socket = open(headers);
      await connected(socket);
      const gone = once(socket, 'disconnect');
      if (end === 'logout') await sim.request('/user/logout', { headers });
      else await sim.control('expire', { target: `${headers.uid}` });
      const [reason] = await gone;
      assert.equal(reason, 'io server disconnect', end);
    }
  });

  it('pushes "order_count" periodically without changes', async () => {
    const periodic = await startSim(['--count-interval', '100']);
    try {
      const socket = connect(periodic, await periodic.session('13800000001'));
      await connected(socket);
      const first = await nextCount(socket);
      const second = await nextCount(socket);
      assert.deepEqual(second, first);
      socket.close();
    } finally {
      await periodic.stop();
    }
  });
});
