'use strict';
// The HTTP API as the app sees it: login, sessions, review status, log-out, counters, log upload
// and how malformed requests are refused.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { after, before, describe, it } = require('node:test');
const { startSim, kFixture } = require('../test_support/harness');

const kMaster = '13800000001';
const kVehicleManager = '13800000002';
const kPending = '13800000003';
const kInReview = '13800000004';
const kRestricted = '13800000005';
const kOtherShopMaster = '13800000006';

const kUserInfoKeys = ['id', 'name', 'mobile', 'userType', 'token', 'shopId', 'shopName',
  'workingState', 'isLimited', 'isInReview'].sort();

// The counter of each order state, as the app's statistics tab reads them.
const kCounterOfState = {
  '-1': 'preparing', 0: 'pending', 5: 'abnormal', 6: 'abnormalAddress', 10: 'loader_taking',
  11: 'loading', 12: 'loaded', 13: 'arriving', 14: 'arrived', 15: 'relaying', 1: 'taking',
  2: 'delivering', 20: 'externalCreated', 21: 'externalAccepted', 22: 'externalArrived',
  23: 'externalDelivering',
};

function expectedCounts(shopId) {
  const fixture = JSON.parse(fs.readFileSync(kFixture, 'utf8'));
  const counts = Object.fromEntries(Object.values(kCounterOfState).map((k) => [k, 0]));
  for (const order of fixture.orders) {
    const key = kCounterOfState[order.taskStatus];
    if (order.shopId === shopId && key) counts[key] += 1;
  }
  return counts;
}

