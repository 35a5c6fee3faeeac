'use strict';
// The phones' push service: a phone's stand-in registers and gets its registration id, the
// `push` control delivers the three kinds to one phone by that id or to every phone, and the
// users whose requests carried the id are listed with it.

const assert = require('node:assert/strict');
const { after, before, describe, it } = require('node:test');
const WebSocket = require('ws');
const { startSim } = require('../test_support/harness');

/** A phone's push stand-in that keeps every message it receives. */
async function phone(port) {
  const ws = new WebSocket(`ws://127.0.0.1:${port}/__sim/push-service`);
  const messages = [];
  const waiters = [];
  ws.on('message', (data) => {
    messages.push(JSON.parse(data.toString()));
    for (const w of waiters.splice(0)) w();
  });
  await new Promise((resolve, reject) => { ws.once('open', resolve); ws.once('error', reject); });
  const p = {
    messages,
    send: (m) => ws.send(typeof m === 'string' ? m : JSON.stringify(m)),
    close: () => new Promise((resolve) => { ws.once('close', resolve); ws.close(); }),
    async until(pred, ms = 3000) {
      const deadline = Date.now() + ms;
      while (!pred(messages)) {
        if (Date.now() > deadline) throw new Error(`timed out; got ${JSON.stringify(messages)}`);
        await new Promise((resolve) => { waiters.push(resolve); setTimeout(resolve, 50); });
      }
    },
    deliveries: () => messages.filter((m) => m.op === 'deliver'),
    /** Registers (asking for `asked`, or for none) and resolves with the id it was given. */
    async register(asked) {
      p.send(asked === undefined ? { op: 'register' } : { op: 'register', registrationId: asked });
      await p.until((m) => m.some((x) => x.op === 'registered'));
      return messages.find((x) => x.op === 'registered').registrationId;
    },
  };
  return p;
}

describe('station-sim push service', { timeout: 30000 }, () => {
  let sim;
  before(async () => { sim = await startSim(['--count-interval', '0']); });
  after(async () => { await sim.stop(); });

  const refusal = async (args) => (await sim.request('/__sim/push', { json: args })).body;

  it('refuses a push while no phone is registered, and a kind it does not know', async () => {
    assert.equal((await refusal({ kind: 'open', orderIds: '900004' })).code, 4004);
    const idle = await phone(sim.port); // connected but not registered: not a target
    assert.equal((await refusal({ kind: 'notification' })).code, 4004);
    await idle.register('rid-kinds');
    for (const kind of ['', 'tap', 'openNotification']) {
      assert.equal((await refusal({ kind })).code, 4001, `kind "${kind}"`);
    }
    assert.equal(idle.deliveries().length, 0);
    await idle.close();
  });

  it('gives a phone the id it asks for, or a new one of its own', async () => {
    const asking = await phone(sim.port);
    const fresh = await phone(sim.port);
    const other = await phone(sim.port);
    assert.equal(await asking.register('1a0018970a1b2c3d'), '1a0018970a1b2c3d');
    const given = await fresh.register('');
    const givenOther = await other.register();
    assert.match(given, /^[0-9a-f]{19}$/);
    assert.notEqual(given, givenOther);
    const listed = (await sim.control('push-devices')).map((d) => d.registrationId);
    for (const id of ['1a0018970a1b2c3d', given, givenOther]) assert.ok(listed.includes(id), id);
    await Promise.all([asking.close(), fresh.close(), other.close()]);
  });

  it('delivers each kind with its event and the payload, to the phone named by rid only', async () => {
    const a = await phone(sim.port);
    const b = await phone(sim.port);
    const ridA = await a.register('rid-a');
    await b.register('rid-b');
    const cases = [
      { args: { kind: 'notification', title: '新订单', orderIds: '900004' },
        event: 'receiveNotification', message: { title: '新订单', extras: { orderIds: '900004' } } },
      { args: { kind: 'open', title: '订单异常', orderIds: '900004,900005' },
        event: 'openNotification', message: { title: '订单异常', extras: { orderIds: '900004,900005' } } },
      { args: { kind: 'message', orderIds: '' },
        event: 'receiveMessage', message: { extras: { orderIds: '' } } },
      { args: { kind: 'open' }, event: 'openNotification', message: { extras: {} } },
    ];
    for (const [i, c] of cases.entries()) {
      const result = await sim.control('push', { ...c.args, rid: ridA });
      assert.deepEqual(result, { event: c.event, message: c.message, sentTo: [ridA] });
      await a.until((m) => m.filter((x) => x.op === 'deliver').length === i + 1);
      assert.deepEqual(a.deliveries()[i], { op: 'deliver', event: c.event, message: c.message });
    }
    assert.equal(b.deliveries().length, 0, 'the other phone got nothing');
    assert.equal((await refusal({ kind: 'open', rid: 'rid-nobody' })).code, 4004);

    // Without rid: every registered phone.
    const all = await sim.control('push', { kind: 'notification', title: '全部' });
    assert.deepEqual(all.sentTo.slice().sort(), ['rid-a', 'rid-b']);
    await b.until((m) => m.some((x) => x.op === 'deliver'));
    const device = (await sim.control('push-devices')).find((d) => d.registrationId === 'rid-a');
    assert.equal(device.delivered, cases.length + 1);

    // A phone that is gone is no target any more.
    await b.close();
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.deepEqual((await sim.control('push', { kind: 'message' })).sentTo, ['rid-a']);
    await a.close();
  });

  it('ignores what is not a registration, and names the users whose requests carried the id', async () => {
    const p = await phone(sim.port);
    p.send('not json');
    p.send({ op: 'deliver', event: 'openNotification' });
    const rid = await p.register();
    const headers = { ...(await sim.session('13800000001')), rid };
    const reply = await sim.request('/shop/order/count', { headers });
    assert.equal(reply.body.code, 0, reply.body.msg);
    const device = (await sim.control('push-devices')).find((d) => d.registrationId === rid);
    assert.deepEqual(device.reportedBy, [Number(headers.uid)]);
    const [request] = (await sim.control('requests', { path: '/shop/order/count' })).slice(-1);
    assert.equal(request.rid, rid);
    // The stdin and HTTP control take the same arguments: a GET query works as curl sends it.
    const viaQuery = await fetch(`${sim.base}/__sim/push?kind=open&orderIds=900004&rid=${rid}`);
    assert.equal((await viaQuery.json()).code, 0);
    await p.until((m) => m.some((x) => x.op === 'deliver'));
    await p.close();
  });
});