describe('station-sim HTTP API', { timeout: 30000 }, () => {
  let sim;
  before(async () => { sim = await startSim(['--count-interval', '0']); });
  after(async () => { await sim.stop(); });

  describe('login', () => {
    it('gives each account kind its userInfo, with a token and the exact keys', async () => {
      const cases = [
        { mobile: kMaster, userType: 4, shopId: 101, isLimited: false, isInReview: false },
        { mobile: kVehicleManager, userType: 7, shopId: 101, isLimited: false, isInReview: false },
        { mobile: kRestricted, userType: 4, shopId: 101, isLimited: true, isInReview: false },
        { mobile: kInReview, userType: 4, shopId: 102, isLimited: false, isInReview: true },
      ];
      const tokens = new Set();
      for (const c of cases) {
        const reply = await sim.login(c.mobile);
        assert.equal(reply.code, 0, `${c.mobile}: ${reply.msg}`);
        const info = reply.data.userInfo;
        assert.deepEqual(Object.keys(info).sort(), kUserInfoKeys);
        assert.equal(info.mobile, c.mobile);
        assert.ok(Number.isInteger(info.id));
        assert.equal(typeof info.token, 'string');
        assert.ok(info.token.length >= 32);
        assert.ok(!tokens.has(info.token));
        tokens.add(info.token);
        assert.equal(info.userType, c.userType);
        assert.equal(info.shopId, c.shopId);
        assert.equal(typeof info.shopName, 'string');
        assert.equal(info.isLimited, c.isLimited);
        assert.equal(info.isInReview, c.isInReview);
      }
    });

    it('answers 1003 without a session for an account under review and for a new number', async () => {
      const before = (await sim.control('sessions')).sessionCount;
      for (const mobile of [kPending, '13912345678', '13912345678']) {
        const reply = await sim.login(mobile);
        assert.equal(reply.code, 1003, mobile);
        assert.equal(reply.data, null);
        assert.ok(reply.msg);
      }
      assert.equal((await sim.control('sessions')).sessionCount, before);
    });

    it('refuses a wrong code, a stale or unknown bizId, and a bizId used twice', async () => {
      const ask = async () => (await sim.request('/login/get_verify_code_with_phone',
        { form: { mobile: kMaster } })).body.data.bizId;
      const login = async (bizId, code) => (await sim.request('/login/login_with_verify_code',
        { form: { mobile: kMaster, bizId, code } })).body;

      const stale = await ask();
      const bizId = await ask();
      assert.notEqual(stale, bizId);
      assert.equal((await login(bizId, '0000')).code, 1002);
      assert.equal((await login(stale, '1234')).code, 1002);
      assert.equal((await login('0', '1234')).code, 1002);
      assert.equal((await login(bizId, '1234')).code, 0, 'a wrong code leaves the bizId usable');
      assert.equal((await login(bizId, '1234')).code, 1002, 'a bizId is good for one login');
    });

    it('refuses missing and malformed fields with an error envelope', async () => {
      const cases = [
        ['/login/get_verify_code_with_phone', {}],
        ['/login/get_verify_code_with_phone', { mobile: '12345678901' }],
        ['/login/get_verify_code_with_phone', { mobile: '138 0000 0001' }],
        ['/login/login_with_verify_code', { mobile: kMaster, code: '1234' }],
        ['/login/login_with_verify_code', { mobile: kMaster, bizId: 'x' }],
      ];
      for (const [path, form] of cases) {
        const { status, body } = await sim.request(path, { form });
        assert.equal(status, 200);
        assert.equal(body.code, 4001, `${path} ${JSON.stringify(form)}`);
        assert.equal(body.data, null);
        assert.ok(body.msg);
      }
    });

    it('refuses a JSON field of the wrong type instead of taking its text', async () => {
      for (const mobile of [[kMaster], { number: kMaster }, true]) {
        const { body } = await sim.request('/login/get_verify_code_with_phone', { json: { mobile } });
        assert.equal(body.code, 4001, JSON.stringify(mobile));
        assert.equal(body.data, null);
      }
    });

    it('takes the fields as JSON too, and "__proto__" as a plain field', async () => {
      const { body } = await sim.request('/login/get_verify_code_with_phone', { json: { mobile: kMaster } });
      assert.equal(body.code, 0);
      assert.equal(typeof body.data.bizId, 'string');
      const sneaky = await sim.request('/login/get_verify_code_with_phone',
        { raw: { type: 'application/json', body: `{"__proto__": {"mobile": "${kMaster}"}}` } });
      assert.equal(sneaky.body.code, 4001);
    });
  });

  describe('sessions', () => {
    it('answers 1001 on every session path for missing, wrong or foreign identities', async () => {
      const own = await sim.session(kMaster);
      const other = await sim.session(kVehicleManager);
      const identities = {
        none: {},
        'uid only': { uid: own.uid },
        'bad token': { uid: own.uid, token: 'bad' },
        "another user's token": { uid: own.uid, token: other.token },
      };
      for (const path of ['/shop/order/count', '/user/logout']) {
        for (const [name, headers] of Object.entries(identities)) {
          const { status, body } = await sim.request(path, { headers, json: [] });
          assert.equal(status, 200);
          assert.equal(body.code, 1001, `${path} with ${name}`);
          assert.ok(body.msg);
        }
      }
      assert.equal((await sim.request('/shop/order/count', { headers: own })).body.code, 0);
    });

    it('log-out ends only the calling session', async () => {
      const first = await sim.session(kMaster);
      const second = await sim.session(kMaster);
      assert.equal((await sim.request('/user/logout', { headers: first, form: {} })).body.code, 0);
      assert.equal((await sim.request('/shop/order/count', { headers: first })).body.code, 1001);
      assert.equal((await sim.request('/user/logout', { headers: first })).body.code, 1001);
      assert.equal((await sim.request('/shop/order/count', { headers: second })).body.code, 0);
    });

    it('expire from the control interface makes the next request get 1001', async () => {
      const victim = await sim.session(kRestricted);
      const bystander = await sim.session(kVehicleManager);
      const { expired } = await sim.control('expire', { uid: Number(victim.uid) });
      assert.ok(expired.length >= 1);
      assert.ok(expired.every((s) => s.uid === Number(victim.uid) && !('token' in s)));
      assert.equal((await sim.request('/shop/order/count', { headers: victim })).body.code, 1001);
      assert.equal((await sim.request('/shop/order/count', { headers: bystander })).body.code, 0);
    });
  });

  describe('review status', () => {
    it('follows the account under review until it is approved', async () => {
      const headers = await sim.session(kInReview);
      const status = async () => (await sim.request('/login/get_review_status', { headers, form: {} })).body;
      assert.deepEqual(await status(),
        { code: 0, msg: 'success', data: { isInReview: true, userType: null, shopName: null } });
      await sim.control('review', { mobile: kInReview, reviewState: 'approved', userType: 7 });
      assert.deepEqual((await status()).data,
        { isInReview: false, userType: 7, shopName: '酒仙桥配送站' });
      await sim.control('reset');
    });

    it('reports a review in progress to a caller without identity and 1001 to a bad one', async () => {
      const anonymous = (await sim.request('/login/get_review_status', { form: {} })).body;
      assert.equal(anonymous.code, 0);
      assert.equal(anonymous.data.isInReview, true);
      const bad = (await sim.request('/login/get_review_status',
        { headers: { uid: '10001', token: 'bad' } })).body;
      assert.equal(bad.code, 1001);
    });
  });

  it('serves the counters of the user\'s own shop, as the fixture\'s orders give them', async () => {
    for (const [mobile, shopId] of [[kMaster, 101], [kOtherShopMaster, 102]]) {
      const headers = await sim.session(mobile);
      const { body } = await sim.request('/shop/order/count', { headers, form: {} });
      assert.equal(body.code, 0);
      assert.deepEqual(body.data, expectedCounts(shopId));
    }
  });

  it('moves the counters with an order state change and back with a reset', async () => {
    const headers = await sim.session(kMaster);
    const counts = async () => (await sim.request('/shop/order/count', { headers })).body.data;
    const start = await counts();
    const changed = await sim.control('order-state', { orderId: 900002, taskStatus: 13 });
    assert.equal(changed.shopId, 101);
    assert.deepEqual(await counts(), { ...start, pending: start.pending - 1, arriving: start.arriving + 1 });
    await sim.control('order-state', { orderId: 900002, taskStatus: 99 });
    assert.equal((await counts()).pending, start.pending - 1, 'a state outside the sixteen counts nowhere');
    await sim.control('reset');
    assert.deepEqual(await counts(), start);
    const afterReset = await sim.request('/shop/order/count', { headers });
    assert.equal(afterReset.body.code, 0, 'sessions survive a reset');
  });

  describe('log upload', () => {
    it('accepts a JSON array of records and keeps them for the control interface', async () => {
      const headers = await sim.session(kMaster);
      const records = [
        { type: 'ble_cmd', ble_cmd: { ts: 1765860000123, msg: { ble_name: 'TV-0301', cmd: [1, 2, 3] } } },
        { type: 'http_error', http_error: { ts: 1765860000456, msg: { type: 'UNKNOWN', msg: '' } } },
      ];
      const { body } = await sim.request('/app_log/save', { headers, json: records });
      assert.deepEqual(body, { code: 0, msg: 'success', data: { count: 2 } });
      const logs = await sim.control('logs');
      assert.deepEqual(logs.records.slice(-2).map((r) => r.record), records);
      assert.ok(logs.records.slice(-2).every((r) => r.uid === Number(headers.uid)));
    });

    it('refuses what is not an array of records', async () => {
      const headers = await sim.session(kMaster);
      const bodies = [
        { json: { type: 'ble_cmd' } },
        { json: [{ type: 'ble_cmd' }] },
        { json: [42] },
        { form: { type: 'ble_cmd' } },
      ];
      for (const b of bodies) {
        const { body } = await sim.request('/app_log/save', { headers, ...b });
        assert.equal(body.code, 4002, JSON.stringify(b));
      }
    });
  });

  describe('malformed requests', () => {
    it('answers broken bodies with error envelopes and keeps serving', async () => {
      const cases = [
        { raw: { type: 'application/json; charset=utf-8', body: '{"mobile": "138' }, code: 4002 },
        { raw: { type: 'text/plain', body: 'mobile=13800000001' }, code: 4003 },
        { raw: { type: 'application/x-www-form-urlencoded', body: 'x'.repeat(2 * 1024 * 1024) }, code: 4013 },
      ];
      for (const c of cases) {
        const { status, body } = await sim.request('/login/get_verify_code_with_phone', c);
        assert.equal(status, 200);
        assert.equal(body.code, c.code);
        assert.equal(body.data, null);
      }
      assert.equal((await sim.login(kMaster)).code, 0);
    });

    it('answers an unknown path with 404 and a known path with the wrong method with 405', async () => {
      const unknown = await sim.request('/shop/no_such_path', { form: {} });
      assert.equal(unknown.status, 404);
      assert.equal(unknown.body.code, 404);
      assert.match(unknown.body.msg, /\/shop\/no_such_path/);
      const wrongMethod = await sim.request('/shop/order/count', { method: 'GET' });
      assert.equal(wrongMethod.status, 405);
      assert.equal(wrongMethod.body.code, 405);
    });
  });

  describe('control interface', () => {
    it('refuses unknown commands and orders', async () => {
      const unknown = await sim.request('/__sim/no-such-command', { json: {} });
      assert.equal(unknown.status, 404);
      const noOrder = await sim.request('/__sim/order-state', { json: { orderId: 1, taskStatus: 0 } });
      assert.equal(noOrder.body.code, 4001);
      const badArg = await sim.request('/__sim/order-state', { json: { orderId: 'abc', taskStatus: 0 } });
      assert.equal(badArg.body.code, 4001);
    });

    it('lists the orders with the counter of each', async () => {
      const all = await sim.control('orders');
      assert.equal(new Set(all.map((o) => o.counter).filter((c) => c !== null)).size, 16);
      for (const o of all) assert.equal(o.counter, kCounterOfState[o.taskStatus] ?? null, `order ${o.id}`);
      const shop = await sim.control('orders', { shopId: 102 });
      assert.ok(shop.length > 0);
      assert.deepEqual(shop, all.filter((o) => o.shopId === 102));
    });

    it('lists whole orders as the order lists serve them with full=1', async () => {
      const brief = await sim.control('orders', { shopId: 101 });
      const full = await sim.control('orders', { shopId: 101, full: 1 });
      assert.deepEqual(full.map((o) => o.id), brief.map((o) => o.id));
      assert.ok(full.some((o) => typeof o.deliveryAddress === 'string' && o.deliveryLocation));
      for (const o of full) {
        assert.equal(typeof o.taskStatus, 'number', `order ${o.id}`);
        // Times are epoch seconds, never the fixture's "now-N" texts.
        for (const key of ['planFinishTime', 'orderFinishTime', 'userOrderTime']) {
          assert.ok(o[key] === null || Number.isInteger(o[key]), `order ${o.id} ${key}`);
        }
      }
    });
  });
});
